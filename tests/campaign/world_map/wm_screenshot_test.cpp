// Screenshots of the world map: a new game's map, a map in the middle of the game with its
// menu, and a popup over a tapped cell. They go to STARCREW_SHOTS when it is set.
#include <gtest/gtest.h>

#include <cstdlib>

#include "campaign/world_map/wm_fixture.hpp"
#include "core/effects_shots.hpp"

using namespace test;

namespace {

// Cleared cells within a few steps of the start, their neighbours ready, a few missions won.
void mid_game(platform::engine& e, core::globals& gl) {
    seen_openings(e, gl);
    gl.story_map()["0tutwm_1b"] = 1;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 20; ++x) {
            const int d = std::abs(x - 10) + std::abs(y - 17);
            const bool sun = x >= 13 && x <= 14 && y >= 13 && y <= 14;
            if (!sun && d <= 2 && !(x == 12 && y == 17)) set_cell(gl, x, y, 3);
            else if (d == 3 || (x == 12 && y == 17)) set_cell(gl, x, y, 2);
        }
    set_cell(gl, 12, 13, 3);
    set_cell(gl, 13, 13, 2);
    for (const char* c : {"01pla1", "02shop2", "02spcsta2"}) gl.special_mi_state_map()[c] = 1;
    gl.p_wm_map.dark_sun_alpha = 0.4;
    gl.p_data_map.gold = 1840;
    gl.p_data_map.calendar = 23;
    gl.p_data_map.higest_mi_lvl = 5;
}

}  // namespace

TEST(WmScreenshot, NewGameMap) {
    shot_folder folder;
    wm_game g("wm_shot_new");
    g.frames(30);
    const shot_pixels px = folder.take(g.e, "wm_new_game");
    ASSERT_GT(px.w, 0);
    // No menu yet; the ship's cell in the middle of the view.
    EXPECT_EQ(g.e.count("wm_but_round"), 0);
    EXPECT_EQ(g.ship()->x, 240);
    EXPECT_EQ(g.ship()->y, 427);
}

TEST(WmScreenshot, MidGameMapAndAPopup) {
    shot_folder folder;
    wm_game g("wm_shot_mid", mid_game, false);
    g.gl().but_note_gacha = 1;  // news marks live only in memory
    g.enter_map();
    g.frames(68);  // the ready highlight at its brightest
    EXPECT_EQ(g.e.count("wm_but_round"), 6);
    EXPECT_EQ(g.e.count("notification_exclaimation"), 1);
    const shot_pixels px = folder.take(g.e, "wm_mid_game");
    ASSERT_GT(px.w, 0);
    // The beacon stands on the next main mission, the patrol fleet at (10, 14), inside the view.
    const platform::instance* b = g.e.first("wm_beacon_next_mi");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->x, g.block(10, 14)->x);
    EXPECT_EQ(b->y, g.block(10, 14)->y);
    // A tap on the fleet: the popup over the map, beside its cell.
    g.tap(g.block(10, 14)->x, g.block(10, 14)->y);
    g.frames(12);
    EXPECT_EQ(g.popup_text(), "[ Unexplored ]##Enemy Lv.5#Commence?");
    const shot_pixels px2 = folder.take(g.e, "wm_popup");
    ASSERT_GT(px2.w, 0);
}
