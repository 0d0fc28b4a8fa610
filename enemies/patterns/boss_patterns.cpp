#include "enemies/patterns/boss_patterns.hpp"

#include <algorithm>
#include <cmath>

#include "battle/registries.hpp"
#include "battle/shots/shot_parent.hpp"
#include "enemies/patterns/framework.hpp"
#include "enemies/patterns/steps.hpp"
#include "platform/geometry.hpp"

namespace enemies {

using battle::unit;

namespace {

constexpr double wall = 16;        // the patrol's and the box's side margin
constexpr double hop_reach = 96;   // a hop goes at least this far toward the centre
constexpr double hop_margin = 36;  // and stays this far from the side edges
constexpr double watch = 128;      // the shot watch's reach

entry_table boss_entries(double W) {
    entry_table t{};
    const double dx[6] = {-64, 64, -128, 128, -192, 192};
    for (int i = 0; i < 6; ++i) t[static_cast<size_t>(i)] = {W / 2 + dx[i], -100, 1, 1, 0};
    return t;
}

void face(unit& u) { battle::cha_change_xscale_according_direction(u); }
bool facing_right(const unit& u) { return u.image_xscale >= 0; }
int coin(platform::engine& e) { return static_cast<int>(e.rng.irandom_range(0, 1)); }
void roll_eva(platform::engine& e, unit& u) { u.pat_eva = e.rng.real(1) < u.stat_eva ? 1 : 0; }
void attack_tick(unit& u) { tick(u, u.stat_spd); }

// States 0 and 1: the entry row, then from above the top edge eased down to `arrive_y` (or by
// `drop` when arrive_y is not given).
bool enter(platform::engine& e, unit& u, double arrive_y, double drop = 0) {
    switch (*u.pat_state) {
    case 0:
        pattern_start(e, u, boss_entries(battle_field(e).W));
        return true;
    case 1:
        if (!count_done(u)) return true;
        place(u);
        ease(u, u.x, drop != 0 ? u.y + drop : arrive_y, 0.1);
        u.pat_state = 3;
        return true;
    }
    return false;
}

void set_box(platform::engine& e, unit& u) {
    const field f = battle_field(e);
    u.pat_x_check_min = wall;
    u.pat_x_check_max = f.W - wall;
    u.pat_y_check_min = f.M - 256;
    u.pat_y_check_max = f.M - 64;
}

// At a side wall of the patrol: back inside, turned round.
void patrol_walls(platform::engine& e, unit& u) {
    const double W = battle_field(e).W;
    if (u.x < wall || u.x > W - wall) {
        u.x = std::clamp(u.x, wall, W - wall);
        u.set_direction(u.direction() + 180);
        face(u);
    }
}

// The four walls of the box, each tested on its own, so a corner reflects off both in one frame.
void box_walls(unit& u) {
    if (u.x < u.pat_x_check_min) {
        u.x = u.pat_x_check_min;
        u.set_direction(180 - u.direction());
        face(u);
    }
    if (u.x > u.pat_x_check_max) {
        u.x = u.pat_x_check_max;
        u.set_direction(180 - u.direction());
        face(u);
    }
    if (u.y < u.pat_y_check_min) {
        u.y = u.pat_y_check_min;
        u.set_direction(360 - u.direction());
        face(u);
    }
    if (u.y > u.pat_y_check_max) {
        u.y = u.pat_y_check_max;
        u.set_direction(360 - u.direction());
        face(u);
    }
}

void new_roam(platform::engine& e, unit& u) {
    u.set_direction(static_cast<double>(e.rng.irandom_range(0, 360)));
    face(u);
    count(u, 30.0 * static_cast<double>(e.rng.irandom_range(2, 7)));
}

// State 3 of both roams: the box, a random heading at roaming speed, the tick.
bool start_roam(platform::engine& e, unit& u) {
    if (!await_ease(u)) return false;
    set_box(e, u);
    u.set_speed(u.stat_move_spd);
    new_roam(e, u);
    attack_tick(u);
    u.pat_state = 8;
    return true;
}

// State 3 of both hoppers: once arrived, the box and 1 hop to come, or 1 to `most`.
void start_hops(platform::engine& e, unit& u, int most) {
    if (!await_ease(u)) return;
    set_box(e, u);
    u.pat_bounce_num = most > 1 ? static_cast<double>(e.rng.irandom_range(1, most)) : 1;
    u.pat_state = 8;
}

// A point at least 96 px toward the centre line, inside the box by 20 px; a boss on the centre
// line counts as in the right half.
void aim_hop(platform::engine& e, unit& u, double& tx, double& ty) {
    const field f = battle_field(e);
    if (u.x < f.W / 2)
        tx = static_cast<double>(
            e.rng.irandom_range(static_cast<int64_t>(std::ceil(u.x + hop_reach)), static_cast<int64_t>(f.W - hop_margin)));
    else
        tx = static_cast<double>(
            e.rng.irandom_range(static_cast<int64_t>(hop_margin), static_cast<int64_t>(std::floor(u.x - hop_reach))));
    ty = static_cast<double>(e.rng.irandom_range(static_cast<int64_t>(f.M - 236), static_cast<int64_t>(f.M - 84)));
    u.set_direction(platform::point_direction(u.x, u.y, tx, ty));
    face(u);
}

// The watch below a hopping boss; on a crew shot it hops away at once.
bool hop_away_from_shot(platform::engine& e, unit& u) {
    if (u.pat_eva != 1 || !crew_shot_in(e, u, u.x - 32, u.y, u.x + 32, u.y + watch)) return false;
    stop_attacks(u);
    u.pat_timer = 0;
    u.pat_bounce_num = 1;
    u.pat_state = 8;
    return true;
}

void hold_done(platform::engine& e, unit& u) {
    stop_attacks(u);
    u.pat_bounce_num = static_cast<double>(e.rng.irandom_range(1, 2));
    u.pat_state = 8;
}

}  // namespace

bool crew_shot_in(platform::engine& e, const unit& u, double x1, double y1, double x2, double y2) {
    const battle::shot* first = nullptr;
    for (platform::instance_id id : e.snapshot(e.types.find("shot_parent"))) {
        auto* s = e.find<battle::shot>(id);
        if (s && e.rect_overlaps(*s, std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)) &&
            (!first || s->id < first->id))
            first = s;
    }
    return first && first->my_side != u.my_side;
}

void e_pat_boss_hori(platform::engine& e, unit& u) {
    if (!u.pat_state || enter(e, u, 0, 320)) return;
    const double W = battle_field(e).W;
    switch (*u.pat_state) {
    case 3:  // a level patrol at its height, the tick running throughout
        if (!await_ease(u)) return;
        u.pat_x_check_min = wall;
        u.pat_x_check_max = W - wall;
        u.set_direction(coin(e) == 0 ? 0 : 180);
        face(u);
        u.set_speed(u.stat_move_spd);
        count(u, 30.0 * static_cast<double>(e.rng.irandom_range(2, 8)));
        attack_tick(u);
        u.pat_state = 8;
        break;
    case 8:  // turns at the walls and at random moments
        patrol_walls(e, u);
        if (!count_done(u)) return;
        u.set_direction(u.direction() + 180);
        face(u);
        count(u, 30.0 * static_cast<double>(e.rng.irandom_range(1, 5)));
        break;
    }
}

void e_pat_boss_freeroam(platform::engine& e, unit& u) {
    if (!u.pat_state || enter(e, u, battle_field(e).M - 192)) return;
    switch (*u.pat_state) {
    case 3: start_roam(e, u); break;
    case 8:  // bounces inside the box, a new heading every 2 to 7 seconds
        box_walls(u);
        if (count_done(u)) new_roam(e, u);
        break;
    }
}

void e_pat_boss_evafreeroam(platform::engine& e, unit& u) {
    if (!u.pat_state || enter(e, u, battle_field(e).M - 192)) return;
    switch (*u.pat_state) {
    case 3: start_roam(e, u); break;
    case 8:  // whether this heading watches for shots
        roll_eva(e, u);
        u.pat_state = 9;
        break;
    case 9:
        if (u.pat_eva == 1) {
            const double reach = facing_right(u) ? watch : -watch;
            if (crew_shot_in(e, u, u.x, u.y, u.x + reach, u.y + watch)) {
                u.set_direction(facing_right(u) ? 180 : 0);  // level, away from the way it faced
                face(u);
                u.pat_state = 8;
                return;
            }
        }
        box_walls(u);
        if (count_done(u)) u.pat_state = 3;
        break;
    }
}

void e_pat_boss_evalerp(platform::engine& e, unit& u) {
    if (!u.pat_state || enter(e, u, battle_field(e).M - 192)) return;
    switch (*u.pat_state) {
    case 3: start_hops(e, u, 1); break;
    case 8:  // one eased hop a time, then a patrol that attacks
        if (!await_ease(u)) return;
        if (u.pat_bounce_num > 0) {
            u.pat_bounce_num -= 1;
            double tx = 0, ty = 0;
            aim_hop(e, u, tx, ty);
            u.set_speed(0);
            ease(u, tx, ty, 0.2);
            return;
        }
        count(u, coin(e) == 0 ? 90 : 120);
        attack_tick(u);
        u.set_speed(u.stat_move_spd);
        u.set_direction(coin(e) == 0 ? 0 : 180);
        face(u);
        roll_eva(e, u);
        u.pat_state = 9;
        break;
    case 9:
        if (hop_away_from_shot(e, u)) return;
        patrol_walls(e, u);
        if (count_done(u)) hold_done(e, u);
        break;
    }
}

void e_pat_boss_evablink(platform::engine& e, unit& u) {
    if (!u.pat_state || enter(e, u, battle_field(e).M - 192)) return;
    switch (*u.pat_state) {
    case 3: start_hops(e, u, 2); break;
    case 8:  // teleports 20 frames apart, then a still hold that attacks
        if (!await_ease(u) || !count_done(u)) return;
        if (u.pat_bounce_num > 0) {
            u.pat_bounce_num -= 1;
            double tx = 0, ty = 0;
            aim_hop(e, u, tx, ty);
            core::efx_ba_blink_in_out(e, u, "to", tx, ty);
            count(u, 20);
            return;
        }
        count(u, coin(e) == 0 ? 90 : 120);
        attack_tick(u);
        roll_eva(e, u);
        u.pat_state = 9;
        break;
    case 9:
        if (hop_away_from_shot(e, u)) return;
        if (count_done(u)) hold_done(e, u);
        break;
    }
}

void install_boss_patterns(platform::engine& e) {
    battle::pattern_registry& r = battle::patterns(e);
    r.add("e_pat_boss_hori", e_pat_boss_hori);
    r.add("e_pat_boss_freeroam", e_pat_boss_freeroam);
    r.add("e_pat_boss_evafreeroam", e_pat_boss_evafreeroam);
    r.add("e_pat_boss_evalerp", e_pat_boss_evalerp);
    r.add("e_pat_boss_evablink", e_pat_boss_evablink);
}

}  // namespace enemies
