/*
 * Runs a battle whose enemies are single asteroids instead of teams. After the parent's set-up two
 * timers drive it: one spawns and re-arms itself until the planned number is out, the other tests
 * for the end. Both work on the spawned and planned counts, which the progress bar also reads. A
 * verdict goes through ba_decide, which re-arms timer 1, so the next end check finds game_over set
 * and brings up the result screen.
 */
#include "battle/controllers/ba_controller_asteroid.hpp"

#include <cmath>

#include <nlohmann/json.hpp>

#include "battle/ba_globals.hpp"
#include "battle/controllers/ba_controller_normal_mi.hpp"
#include "battle/units/add_cha.hpp"
#include "core/globals.hpp"

namespace battle {

namespace {

// Must stay 1, because ba_decide re-arms its own timer_end_check, also 1, on whichever controller
// it is given. Timer 3 is taken by the parent's refill.
constexpr int timer_end_check = 1;
constexpr int timer_spawn = 2;
constexpr double check_every = 60;

double scene_w(platform::engine& e) { return e.scene_definition() ? e.scene_definition()->width : 480; }

}  // namespace

// Level 10 gives floor(5 + 0.125 × 35) = 9 and level 40 gives 40.
double asteroids_planned(double level) { return std::floor(5 + std::pow(level / 40, 1.5) * 35); }

std::string ba_asteroid_data::dump_fields() const {
    nlohmann::json j = nlohmann::json::parse(ba_controller_data::dump_fields());
    j["enemy_added_num"] = enemy_added_num;
    return j.dump();
}

void ba_controller_asteroid::create(platform::engine& e, platform::instance& self) const {
    ba_controller_parent::create(e, self);
    auto& c = self.as<ba_asteroid_data>();
    // Needs the parent's create to have run, since that fills my_mi_lvl.
    c.enemy_total_num = asteroids_planned(c.my_mi_lvl);
    c.enemy_added_num = 0;
    c.set_timer(timer_spawn, 1);
    c.set_timer(timer_end_check, check_every);
}

void ba_controller_asteroid::spawn(platform::engine& e, ba_asteroid_data& c) {
    // Returning without re-arming ends the spawning for good.
    if (c.enemy_added_num >= c.enemy_total_num) return;
    // At level 10 the threshold is 0.75; from level 20 it is 1 or more, leaving the shot charge as
    // the real condition. A failed try only delays the asteroid, as the timer is re-armed either
    // way.
    if (e.rng.random_range(0, 1) < 0.5 + c.my_mi_lvl / 40 && ba(e).m_shot_rdy > 0) {
        const double x = static_cast<double>(e.rng.irandom_range(32, static_cast<int64_t>(scene_w(e)) - 32));
        unit& a = add_cha(e, x, e.view.view.y - 32, "e_z_asteroid", "enemy", c.my_mi_lvl, -4);
        a.my_ba_controller = c.id;
        const double f = e.rng.random_range(1.5, 2.5);
        // Both speeds take the same factor so that the normal speed stays in step with the current
        // one.
        a.set_speed(a.speed() * f);
        a.my_norm_speed *= f;
        c.enemy_added_num += 1;
    }
    c.set_timer(timer_spawn, static_cast<double>(e.rng.irandom_range(30, 60)));
}

void ba_controller_asteroid::end_check(platform::engine& e, ba_asteroid_data& c) {
    core::globals& gl = core::g(e);
    if (gl.game_over == 1) {
        ba_show_result(e);
        return;
    }
    // Re-armed before the verdict, so that ba_decide can replace this period with its own shorter
    // delay.
    c.set_timer(timer_end_check, check_every);
    if (static_cast<double>(ba(e).cha_inplay_list.size()) - c.cha_num_offset <= 0) {
        ba_decide(e, c, "lost", "GAME OVER: LOST", true);
        return;
    }
    if (c.enemy_added_num < c.enemy_total_num) return;
    // Asteroids are not entered in enemy_inplay_list here, so the win rests on a count of
    // instances.
    if (e.count("cha_e_z_asteroid_idle") == 0) ba_decide(e, c, "win", "GAME OVER: WIN", false);
}

void ba_controller_asteroid::timer(platform::engine& e, platform::instance& self, int k) const {
    auto& c = self.as<ba_asteroid_data>();
    switch (k) {
    case timer_end_check: end_check(e, c); break;
    case timer_spawn: spawn(e, c); break;
    default: ba_controller_parent::timer(e, self, k); break;
    }
}

void ba_controller_asteroid::draw(platform::engine& e, platform::instance& self, platform::canvas& c) const {
    auto& a = self.as<ba_asteroid_data>();
    ba_draw_bars(e, a, c, a.enemy_total_num > 0 ? a.enemy_added_num / a.enemy_total_num : 0);
}

void install_ba_controller_asteroid(platform::engine& e) {
    e.types.add<ba_controller_asteroid>("ba_controller_asteroid", "ba_controller_parent");
}

}  // namespace battle
