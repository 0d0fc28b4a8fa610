/*
 * Turns a unit's attack into a dive with at most one slash. attack starts the dive and arms a
 * timer; each run of reach_test on that timer either re-arms it or, with a crew unit under the
 * probe point, makes the slash and ends the chain. The slash's id stays in my_shot so that destroy
 * can remove it along with the unit. Other timers go on to the base class.
 */
#include "enemies/kinds/saber.hpp"

#include "battle/ba_globals.hpp"
#include "battle/controllers/ba_controller_parent.hpp"
#include "battle/shots/shot_parent.hpp"
#include "battle/units/cha_parent.hpp"
#include "core/sound.hpp"
#include "enemies/kinds/turrets.hpp"
#include "enemies/patterns/framework.hpp"

namespace enemies {

namespace {
constexpr int shake_frames = 20;
constexpr int reach_every = 2;
constexpr double reach_below = 32;

bool over_crew(platform::engine& e, const battle::unit& u) {
    // Only one point is tested, with the box edges included: a unit at (200, 300) probes (200,
    // 332).
    const double px = u.x, py = u.y + reach_below;
    for (platform::instance_id id : e.snapshot(e.types.find("cha_player_parent"))) {
        platform::instance* o = e.get(id);
        // The ids come from a snapshot, so each one is looked up again and skipped if it no longer
        // resolves.
        if (!o || battle::is_died(e, *o)) continue;
        const platform::rect_d b = e.bbox(*o);
        if (px >= b.left && px <= b.right && py >= b.top && py <= b.bottom) return true;
    }
    return false;
}
}  // namespace

saber_idle::saber_idle() : once_a_pass_idle({"e_pat_c_drill_v", "e_pat_c_drill_3x3"}) {}

void saber_idle::reach_test(platform::engine& e, battle::unit& u) const {
    if (!over_crew(e, u)) {
        u.set_timer(timer_leave_check, reach_every);
        return;
    }
    core::sfx(e, 49, 1);
    if (battle::shot* s = battle::cha_create_shot(e, u, u.x, u.y, "shot_slash_wave", 270)) {
        s->follow_creator = 1;
        u.my_shot = s->id;
    }
    u.sprite_index = e.sprites.find("spr_cha_e_a_saber_atk_swing");
}

void saber_idle::timer(platform::engine& e, platform::instance& self, int k) const {
    if (k == timer_leave_check)
        reach_test(e, self.as<battle::unit>());
    else
        once_a_pass_idle::timer(e, self, k);
}

void saber_idle::attack(platform::engine& e, battle::unit& u) const {
    begin_dive(e, u, shake_frames);
    // The first test waits out the same 20 frames that begin_dive is given for the shake.
    u.set_timer(timer_leave_check, shake_frames);
}

void saber_idle::user(platform::engine& e, platform::instance& self, int n) const {
    once_a_pass_idle::user(e, self, n);
    // A new pass: the last dive's reach test is over.
    if (n == user_pass_reset) self.set_timer(timer_leave_check, 0);
}

void saber_idle::destroy(platform::engine& e, platform::instance& self) const {
    once_a_pass_idle::destroy(e, self);
    auto& u = self.as<battle::unit>();
    // The slash can be gone before the unit is, so its id is checked first.
    if (u.my_shot != platform::none && e.exists(u.my_shot)) e.destroy(u.my_shot);
    u.my_shot = platform::none;
}

void install_saber(platform::engine& e) { e.types.add<saber_idle>("cha_e_a_saber_idle", "cha_e_gen_idle"); }

}  // namespace enemies
