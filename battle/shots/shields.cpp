/*
 * Builds shields as units that take damage, break into shards and give their maker a bullet back.
 * `cha_create_shield` copies the maker's side and stats, then sends `user_setup`, where a kind
 * settles its hit points and movement. Damage arrives as `user_damage` with the amount already in
 * `dmg_value`; at 0 hit points the shield is destroyed, and `destroy` does the refund and the
 * shards. Kinds extend these steps by calling the base version, before or after their own part,
 * and that order matters.
 */
#include "battle/shots/shields.hpp"

#include <algorithm>
#include <cmath>

#include "battle/shots/shot_parent.hpp"
#include "battle/units/ba_text.hpp"
#include "core/effects_screenshake.hpp"
#include "core/particles_controller.hpp"
#include "core/sound.hpp"
#include "platform/geometry.hpp"

namespace battle {

namespace {

constexpr int snd_hit = 38;
constexpr int snd_break = 48;
// Kinds that use this number pass other timers to the base, which needs `timer_ease` for the
// glide.
constexpr int timer_kind = 1;  // the kinds' own countdown

}  // namespace

// ---------------------------------------------------------------- base

void shield_parent::create(platform::engine& e, platform::instance& self) const {
    // The picture is found by type name, so `shield_shell` needs a sprite called
    // `spr_shield_shell`.
    self.sprite_index = e.sprites.find("spr_" + self.type->name());
}

void shield_parent::timer(platform::engine&, platform::instance& self, int k) const {
    if (k == timer_ease) ease_step(self, false);
}

// Expects `dmg_value` to be set beforehand. The text and the subtraction use it unchanged, so a
// hit of 8 on 5 hit points shows 8 and leaves -3, which breaks the shield.
void shield_parent::take_shield_damage(platform::engine& e, unit& s) {
    core::efx_debris_part(e, s.x, (s.y + bbox_top(e, s)) / 2);
    s.blink_counter = 5;
    core::sfx(e, snd_hit, 1);
    s.current_hp -= s.dmg_value;
    spawn_ba_text(e, s, s.x, s.y - 64, s.dmg_value, "dmg", 0);
    s.show_hp = 30;
    core::efx_screenshake(e, 1, 1, 2, &s);
    if (s.current_hp <= 0) {
        core::sfx(e, snd_break, 1);
        e.destroy(s);
    }
}

void shield_parent::user(platform::engine& e, platform::instance& self, int n) const {
    if (n == user_damage) take_shield_damage(e, self.as<unit>());
}

void shield_parent::destroy(platform::engine& e, platform::instance& self) const {
    auto& s = self.as<unit>();
    // The maker is looked up by id because it may be gone before its shield; then there is no
    // refund, but the shards still fly.
    if (auto* maker = e.find<unit>(s.my_creator); maker && maker->current_hp >= 0) {
        maker->bullet_left += 1;
        // A count of exactly 1 means the maker had none left until now, so its picture goes back
        // to idle.
        if (maker->bullet_left == 1) maker->sprite_index = maker->my_spr_idle;
    }
    const platform::sprite* spr = e.sprites.get(s.sprite_index);
    if (!spr) return;
    const double w = spr->width, h = spr->height;
    // `w` and `h` measure the source picture, `W` and `H` its size on screen; the cuts use the
    // first pair, the positions the second.
    const double W = w * std::abs(s.image_xscale), H = h * std::abs(s.image_yscale);
    for (int i = 0; i < 6; ++i) {
        const int c = i % 3, r = i / 3;
        // Places the shard at the centre of its cell in a grid of 3 by 2, with `s.y` as the bottom
        // edge. For `W` 96 and `H` 64 the centres are at -32, 0 and 32 across, and 48 and 16 above
        // `s.y`.
        const double px = s.x - W / 2 + W / 6 + c * W / 3;
        const double py = s.y - H + H / 4 + r * H / 2;
        auto& p = e.create("shield_broken_pt", px, py).as<shield_shard_data>();
        p.sprite_index = s.sprite_index;
        p.image_index = s.image_index;
        // Fractions are cut off: a picture 32 wide gives left edges 0, 10 and 21, with pieces 10
        // wide.
        p.part_left = static_cast<int>(c * w / 3);
        p.part_top = static_cast<int>(r * h / 2);
        p.part_w = static_cast<int>(w / 3);
        p.part_h = static_cast<int>(h / 2);
        p.image_xscale = s.image_xscale;
        p.image_yscale = s.image_yscale;
        // An expanding ring is destroyed with its alpha just below 0, so the value is brought back
        // into range.
        p.image_alpha = std::clamp(s.image_alpha, 0.0, 1.0);
        p.depth = s.depth;
        // Flies outward, along the line from the shield's middle to the shard's centre.
        p.motion_set(platform::point_direction(s.x, s.y - H / 2, px, py),
                     static_cast<double>(e.rng.irandom_range(10, 15)));
        p.decay = e.rng.random_range(0.5, 0.8);
        p.spin = static_cast<double>(e.rng.irandom_range(-10, 10));
    }
}

// ---------------------------------------------------------------- kinds

void shield_kind::user(platform::engine& e, platform::instance& self, int n) const {
    auto& s = self.as<unit>();
    if (n == user_setup) {
        // A fixed value wins over the defence factor; with neither above 0, the maker's `stat_hp`
        // from the factory stays. A factor of 1.5 and a `stat_def` of 20 give 30.
        if (row_.fixed_hp > 0)
            s.max_hp = s.current_hp = row_.fixed_hp;
        else if (row_.def_factor > 0)
            s.max_hp = s.current_hp = row_.def_factor * s.stat_def;
    } else {
        shield_parent::user(e, self, n);
    }
}

void shield_shell_spike::user(platform::engine& e, platform::instance& self, int n) const {
    shield_kind::user(e, self, n);
    if (n != user_damage) return;
    // Follows the base handling of the damage, so the hit that breaks the shield throws its five
    // spikes too.
    for (const double dir : {50.0, 70.0, 90.0, 110.0, 130.0}) cha_create_shot(e, self, self.x, self.y - 64, "shot_spike", dir);
}

void shield_shell_wing::user(platform::engine& e, platform::instance& self, int n) const {
    shield_kind::user(e, self, n);
    if (n != user_setup) return;
    auto& s = self.as<unit>();
    s.image_speed = 0.5;
    s.shield_start_x = s.xstart;
    // Replaces the direction given to the factory: this kind always sets out to the right.
    s.motion_set(0, 2);
}

void shield_shell_wing::step(platform::engine& e, platform::instance& self) const {
    shield_kind::step(e, self);
    auto& s = self.as<unit>();
    // Swings 64 px either side of its start, turning on the first step beyond: from 100, past 164
    // and then past 36.
    if (s.x > s.shield_start_x + 64) {
        s.set_direction(180);
    } else if (s.x < s.shield_start_x - 64) {
        s.set_direction(0);
    }
    // Called after the turn so that it works from the new direction.
    cha_change_xscale_according_direction(s);
}

void shield_apple::user(platform::engine& e, platform::instance& self, int n) const {
    shield_kind::user(e, self, n);
    if (n != user_setup) return;
    auto& s = self.as<unit>();
    // Overrides the factory's scale of 2, which works because setup is the factory's last step.
    s.image_xscale = s.image_yscale = 3;
    s.set_speed(static_cast<double>(e.rng.irandom_range(10, 15)));
    s.speed_decay = e.rng.random_range(0.9, 0.95);
    s.shield_wait = 0;
}

void shield_apple::step(platform::engine& e, platform::instance& self) const {
    shield_kind::step(e, self);
    auto& s = self.as<unit>();
    // Glides to a near stop: from speed 10 with a decay of 0.9 it falls to 1 or less after 22
    // steps.
    s.set_speed(s.speed() * s.speed_decay);
    // `shield_wait` lets the countdown start once; without it each slow step would set the timer
    // back to 15 and it would never run out.
    if (s.speed() <= 1 && s.shield_wait == 0) {
        s.shield_wait = 1;
        s.set_timer(timer_kind, 15);
    }
}

void shield_apple::timer(platform::engine& e, platform::instance& self, int k) const {
    if (k == timer_kind)
        e.destroy(self);
    else
        shield_kind::timer(e, self, k);
}

void shield_ring_expand::user(platform::engine& e, platform::instance& self, int n) const {
    shield_kind::user(e, self, n);
    if (n == user_setup) self.set_timer(timer_kind, 5);
}

void shield_ring_expand::step(platform::engine& e, platform::instance& self) const {
    shield_kind::step(e, self);
    // From the factory's scale of 2 it goes 2.8, 3.92, 5.49, so the fade begins on the third step.
    self.image_xscale *= 1.4;
    self.image_yscale *= 1.4;
    if (self.image_xscale > 4) {
        self.image_alpha -= 0.1;
        if (self.image_alpha < 0) e.destroy(self);
    }
}

void shield_ring_expand::timer(platform::engine& e, platform::instance& self, int k) const {
    if (k != timer_kind) {
        shield_kind::timer(e, self, k);
        return;
    }
    const std::string side = self.as<unit>().my_side;
    // One sweep, with no distance test: opposing shots anywhere are removed, even those the ring
    // has not reached.
    e.with_each("shot_parent", [&](platform::instance& i) {
        if (i.as<shot>().my_side == side) return;
        core::efx_debris_part(e, i.x, (i.y + bbox_top(e, i)) / 2);
        e.destroy(i);
    });
}

void shield_azaline::user(platform::engine& e, platform::instance& self, int n) const {
    shield_kind::user(e, self, n);
    if (n == user_setup) self.set_timer(timer_kind, 150);
}

void shield_azaline::timer(platform::engine& e, platform::instance& self, int k) const {
    if (k != timer_kind) {
        shield_kind::timer(e, self, k);
        return;
    }
    // Runs out through the ordinary damage path, so it breaks with sound and shake; the text shows
    // whatever `dmg_value` last held.
    self.as<unit>().current_hp = 0;
    self.type->user(e, self, user_damage);
}

void shield_azaline::destroy(platform::engine& e, platform::instance& self) const {
    // Fires however the shield ends, by damage or by timeout, and before the base version breaks
    // it up.
    cha_create_shot(e, self, self.x, self.y - 64, "shot_azaline", 90);
    shield_kind::destroy(e, self);
}

// ---------------------------------------------------------------- shards

void shield_broken_pt::step(platform::engine& e, platform::instance& self) const {
    auto& p = self.as<shield_shard_data>();
    p.image_angle += p.spin;
    p.set_speed(p.speed() * p.decay);
    // Short-lived: speed 10 with decay 0.5 ends on the fourth step, 15 with 0.8 on the thirteenth.
    if (p.speed() <= 1) e.destroy(p);
}

void shield_broken_pt::draw(platform::engine&, platform::instance& self, platform::canvas& c) const {
    const auto& p = self.as<shield_shard_data>();
    // The shard's position is its centre, so half the scaled size is taken off to get the corner.
    // Absolute scales mean pieces of a mirrored shield are drawn unmirrored.
    c.draw_sprite_part(p.sprite_index, p.image_index, p.part_left, p.part_top, p.part_w, p.part_h,
                       p.x - p.part_w * std::abs(p.image_xscale) / 2, p.y - p.part_h * std::abs(p.image_yscale) / 2,
                       std::abs(p.image_xscale), std::abs(p.image_yscale), p.image_blend, p.image_alpha, p.image_angle);
}

// ---------------------------------------------------------------- factory

unit& cha_create_shield(platform::engine& e, unit& maker, double x, double y, const std::string& kind,
                        double direction) {
    // `kind` must name a type whose instances are units, as the result is used as one at once.
    auto& s = e.create(kind, x, y).as<unit>();
    s.my_creator = maker.id;
    s.my_side = maker.my_side;
    s.set_direction(direction);
    s.is_ghost = 0;
    s.stat_lvl = maker.stat_lvl;
    s.stat_hp = maker.stat_hp;
    s.stat_atk = maker.stat_atk;
    s.stat_crit = maker.stat_crit;
    s.stat_def = maker.stat_def;
    s.stat_spd = maker.stat_spd;
    s.max_hp = s.current_hp = maker.stat_hp;
    s.dmg_scale = 1;
    s.bonus_stat_atk = s.bonus_stat_def = s.bonus_stat_spd = 0;
    s.image_xscale = s.image_yscale = 2;
    s.blink_counter = s.show_hp = s.dmg_value = 0;
    // Must stay last: setup reads `stat_def` and replaces hit points, scale or movement set above.
    s.type->user(e, s, user_setup);
    return s;
}

void install_shields(platform::engine& e) {
    // With `cha_parent` as parent, shields count among the units, so whatever collides with units
    // meets them too; the shards have no parent and stay out of it.
    e.types.add<shield_parent>("shield_parent", "cha_parent");
    e.types.add<shield_kind>("shield_shell", "shield_parent", shield_row{1, 0});
    e.types.add<shield_kind>("shield_shell_black", "shield_parent", shield_row{2, 0});
    e.types.add<shield_kind>("shield_diamond", "shield_parent", shield_row{1.5, 0});
    e.types.add<shield_shell_wing>("shield_shell_wing", "shield_parent", shield_row{1.5, 0});
    e.types.add<shield_shell_spike>("shield_shell_spike", "shield_parent", shield_row{1, 0});
    e.types.add<shield_apple>("shield_apple", "shield_parent", shield_row{0, 1});
    e.types.add<shield_ring_expand>("shield_ring_expand", "shield_parent", shield_row{});
    e.types.add<shield_azaline>("shield_azaline", "shield_parent", shield_row{1, 0});
    e.types.add<shield_broken_pt>("shield_broken_pt", "");
}

}  // namespace battle
