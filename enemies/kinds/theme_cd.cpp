/*
 * Registers the enemy kinds of two more themes and holds no behaviour of its own. The shooters are
 * rows of data run by shooter_idle, while the bomber, divers and shield reuse existing classes set
 * up through their constructor arguments.
 */
#include "enemies/kinds/theme_cd.hpp"

#include <utility>

#include "enemies/kinds/divers.hpp"

namespace enemies {

namespace {
// Bullets of `kind` at the given places and directions, at half speed or at `plain_speed` when given.
shooter_row bullets(std::vector<std::string> patterns, const char* kind, std::vector<shooter_row::shot_at> at,
                    double plain_speed = 0) {
    // volley looks at the plain speed only when the factor is 0, so a given plain speed must clear
    // the factor: 8 yields factor 0 and speed 8, and the default yields factor 0.5 and speed 0.
    return {std::move(patterns), 40, std::move(at), plain_speed > 0 ? 0 : 0.5, plain_speed, false, kind};
}
}  // namespace

void install_theme_cd(platform::engine& e) {
    shooter_row d_2s = bullets({"e_pat_d_2s_top_zigzag", "e_pat_missle_topdown_zigzag", "e_pat_d_2s_hori_zigzag"},
                               "shot_bullet_enemy_d", {{20, -20, 285}, {-20, -20, 255}});
    // bullets leaves the animation rate at its default of 0.5, so this row is built ahead of the
    // table to lower it.
    d_2s.rate = 0.1;
    const std::pair<const char*, shooter_row> shooters[] = {
        {"e_c_1s", bullets({"e_pat_2s_hori", "e_pat_c_1s_v", "e_pat_c_1s_top_down"}, "shot_bullet_enemy",
                           {{10, -20, 270}})},
        {"e_c_r1s", bullets({"e_pat_rush_cross_x", "e_pat_rush_topdown", "e_pat_rush_hori"}, "shot_bullet_enemy",
                            {{0, 0, 270}}, 8)},
        {"e_d_1s", bullets({"e_pat_t_curve_in_uturn", "e_pat_t_cross_x", "e_pat_t_enter_circle"},
                           "shot_bullet_enemy_d", {{0, 0, 270}})},
        {"e_d_r1s", bullets({"e_pat_rush_cross_x", "e_pat_rush_topdown", "e_pat_d_r1s_2cricle"},
                            "shot_bullet_enemy_d", {{0, 0, 270}}, 8)},
        {"e_d_b1s", bullets({"e_pat_b_b1s_scatter", "e_pat_b_b1s_star", "e_pat_b_b1s_2tri"}, "shot_bullet_enemy_d",
                            {{0, 0, 270}})},
        {"e_d_2s", d_2s},
    };
    // The array is const, so each type gets a copy of its row. "e_c_1s" is registered as
    // "cha_e_c_1s_idle".
    for (const auto& [kind, row] : shooters)
        e.types.add<shooter_idle>(std::string("cha_") + kind + "_idle", "cha_e_gen_idle", row);
    e.types.add<bomber_idle>("cha_e_c_bomb_idle", "cha_e_gen_idle");
    e.types.add<diver_idle>("cha_e_c_drill_idle", "cha_e_gen_idle", diver_kind::drill, 0.5);
    e.types.add<diver_idle>("cha_e_c_suicide_idle", "cha_e_gen_idle", diver_kind::suicide, 0.5);
    e.types.add<diver_idle>("cha_e_d_suicide_idle", "cha_e_gen_idle", diver_kind::burning, 0.5);
    e.types.add<diver_idle>("cha_e_d_claw_idle", "cha_e_gen_idle", diver_kind::claw, 0.1);
    // The same pattern list as the shields of themes a and b, with a slower animation than their
    // default 0.5.
    e.types.add<listed_idle>("cha_e_d_shield_idle", "cha_e_gen_idle", shield_patterns(), 0.1);
}

}  // namespace enemies
