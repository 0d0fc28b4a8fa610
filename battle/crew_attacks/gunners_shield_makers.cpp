/*
 * Fires the gunners' bullets and raises the shield makers' shields. Attacks that differ only in
 * their numbers are rows of `gunner_volley` or `shield_maker`, timed series are `scripted_atk`
 * timelines, and those with rules of their own have a class. Each attack runs the base creation
 * first and must in the end arm the return timer: at once, after its last timed step, or when its
 * animation ends. A shot may come back null and is tested before it is changed.
 */
#include "battle/crew_attacks/gunners_shield_makers.hpp"

#include "battle/crew_attacks/attack_steps.hpp"

#include "battle/shots/shields.hpp"
#include "battle/shots/shot_parent.hpp"
#include "core/effects_splash.hpp"
#include "core/sound.hpp"

namespace battle {

namespace {

constexpr int snd_shot = 40;
constexpr int snd_heavy = 42;
constexpr int snd_spread = 41;
constexpr int snd_tick = 39;
constexpr int muzzle_sprite = 120;
constexpr int timer_series = 1;
constexpr int timer_tick = 2;

void recoil(unit& u, double d, double k) { cha_set_move_lerp(u, u.x, u.y + d, k); }

// A shot from the muzzle point (x + dx, y - 64), with its flash.
shot* fire(platform::engine& e, unit& u, const std::string& kind, double dx, double dir, bool flash = true) {
    shot* s = cha_create_shot(e, u, u.x + dx, u.y - 64, kind, dir);
    // Null is passed on to the caller, who has to test again before setting fields on the shot.
    if (s && flash) muzzle_flash(e, *s);
    return s;
}

}  // namespace

// ---------------------------------------------------------------- gunners

void gunner_volley::create(platform::engine& e, platform::instance& self) const {
    cha_p_gen_atk::create(e, self);
    auto& u = self.as<unit>();
    core::sfx(e, row_.sound, 2);
    for (const gun_shot& g : row_.shots) {
        shot* s = fire(e, u, g.kind, g.dx, g.dir);
        // A split_n of 0 in the row leaves the shot's own value as it was made.
        if (s && g.split_n > 0) s->split_n = g.split_n;
    }
    recoil(u, row_.recoil, row_.recoil_k);
    u.set_timer(timer_return, 1);
}

// Fires six pellets, each within 15 degrees of 90 and at 0.8 of its damage scale; the first alone
// asks for a muzzle flash. A pellet that could not be made is skipped and the rest still fire.
void cha_p_1_7_atk::create(platform::engine& e, platform::instance& self) const {
    cha_p_gen_atk::create(e, self);
    auto& u = self.as<unit>();
    core::sfx(e, snd_spread, 2);
    for (int i = 0; i < 6; ++i) {
        shot* s = fire(e, u, "shot_bullet_shortgun", 0, 90 + e.rng.random_range(-15, 15), i == 0);
        if (!s) continue;
        s->dmg_scale *= 0.8;
        // Later pellets are faster, so the burst stretches out in flight: index 0 flies at 0.7 of
        // the speed and index 5 at 1.7. The decay factor climbs with them, from 0.7 to 1.2.
        s->set_speed(s->speed() * (0.7 + 0.2 * i));
        s->decay_factor *= 0.7 + 0.1 * i;
    }
    atk_recoil(u);
    u.set_timer(timer_return, 1);
}

void cha_p_1_9_atk::create(platform::engine& e, platform::instance& self) const {
    cha_p_gen_atk::create(e, self);
    auto& u = self.as<unit>();
    core::sfx(e, snd_heavy, 2);
    // The helper's flash is turned off because the effect is made below, at the shot's own
    // position and direction, and only if there is a shot.
    if (shot* s = fire(e, u, "shot_bullet", 25, 90, false)) {
        s->set_speed(s->speed() * 3);
        core::efx_gfx(e, e.sprites.find_number(muzzle_sprite), s->x, s->y, 10000 - u.y + 10, s->direction(), 2, 2);
    }
    atk_recoil(u);
    u.set_timer(timer_return, 1);
}

void cha_p_1_10_atk::create(platform::engine& e, platform::instance& self) const {
    cha_p_gen_atk::create(e, self);
    auto& u = self.as<unit>();
    // Kept so that the end of the series can put the speed back.
    u.ori_image_speed = u.image_speed;
    u.image_speed = 0.5;
    u.set_timer(timer_tick, 5);
    u.set_timer(timer_series, 30);
}

// Timer 2 re-arms itself for a sound every 5 frames. Timer 1 comes once, after 30 frames: it makes
// the sentry gun, restores the picture speed and arms the return. Other timers, the return among
// them, go to the base.
void cha_p_1_10_atk::timer(platform::engine& e, platform::instance& self, int k) const {
    auto& u = self.as<unit>();
    if (k == timer_tick) {
        core::sfx(e, snd_tick, 1);
        u.set_timer(timer_tick, 5);
    } else if (k == timer_series) {
        cha_create_shot(e, u, u.x, u.y - 64, "shot_sentry_gun", 90);
        cha_set_move_lerp(u, u.x, u.y, 0.7);
        u.image_speed = u.ori_image_speed;
        u.set_timer(timer_return, 1);
    } else {
        cha_p_gen_atk::timer(e, self, k);
    }
}

// ---------------------------------------------------------------- shield makers

void shield_maker::create(platform::engine& e, platform::instance& self) const {
    cha_p_gen_atk::create(e, self);
    auto& u = self.as<unit>();
    u.image_index = 1;
    core::sfx(e, row_.sound, 2);
    for (const shield_make& m : row_.shields) {
        unit& sh = cha_create_shield(e, u, u.x + m.dx, u.y + m.dy, row_.kind, 90);
        // The glide target is measured from the unit, not from where the shield was made.
        if (m.glide) cha_set_move_lerp(sh, u.x + m.gx, u.y + m.gy, 0.5);
        // Taken per shield, so a row of two costs 2.
        if (row_.spends) u.bullet_left -= 1;
    }
    atk_recoil(u);
    u.set_timer(timer_return, 1);
}

// Makes eight shields, at 50 to 120 degrees in steps of 10, and takes one from bullet_left for
// each. It arms no return: the attack goes on until the picture, started here at speed 0.5, has
// played to its end.
void cha_p_2_6_atk::create(platform::engine& e, platform::instance& self) const {
    cha_p_gen_atk::create(e, self);
    auto& u = self.as<unit>();
    u.image_index = 1;
    u.image_speed = 0.5;
    core::sfx(e, 44, 2);
    for (int dir = 50; dir <= 120; dir += 10) {
        cha_create_shield(e, u, u.x, u.y - 64, "shield_apple", dir);
        u.bullet_left -= 1;
    }
    atk_recoil(u);
}

// Arms the return that the creation leaves out.
void cha_p_2_6_atk::animation_end(platform::engine&, platform::instance& self) const {
    self.set_timer(timer_return, 1);
}

// ---------------------------------------------------------------- registry

void install_gunners_shield_makers(platform::engine& e) {
    const char* base = "cha_p_gen_atk";
    const gunner_row p_1_0{snd_shot, {{"shot_bullet", 0, 90}}, 10, 0.7};
    // The first form and the captain fire as the old-age gunner.
    for (const char* k : {"cha_p_1_0_atk", "cha_p_1_1_atk", "cha_p_s_tom_atk"}) e.types.add<gunner_volley>(k, base, p_1_0);
    // The fourth value is split_n, 1 here and 3 in the next row.
    e.types.add<gunner_volley>("cha_p_1_3_atk", base, gunner_row{snd_shot, {{"shot_bullet_split", 0, 90, 1}}, 10, 0.9});
    e.types.add<gunner_volley>("cha_p_1_4_atk", base, gunner_row{snd_shot, {{"shot_bullet_split", 0, 90, 3}}, 10, 0.9});
    e.types.add<gunner_volley>(
        "cha_p_1_5_atk", base,
        gunner_row{snd_spread, {{"shot_bullet", 0, 70}, {"shot_bullet", 0, 90}, {"shot_bullet", 0, 110}}, 10, 0.7});
    // Right, then 5 frames later left, 5 px of recoil each.
    const auto bullet = [](double dx) {
        return [dx](platform::engine& e, unit& u) {
            core::sfx(e, snd_shot, 2);
            fire(e, u, "shot_bullet", dx, 90);
            recoil(u, 5, 0.9);
        };
    };
    // The return is armed with the second bullet, at frame 5, and so comes at frame 15.
    e.types.add<scripted_atk>("cha_p_1_2_atk", base,
                              atk_timeline{}.at(0, bullet(20)).at(5, bullet(-20)).return_after(10));
    // Four bullets 2 frames apart, left and right in turn.
    e.types.add<scripted_atk>("cha_p_1_6_atk", base,
                              atk_timeline{}
                                  .repeat(4, 5, 2, [](platform::engine& e, unit& u, int i) {
                                      core::sfx(e, snd_shot, 2);
                                      fire(e, u, "shot_bullet", i % 2 == 0 ? -20 : 20, 90);
                                      recoil(u, 2, 0.9);
                                  })
                                  .at(13, [](platform::engine&, unit&) {})  // the series is over
                                  .return_after(10));
    e.types.add<cha_p_1_7_atk>("cha_p_1_7_atk", base);
    gunner_row fan{snd_spread, {}, 10, 0.7};
    // Five bullets 15 degrees apart, centred on 90.
    for (const double d : {60.0, 75.0, 90.0, 105.0, 120.0}) fan.shots.push_back({"shot_bullet", 0, d});
    e.types.add<gunner_volley>("cha_p_1_8_atk", base, fan);
    e.types.add<cha_p_1_9_atk>("cha_p_1_9_atk", base);
    e.types.add<cha_p_1_10_atk>("cha_p_1_10_atk", base);

    const shield_make one{};
    // Both shields start at the unit's own position and glide to 15 px on either side of it, 32 px
    // up.
    const std::vector<shield_make> pair{{0, 0, true, -15, -32}, {0, 0, true, 15, -32}};
    const shield_maker_row p_2_0{"shield_shell", {one}};
    // The first form raises the old-age form's shell.
    for (const char* k : {"cha_p_2_0_atk", "cha_p_2_1_atk"}) e.types.add<shield_maker>(k, base, p_2_0);
    e.types.add<shield_maker>("cha_p_2_2_atk", base, shield_maker_row{"shield_shell", pair});
    e.types.add<shield_maker>("cha_p_2_3_atk", base, shield_maker_row{"shield_shell_wing", {{0, -32, false}}});
    e.types.add<shield_maker>("cha_p_2_4_atk", base, shield_maker_row{"shield_shell_black", {one}});
    e.types.add<shield_maker>("cha_p_2_5_atk", base, shield_maker_row{"shield_shell_black", pair});
    e.types.add<cha_p_2_6_atk>("cha_p_2_6_atk", base);
    e.types.add<shield_maker>("cha_p_2_7_atk", base, shield_maker_row{"shield_diamond", {one}});
    e.types.add<shield_maker>("cha_p_2_8_atk", base, shield_maker_row{"shield_shell_spike", {one}});
    // This row has its own sound, 16, and its false leaves bullet_left as it is.
    e.types.add<shield_maker>("cha_p_2_9_atk", base,
                              shield_maker_row{"shield_ring_expand", {{0, -32, false}}, 16, false});
}

}  // namespace battle
