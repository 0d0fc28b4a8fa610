#pragma once
// One row of data/sprites.csv: what a picture is and the recipe that draws it.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "assets/picture_colour.hpp"
#include "platform/sprite.hpp"

namespace assets {

// The generator parameters: "key=value" pairs joined by "|"; a value may hold per-frame
// choices separated by ";".
class picture_params {
public:
    picture_params() = default;
    // Nothing when a piece has no "=" or an empty key.
    static std::optional<picture_params> parse(std::string_view text);

    bool has(std::string_view key) const;
    std::string text(std::string_view key, std::string_view fallback = "") const;
    int number(std::string_view key, int fallback) const;
    double real(std::string_view key, double fallback) const;
    // The value's choice for a frame: the frame-th of its ";" pieces, the last when fewer.
    std::string frame_text(std::string_view key, int frame, std::string_view fallback = "") const;
    int frame_number(std::string_view key, int frame, int fallback) const;

private:
    std::vector<std::pair<std::string, std::string>> pairs_;
};

struct picture_row {
    std::string name;
    int number = -1;
    int frames = 1;
    int width = 0, height = 0;
    int xorigin = 0, yorigin = 0;
    platform::mask_kind mask = platform::mask_kind::bbox;
    std::string style;
    std::optional<colour> colour_a, colour_b;
    picture_params params;
    std::string role;
};

// Reads one manifest line; on a fault, nothing and the reason in `error`.
std::optional<picture_row> parse_picture_row(const std::string& line, std::string& error);

}  // namespace assets
