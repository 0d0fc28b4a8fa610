/*
 * Moves an enemy between idle, attack and death by changing its type, with the pattern's progress
 * kept in the unit's `pat_` fields. Idle starts with an empty `pat_list` and runs the pattern
 * after the parent's step. An attack stops movement and the action timers, and its timer 0 leads
 * back to idle.
 */
#include "battle/units/enemy_states.hpp"

#include <cmath>

#include "battle/registries.hpp"

namespace battle {

void cha_e_gen_idle::create(platform::engine&, platform::instance& self) const {
    auto& u = self.as<unit>();
    u.sprite_index = u.my_spr_idle;
    u.image_speed = u.image_speed_idle;
    cha_cancel_action_alarm(u);
    u.pat_list.clear();
}

void cha_e_gen_idle::destroy(platform::engine&, platform::instance& self) const { self.as<unit>().pat_list.clear(); }

void cha_e_gen_idle::step(platform::engine& e, platform::instance& self) const {
    cha_enemy_parent::step(e, self);
    run_pattern(e, self.as<unit>());
}

void cha_e_gen_atk::create(platform::engine&, platform::instance& self) const {
    auto& u = self.as<unit>();
    u.image_xscale = std::abs(u.image_xscale);
    u.cha_state = cha_state_attacking;
    u.sprite_index = u.my_spr_atk;
    // Stops action timers left from the previous state, so an old timer 0 cannot end the new
    // attack early.
    cha_cancel_action_alarm(u);
    u.set_speed(0);
    u.pat_timer = 0;
}

void cha_e_gen_atk::timer(platform::engine& e, platform::instance& self, int k) const {
    if (k != timer_return) {
        cha_enemy_parent::timer(e, self, k);
        return;
    }
    auto& u = self.as<unit>();
    // Set before the change of type, so the idle state finds it in place.
    u.pat_state = 3;
    if (u.my_obj_idle) e.change_type(u, u.my_obj_idle);
}

void cha_e_gen_died::create(platform::engine& e, platform::instance& self) const {
    auto& u = self.as<unit>();
    u.sprite_index = u.my_spr_died;
    u.decay_factor = 0.9;
    u.frame_count = 0;
    // The tilt, flight side and spin are chosen together, so a body flying right turns one way and
    // one flying left the other.
    if (e.rng.choose({45, 315}) == 45) {
        u.image_angle = 45;
        u.set_direction(static_cast<double>(e.rng.irandom_range(45, 90)));
        u.dir_incr = 1;
    } else {
        u.image_angle = 315;
        u.set_direction(static_cast<double>(e.rng.irandom_range(90, 135)));
        u.dir_incr = -1;
    }
    u.set_speed(24);
}

void cha_e_gen_died::step(platform::engine& e, platform::instance& self) const {
    auto& u = self.as<unit>();
    u.image_angle += u.dir_incr;
    u.set_speed(u.speed() * u.decay_factor);
    u.frame_count += 1;
    u.visible = static_cast<int>(u.frame_count) % 2 == 1;
    // By the decay alone, 24 drops to about 2.9 on the 20th step, which ends the flight.
    if (u.speed() <= 3) e.destroy(u);
}

void install_enemy_states(platform::engine& e) {
    e.types.add<cha_e_gen_idle>("cha_e_gen_idle", "cha_enemy_parent");
    e.types.add<cha_e_gen_atk>("cha_e_gen_atk", "cha_enemy_parent");
    e.types.add<cha_e_gen_died>("cha_e_gen_died", "cha_enemy_parent");
}

}  // namespace battle
