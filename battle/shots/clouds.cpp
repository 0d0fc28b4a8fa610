/*
 * Runs a drifting cloud on two countdowns that re-arm themselves: one looks for the nearest enemy
 * and sends a bolt at it, the other takes one off `life_span` a frame until the cloud is
 * destroyed. `create` starts both, and a branch that left its timer unset would end that loop.
 * Firing sets `blink_counter`, which `draw` spends one per call.
 */
#include "battle/shots/clouds.hpp"

#include <cmath>

#include "battle/shots/shot_kind.hpp"
#include "battle/units/cha_parent.hpp"
#include "core/sound.hpp"
#include "platform/geometry.hpp"

namespace battle {

namespace {

constexpr int snd_shot = 40;
constexpr int timer_fire = 1, timer_life = 2;

}  // namespace

void shot_cloud::create(platform::engine& e, platform::instance& self) const {
    auto& s = self.as<shot>();
    own_picture(e, s);
    s.set_speed(2);  // in the direction it is fired in
    s.life_span = 210;
    s.image_speed = 0.1;
    s.image_xscale = s.image_yscale = 2;
    s.blink_counter = 0;
    s.set_timer(timer_fire, 15);
    s.set_timer(timer_life, 1);
}

void shot_cloud::user(platform::engine& e, platform::instance& self, int n) const {
    shot_parent::user(e, self, n);
    // Comes after the parent's setup so that the picture stays upright whatever the firing
    // direction; the course is untouched.
    if (n == user_setup) self.image_angle = 0;
}

void shot_cloud::timer(platform::engine& e, platform::instance& self, int k) const {
    auto& s = self.as<shot>();
    if (k == timer_fire) {
        if (unit* t = nearest_enemy(e, s.x, s.y)) {
            core::sfx(e, snd_shot, 1);
            const double dir = platform::point_direction(s.x, s.y, t->x, t->y - 32);
            const double scale = s.dmg_scale;
            // The result can be null; then no scale is handed on, but the flash still follows.
            if (shot* b = cha_create_shot(e, s, s.x, s.y, "shot_bullet_bolt", dir)) b->dmg_scale = scale;
            s.blink_counter = 5;
        }
        s.set_timer(timer_fire, 15);
    } else if (k == timer_life) {
        s.life_span -= 1;
        // Flickers through its last frames: 19 is shown, 18 hidden, 17 shown.
        if (s.life_span < 20) s.visible = std::fmod(s.life_span, 2) != 0;
        if (s.life_span <= 0)
            e.destroy(s);
        else
            s.set_timer(timer_life, 1);
    }
}

void shot_cloud::draw(platform::engine&, platform::instance& self, platform::canvas& c) const {
    auto& s = self.as<shot>();
    if (s.blink_counter != 0) {
        // From 5 the remainder runs 1, 0, 1, 0, 1, so the flash amount alternates over five draws.
        c.white_flash(s.sprite_index, s.image_index, s.x, s.y, s.image_xscale, s.image_yscale, s.image_angle,
                      std::fmod(s.blink_counter, 2), s.image_alpha);
        s.blink_counter -= 1;
    } else {
        c.draw_sprite(s.sprite_index, s.image_index, s.x, s.y, s.image_xscale, s.image_yscale, s.image_angle,
                      s.image_blend, s.image_alpha);
    }
}

void install_clouds(platform::engine& e) { e.types.add<shot_cloud>("shot_cloud", "shot_parent"); }

}  // namespace battle
