/*
 * Eases, shakes, fades and draws the objects of a story scene. Ease, shake and fade are timers
 * that arm themselves again with a delay of 1 until done, working on fields that must be set
 * before the timer starts. The shake lives in its own offset, added only when drawing, so it can
 * overlap a move without disturbing the real position.
 */
#include "campaign/story/story_parent.hpp"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace campaign {

std::string sc_story_data::dump_fields() const {
    return nlohmann::json{{"offset_x", offset_x}, {"offset_y", offset_y}, {"tar_x", tar_x},
                          {"tar_y", tar_y},       {"image_alpha", image_alpha}}
        .dump();
}

void sc_story_parent::create(platform::engine& e, platform::instance& self) const {
    auto& s = self.as<sc_story_data>();
    s.offset_x = s.offset_y = 0;
    s.shake_amp = s.shake_count = 0;
    // The target starts at the object's own place, so an ease begun without a new target stays
    // put.
    s.tar_x = s.x;
    s.tar_y = s.y;
}

void sc_story_parent::timer(platform::engine& e, platform::instance& self, int k) const {
    auto& s = self.as<sc_story_data>();
    if (k == story_timer_ease) {
        s.set_speed(0);
        // Half of the remaining distance is covered per tick, with a snap once less than 2 is left
        // on both axes: from 0 to 10 gives 5, 7.5, 8.75, then 10.
        const double dx = (s.tar_x - s.x) / 2, dy = (s.tar_y - s.y) / 2;
        if (std::abs(dx) < 1 && std::abs(dy) < 1) {
            s.x = s.tar_x;
            s.y = s.tar_y;
        } else {
            s.x += dx;
            s.y += dy;
            s.set_timer(story_timer_ease, 1);
        }
    } else if (k == story_timer_shake) {
        // Counted down before use: a count of 3 gives two random offsets, then the third tick puts
        // the picture back.
        s.shake_count -= 1;
        if (s.shake_count > 0) {
            // A script's amplitude is read as is; one beyond any screen is held to a whole number.
            const auto amp = static_cast<int64_t>(std::min(std::abs(s.shake_amp), 1e9));
            s.offset_x = double(e.rng.irandom_range(-amp, amp));
            s.offset_y = double(e.rng.irandom_range(-amp, amp));
            s.set_timer(story_timer_shake, 1);
        } else {
            s.offset_x = s.offset_y = 0;
        }
    } else if (k == story_timer_move_end) {
        s.set_speed(0);
    } else if (k == story_timer_fade) {
        // The last tick replaces the sum with tar_alpha, so rounding in the added steps cannot
        // leave the fade slightly off.
        s.image_alpha += s.alpha_change;
        s.alpha_time -= 1;
        if (s.alpha_time > 0)
            s.set_timer(story_timer_fade, 1);
        else
            s.image_alpha = s.tar_alpha;
    }
}

void sc_story_parent::draw(platform::engine& e, platform::instance& self, platform::canvas& c) const {
    auto& s = self.as<sc_story_data>();
    if (s.sprite_index < 0) return;  // the tip offer and its result show only their popups
    c.draw_sprite(s.sprite_index, s.image_index, s.x + s.offset_x, s.y + s.offset_y, s.image_xscale,
                  s.image_yscale, s.image_angle, s.image_blend, s.image_alpha);
}

void story_set_facing(platform::instance& i, const std::string& facing) {
    // The absolute value makes a repeated command harmless: asking for "l" twice does not flip the
    // picture back.
    if (facing == "r") i.image_xscale = std::abs(i.image_xscale);
    if (facing == "l") i.image_xscale = -std::abs(i.image_xscale);
}

void story_remove_all(platform::engine& e) {
    e.with_each("sc_story_parent", [&](platform::instance& i) { e.destroy(i); });
    e.with_each("sc_s_but_nex", [&](platform::instance& i) { e.destroy(i); });
}

void install_story_parent(platform::engine& e) { e.types.add<sc_story_parent>("sc_story_parent", ""); }

}  // namespace campaign
