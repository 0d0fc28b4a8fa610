/*
 * Gives units timed bonuses, burns and heals. `cha_add_stat` looks the name up in `stat_rows`,
 * creates a status object and fills in its owner, value and life; the object's timers then do the
 * work. A plain status adds its bonuses to the unit once and takes the same amounts off at the
 * end. The move status writes a battle-wide bonus instead, and fire sends repeated damage through
 * the unit's own handler. Healing acts at once and needs no status object.
 */
#include "battle/units/status_effects.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "battle/ba_globals.hpp"
#include "battle/units/ba_text.hpp"
#include "battle/units/cha_parent.hpp"
#include "core/particles_controller.hpp"
#include "core/rounding.hpp"
#include "platform/particles.hpp"

namespace battle {

namespace {

constexpr int timer_life = 0;
constexpr int timer_apply = 1;  // stat_fire: the burn
constexpr int timer_flames = 2;
constexpr double default_life = 150;

// One named status: the type to create, its icon, and the field that receives `sign` times the
// value. A "down" row differs from its "up" row by sign and icon.
struct stat_row {
    const char* name;
    const char* type;
    const char* icon;  // "" for none
    double stat_data::*field;
    double sign;
};

constexpr stat_row stat_rows[] = {
    {"atk_up", "stat_parent", "spr_stat_atk_up", &stat_data::bonus_stat_atk, 1},
    {"atk_down", "stat_parent", "spr_stat_atk_down", &stat_data::bonus_stat_atk, -1},
    {"def_up", "stat_parent", "spr_stat_def_up", &stat_data::bonus_stat_def, 1},
    {"def_down", "stat_parent", "spr_stat_def_down", &stat_data::bonus_stat_def, -1},
    {"spd_up", "stat_parent", "spr_stat_spd_up", &stat_data::bonus_stat_spd, 1},
    {"move_up", "stat_move_up", "spr_stat_move_up", &stat_data::bonus_stat_move_spd, 1},
    {"fire", "stat_fire", "", &stat_data::fire_damage, 1},
};

// Adds (sign 1) or takes off (sign -1) the status's bonuses on its unit.
void apply(unit& u, const stat_data& s, double sign) {
    // The stored bonuses already carry their row's sign. An atk_down of 5 is stored as -5, so
    // applying adds -5 and expiry adds 5 back.
    u.bonus_stat_atk += sign * s.bonus_stat_atk;
    u.bonus_stat_def += sign * s.bonus_stat_def;
    u.bonus_stat_spd += sign * s.bonus_stat_spd;
}

}  // namespace

std::string stat_data::dump_fields() const {
    return nlohmann::json{{"my_creator", my_creator},         {"bonus_stat_atk", bonus_stat_atk},
                          {"bonus_stat_def", bonus_stat_def}, {"bonus_stat_spd", bonus_stat_spd},
                          {"bonus_stat_move_spd", bonus_stat_move_spd}, {"fire_damage", fire_damage}}
        .dump();
}

void stat_parent::create(platform::engine&, platform::instance& self) const {
    auto& s = self.as<stat_data>();
    s.my_creator = platform::none;
    s.bonus_stat_atk = s.bonus_stat_def = s.bonus_stat_spd = 0;
    // The delay lets `cha_add_stat` fill in the owner and the value before they are applied.
    s.set_timer(timer_apply, 1);
    s.set_timer(timer_life, default_life);
}

void stat_parent::step(platform::engine& e, platform::instance& self) const {
    platform::instance* u = e.get(self.my_creator);
    if (!u || u->frozen()) {
        e.destroy(self);  // what it added stays on the unit
        return;
    }
    self.x = u->x + 8;
    self.y = u->y;
    self.depth = u->depth - 1;
}

// Expiry reads the same fields as the application, so they must not change while the status runs,
// or the unit would keep the difference.
void stat_parent::timer(platform::engine& e, platform::instance& self, int k) const {
    auto& s = self.as<stat_data>();
    auto* u = e.find<unit>(s.my_creator);
    if (k == timer_apply) {
        if (u) apply(*u, s, 1);
    } else if (k == timer_life) {
        if (u) apply(*u, s, -1);
        e.destroy(s);
    }
}

void stat_move_up::timer(platform::engine& e, platform::instance& self, int k) const {
    auto& s = self.as<stat_data>();
    if (k == timer_apply) {
        // Assigned, not added: a second move status replaces the first one's bonus.
        ba(e).move_spd_bonus = s.bonus_stat_move_spd;
    } else if (k == timer_life) {
        ba(e).move_spd_bonus = 0;
        e.destroy(s);
    }
}

void stat_fire::create(platform::engine& e, platform::instance& self) const {
    stat_parent::create(e, self);
    auto& s = self.as<stat_data>();
    s.fire_damage = 0;
    // Must follow the parent's creation, which arms this timer at 1.
    s.set_timer(timer_apply, 15);
    s.set_timer(timer_flames, 1);
}

// Replaces the parent's timers fully. With a life of 150 the burns fall at 15, 45, 75, 105 and
// 135.
void stat_fire::timer(platform::engine& e, platform::instance& self, int k) const {
    auto& s = self.as<stat_data>();
    auto* u = e.find<unit>(s.my_creator);
    if (k == timer_flames) {
        if (!u) return;
        const core::particle_globals& pg = core::part_globals(e);
        platform::particle_world& w = platform::particles(e);
        if (w.emitter_exists(pg.part_emitter_fire_ball)) {
            // A box 64 by 64 with the unit's position at the middle of its lower edge.
            w.set_region(pg.part_emitter_fire_ball, u->x - 32, u->y - 64, u->x + 32, u->y,
                         platform::emitter_shape::ellipse, platform::emitter_distribution::gaussian);
            w.burst(pg.part_emitter_fire_ball, pg.part_fire_ball, 15);
        }
        s.set_timer(timer_flames, 5);
    } else if (k == timer_apply) {
        if (!u) return;
        const platform::scene_def* sc = e.scene_definition();
        const double w = sc ? sc->width : 480, h = sc ? sc->height : 854;
        // A unit outside the scene is spared this burn, but the timer is armed again, so burning
        // resumes once it is inside.
        if (u->x >= 0 && u->x <= w && u->y >= 0 && u->y <= h) {
            u->dmg_value = s.fire_damage;
            u->type->user(e, *u, user_damage);
        }
        s.set_timer(timer_apply, 30);
    } else if (k == timer_life) {
        // Nothing was added to the unit's bonuses, so nothing is taken off.
        e.destroy(s);
    }
}

// A missing unit or an unknown name does nothing. Each call creates its own object, so two atk_up
// statuses add up and expire separately.
void cha_add_stat(platform::engine& e, platform::instance_id unit_id, const std::string& name, double time,
                  double value) {
    platform::instance* u = e.get(unit_id);
    if (!u) return;
    const auto row = std::find_if(std::begin(stat_rows), std::end(stat_rows),
                                  [&](const stat_row& r) { return name == r.name; });
    if (row == std::end(stat_rows)) return;
    auto& s = e.create(row->type, u->x, u->y).as<stat_data>();
    s.my_creator = u->id;
    s.depth = u->depth - 1;
    s.sprite_index = *row->icon ? e.sprites.find(row->icon) : -1;
    // Written after `create` has zeroed the bonuses; set earlier, the value would be lost.
    s.*(row->field) = row->sign * value;
    // Replaces the default life armed at creation.
    s.set_timer(timer_life, time);
}

void ba_heal_unit(platform::engine& e, unit& u, double amount) { ba_heal_unit_exact(e, u, core::round_whole(amount)); }

void ba_heal_unit_exact(platform::engine& e, unit& u, double amount) {
    platform::instance& glow = e.create("efx_stat_glow", u.x, u.y);
    glow.my_creator = u.id;
    glow.depth = u.depth - 1;
    // HP stops at the maximum while the text below gets the full amount: 95 of 100 healed by 10
    // gives 100 and passes on 10.
    u.current_hp = std::min(u.current_hp + amount, u.max_hp);
    u.show_hp = 30;
    spawn_ba_text(e, u, u.x, u.y - 32, amount, "perks");
}

void install_status_effects(platform::engine& e) {
    e.types.add<stat_parent>("stat_parent", "");
    e.types.add<stat_move_up>("stat_move_up", "stat_parent");
    e.types.add<stat_fire>("stat_fire", "stat_parent");
}

}  // namespace battle
