#include "platform/sprite.hpp"

#include <algorithm>
#include <cmath>

namespace platform {

int sprite::frame_at(double image_index) const {
    const int n = frame_count();
    if (n <= 1 || !std::isfinite(image_index)) return 0;
    const double wrapped = std::fmod(std::floor(image_index), static_cast<double>(n));
    const int f = static_cast<int>(wrapped);
    return f < 0 ? f + n : f;
}

bool sprite::hit(int frame, int px, int py) const {
    if (mask == mask_kind::none || px < 0 || py < 0 || px >= width || py >= height) return false;
    if (frame < 0 || frame >= frame_count()) return false;
    if (mask == mask_kind::bbox)
        return px >= bbox.left && px <= bbox.right && py >= bbox.top && py <= bbox.bottom;
    const sprite_frame& f = frames[frame];
    return f.solid[static_cast<size_t>(py) * width + px] != 0;
}

void sprite::compute_masks() {
    const size_t area = static_cast<size_t>(width) * height;
    bbox = rect_i{};
    for (sprite_frame& f : frames) {
        f.pixels.resize(area, 0);
        f.solid.assign(area, 0);
        f.bbox = rect_i{width, height, -1, -1};
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const size_t i = static_cast<size_t>(y) * width + x;
                if ((f.pixels[i] >> 24) < 128) continue;
                f.solid[i] = 1;
                if (x < f.bbox.left) f.bbox.left = x;
                if (x > f.bbox.right) f.bbox.right = x;
                if (y < f.bbox.top) f.bbox.top = y;
                if (y > f.bbox.bottom) f.bbox.bottom = y;
            }
        }
        if (f.bbox.empty()) {
            f.bbox = rect_i{};
            continue;
        }
        if (bbox.empty()) {
            bbox = f.bbox;
        } else {
            bbox.left = std::min(bbox.left, f.bbox.left);
            bbox.top = std::min(bbox.top, f.bbox.top);
            bbox.right = std::max(bbox.right, f.bbox.right);
            bbox.bottom = std::max(bbox.bottom, f.bbox.bottom);
        }
    }
    // An invisible hit area: a box-tested picture with nothing opaque is hit over its whole frame.
    if (bbox.empty() && mask == mask_kind::bbox && width > 0 && height > 0)
        bbox = rect_i{0, 0, width - 1, height - 1};
}

int sprite_bank::add(sprite s) {
    const auto found = by_name_.find(s.name);
    int index;
    if (found != by_name_.end()) {
        index = found->second;
        const int old_number = sprites_[index].number;
        if (old_number >= 0) {
            const auto n = by_number_.find(old_number);
            if (n != by_number_.end() && n->second == index) by_number_.erase(n);
        }
        sprites_[index] = std::move(s);
    } else {
        index = static_cast<int>(sprites_.size());
        by_name_.emplace(s.name, index);
        sprites_.push_back(std::move(s));
    }
    if (sprites_[index].number >= 0) by_number_[sprites_[index].number] = index;
    return index;
}

int sprite_bank::find(std::string_view name) const {
    const auto found = by_name_.find(std::string(name));
    return found == by_name_.end() ? -1 : found->second;
}

int sprite_bank::find_number(int number) const {
    const auto found = by_number_.find(number);
    return found == by_number_.end() ? -1 : found->second;
}

const sprite* sprite_bank::get(int index) const {
    if (index < 0 || index >= size()) return nullptr;
    return &sprites_[index];
}

void sprite_bank::clear() {
    sprites_.clear();
    by_name_.clear();
    by_number_.clear();
}

}  // namespace platform
