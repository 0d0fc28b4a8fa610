/*
 * Builds collision masks from pixels, tests hits against them, and keeps the bank of pictures. The
 * bank's two vectors run in parallel, one slot per picture, and the name and number maps hold
 * indices into them. A picture keeps its index when another of the same name replaces it. Frames
 * that were put off are filled in by the first get().
 */
#include "platform/sprite.hpp"

#include <algorithm>
#include <cmath>

namespace platform {

// With 4 frames, 5.7 floors to 5 and wraps to 1; -0.5 floors to -1, which fmod leaves negative, so
// adding 4 gives 3. Infinite and NaN values give frame 0, as they have no integer form to convert
// to.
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
    // The box is the union over the frames, so a box-tested picture gives the same answer in each
    // valid frame.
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
        // The box starts inside out, so the first solid pixel sets its four sides.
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
        // The first box is copied, not merged: an empty box has left and top 0, and std::min would
        // pull the union to the corner.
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

sprite_bank::sprite_bank(const sprite_bank& o) { *this = o; }

// A copy has its own frames to make: what the other made is copied, what it put off is put off.
sprite_bank& sprite_bank::operator=(const sprite_bank& o) {
    if (this == &o) return *this;
    sprites_ = o.sprites_;
    later_.assign(o.later_.size(), nullptr);
    for (size_t k = 0; k < o.later_.size(); ++k) {
        const put_off* p = o.later_[k].get();
        // Frames already made were copied with the sprites. Otherwise the copy needs its own once
        // flag, since a shared one would fill the frames of one bank only.
        if (!p || p->made.load(std::memory_order_acquire)) continue;
        sprites_[k].frames.clear();
        later_[k] = std::make_shared<put_off>();
        later_[k]->make = p->make;
    }
    by_name_ = o.by_name_;
    by_number_ = o.by_number_;
    return *this;
}

int sprite_bank::add(sprite s) { return place(std::move(s), nullptr); }

// Size, name and box must already be right in `s`, because get() fills in the frames and nothing
// else.
int sprite_bank::add_put_off(sprite s, frame_maker frames) {
    s.frames.clear();
    auto later = std::make_shared<put_off>();
    later->make = std::move(frames);
    return place(std::move(s), std::move(later));
}

int sprite_bank::place(sprite s, std::shared_ptr<put_off> later) {
    const auto found = by_name_.find(s.name);
    int index;
    if (found != by_name_.end()) {
        index = found->second;
        const int old_number = sprites_[index].number;
        if (old_number >= 0) {
            const auto n = by_number_.find(old_number);
            // Another picture may have taken the number since: then the entry points to that
            // picture's index and must stay.
            if (n != by_number_.end() && n->second == index) by_number_.erase(n);
        }
        sprites_[index] = std::move(s);
        later_[index] = std::move(later);
    } else {
        index = static_cast<int>(sprites_.size());
        // The name is copied into the map before `s` is moved from.
        by_name_.emplace(s.name, index);
        sprites_.push_back(std::move(s));
        later_.push_back(std::move(later));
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

// The acquire load pairs with the release store, so a thread that sees `made` also sees the
// finished frames. The returned pointer looks into a vector: a later add may move the sprites and
// leave it dangling.
const sprite* sprite_bank::get(int index) const {
    if (index < 0 || index >= size()) return nullptr;
    if (put_off* p = later_[static_cast<size_t>(index)].get(); p && !p->made.load(std::memory_order_acquire))
        std::call_once(p->once, [&] {
            sprites_[static_cast<size_t>(index)].frames = p->make();
            p->made.store(true, std::memory_order_release);
        });
    return &sprites_[static_cast<size_t>(index)];
}

void sprite_bank::clear() {
    sprites_.clear();
    later_.clear();
    by_name_.clear();
    by_number_.clear();
}

}  // namespace platform
