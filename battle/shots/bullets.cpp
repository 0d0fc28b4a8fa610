/*
 * Moves the bullets and the sentry gun. Straight bullets need only a speed and a scale from their
 * row; the other kinds add a step or timer rule that bends the path, slows the shot, or makes
 * further shots through `cha_create_shot`. Their working values sit in the common `shot` data and
 * are set at creation, so a maker can change them afterwards, before the first step or timer reads
 * them. The sentry gun stands still and is driven by two timers, one for its life and one for its
 * fire.
 */
#include "battle/shots/bullets.hpp"

#include <cmath>

#include "battle/shots/shot_kind.hpp"
#include "core/sound.hpp"
#include "platform/geometry.hpp"

namespace battle {

namespace {

constexpr int snd_shot = 40;
constexpr double laser_pt_gap = 16;
constexpr double split_distance = 200;
constexpr double split_wait = 9;

void set_scale(platform::instance& s, double k) { s.image_xscale = s.image_yscale = k; }

}  // namespace

void shot_straight::create(platform::engine& e, platform::instance& self) const {
    shot_parent::create(e, self);
    own_picture(e, self);
    self.set_speed(row_.speed);
    set_scale(self, row_.scale);
}

void shot_bullet_fire::step(platform::engine& e, platform::instance& self) const {
    shot_straight::step(e, self);
    // Full opacity is set again after the base step on every step, so a value set elsewhere does
    // not last.
    self.image_alpha = 1;
    fire_trail_burst(e, self.x, self.y);
}

// ---------------------------------------------------------------- segmented laser

void shot_bullet_laser_pt::create(platform::engine& e, platform::instance& self) const {
    shot_parent::create(e, self);
    auto& s = self.as<shot>();
    own_picture(e, s);
    s.set_speed(16);
    set_scale(s, 1);
    s.image_index = 0;
    s.image_speed = 0;
    s.total_pt = 0;
    // The one-frame delay lets the maker set `total_pt` after creation; at the 0 given here the
    // laser stays a single piece.
    s.set_timer(shot_timer_1, 1);
}

void shot_bullet_laser_pt::timer(platform::engine& e, platform::instance& self, int k) const {
    if (k != shot_timer_1) return;
    auto& s = self.as<shot>();
    // The count includes the head. With `total_pt` 4, three segments are made 16, 32 and 48 ahead
    // of it, with pictures 1, 1 and 2, the last being the tip. A count of 0 or 1 makes none.
    const int n = static_cast<int>(s.total_pt);
    const platform::instance_id first = s.id;
    for (int i = 1; i < n; ++i) {
        auto* head = e.find<shot>(first);
        if (!head) return;
        shot* seg = cha_create_shot(e, *head, head->x + platform::lengthdir_x(i * laser_pt_gap, head->direction()),
                                    head->y + platform::lengthdir_y(i * laser_pt_gap, head->direction()),
                                    "shot_bullet_laser_pt", head->direction());
        if (!seg) return;
        seg->dmg_scale = 1;
        // Segments move on their own, so they need the head's speed to keep the 16 gap, and its
        // scale to match it.
        seg->set_speed(head->speed());
        seg->image_xscale = head->image_xscale;
        seg->image_yscale = head->image_yscale;
        seg->image_index = i == n - 1 ? 2 : 1;
        seg->set_timer(shot_timer_1, 0);  // segments make no segments of their own
    }
}

// ---------------------------------------------------------------- fire helix

void shot_bullet_fire_orbit::create(platform::engine& e, platform::instance& self) const {
    shot_parent::create(e, self);
    auto& s = self.as<shot>();
    own_picture(e, s);
    set_scale(s, 1);
    s.image_alpha = 1;
    s.Orbit = 16;
    s.Angle = 0;
    s.Speed = 12;
    s.Center_X = s.x;
    s.Center_Y = s.y;
    s.center_speed = 6;
}

// The position is rebuilt from the moving centre each step, so to shift the shot one must shift
// `Center_X` and `Center_Y`; a change to x or y is overwritten. At 12 degrees a step one turn
// takes 30 steps, in which the centre advances 180.
void shot_bullet_fire_orbit::step(platform::engine& e, platform::instance& self) const {
    auto& s = self.as<shot>();
    fire_trail_burst(e, s.x, s.y);
    s.Angle = std::fmod(s.Angle + s.Speed, 360.0);
    s.x = s.Center_X + platform::lengthdir_x(s.Orbit, s.Angle);
    s.y = s.Center_Y + platform::lengthdir_y(s.Orbit, s.Angle);
    s.Center_X += platform::lengthdir_x(s.center_speed, s.direction());
    s.Center_Y += platform::lengthdir_y(s.center_speed, s.direction());
}

// ---------------------------------------------------------------- zigzag bolt

void shot_bullet_bolt_zigzag::create(platform::engine& e, platform::instance& self) const {
    shot_parent::create(e, self);
    auto& s = self.as<shot>();
    own_picture(e, s);
    s.set_speed(14);
    set_scale(s, 3);
    s.init_x = s.x;
    s.set_timer(shot_timer_1, 5);
}

// The bolt alternates between rising for 5 frames and going sideways. At speed 14 the first
// sideways leg covers 70 to the right; each later one lasts 10 frames and covers 140, crossing
// from 70 on one side of `init_x` to 70 on the other. A bolt that starts at any angle other than
// 90 is turned upward at the first firing.
void shot_bullet_bolt_zigzag::timer(platform::engine&, platform::instance& self, int k) const {
    if (k != shot_timer_1) return;
    auto& s = self.as<shot>();
    if (s.direction() == 90) {
        if (s.x > s.init_x) {
            s.set_direction(180);
            s.set_timer(shot_timer_1, 10);
        } else if (s.x < s.init_x) {
            s.set_direction(0);
            s.set_timer(shot_timer_1, 10);
        } else {
            // Still on the starting line, so this leg is half as long as the later ones and the
            // swing stays centred on `init_x`.
            s.set_direction(0);
            s.set_timer(shot_timer_1, 5);
        }
    } else {
        s.set_direction(90);
        s.set_timer(shot_timer_1, 5);
    }
    s.image_angle = s.direction();
}

void shot_bullet_bolt_zigzag::step(platform::engine& e, platform::instance& self) const {
    // Only the top and bottom of the view end it, not its sides.
    if (self.y >= view_bottom(e) || self.y < view_top(e)) e.destroy(self);
}

// ---------------------------------------------------------------- splitting bullet

void shot_bullet_split::create(platform::engine& e, platform::instance& self) const {
    shot_parent::create(e, self);
    auto& s = self.as<shot>();
    own_picture(e, s);
    s.set_speed(8);
    set_scale(s, 3);
    s.split_n = 1;
    s.ori_y = s.y;
    s.activated = 0;  // 1 while waiting for the next split
}

void shot_bullet_split::step(platform::engine& e, platform::instance& self) const {
    auto& s = self.as<shot>();
    // Only vertical distance counts, so a bullet flying level does not split. `ori_y` is not moved
    // after a split, so once 200 is passed further splits are spaced by the 9-frame wait alone.
    if (s.activated == 1 || std::abs(s.y - s.ori_y) < split_distance) return;
    core::sfx(e, snd_shot, 2);
    const platform::instance_id id = s.id;
    for (const double dir : {0.0, 180.0}) cha_create_shot(e, s, s.x, s.y, "shot_bullet", dir);
    // Making the shots may have ended this bullet, so its count is touched only if it still
    // exists.
    if (!e.exists(id)) return;
    s.split_n -= 1;
    // With the default `split_n` of 1 the first split is also the last. A maker that sets 3 gets
    // three pairs of bullets before the end.
    if (s.split_n <= 0) {
        e.destroy(s);
        return;
    }
    s.activated = 1;
    s.set_timer(shot_timer_1, split_wait);
}

void shot_bullet_split::timer(platform::engine&, platform::instance& self, int k) const {
    if (k == shot_timer_1) self.as<shot>().activated = 0;
}

// ---------------------------------------------------------------- shotgun pellet

void shot_bullet_shortgun::create(platform::engine& e, platform::instance& self) const {
    shot_parent::create(e, self);
    auto& s = self.as<shot>();
    own_picture(e, s);
    s.set_speed(90);
    set_scale(s, 3);
    s.decay_factor = 2;
}

void shot_bullet_shortgun::step(platform::engine& e, platform::instance& self) const {
    auto& s = self.as<shot>();
    // A factor of 0 skips the division and leaves the speed as it is. With 2 the speed goes 45,
    // 22.5, 11.25, 5.6 and 2.8, so the pellet ends on its fifth step.
    if (s.decay_factor != 0) s.set_speed(s.speed() / s.decay_factor);
    if (s.speed() <= 3) e.destroy(s);
}

// ---------------------------------------------------------------- sentry gun

void shot_sentry_gun::create(platform::engine& e, platform::instance& self) const {
    auto& s = self.as<shot>();
    own_picture(e, s);
    set_scale(s, 2);
    s.image_index = 0;
    s.image_speed = 0;
    // Life is counted in frames by the first timer. The second fires on the first frame and every
    // 30 after it, which gives ten shots in 300 frames.
    s.life_span = 300;
    s.set_timer(shot_timer_1, 1);
    s.set_timer(shot_timer_2, 1);
}

void shot_sentry_gun::timer(platform::engine& e, platform::instance& self, int k) const {
    auto& s = self.as<shot>();
    if (k == shot_timer_1) {
        s.life_span -= 1;
        // In the last frames the gun blinks: it shows at odd counts such as 9 and hides at even
        // ones such as 8.
        if (s.life_span < 10) s.visible = std::fmod(s.life_span, 2) != 0;
        if (s.life_span <= 0)
            e.destroy(s);
        else
            s.set_timer(shot_timer_1, 1);
    } else if (k == shot_timer_2) {
        // Each shot starts the animation, and `animation_end` stops it at the first picture until
        // the next shot.
        s.image_speed = 0.5;
        core::sfx(e, snd_shot, 2);
        cha_create_shot(e, s, s.x, s.y - 30, "shot_bullet", 90);
        s.set_timer(shot_timer_2, 30);
    }
}

void shot_sentry_gun::animation_end(platform::engine&, platform::instance& self) const {
    self.image_speed = 0;
    self.image_index = 0;
}

void install_bullets(platform::engine& e) {
    // The kinds in this list share one class and one row, so a change to `plain` changes them all.
    // The names must stay as they are, since other shots create `shot_bullet` and `shot_ice_shard`
    // by name.
    const straight_row plain{12, 3};
    for (const char* kind : {"shot_bullet", "shot_bullet_enemy", "shot_bullet_enemy_d", "shot_colonel", "shot_spike",
                             "shot_ice_shard", "shot_bullet_frost"})
        e.types.add<shot_straight>(kind, "shot_parent", plain);
    e.types.add<shot_straight>("shot_bullet_laser", "shot_parent", straight_row{16, 1});
    e.types.add<shot_straight>("shot_bullet_snow", "shot_parent", straight_row{12, 2});
    e.types.add<shot_straight>("shot_bullet_bolt", "shot_parent", straight_row{14, 2});
    e.types.add<shot_bullet_fire>("shot_bullet_fire", "shot_parent", straight_row{12, 1});
    e.types.add<shot_bullet_laser_pt>("shot_bullet_laser_pt", "shot_parent");
    e.types.add<shot_bullet_fire_orbit>("shot_bullet_fire_orbit", "shot_parent");
    e.types.add<shot_bullet_bolt_zigzag>("shot_bullet_bolt_zigzag", "shot_parent");
    e.types.add<shot_bullet_split>("shot_bullet_split", "shot_parent");
    e.types.add<shot_bullet_shortgun>("shot_bullet_shortgun", "shot_parent");
    e.types.add<shot_sentry_gun>("shot_sentry_gun", "shot_parent");
}

}  // namespace battle
