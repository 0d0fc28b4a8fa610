// The world map and team selection played through replay scripts of real taps and drags, from
// crafted save folders: the first mission to the battle, and the sun's refusal after a drag.
#include <gtest/gtest.h>

#include "campaign/team/select_cha_pieces.hpp"
#include "campaign/world_map/wm_fixture.hpp"
#include "scenario.hpp"

using namespace test;

// Runs one script in stages and checks the state at each stop, so a failure shows which stage went
// wrong. The stops must keep rising, because each carries on from where the last one ended.
TEST(WorldMapScenario, FirstMissionThroughTeamSelectionToBattle) {
    wm_game g("sc_first_mission", [](platform::engine& e, core::globals& gl) {
        seen_openings(e, gl);
        // With every record at -4 beforehand, the positions checked in the battle can only come
        // from the script's own placing.
        for (auto& r : gl.crew_data_map_list()) r->formation_pos = -4;
    });
    ASSERT_EQ(g.e.scene(), "rm_wm");
    scenario_script s("wm_first_mission.script");
    s.run_to(g.e, 3);
    EXPECT_EQ(g.popup_text(), "[ Unexplored ]##Enemy Lv.1#Commence?");
    s.run_to(g.e, 25);
    EXPECT_EQ(g.e.scene(), "rm_select_cha");
    EXPECT_EQ(g.gl().mi_code, "01pla1");
    s.run_to(g.e, 75);
    EXPECT_EQ(g.e.scene(), "rm_select_cha");
    EXPECT_EQ(g.popup_text(), "Battle formation must consist of#at least 5 members.");
    // Four filled slots, one short of the five in the message, show that the refusal kept the
    // members already placed.
    int placed = 0;
    g.e.with_each("select_cha_slot", [&](platform::instance& i) {
        placed += i.as<campaign::select_cha_slot_data>().my_crew_i >= 0 ? 1 : 0;
    });
    EXPECT_EQ(placed, 4);
    s.run_to(g.e, 90);
    EXPECT_EQ(g.e.count("popup_msg_confirmation"), 0);
    s.run_all(g.e);
    EXPECT_EQ(g.e.scene(), "rm_ba");
    // Members 0 to 4 take positions 7 to 11 in order, and the sixth, never placed, keeps its -4.
    const auto& crew = g.gl().crew_data_map_list();
    for (int i = 0; i < 5; ++i) EXPECT_EQ(crew[static_cast<size_t>(i)]->formation_pos, 7 + i) << i;
    EXPECT_EQ(crew[5]->formation_pos, -4);
}

TEST(WorldMapScenario, DragThenTheSunRefusesBeforeItsMission) {
    wm_game g("sc_sun", [](platform::engine& e, core::globals& gl) {
        seen_openings(e, gl);
        gl.story_map()["0tutwm_1b"] = 1;
        for (const auto& [x, y] : {std::pair{9, 17}, std::pair{12, 13}}) gl.wmg_mi_state.set(x, y, 3);
        gl.wmg_mi_state.set(13, 13, 2);
        gl.p_wm_map.my_ship_xx = 12;
        gl.p_wm_map.my_ship_yy = 13;
    });
    scenario_script s("wm_sun_and_drag.script");
    // Positions are read before any input, so the drag is checked as a shift from them.
    const double x0 = g.block(12, 13)->x;
    platform::instance* star = g.e.first("wm_star");
    const double star_x = star->x, bg_x = g.e.layer(0).x;
    s.run_to(g.e, 7);  // the press, then 10 px in one frame
    // The layers move at different rates: for 10 px of finger the block shifts 15, the star 5 and
    // the background 4. A star passing 480 wraps round, so 478 becomes 3.
    EXPECT_EQ(g.block(12, 13)->x, x0 + 15);
    EXPECT_EQ(star->x, star_x + 5 > 480 ? star_x + 5 - 480 : star_x + 5);
    EXPECT_EQ(g.e.layer(0).x, bg_x + 4);
    s.run_to(g.e, 22);
    EXPECT_EQ(g.block(12, 13)->x, x0);
    EXPECT_EQ(g.popup_text(), "Too HOT!#Can't go there.");
    // The ship's column is already 13 while the refusal shows; it is back at 12 only after the
    // script ends.
    EXPECT_EQ(g.gl().p_wm_map.my_ship_xx, 13);
    s.run_all(g.e);
    g.frames(10);
    EXPECT_EQ(g.e.count("popup_msg_confirmation"), 0);
    EXPECT_EQ(g.gl().p_wm_map.my_ship_xx, 12);
    EXPECT_EQ(g.ship()->x, g.block(12, 13)->x);
    EXPECT_EQ(g.e.scene(), "rm_wm");
}
