#pragma once
// Pictures as the engine sees them: frames of RGBA pixels with collision masks.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform {

enum class mask_kind { bbox, precise, none };

struct rect_i {
    int left = 0, top = 0, right = -1, bottom = -1;  // inclusive; empty when right < left
    bool empty() const { return right < left || bottom < top; }
};

struct sprite_frame {
    std::vector<uint32_t> pixels;  // width × height, 0xAARRGGBB
    std::vector<uint8_t> solid;    // width × height, 1 where alpha >= 128
    rect_i bbox;                   // of the solid pixels
};

struct sprite {
    std::string name;
    int number = -1;
    int width = 0, height = 0;
    int xorigin = 0, yorigin = 0;
    mask_kind mask = mask_kind::bbox;
    rect_i bbox;  // union of the frames' boxes, in frame pixels
    std::vector<sprite_frame> frames;

    int frame_count() const { return static_cast<int>(frames.size()); }
    // Frame index for an image_index value: floor, wrapped into range.
    int frame_at(double image_index) const;
    // Whether a frame pixel counts for collisions under this sprite's mask kind.
    bool hit(int frame, int px, int py) const;
    // Fills `solid` and the boxes from the pixels. A bbox picture with nothing opaque (an
    // invisible hit area) gets the whole frame as its box.
    void compute_masks();
};

// Makes the frames of a picture whose frames were put off.
using frame_maker = std::function<std::vector<sprite_frame>()>;

// Every picture of the game, found by name or by number. A picture may be added with its frames
// put off: they are made on its first get() (once, even from several threads), so a picture
// never asked for costs nothing.
class sprite_bank {
public:
    sprite_bank() = default;
    sprite_bank(const sprite_bank& o);
    sprite_bank& operator=(const sprite_bank& o);
    sprite_bank(sprite_bank&&) noexcept = default;
    sprite_bank& operator=(sprite_bank&&) noexcept = default;

    int add(sprite s);  // replaces a picture of the same name; returns its index
    // `s` without its frames, which `frames` makes on first use.
    int add_put_off(sprite s, frame_maker frames);
    int find(std::string_view name) const;  // -1 when missing, silently
    int find_number(int number) const;      // -1 when missing
    const sprite* get(int index) const;     // with its frames
    int size() const { return static_cast<int>(sprites_.size()); }
    void clear();

private:
    struct put_off {
        std::once_flag once;
        std::atomic<bool> made{false};
        frame_maker make;
    };
    int place(sprite s, std::shared_ptr<put_off> later);

    mutable std::vector<sprite> sprites_;
    std::vector<std::shared_ptr<put_off>> later_;  // null: the frames are there
    std::unordered_map<std::string, int> by_name_;
    std::unordered_map<int, int> by_number_;
};

}  // namespace platform
