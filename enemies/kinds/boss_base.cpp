/*
 * Runs a boss as a cycle between two object types on the same instance. The idle type chooses a
 * movement pattern at its creation and, on its attack tick, may change into an attack type, whose
 * creation runs a start function and whose timer 1 runs a step function. The helpers below serve
 * those functions: they fire altered projectiles, set pictures, and move the boss to a target and
 * back, with `pat_atk` recording how far that trip has come.
 */
#include "enemies/kinds/boss_base.hpp"

#include "battle/controllers/ba_controller_parent.hpp"
#include "battle/registries.hpp"
#include "battle/shots/shot_parent.hpp"
#include "battle/units/cha_parent.hpp"
#include "core/effects_blink.hpp"
#include "enemies/patterns/framework.hpp"

namespace enemies {

using battle::unit;

namespace {
constexpr int striking = 1;   // `pat_atk` after an approach that moved the boss
constexpr int returning = 2;  // and once it goes back
}  // namespace

void boss_choose_pattern(platform::engine& e, unit& u) {
    if (!u.pat_state) {
        const int pick = static_cast<int>(e.rng.irandom_range(0, 5));
        const int slot = static_cast<int>(e.rng.irandom_range(0, 5));
        cha_e_boss_set_self_pat(e, u, pick, slot);
        return;
    }
    // Without this test the range below would be 0 to -1.
    if (u.pat_list.empty()) return;
    const auto i = static_cast<size_t>(e.rng.irandom_range(0, static_cast<int64_t>(u.pat_list.size()) - 1));
    battle::set_pattern(e, u, u.pat_list[i]);
}

const platform::object_type* boss_attack_object(platform::engine& e, const unit& u) {
    // Draws 5 to 9 take the first attack and 0 to 4 the second, five chances each.
    if (u.my_obj_atk1 && u.my_obj_atk2) return e.rng.irandom_range(0, 9) > 4 ? u.my_obj_atk1 : u.my_obj_atk2;
    return u.my_obj_atk;
}

void boss_attack_decision(platform::engine& e, unit& u) {
    if (!u.pat_state) {  // parked: the tick ends here
        u.set_timer(timer_attack_tick, 0);
        return;
    }
    if (battle::cha_enemy_shoot_odd(e, u) == 1) {
        if (const platform::object_type* t = boss_attack_object(e, u)) {
            e.change_type(u, t);
            // Leaves at once, since re-arming below would set timer 1, which is the step timer of
            // the attack type. With no attack object the boss stays idle and the tick is re-armed
            // instead.
            return;
        }
    }
    u.set_timer(timer_attack_tick, u.stat_spd);
}

void boss_idle::create(platform::engine& e, platform::instance& self) const {
    cha_e_gen_idle::create(e, self);
    auto& u = self.as<unit>();
    u.image_speed_idle = u.image_speed = idle_rate_;
    // The list must be filled before the choice below, which may draw from it.
    u.pat_list.insert(u.pat_list.end(), patterns_.begin(), patterns_.end());
    boss_choose_pattern(e, u);
}

void boss_idle::timer(platform::engine& e, platform::instance& self, int k) const {
    if (k == timer_attack_tick)
        boss_attack_decision(e, self.as<unit>());
    else
        cha_e_gen_idle::timer(e, self, k);
}

void boss_attack::create(platform::engine& e, platform::instance& self) const {
    cha_e_gen_atk::create(e, self);
    auto& u = self.as<unit>();
    // Cleared before `start_` runs, because that function may call `approach`, which sets
    // `pat_atk` itself.
    u.pat_atk = 0;
    u.pat_atk_step = 0;
    u.atk_phase = 0;
    if (start_) start_(e, u);
}

void boss_attack::timer(platform::engine& e, platform::instance& self, int k) const {
    if (k == timer_attack_step && step_) {
        auto& u = self.as<unit>();
        // Counted before the call, so the first step sees 1. An attack without a step function
        // leaves this timer to the generic handler.
        u.pat_atk_step += 1;
        step_(e, u);
        return;
    }
    cha_e_gen_atk::timer(e, self, k);
}

battle::shot* fire(platform::engine& e, unit& u, const std::string& kind, double x, double y, double direction,
                   const shot_mods& m) {
    battle::shot* s = battle::cha_create_shot(e, u, x, y, kind, direction);
    // A caller that uses the result has to allow for null.
    if (!s) return nullptr;
    s->set_speed(s->speed() * m.speed);
    s->image_xscale *= m.scale;
    s->image_yscale *= m.scale;
    s->dmg_scale *= m.dmg;
    // Zero is a real value here; only a negative one leaves the kind's own.
    if (m.max_hit >= 0) s->max_hit = m.max_hit;
    if (m.total_pt >= 0) s->total_pt = m.total_pt;
    if (m.total_shot >= 0) s->total_shot = m.total_shot;
    if (m.angle >= 0) s->Angle = m.angle;
    if (m.flash) battle::muzzle_flash(e, *s, m.flash_scale, m.flash_scale);
    return s;
}

void show_frame(unit& u, double frame) {
    u.image_speed = 0;
    u.image_index = frame;
}

void show_picture(platform::engine& e, unit& u, const std::string& suffix) {
    const int s = e.sprites.find("spr_cha_" + u.cha_prefix + suffix);
    // A kind without this picture keeps its current one, though it is still stopped at frame 0.
    if (s >= 0) u.sprite_index = s;
    show_frame(u, 0);
}

bool approach(platform::engine& e, unit& u, double dy, double k) {
    // Cleared first, so that after a failed approach `return_to_start` does nothing.
    u.pat_atk = 0;
    unit* t = battle::nearest_unit(e, "cha_player_parent", u.x, u.y);
    if (!t) return false;
    u.my_target = t->id;
    // Saved before the move, which changes the position.
    u.pre_x = u.x;
    u.pre_y = u.y;
    u.pat_atk = striking;
    if (k > 0) {
        battle::cha_set_move_lerp(u, t->x, t->y + dy, k);
    } else {
        core::efx_ba_blink_in_out(e, u, "to", t->x, t->y + dy);
        battle::cha_change_xscale_according_direction(u);
    }
    return true;
}

void return_to_start(platform::engine& e, unit& u, double k) {
    // Lets the return run once per approach: a second call finds `returning` and leaves.
    if (u.pat_atk != striking) return;
    u.pat_atk = returning;
    if (k > 0)
        battle::cha_set_move_lerp(u, u.pre_x, u.pre_y, k);
    else
        core::efx_ba_blink_in_out(e, u, "to", u.pre_x, u.pre_y);
}

}  // namespace enemies
