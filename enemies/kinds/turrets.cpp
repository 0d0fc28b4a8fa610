/*
 * Runs units that drift down the scene on two timers that re-arm themselves, one to fire and one
 * to notice that the unit has left. create starts the drift and arms both. fall_check stands apart
 * from the class and can also remove a carried projectile, which the turrets do not ask for.
 */
#include "enemies/kinds/turrets.hpp"

#include "battle/ba_globals.hpp"
#include "battle/controllers/ba_controller_parent.hpp"
#include "battle/shots/shot_parent.hpp"
#include "core/sound.hpp"
#include "enemies/patterns/framework.hpp"
#include "platform/geometry.hpp"

namespace enemies {

namespace {
constexpr int leave_every = 5;
constexpr int first_tick = 60;
}  // namespace

// In a scene 854 high the unit must be past y 954.
bool below_the_scene(platform::engine& e, const battle::unit& u) { return u.y > battle_field(e).H + 100; }

void fall_check(platform::engine& e, battle::unit& u, bool with_shot) {
    if (!below_the_scene(e, u)) {
        u.set_timer(timer_leave_check, leave_every);
        return;
    }
    if (with_shot && u.my_shot != platform::none && e.exists(u.my_shot)) e.destroy(u.my_shot);
    e.destroy(u);
}

void turret_idle::create(platform::engine& e, platform::instance& self) const {
    cha_e_gen_idle::create(e, self);
    auto& u = self.as<battle::unit>();
    u.image_speed_idle = u.image_speed = 0.5;
    u.motion_set(270, 1);
    u.set_timer(timer_attack_tick, first_tick);
    u.set_timer(timer_leave_check, leave_every);
}

void turret_idle::timer(platform::engine& e, platform::instance& self, int k) const {
    auto& u = self.as<battle::unit>();
    if (k == timer_leave_check) {
        // The unit may have been destroyed by this call, so nothing may use it afterwards.
        fall_check(e, u, false);
        return;
    }
    if (k != timer_attack_tick) {
        cha_e_gen_idle::timer(e, self, k);
        return;
    }
    if (battle::cha_enemy_shoot_odd(e, u) == 1) {
        core::sfx(e, 40, 1);
        double dir = 270;
        // On a scene 480 wide, the target stays at least 40 px from either side.
        if (aims_) dir = platform::point_direction(u.x, u.y, e.rng.irandom_range(40, 440), battle_field(e).H);
        if (battle::shot* s = battle::cha_create_shot(e, u, u.x, u.y + 32, "shot_bullet_enemy", dir)) {
            s->set_speed(s->speed() * 0.5);
            battle::muzzle_flash(e, *s);
        }
        // Taken once the odds allow firing, even if no shot was made.
        battle::ba(e).m_shot_rdy -= 1;
    }
    u.set_timer(timer_attack_tick, u.stat_spd);
}

void install_turrets(platform::engine& e) {
    e.types.add<turret_idle>("cha_e_a_turret_idle", "cha_e_gen_idle", false);
    e.types.add<turret_idle>("cha_e_b_turret_idle", "cha_e_gen_idle", true);
}

}  // namespace enemies
