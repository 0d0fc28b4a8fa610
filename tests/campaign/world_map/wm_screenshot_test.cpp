// Screenshots of the world map: a new game's map, a map in the middle of the game, and a popup
// over a tapped cell. They go to STARCREW_SHOTS when it is set.
#include <gtest/gtest.h>

#include "core/effects_shots.hpp"
#include "campaign/world_map/wm_fixture.hpp"

using namespace test;

TEST(WmScreenshot, NewGameMap) {
    shot_folder folder;
    wm_game g("wm_shot_new");
    g.frames(30);
    const shot_pixels px = folder.take(g.e, "wm_new_game");
    ASSERT_GT(px.w, 0);
}
