/*
 * Registers the shooter and shield kinds of two themes and gives them their behaviour. A table
 * holds one row per shooter kind, and each install function registers the rows whose name carries
 * its theme letter. At run time create appends the patterns to the unit, the attack tick decides
 * whether to fire and re-arms itself, and volley makes the shots. The rows are constant and belong
 * to the type; what changes lives in the unit and in the battle controller's m_shot_rdy.
 */
#include "enemies/kinds/theme_a.hpp"

#include <utility>

#include "battle/ba_globals.hpp"
#include "battle/controllers/ba_controller_parent.hpp"
#include "battle/shots/shot_parent.hpp"
#include "core/globals.hpp"
#include "core/sound.hpp"
#include "enemies/patterns/framework.hpp"

namespace enemies {

namespace {
constexpr int sound_priority = 1;

// Bullets at (x, y) straight down, at half speed.
shooter_row one_gun(std::vector<std::string> patterns, bool guard = false) {
    // In field order: patterns, sound, shots, speed factor, plain speed, guard. The shot kind and
    // animation rate keep their defaults.
    return {std::move(patterns), 40, {{0, 0, 270}}, 0.5, 0, guard};
}
// Two bullets 30 px to each side and 20 px up, at half speed.
shooter_row two_guns(std::vector<std::string> patterns, double right_dir, double left_dir) {
    // With 270 straight down, directions of 285 and 255 turn the two bullets 15 degrees outward
    // each, while 270 twice keeps them parallel.
    return {std::move(patterns), 40, {{30, -20, right_dir}, {-30, -20, left_dir}}, 0.5, 0, false};
}
const std::vector<std::string> two_s_patterns = {"e_pat_2s_v", "e_pat_2s_v_center", "e_pat_2s_hori"};

std::vector<std::pair<std::string, shooter_row>> shooter_rows() {
    shooter_row rusher = one_gun({"e_pat_rush_cross_x", "e_pat_rush_topdown", "e_pat_rush_hori"}, true);
    // A factor of 0 makes volley use the plain speed, so these bullets fly at 8 whatever their
    // kind's own speed is.
    rusher.speed_factor = 0;
    rusher.plain_speed = 8;
    shooter_row missle{{"e_pat_missle_topdown_zigzag", "e_pat_missle_2side", "e_pat_missle_rec"},
                       52, {{14, -14, 270}}, 0.5, 0, false, "shot_missle"};
    shooter_row laser{two_s_patterns, 60, {{0, 0, 270}}, 1, 0, false, "shot_laser_purple"};
    return {
        {"e_a_1s", one_gun({"e_pat_t_curve_in_uturn", "e_pat_t_top_zigzag", "e_pat_t_hori_zigzag", "e_pat_t_cross_x",
                            "e_pat_t_enter_circle"},
                           true)},
        {"e_a_r1s", rusher},
        {"e_a_2s", two_guns(two_s_patterns, 270, 270)},
        {"e_a_missle", missle},
        {"e_b_1s", one_gun({"e_pat_b_1s_2tri", "e_pat_b_1s_cross_side", "e_pat_b_1s_zigzag_wide"})},
        {"e_b_2s", two_guns({"e_pat_b_2s_2tri", "e_pat_b_2s_mid_diamond", "e_pat_b_2s_cross"}, 285, 255)},
        {"e_b_b1s", one_gun({"e_pat_b_b1s_scatter", "e_pat_b_b1s_star", "e_pat_b_b1s_2tri"})},
        {"e_b_laser", laser},
    };
}

void add_shooters(platform::engine& e, char theme) {
    // The third character of the name is the theme: "e_a_1s" matches 'a' and becomes
    // "cha_e_a_1s_idle". The table is built anew on each call, so its rows can be moved out. A new
    // row's name must keep the letter in that place.
    for (auto& [kind, row] : shooter_rows())
        if (kind[2] == theme) e.types.add<shooter_idle>("cha_" + kind + "_idle", "cha_e_gen_idle", std::move(row));
}
}  // namespace

const std::vector<std::string>& shield_patterns() {
    // Built on the first call and then shared; listed_idle takes its list by value, so each type
    // holds its own copy.
    static const std::vector<std::string> list = {"e_pat_shield_hori_line", "e_pat_shield_2rec",
                                                  "e_pat_shield_centre"};
    return list;
}

void listed_idle::create(platform::engine& e, platform::instance& self) const {
    cha_e_gen_idle::create(e, self);
    auto& u = self.as<battle::unit>();
    u.image_speed_idle = u.image_speed = rate_;
    // Added at the end, so patterns already in the list keep their positions.
    u.pat_list.insert(u.pat_list.end(), patterns_.begin(), patterns_.end());
}

void shooter_idle::volley(platform::engine& e, battle::unit& u) const {
    core::sfx(e, row_.sound, sound_priority);
    for (const shooter_row::shot_at& at : row_.shots) {
        battle::shot* s = battle::cha_create_shot(e, u, u.x + at.dx, u.y + at.dy, row_.shot_kind, at.direction);
        // A shot that was not made is skipped; the rest still fire, and the volley still takes one
        // from m_shot_rdy.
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
    // Returns without re-arming, so the tick does not repeat from here.
    if (row_.tutorial_guard && core::g(e).p_data_map.total_cleared_block == 1) return;
    if (battle::cha_enemy_shoot_odd(e, u) == 1) volley(e, u);
    // Re-armed whether or not the odds allowed a volley.
    u.set_timer(timer_attack_tick, u.stat_spd);
}

void install_theme_a(platform::engine& e) {
    add_shooters(e, 'a');
    e.types.add<listed_idle>("cha_e_a_shield_idle", "cha_e_gen_idle", shield_patterns());
}

void install_theme_b(platform::engine& e) {
    add_shooters(e, 'b');
    // The theme-b shield holds like the theme-a one.
    e.types.add<listed_idle>("cha_e_b_shield_idle", "cha_e_gen_idle", shield_patterns());
}

}  // namespace enemies
