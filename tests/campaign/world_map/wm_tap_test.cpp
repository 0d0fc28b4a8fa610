// Taps on the world map through the real input path: the first mission's offer and its yes and
// no answers, the refusals, the drag tolerance, and a tap on two blocks at once.
#include <gtest/gtest.h>

#include "campaign/world_map/wm_fixture.hpp"

using namespace test;

namespace {

// Where a cell's block stands on the screen now.
std::pair<double, double> at(wm_game& g, int gx, int gy) {
    const campaign::wm_block* b = g.block(gx, gy);
    return b ? std::pair{b->x, b->y} : std::pair{-1000.0, -1000.0};
}

}  // namespace

TEST(WmTap, FirstMissionOfferThenYesGoesToTeamSelection) {
    wm_game g("wm_tap_first");
    ASSERT_EQ(g.e.scene(), "rm_wm");
    // The map opens centred on the start; the first mission is one cell above it.
    EXPECT_EQ(at(g, 10, 17), (std::pair{240.0, 427.0}));
    EXPECT_EQ(at(g, 10, 16), (std::pair{240.0, 363.0}));
    EXPECT_EQ(g.e.count("wm_hand_cursor"), 1);
    g.tap(240, 363);
    EXPECT_EQ(g.popup_text(), "[ Unexplored ]##Enemy Lv.1#Commence?");
    EXPECT_EQ(g.gl().p_wm_map.my_ship_xx, 10);
    EXPECT_EQ(g.gl().p_wm_map.my_ship_yy, 16);
    g.answer(true);
    EXPECT_EQ(g.e.scene(), "rm_select_cha");
    EXPECT_EQ(g.gl().mi_grid_x, 10);
    EXPECT_EQ(g.gl().mi_grid_y, 16);
    EXPECT_EQ(g.gl().mi_n, 16 * 20 + 10);
    EXPECT_EQ(g.gl().mi_lvl, 1);
    EXPECT_EQ(g.gl().mi_code, "01pla1");
    EXPECT_EQ(g.gl().script_current, "");
}
