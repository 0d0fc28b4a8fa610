// The world map's controller: what a visit does before the player touches anything (the
// opening story, the tutorials through the story hook, the ship's return from an unfinished
// mission), the mission globals, and what leaving the map leaves behind.
#include <gtest/gtest.h>

#include "campaign/world_map/wm_fixture.hpp"
#include "core/hooks.hpp"

using namespace test;

namespace {

// The overlays the map asks the story screens for.
struct overlay_calls {
    std::vector<std::string> keys;
    // The hook captures this object by address, so it must not move and must outlive the game's
    // use of it; the test declares it before the game, which makes it the last to be destroyed.
    // Requests are only recorded here, so no real overlay opens.
    void install(platform::engine& e) {
        core::core_hooks(e).show_story_overlay = [this](platform::engine&, const std::string& key, double x, double y,
                                                        double depth) {
            keys.push_back(key);
            EXPECT_EQ(x, 0);
            EXPECT_EQ(y, 854.0 / 2 - 100);
            EXPECT_EQ(depth, 1000);
        };
    }
};

}  // namespace

TEST(WmController, ANewGameGoesToTheOpeningStoryFirst) {
    // A null craft leaves the crafted save as a fresh game writes it, with no story marked as
    // seen.
    wm_game g("wmc_new", nullptr);
    EXPECT_EQ(g.e.scene(), "rm_story");
    EXPECT_EQ(g.gl().script_current, "0_start_1");
    EXPECT_EQ(g.gl().story_map().at("0_start_1"), 1);
    EXPECT_EQ(g.gl().story_map().at("0tutwm_1"), 0);  // the tutorial waits for the next visit
}

TEST(WmController, TutorialsOverTheMapOneAVisit) {
    overlay_calls calls;
    // Entering is put off with the last argument, because the recording hook has to be in place
    // before the first visit; otherwise that visit's request would go to the real story screens.
    wm_game g("wmc_tutorials", [](platform::engine&, core::globals& gl) { gl.story_map()["0_start_1"] = 1; }, false);
    calls.install(g.e);
    g.enter_map();
    EXPECT_EQ(g.e.scene(), "rm_wm");
    EXPECT_EQ(calls.keys, std::vector<std::string>{"0tutwm_1"});
    EXPECT_EQ(g.gl().story_map().at("0tutwm_1"), 1);
    // One cleared cell: no second tutorial, no menu.
    g.enter_map();
    EXPECT_EQ(calls.keys.size(), 1u);
    EXPECT_EQ(g.gl().but_cursor_cabin, 0);
    // Two cleared cells: the menu's tutorial and the cabin's hand.
    g.gl().wmg_mi_state.set(9, 17, 3);
    g.enter_map();
    EXPECT_EQ(calls.keys, (std::vector<std::string>{"0tutwm_1", "0tutwm_1b"}));
    EXPECT_EQ(g.gl().but_cursor_cabin, 1);
    g.enter_map();
    EXPECT_EQ(calls.keys.size(), 2u);
}

TEST(WmController, EnteringResetsTheMissionAndReadsNoKeyIntoTheMaps) {
    wm_game g("wmc_reset", seen_openings, false);
    auto& gl = g.gl();
    // With both keys erased, a lookup that inserts a default entry would show up as a difference
    // from the snapshots taken below.
    gl.story_map().erase("0tutwm_1b");
    gl.special_mi_state_map().erase("02shop2");
    const auto stories = gl.story_map(), missions = gl.special_mi_state_map();
    // These are leftovers such as a mission would leave; entering the map must put the unset
    // values, -1 and empty text, back in their place.
    gl.mi_grid_x = 3;
    gl.mi_code = "03flt5";
    gl.script_current = "x";
    g.enter_map();
    EXPECT_EQ(gl.mi_grid_x, -1);
    EXPECT_EQ(gl.mi_grid_y, -1);
    EXPECT_EQ(gl.mi_n, -1);
    EXPECT_EQ(gl.mi_lvl, -1);
    EXPECT_EQ(gl.mi_code, "");
    EXPECT_EQ(gl.script_current, "");
    EXPECT_EQ(gl.story_map(), stories);
    EXPECT_EQ(gl.special_mi_state_map(), missions);
}

TEST(WmController, TheShipGlidesBackFromACellThatIsNotCleared) {
    // A mission lost on (10, 16): the map opens centred there, the ship goes home.
    wm_game g("wmc_glide_back", [](platform::engine& e, core::globals& gl) {
        seen_openings(e, gl);
        gl.p_wm_map.my_ship_xx = 10;
        gl.p_wm_map.my_ship_yy = 16;
    });
    // The view is 480 by 854, so (240, 427) is its middle. The stored ship row is already 17 here,
    // although the ship's picture is still given its frames to arrive.
    EXPECT_EQ(g.block(10, 16)->x, 240);
    EXPECT_EQ(g.block(10, 16)->y, 427);
    EXPECT_EQ(g.gl().p_wm_map.my_ship_yy, 17);
    g.frames(20);
    EXPECT_EQ(g.ship()->x, g.block(10, 17)->x);
    EXPECT_EQ(g.ship()->y, g.block(10, 17)->y);
    EXPECT_EQ(g.block(10, 16)->y, 427);  // the map is not re-centred
}

TEST(WmController, YesGoesToTheStoryOnceOrToTheTestSkip) {
    struct row {
        const char* name;
        double skip;
        bool story_seen;
        std::string scene;
    };
    for (const row& c : {row{"story unseen", 0, false, "rm_story"}, row{"story seen", 0, true, "rm_select_cha"},
                         row{"debug skip", 1, true, "rm_ba_test_skip"}}) {
        SCOPED_TRACE(c.name);
        wm_game g("wmc_yes", [&c](platform::engine& e, core::globals& gl) {
            seen_openings(e, gl);
            gl.story_map()["01pla1_1"] = c.story_seen ? 1 : 0;
        });
        // The flag is set on the running game after loading, so it does not depend on being
        // written to the save.
        g.gl().debug_skip_ba = c.skip;
        // Cells are 64 pixels apart and the ship's cell (10, 17) is centred at y 427, so 427 - 64
        // = 363 hits cell (10, 16), the mission 01pla1.
        g.tap(240, 363);
        g.answer(true);
        // The test skip settles the mission at once and moves on to its closing story.
        EXPECT_TRUE(g.e.scene() == c.scene || g.gl().previous_room == c.scene) << g.e.scene();
        EXPECT_EQ(g.gl().story_map().at("01pla1_1"), 1);
    }
}

TEST(WmController, TheGuardiansShareOneStory) {
    for (const char* code : {"15rag1", "15rag3"}) {
        SCOPED_TRACE(code);
        // The two codes sit on fixed cells, 15rag1 on (4, 2) and 15rag3 on (0, 6). The ship is
        // placed on the cleared cell just right of the target, and the target gets state 2, so
        // that a tap is answered with an offer.
        const int x = std::string(code) == "15rag1" ? 4 : 0, y = std::string(code) == "15rag1" ? 2 : 6;
        wm_game g("wmc_rag", [=](platform::engine& e, core::globals& gl) {
            seen_openings(e, gl);
            gl.wmg_mi_state.set(9, 17, 3);
            gl.wmg_mi_state.set(x + 1, y, 3);
            gl.wmg_mi_state.set(x, y, 2);
            gl.p_wm_map.my_ship_xx = x + 1;
            gl.p_wm_map.my_ship_yy = y;
            // The key carries no guardian number. Having it set stands for another guardian's
            // story already seen, so 15rag3 goes straight to character selection, while 15rag1
            // with the key unset plays the story first.
            if (std::string(code) == "15rag3") gl.story_map()["15rag_1"] = 1;
        });
        g.tap(g.block(x, y)->x, g.block(x, y)->y);
        g.answer(true);
        EXPECT_EQ(g.gl().mi_code, code);
        EXPECT_EQ(g.e.scene(), std::string(code) == "15rag1" ? "rm_story" : "rm_select_cha");
        EXPECT_EQ(g.gl().story_map().at("15rag_1"), 1);
    }
}

TEST(WmController, LeavingDuringTheReCentringLeavesNothingMoving) {
    wm_game g("wmc_leave", [](platform::engine& e, core::globals& gl) {
        seen_openings(e, gl);
        gl.wmg_mi_state.set(9, 17, 3);
    });
    g.tap(g.block(9, 17)->x, g.block(9, 17)->y);  // a cleared cell: re-centring begins
    g.frames(1);
    EXPECT_EQ(campaign::wm_scene_state(g.e).moving_in_progress, 1);
    // The room change has to come while the movement flag is still 1, as checked just above; once
    // the map had settled, the test would prove nothing about an interrupted move.
    core::room_change_p(g.e, "rm_cabin", -1);
    g.frames(1);
    EXPECT_EQ(campaign::wm_scene_state(g.e).moving_in_progress, 0);
    EXPECT_TRUE(campaign::wm_scene_state(g.e).wm_block_list.empty());
    EXPECT_EQ(campaign::wm_block_grid(g.e).width, 0);
}

TEST(WmController, TheShipBobsByTwoPixels) {
    wm_game g("wmc_bob");
    auto& ship = g.ship()->as<campaign::wm_my_ship_data>();
    std::vector<double> offsets;
    for (int k = 0; k < 25; ++k) {
        // Sampling comes before each frame, so the first value is the offset right after entry.
        offsets.push_back(ship.y_offset);
        g.frames(1);
    }
    int turns = 0;
    // Two or more changes mean that the offset went across and came back. As its size is exactly 1
    // in every sample, it swings between -1 and 1, which gives the two pixels.
    for (size_t k = 1; k < offsets.size(); ++k) turns += offsets[k] != offsets[k - 1] ? 1 : 0;
    EXPECT_GE(turns, 2);
    for (double o : offsets) EXPECT_EQ(std::abs(o), 1);
}

TEST(WmController, ASavedStateGridOfAnotherSizeStillOpens) {
    // One grid is smaller and one larger than the usual 20 by 30, so code that assumes the usual
    // size would read outside the first or leave out cells of the second.
    for (const auto& [w, h] : {std::pair{5, 4}, std::pair{24, 33}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        // The init captures copy the values, since capturing structured bindings directly is not
        // allowed before C++20.
        wm_game g("wmc_size", [w = w, h = h](platform::engine& e, core::globals& gl) {
            seen_openings(e, gl);
            gl.wmg_mi_state = platform::ds_grid(w, h);
            gl.wmg_mi_state.set(2, 2, 3);
            gl.p_wm_map.my_ship_xx = 2;
            gl.p_wm_map.my_ship_yy = 2;
        });
        EXPECT_EQ(g.e.scene(), "rm_wm");
        EXPECT_FALSE(g.e.failed());
        EXPECT_EQ(g.e.count("wm_block"), w * h);
        // The ship's cell is centred even in a grid of unusual size. The drag that follows runs
        // the wrapping on that size too.
        EXPECT_EQ(g.block(2, 2)->x, 240);
        g.press(240, 500);
        g.move(400, 300);
        g.release(400, 300);
        g.frames(3);
        EXPECT_FALSE(g.e.failed());
    }
}

TEST(WmController, ThePauseButtonFreezesTheMapAndResumeLetsItMove) {
    wm_game g("wmc_pause");
    platform::instance* b = g.e.first("but_pause");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->x, 454);
    EXPECT_EQ(b->y, 96);
    EXPECT_EQ(b->depth, 5000);
    g.tap(454, 96);
    g.frames(2);
    ASSERT_EQ(g.e.count("pause_controller"), 1);
    EXPECT_TRUE(g.block(10, 17)->frozen());
    // The position is taken while paused and serves both checks: the drag below must leave it as
    // it is, and the same drag after resuming must move it by 40 × 1.5 = 60.
    const double x = g.block(10, 17)->x;
    g.press(100, 700);
    g.move(140, 700);
    g.release(140, 700);
    EXPECT_EQ(g.block(10, 17)->x, x);
    platform::instance* resume = g.e.first("pause_but_rerume");
    ASSERT_NE(resume, nullptr);
    g.tap(resume->x, resume->y);
    g.frames(3);
    EXPECT_EQ(g.e.count("pause_controller"), 0);
    EXPECT_FALSE(g.block(10, 17)->frozen());
    g.press(100, 700);
    g.move(140, 700);
    g.release(140, 700);
    EXPECT_EQ(g.block(10, 17)->x, x + 60);
}
