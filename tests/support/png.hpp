#pragma once
// Reading back the PNG files that screenshots write.
#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/canvas.hpp"

namespace test {

struct png_pixels {
    int w = 0, h = 0;
    std::vector<uint8_t> rgb;  // row by row, three bytes a pixel
    // A pixel as 0xRRGGBB.
    uint32_t at(int x, int y) const {
        const size_t k = (size_t(y) * w + x) * 3;
        return uint32_t(rgb[k]) << 16 | uint32_t(rgb[k + 1]) << 8 | rgb[k + 2];
    }
    platform::colour colour_at(int x, int y) const {
        const size_t k = (size_t(y) * w + x) * 3;
        return {rgb[k], rgb[k + 1], rgb[k + 2]};
    }
};

// The picture of a PNG file as RGB; empty when it cannot be read.
inline png_pixels read_png(const std::string& path) {
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    png_pixels out;
    if (!png_image_begin_read_from_file(&img, path.c_str())) return out;
    img.format = PNG_FORMAT_RGB;
    out.rgb.resize(PNG_IMAGE_SIZE(img));
    if (!png_image_finish_read(&img, nullptr, out.rgb.data(), 0, nullptr)) return {};
    out.w = int(img.width);
    out.h = int(img.height);
    return out;
}

}  // namespace test
