#pragma once
// Text drawn into pictures (button labels, captions): SDL2_ttf, no window needed. The fonts
// are opened on first use and closed with the object; a missing font is logged once and
// its labels are left out.
#include <array>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "assets/picture_image.hpp"

struct _TTF_Font;

namespace assets {

enum class label_script { latin, cjk };

// The script a picture's labels use, from its name's language suffix ("_cn", "_zh").
label_script script_of(std::string_view picture_name);

class picture_labels {
public:
    picture_labels(std::string data_dir, std::function<void(const std::string&)> log);
    ~picture_labels();
    picture_labels(const picture_labels&) = delete;
    picture_labels& operator=(const picture_labels&) = delete;

    // The text in `fill`, about `pixel_size` high; an empty image when there is no font.
    image render(std::string_view text, label_script script, int pixel_size, colour fill);
    // The font files under the data folder, by script (latin, cjk).
    static std::array<std::string, 2> font_files();
    // The rendered width of the text, 0 when there is no font.
    int measure(std::string_view text, label_script script, int pixel_size);

private:
    _TTF_Font* font(label_script script, int pixel_size);

    std::string data_dir_;
    std::function<void(const std::string&)> log_;
    bool ttf_ready_ = false;
    bool missing_logged_[2] = {false, false};
    std::map<std::pair<int, int>, _TTF_Font*> fonts_;
};

}  // namespace assets
