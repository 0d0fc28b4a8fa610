/*
 * Makes hurdles that fall at a steady speed and carry a projectile with them. Create only starts
 * the fall and arms the timers; the projectile is made one frame later by timer_make. For the b
 * hurdle that delay also lets a new twin learn who its partner is before its own timer runs. Both
 * posts then hold the id of one beam, so the end of either removes it.
 */
#include "enemies/kinds/hurdles.hpp"

#include "battle/shots/shot_parent.hpp"
#include "battle/units/add_cha.hpp"
#include "enemies/kinds/turrets.hpp"
#include "enemies/patterns/framework.hpp"

namespace enemies {

namespace {
constexpr int timer_make = 1;
constexpr int leave_every = 5;
constexpr double edge = 32;

void start_fall(battle::unit& u, double speed) {
    u.image_speed_idle = u.image_speed = 0.5;
    u.motion_set(270, speed);
    // Runs once, as the make handlers do not arm it again.
    u.set_timer(timer_make, 1);
    u.set_timer(timer_leave_check, leave_every);
}

// A projectile at (x, y) that rides on its maker.
battle::shot* carried(platform::engine& e, battle::unit& u, double x, double y, const char* kind, double dir) {
    battle::shot* s = battle::cha_create_shot(e, u, x, y, kind, dir);
    if (s) s->follow_creator = 1;
    return s;
}
}  // namespace

void a_hurdle_idle::create(platform::engine& e, platform::instance& self) const {
    cha_e_gen_idle::create(e, self);
    start_fall(self.as<battle::unit>(), 1);
}

void a_hurdle_idle::timer(platform::engine& e, platform::instance& self, int k) const {
    auto& u = self.as<battle::unit>();
    if (k == timer_make)
        carried(e, u, u.x, u.y, "shot_a_hurdle", 90);
    else if (k == timer_leave_check)
        fall_check(e, u, true);
    else
        cha_e_gen_idle::timer(e, self, k);
}

void b_hurdle_idle::create(platform::engine& e, platform::instance& self) const {
    cha_e_gen_idle::create(e, self);
    auto& u = self.as<battle::unit>();
    // No twin marks the post that has to build the pair.
    u.my_twin = platform::none;
    u.my_shot = platform::none;
    start_fall(u, 2);
}

void b_hurdle_idle::make_pair(platform::engine& e, battle::unit& u) const {
    u.x = edge;
    // Made after the move to the edge, so the beam starts at x = 32 + 8 = 40.
    battle::shot* beam = carried(e, u, u.x + 8, u.y, "shot_b_hurdle", 0);
    const platform::instance_id beam_id = beam ? beam->id : platform::none;
    const platform::instance_id first = u.id;
    const double W = battle_field(e).W, y = u.y, lvl = u.stat_lvl;
    battle::unit& twin = battle::add_cha(e, W - edge, y, "e_b_hurdle", "enemy", lvl, -4);
    // Mirrors the picture so that the right post faces the left one.
    twin.image_xscale = -twin.image_xscale;
    twin.my_twin = first;
    // The twin did not create the beam, so it is handed the id for its own destroy to use. If no
    // beam was made this is none.
    twin.my_shot = beam_id;
}

void b_hurdle_idle::timer(platform::engine& e, platform::instance& self, int k) const {
    auto& u = self.as<battle::unit>();
    if (k == timer_make) {
        // The twin has my_twin set by now and does nothing here. Without this test each new post
        // would make another.
        if (u.my_twin == platform::none) make_pair(e, u);
    } else if (k == timer_leave_check) {
        fall_check(e, u, true);
    } else {
        cha_e_gen_idle::timer(e, self, k);
    }
}

void b_hurdle_idle::destroy(platform::engine& e, platform::instance& self) const {
    cha_e_gen_idle::destroy(e, self);
    auto& u = self.as<battle::unit>();
    // The partner may have removed the shared beam first, hence the exists test.
    if (u.my_shot != platform::none && e.exists(u.my_shot)) e.destroy(u.my_shot);
    u.my_shot = platform::none;
}

void install_hurdles(platform::engine& e) {
    e.types.add<a_hurdle_idle>("cha_e_a_hurdle_idle", "cha_e_gen_idle");
    e.types.add<b_hurdle_idle>("cha_e_b_hurdle_idle", "cha_e_gen_idle");
}

}  // namespace enemies
