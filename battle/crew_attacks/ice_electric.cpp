/*
 * Fires ice and electric shots, either as a volley on the first frame or as a series spread over
 * time. Volleys are rows of one class; storms, sweeps and lightning strikes are timelines built in
 * the install function; and the rising charge attack has its own timer, as it must wait for its
 * move to finish. Small helpers are shared by several of these: they create the shot, attach its
 * status, push the unit back and choose where lightning lands. A step that lowers total_shot
 * depends on an earlier one having set it, and some steps also work out an angle or search point
 * from it.
 */
#include "battle/crew_attacks/ice_electric.hpp"

#include <cmath>

#include "battle/crew_attacks/attack_steps.hpp"
#include "battle/shots/shot_kind.hpp"
#include "battle/shots/shot_parent.hpp"
#include "core/sound.hpp"

namespace battle {

namespace {

constexpr int snd_shot = 40;
constexpr int snd_ice = 44;
constexpr int snd_throw = 45;
constexpr int snd_snowstorm = 54;
constexpr int snd_lightning = 55;
constexpr int snd_charge = 56;
constexpr double status_frames = 90;
constexpr int timer_rise = 1;
// The same number as timer_rise without a clash: this one is set on the charge, the other on the
// unit.
constexpr int shot_life_timer = 1;  // a charge's remaining life

// Without a scene definition the storms draw their places from a scene of 480 by 854.
double scene_w(platform::engine& e) { return e.scene_definition() ? e.scene_definition()->width : 480; }
double scene_h(platform::engine& e) { return e.scene_definition() ? e.scene_definition()->height : 854; }

// The target is relative to the unit's present y, so a second call during a series pushes on from
// wherever the unit is by then.
void recoil(unit& u, double d) { cha_set_move_lerp(u, u.x, u.y + d, 0.7); }

// The status a shot hands on: `name` for 90 frames at the unit's ATK × `factor`, rounded down.
void payload(shot& s, const unit& u, const std::string& name, double factor) {
    // Rounding down can leave nothing: at factor 0.1 an ATK of 25 gives 2, and an ATK under 10
    // gives 0.
    shot_add_stat(s, name, status_frames, std::floor(u.stat_atk * factor));
}

shot* fire(platform::engine& e, unit& u, const std::string& kind, double dir, bool flash = true) {
    // The result may be null, and it is passed on as it is, so callers check it before they change
    // the shot.
    shot* s = cha_create_shot(e, u, u.x, u.y - 64, kind, dir);
    if (s && flash) muzzle_flash(e, *s);
    return s;
}

// A lightning shot of `kind` at the strike point `p`, direction 0.
shot* strike(platform::engine& e, unit& u, const std::string& kind, const strike_point& p) {
    return cha_create_shot(e, u, p.x, p.y, kind, 0);
}

// The step that closes a series, so the return follows it.
void nothing(platform::engine&, unit&) {}

}  // namespace

// The search point is separate from the unit so that a series can spread its strikes. A hit lies
// 32 px above the enemy's position. With no enemy the point is 164 px above the unit, wherever the
// search was centred, and the target is none: a unit at (240, 700) strikes (240, 536).
strike_point find_strike_point(platform::engine& e, const unit& u, double search_x, double search_y) {
    if (const unit* t = nearest_enemy(e, search_x, search_y)) return {t->x, t->y - 32, t->id};
    return {u.x, u.y - 164, platform::none};
}

void ice_volt_volley::create(platform::engine& e, platform::instance& self) const {
    cha_p_gen_atk::create(e, self);
    auto& u = self.as<unit>();
    core::sfx(e, row_.sound, 1);
    for (const double dir : row_.dirs) {
        // Thrown shots get no muzzle flash, and further down they lose up to a fifth of their
        // speed, drawn separately for each.
        shot* s = fire(e, u, row_.kind, dir, !row_.thrown);
        if (!s) continue;
        // An empty status name means the shot carries none; the factor in such a row is not read.
        if (!row_.status.empty()) payload(*s, u, row_.status, row_.status_factor);
        if (row_.thrown) s->set_speed(s->speed() * e.rng.random_range(0.8, 1));
        if (row_.shards > 0) s->total_shot = row_.shards;
    }
    // Outside the loop, so the unit is pushed back once however many shots the row has, and
    // returns even if none was created.
    recoil(u, 10);
    u.set_timer(timer_return, 1);
}

void cha_p_6_5_atk::create(platform::engine& e, platform::instance& self) const {
    cha_p_gen_atk::create(e, self);
    auto& u = self.as<unit>();
    u.image_index = 0;
    u.image_speed = 0;
    // Drawn once per attack: 4.5 to 5.5 times 64 is a rise of 288 to 352 px.
    const double m = e.rng.random_range(4.5, 5.5);
    cha_set_move_lerp(u, u.x, u.y - m * 64, 0.5);
    u.total_shot = 2;
    u.set_timer(timer_rise, 1);
}

// One timer serves as wait, fire and finish. It fires every frame until the rise is complete, then
// makes a charge, makes another 30 frames later, and after 30 more finds the count at 0 and arms
// the return.
void cha_p_6_5_atk::timer(platform::engine& e, platform::instance& self, int k) const {
    if (k != timer_rise) {
        cha_p_gen_atk::timer(e, self, k);
        return;
    }
    auto& u = self.as<unit>();
    if (u.move_lerp_complete == 0) {
        u.set_timer(timer_rise, 1);
        return;
    }
    // Tested before firing, so the second charge also gets its full 30 frames before the unit goes
    // back.
    if (u.total_shot <= 0) {
        u.set_timer(timer_return, 1);
        return;
    }
    u.image_speed = 0.5;
    core::sfx(e, snd_charge, 1);
    // The charge's life is set to the same 30 frames as the gap between charges, so the two
    // numbers belong together if one is changed.
    if (shot* c = cha_create_shot(e, u, u.x, u.y - 32, "shot_elec_charge", 0)) c->set_timer(shot_life_timer, 30);
    // Lowered even when no charge was created; otherwise the timer would keep trying and the
    // attack might not end.
    u.total_shot -= 1;
    u.set_timer(timer_rise, 30);
}

void install_ice_electric(platform::engine& e) {
    const char* base = "cha_p_gen_atk";
    // Takes the row by value, so a shared row such as p_5_0 is copied for each name and can be
    // used again. The captured references are used only while this function runs.
    const auto volley = [&](const char* name, ice_volt_row r) { e.types.add<ice_volt_volley>(name, base, std::move(r)); };

    // ---------------------------------------------------------------- ice
    const ice_volt_row p_5_0{snd_throw, "shot_bullet_snow", {90}, "atk_down", 0.1};
    volley("cha_p_5_0_atk", p_5_0);
    volley("cha_p_5_1_atk", p_5_0);
    // Two snowballs at factor 0.05 each, half the factor of the single one above.
    volley("cha_p_5_2_atk", {snd_throw, "shot_bullet_snow", {80, 100}, "atk_down", 0.05});
    volley("cha_p_5_3_atk", {snd_throw, "shot_bullet_frost", {90}, "atk_down", 0.15});
    volley("cha_p_5_4_atk", {snd_throw, "shot_ice_shard", {80, 100}, "def_down", 0.1});
    // The empty status and factor 0 only fill the places before the last two values, which mark
    // the shot as thrown and give it 3 shards.
    volley("cha_p_5_5_atk", {snd_ice, "shot_bullet_ice_dropburst", {90}, "", 0, true, 3});
    volley("cha_p_5_6_atk", {snd_throw, "shot_bullet_snow", {75, 90, 105}, "atk_down", 0.1});
    volley("cha_p_5_8_atk", {snd_ice, "shot_bullet_ice_dropburst", {90}, "", 0, true, 5});

    // Three shards 5 frames apart, sweeping from 105 to 75 degrees.
    e.types.add<scripted_atk>("cha_p_5_7_atk", base,
                              atk_timeline{}
                                  .at(0, [](platform::engine&, unit& u) {
                                      recoil(u, 10);
                                      u.total_shot = 3;
                                  })
                                  .repeat(3, 1, 5, [](platform::engine& e, unit& u, int) {
                                      core::sfx(e, snd_ice, 1);
                                      // The count is 3, 2 and 1 at the three shots, so the angles
                                      // are 105, 90 and 75 degrees. It has to be lowered after
                                      // this line, or the sweep would begin at 90.
                                      if (shot* s = fire(e, u, "shot_ice_shard", 105 - (3 - u.total_shot) * 15))
                                          payload(*s, u, "def_down", 0.1);
                                      // A smaller push with every shard, on top of the 10 px asked
                                      // for at frame 0.
                                      recoil(u, 5);
                                      u.total_shot -= 1;
                                  })
                                  .at(16, nothing)
                                  .return_after(1));

    // The snowstorm: 50 small flakes rising from random places across the width, one every 3 frames.
    e.types.add<scripted_atk>("cha_p_5_9_atk", base,
                              atk_timeline{}
                                  .at(0, [](platform::engine& e, unit& u) {
                                      core::sfx(e, snd_snowstorm, 1);
                                      recoil(u, 10);
                                      u.total_shot = 50;
                                  })
                                  .repeat(50, 1, 3, [](platform::engine& e, unit& u, int) {
                                      // The place does not depend on the unit's x; only the height
                                      // at which a flake starts follows the unit.
                                      const double x = static_cast<double>(e.rng.irandom_range(0, static_cast<int64_t>(scene_w(e))));
                                      if (shot* s = cha_create_shot(e, u, x, u.y - 64, "shot_bullet_snow", 90)) {
                                          // Assigned, not multiplied, so the flakes are at scale 1
                                          // whatever scale their kind starts with.
                                          s->image_xscale = s->image_yscale = 1;
                                          // At a tenth of the damage, all 50 flakes together carry
                                          // that of five full snowballs.
                                          s->dmg_scale *= 0.1;
                                          // At factor 0.01 an ATK of 250 hands on 2, and an ATK
                                          // under 100 hands on 0.
                                          payload(*s, u, "atk_down", 0.01);
                                      }
                                      u.image_speed = 0.5;
                                      // The flakes fall on frames 1, 4 and so on to 148, so the
                                      // closing step at 151 comes one gap after the last. A change
                                      // to the count or gap has to move that step too.
                                      u.total_shot -= 1;
                                  })
                                  .at(151, nothing)
                                  .return_after(1));

    // ---------------------------------------------------------------- electric
    const ice_volt_row p_6_0{snd_shot, "shot_bullet_bolt", {90}, ""};
    volley("cha_p_6_0_atk", p_6_0);
    volley("cha_p_6_1_atk", p_6_0);
    volley("cha_p_6_3_atk", {snd_lightning, "shot_bullet_bolt_zigzag", {90}, ""});
    volley("cha_p_6_4_atk", {snd_lightning, "shot_bullet_bolt", {80, 60, 100, 120}, ""});

    // Lightning on the enemy nearest to the unit.
    e.types.add<scripted_atk>("cha_p_6_2_atk", base,
                              atk_timeline{}
                                  .at(0, [](platform::engine& e, unit& u) {
                                      core::sfx(e, snd_lightning, 1);
                                      // The strike happens at frame 0, on the enemy's place at
                                      // that moment; the 4 frames that follow are only the wait
                                      // before the return.
                                      strike(e, u, "shot_bolt_direct", find_strike_point(e, u, u.x, u.y));
                                      recoil(u, 10);
                                  })
                                  .return_after(4));
    e.types.add<cha_p_6_5_atk>("cha_p_6_5_atk", base);

    // The lightning storm: 25 strikes from the sky at random places of the upper half, 3 frames apart.
    e.types.add<scripted_atk>("cha_p_6_6_atk", base,
                              atk_timeline{}
                                  .at(0, [](platform::engine&, unit& u) {
                                      recoil(u, 10);
                                      u.total_shot = 25;
                                  })
                                  .repeat(25, 1, 3, [](platform::engine& e, unit& u, int) {
                                      core::sfx(e, snd_lightning, 1);
                                      const auto mid = static_cast<int64_t>(scene_h(e) / 2);
                                      // Keeps 32 px from either side: 32 to 448 in a scene 480
                                      // wide.
                                      const double x = static_cast<double>(e.rng.irandom_range(32, static_cast<int64_t>(scene_w(e)) - 32));
                                      // In a scene 854 high the middle is 427, so the strikes
                                      // start between y 137 and 427.
                                      const double y = static_cast<double>(e.rng.irandom_range(mid - 290, mid));
                                      if (shot* s = cha_create_shot(e, u, x, y, "shot_bolt_top_down", 90)) s->dmg_scale *= 0.7;
                                      u.image_speed = 0.5;
                                      u.total_shot -= 1;
                                  })
                                  .at(76, nothing)
                                  .return_after(1));

    // Three strikes 4 frames apart on the enemies nearest to x 360, 240 and 120 at the unit's height.
    e.types.add<scripted_atk>("cha_p_6_7_atk", base,
                              atk_timeline{}
                                  .at(0, [](platform::engine&, unit& u) {
                                      u.image_speed = 0.5;
                                      recoil(u, 10);
                                      u.total_shot = 3;
                                  })
                                  .repeat(3, 1, 4, [](platform::engine& e, unit& u, int) {
                                      core::sfx(e, snd_lightning, 1);
                                      // Each strike makes its own search, so one enemy can be
                                      // nearest to several points: a lone enemy is struck three
                                      // times. With no enemy, the strikes land above the unit.
                                      strike(e, u, "shot_bolt_direct", find_strike_point(e, u, u.total_shot * 120, u.y));
                                      u.total_shot -= 1;
                                  })
                                  .return_after(4));

    // A thunder cloud that fires its own bolts at 30% damage.
    e.types.add<scripted_atk>("cha_p_6_8_atk", base,
                              atk_timeline{}
                                  .at(0, [](platform::engine& e, unit& u) {
                                      u.image_speed = 0.2;
                                      // The damage scale is lowered on the cloud itself, since the
                                      // bolts are not made here.
                                      if (shot* c = cha_create_shot(e, u, u.x, u.y - 64, "shot_cloud", 90)) c->dmg_scale *= 0.3;
                                      recoil(u, 10);
                                  })
                                  .return_after(90));

    // A second of charging, then chain lightning from the enemy nearest to the unit.
    e.types.add<scripted_atk>("cha_p_6_9_atk", base,
                              atk_timeline{}
                                  .at(0, [](platform::engine&, unit& u) { u.image_speed = 0.2; })
                                  .at(60, [](platform::engine& e, unit& u) {
                                      // The search waits until the charging is over, so it is the
                                      // enemy nearest at frame 60 that counts, not the one nearest
                                      // when the attack began.
                                      const strike_point p = find_strike_point(e, u, u.x, u.y);
                                      // The chain is told which enemy it starts from. With no
                                      // enemy in play it still appears above the unit, and its
                                      // target is none.
                                      if (shot* c = strike(e, u, "shot_bolt_chain", p)) c->my_target = p.target;
                                      recoil(u, 10);
                                  })
                                  .return_after(40));
}

}  // namespace battle
