/*
 * Draws the hand at its own place while that is within the scene's width and the view's height,
 * edges included. Otherwise only the drawn position is clamped and turned; the instance's own x
 * and y stay as they were set.
 */
#include "core/hud_hand_cursor.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace core {

namespace {
constexpr double scene_w = 480;
}

void hand_cursor::create(platform::engine& e, platform::instance& self) const {
    self.sprite_index = e.sprites.find("spr_hand_cursor");
    self.image_xscale = self.image_yscale = 3;
    self.image_speed = 0.1;
}

void hand_cursor::draw(platform::engine& e, platform::instance& self, platform::canvas& c) const {
    const double top = e.view.view.y, bottom = e.view.view.y + e.view.view.h;
    const bool outside = self.x < 0 || self.x > scene_w || self.y < top || self.y > bottom;
    if (!outside) {
        c.draw_sprite(self.sprite_index, self.image_index, self.x, self.y, self.image_xscale, self.image_yscale,
                      self.image_angle, self.image_blend, self.image_alpha);
        return;
    }
    const double scene_h = e.scene_definition() ? e.scene_definition()->height : 854;
    // The direction from the scene's centre to the hand, anticlockwise with y pointing down.
    const double dir = std::atan2(-(self.y - scene_h / 2), self.x - scene_w / 2) * 180 / std::numbers::pi;
    // The angle from atan2 runs from -180 to 180, so the added 360 keeps fmod's input positive. A
    // hand straight below the centre has -90 and is drawn at 0; one straight to the right has 0
    // and is drawn at 90.
    c.draw_sprite(self.sprite_index, self.image_index, std::clamp(self.x, 0.0, scene_w),
                  std::clamp(self.y, top, bottom), 2, 2, std::fmod(dir + 90 + 360, 360), self.image_blend, self.image_alpha);
}

void install_hand_cursor(platform::engine& e) { e.types.add<hand_cursor>("hand_cursor", ""); }

}  // namespace core
