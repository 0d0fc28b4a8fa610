#include "enemies/kinds/theme_a.hpp"

#include "battle/ba_globals.hpp"
#include "battle/controllers/ba_controller_parent.hpp"
#include "battle/shots/shot_parent.hpp"
#include "core/globals.hpp"
#include "core/sound.hpp"
#include "enemies/patterns/framework.hpp"

namespace enemies {

namespace {
constexpr double idle_rate = 0.5;
constexpr int sound_priority = 1;
}  // namespace

void shooter_idle::create(platform::engine& e, platform::instance& self) const {
    cha_e_gen_idle::create(e, self);
    auto& u = self.as<battle::unit>();
    u.image_speed_idle = u.image_speed = idle_rate;
    u.pat_list.insert(u.pat_list.end(), row_.patterns.begin(), row_.patterns.end());
}

void shooter_idle::volley(platform::engine& e, battle::unit& u) const {
    core::sfx(e, row_.sound, sound_priority);
    for (const shooter_row::shot_at& at : row_.shots) {
        battle::shot* s = battle::cha_create_shot(e, u, u.x + at.dx, u.y + at.dy, row_.shot_kind, at.direction);
        if (!s) continue;
        s->set_speed(row_.speed_factor > 0 ? s->speed() * row_.speed_factor : row_.plain_speed);
        battle::muzzle_flash(e, *s);
    }
    battle::ba(e).m_shot_rdy -= 1;  // one a volley
}

void shooter_idle::timer(platform::engine& e, platform::instance& self, int k) const {
    if (k != timer_attack_tick) {
        cha_e_gen_idle::timer(e, self, k);
        return;
    }
    auto& u = self.as<battle::unit>();
    if (!u.pat_state) {  // parked: the tick ends here
        u.set_timer(timer_attack_tick, 0);
        return;
    }
    if (row_.tutorial_guard && core::g(e).p_data_map.total_cleared_block == 1) return;
    if (battle::cha_enemy_shoot_odd(e, u) == 1) volley(e, u);
    u.set_timer(timer_attack_tick, u.stat_spd);
}

void install_theme_a(platform::engine& e) {
    e.types.add<shooter_idle>(
        "cha_e_a_1s_idle", "cha_e_gen_idle",
        shooter_row{{"e_pat_t_curve_in_uturn", "e_pat_t_top_zigzag", "e_pat_t_hori_zigzag", "e_pat_t_cross_x",
                     "e_pat_t_enter_circle"},
                    40,
                    {{0, 0, 270}},
                    0.5,
                    0,
                    true});
    e.types.add<shooter_idle>("cha_e_a_r1s_idle", "cha_e_gen_idle",
                              shooter_row{{"e_pat_rush_cross_x", "e_pat_rush_topdown", "e_pat_rush_hori"},
                                          40,
                                          {{0, 0, 270}},
                                          0,
                                          8,
                                          true});
}

}  // namespace enemies
