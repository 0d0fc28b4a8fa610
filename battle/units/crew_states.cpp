/*
 * Runs a crew unit through its states by changing the object's type, with the working data held in
 * `unit`. Idle charges `atk_speed_count` until `atk_rdy` is 1, and a touch then hands the unit to
 * its `my_obj_atk` type. The attack base sets the pose, and its timer 0 re-arms itself until the
 * unit stands on its formation place, then changes it to `my_obj_idle`. The dying types have no
 * such way back and end in `e.destroy`. The charge pie and the neighbour search change no unit.
 */
#include "battle/units/crew_states.hpp"

#include <cmath>

#include "battle/ba_globals.hpp"
#include "core/globals.hpp"
#include "platform/geometry.hpp"

namespace battle {

namespace {

constexpr int timer_dying = 1;

bool touched(platform::engine& e, const unit& u) {
    for (const auto& t : e.touch)
        if (t.down && e.point_in(u, t.x, t.y)) return true;
    return false;
}

}  // namespace

// ---------------------------------------------------------------- idle

void cha_p_gen_idle::create(platform::engine& e, platform::instance& self) const {
    auto& u = self.as<unit>();
    u.cha_state = cha_state_idle;
    // Taking `abs` first drops the facing left by an earlier state, so `formation_dir` alone
    // decides it.
    u.image_xscale = std::abs(u.image_xscale) * ba(e).formation_dir;
    u.sprite_index = u.bullet_left <= 0 ? u.my_spr_nobul : u.my_spr_idle;
    u.image_speed = u.image_speed_idle;
}

// The count is tested before it is raised, so being ready costs one step more than reaching the
// target. With a target of 100 and a speed of 30 the count goes 30, 60, 90, 120, and the fifth
// step sets `atk_rdy`. A touch still down in that step starts the attack at once.
void cha_p_gen_idle::step(platform::engine& e, platform::instance& self) const {
    cha_player_parent::step(e, self);
    auto& u = self.as<unit>();
    if (u.atk_rdy != 1) {
        if (u.atk_speed_count < u.atk_speed_count_target) {
            u.atk_speed_count += u.stat_spd + u.bonus_stat_spd;
        } else {
            u.atk_speed_count = 0;  // what went over is dropped
            u.atk_rdy = 1;
        }
    }
    // Charging above goes on after game over; only the attack is held back.
    if (core::g(e).game_over == 1) return;
    if (!touched(e, u)) return;
    if (u.bullet_left <= 0) return;
    if (u.atk_rdy == 1) {
        // Spent before the type changes, so the unit returns to idle uncharged.
        u.atk_rdy = 0;
        if (u.my_obj_atk) e.change_type(u, u.my_obj_atk);
    }
}

void cha_p_gen_idle::draw(platform::engine& e, platform::instance& self, platform::canvas& c) const {
    auto& u = self.as<unit>();
    draw_unit(e, u, c);
    if (u.atk_rdy != 1) {
        draw_pie(c, u.x, u.y - 32, u.atk_speed_count, u.atk_speed_count_target, platform::colour::white(), 10, 1);
        // Set after `draw_unit`, so the new alpha shows from the next draw.
        u.image_alpha = 0.5;
    } else {
        u.image_alpha = 1;
    }
}

void cha_p_idle_rate::create(platform::engine& e, platform::instance& self) const {
    cha_p_gen_idle::create(e, self);
    auto& u = self.as<unit>();
    // Both rates are written after the base creation, which would otherwise copy the old
    // `image_speed_idle` over `image_speed`.
    u.image_speed_idle = rate_;
    u.image_speed = rate_;
}

// ---------------------------------------------------------------- attack

void cha_p_gen_atk::create(platform::engine&, platform::instance& self) const {
    auto& u = self.as<unit>();
    u.image_xscale = std::abs(u.image_xscale);
    u.cha_state = cha_state_attacking;
    u.sprite_index = u.my_spr_atk;
}

void cha_p_gen_atk::timer(platform::engine& e, platform::instance& self, int k) const {
    if (k != timer_return) {
        cha_player_parent::timer(e, self, k);
        return;
    }
    auto& u = self.as<unit>();
    // Polls until the running move is over, so a recoil is not cut short by the way home.
    if (u.move_lerp_complete == 0) {
        u.set_timer(timer_return, 1);
    } else if (u.y != u.formation_y || u.x != u.formation_x) {  // the formation may have moved meanwhile
        // Back in idle only after a later pass finds both coordinates exactly equal to the
        // formation place.
        cha_set_move_lerp(u, u.formation_x, u.formation_y, 0.5);
        u.set_timer(timer_return, 1);
    } else if (u.my_obj_idle) {
        e.change_type(u, u.my_obj_idle);
    }
}

// ---------------------------------------------------------------- dying

void cha_p_gen_died::create(platform::engine& e, platform::instance& self) const {
    auto& u = self.as<unit>();
    u.cha_state = cha_state_dying;
    u.sprite_index = u.my_spr_died;
    u.image_speed = 0.3;
    // An upward throw, 30 degrees to either side of vertical, which the gravity towards 270 bends
    // back down.
    u.set_direction(static_cast<double>(e.rng.irandom_range(60, 120)));
    u.set_speed(static_cast<double>(e.rng.irandom_range(12, 15)));
    u.gravity = 1.5;
    u.gravity_direction = 270;
    u.friction = 0.8;
    u.life_span = 45;
    u.set_timer(timer_dying, 1);
}

void cha_p_gen_died::timer(platform::engine& e, platform::instance& self, int k) const {
    auto& u = self.as<unit>();
    // The parent's timer handler is not called here, so the eased move has to be served by hand.
    if (k == timer_ease) {
        ease_step(u, true);  // a move under way at the death is finished first
    } else if (k == timer_dying) {
        u.life_span -= 1;
        // Blinks through the last 29 ticks: 29 gives alpha 1, 28 gives 0, and so on.
        if (u.life_span < 30) u.image_alpha = std::fmod(u.life_span, 2);
        if (u.life_span <= 0)
            e.destroy(u);
        else
            u.set_timer(timer_dying, 1);
    }
}

void cha_p_gen_died_ghost::create(platform::engine&, platform::instance& self) const {
    auto& u = self.as<unit>();
    u.cha_state = cha_state_dying;
    u.image_speed = 0.5;
}

void cha_p_gen_died_ghost::timer(platform::engine&, platform::instance& self, int k) const {
    if (k == timer_ease) ease_step(self, true);
}

// The ghost arms no life timer of its own; the end of its animation removes it.
void cha_p_gen_died_ghost::animation_end(platform::engine& e, platform::instance& self) const { e.destroy(self); }

// ---------------------------------------------------------------- helpers

void atk_recoil(unit& u) { cha_set_move_lerp(u, u.x, u.y + 10, 0.7); }

void draw_pie(platform::canvas& c, double x, double y, double value, double max, platform::colour col,
              double radius, double alpha) {
    if (value <= 0 || max <= 0) return;
    const double v = value / max * 60;
    // Above 1 the loop yields at least two rim points, enough for a triangle with the centre.
    if (v <= 1) return;
    std::vector<platform::point> pts{{x, y}};
    // One rim point for each 6 degrees: half full gives v = 30, so the rim runs from 90 to 270
    // degrees.
    for (int i = 0; i <= v; ++i) {
        const double a = 90 + 6 * i;
        pts.push_back({x + radius * platform::dcos(a), y - radius * platform::dsin(a)});
    }
    c.triangle_fan(pts, col, alpha);
}

std::vector<platform::instance_id> find_adjacent_ally(platform::engine& e, const unit& self) {
    std::vector<platform::instance_id> found;
    const std::vector<platform::instance_id> crew = e.snapshot(e.types.find("cha_player_parent"));
    // For a unit at (100, 200) the probes are (164, 168), (100, 104), (36, 168) and (100, 232).
    // Each probe takes the first living unit in snapshot order, so the result holds at most four
    // ids.
    for (int i = 0; i < 4; ++i) {
        const double px = self.x + 64 * platform::dcos(i * 90.0);
        const double py = self.y - 32 - 64 * platform::dsin(i * 90.0);
        for (platform::instance_id id : crew) {
            platform::instance* o = e.get(id);
            if (!o || id == self.id || is_died(e, *o)) continue;
            const platform::rect_d b = e.bbox(*o);
            if (px >= b.left && px <= b.right && py >= b.top && py <= b.bottom) {
                found.push_back(id);
                break;
            }
        }
    }
    return found;
}

void install_crew_states(platform::engine& e) {
    e.types.add<cha_p_gen_idle>("cha_p_gen_idle", "cha_player_parent");
    e.types.add<cha_p_idle_rate>("cha_p_2_3_idle", "cha_p_gen_idle", 0.2);
    e.types.add<cha_p_idle_rate>("cha_p_s_bobothin_idle", "cha_p_gen_idle", 0.5);
    e.types.add<cha_p_gen_atk>("cha_p_gen_atk", "cha_player_parent");
    e.types.add<cha_p_gen_died>("cha_p_gen_died", "cha_player_parent");
    e.types.add<cha_p_gen_died_ghost>("cha_p_gen_died_ghost", "cha_player_parent");
}

}  // namespace battle
