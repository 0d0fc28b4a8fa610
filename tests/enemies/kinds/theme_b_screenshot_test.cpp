// A theme-b battle in the software renderer: teams flying their first patterns and firing, a
// shield team holding, and a falling turret.
#include <gtest/gtest.h>

#include "battle/battle_fixture.hpp"
#include "battle/registries.hpp"
#include "core/effects_shots.hpp"

using namespace test;
using battle::unit;

namespace {

// Sets three units of each of five kinds flying, adds a turret, runs 150 frames and counts the
// bright pixels in the picture taken. The large health values keep the units in play until then.
TEST(ThemeBScreenshot, TeamsShieldsAndATurret) {
    shot_folder folder;
    battle_scene s("theme_b_shot");
    s.frames(20);
    core::g(s.e).p_data_map.total_cleared_block = 5;
    s.b().m_shot_rdy = 100;
    const char* kinds[] = {"e_b_1s", "e_b_2s", "e_b_b1s", "e_b_laser", "e_b_shield"};
    for (int k = 0; k < 5; ++k)
        for (int m = 0; m < 3; ++m) {
            unit& u = s.enemy(kinds[k], 240, -100);
            battle_scene::stats(u, 100000, 1, 0, 1);
            u.stat_atk_odd = 60;
            u.stat_spd = 30;
            // Gives the three members of a team different places in the formation.
            u.pat_form_pos = m;
            // The remainder keeps the index inside lists of three: the fifth kind, k = 4, takes
            // entry 1, e_pat_shield_2rec.
            battle::set_pattern(s.e, u, u.pat_list[k % u.pat_list.size()]);
            u.pat_state = 0;
        }
    unit& t = s.enemy("e_b_turret", 380, 200);
    battle_scene::stats(t, 100000, 1, 0, 1);
    t.stat_atk_odd = 100;
    t.stat_spd = 20;
    s.frames(150);
    const shot_pixels px = folder.take(s.e, "theme_b_battle");
    ASSERT_GT(px.w, 0);
    EXPECT_GT(px.count(0, 100, 480, 700, [](platform::colour col) { return brightness(col) > 300; }), 150);
}

}  // namespace
