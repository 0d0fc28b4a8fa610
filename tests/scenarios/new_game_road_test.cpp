// A new game's road to its first battle through real taps only: the title's play button, the
// map's first visit and its opening story, the map again with its tutorial over it, the first
// mission's cell and its offer, the mission's story, team selection with the new crew, the
// battle button and the battle's tutorial story, and the battle.
#include <gtest/gtest.h>

#include "battle/ba_globals.hpp"
#include "battle/units/unit.hpp"
#include "campaign/world_map/wm_block.hpp"
#include "core/effects_shots.hpp"
#include "core/globals.hpp"
#include "core/popup.hpp"
#include "platform/text_layout.hpp"
#include "scenarios/taps.hpp"
#include "support/game.hpp"

using namespace test;

namespace {

struct road {
    save_folder dir{"new_game_road"};
    platform::engine e;
    road() { boot(e, game_options(dir.path)); }
    void frames(int n) { run_frames(e, n); }
    void tap(double x, double y) { test::tap(e, x, y); }
    bool until(const std::function<bool()>& done, int limit = 300) { return run_until(e, done, limit); }
    std::string popup_text() {
        platform::instance* p = e.first("popup_msg_confirmation");
        return p ? p->as<core::popup_msg_confirmation_data>().my_text : "";
    }
    void answer(bool yes) {
        platform::instance* p = e.first("popup_msg_confirmation");
        ASSERT_NE(p, nullptr);
        const auto& d = p->as<core::popup_msg_confirmation_data>();
        const platform::instance* b = e.get(yes ? d.my_but_y : d.my_but_n);
        ASSERT_NE(b, nullptr);
        tap(b->x, b->y);
        frames(2);
    }
    // Taps a story through: its lines, its notices, then its next button, until it ends or its
    // scene does; false when it never ends.
    bool play_story() {
        const std::string scene = e.scene();
        for (int k = 0; k < 60 && e.scene() == scene && e.any("sc_story_controller"); ++k) {
            const platform::instance* b = e.first("sc_s_but_nex");
            if (!popup_text().empty())
                answer(true);  // a reward notice holds the story until it is closed
            else if (b)
                tap(b->x, b->y);
            else
                tap(100, 300);
            frames(17);
        }
        return e.scene() != scene || !e.any("sc_story_controller");
    }
};

}  // namespace

// Taps from the title to the first battle, checking each screen on the way.
void to_first_battle(road& r, shot_folder& folder) {
    core::globals& gl = core::g(r.e);
    ASSERT_TRUE(r.until([&] { return r.e.scene() == "rm_title_screen"; }));
    r.frames(10);
    r.tap(240, 547);  // play
    // The map's first visit goes on at once to the opening story, which ends on the map.
    ASSERT_EQ(r.e.scene(), "rm_story");
    EXPECT_EQ(gl.script_current, "0_start_1");
    ASSERT_TRUE(r.play_story());
    ASSERT_TRUE(r.until([&] { return r.e.scene() == "rm_wm"; }));
    // The tutorial over the map; taps on the map wait for it.
    r.frames(5);
    EXPECT_EQ(gl.story_map().at("0tutwm_1"), 1);
    EXPECT_TRUE(r.e.any("sc_story_controller"));
    r.frames(40);
    folder.take(r.e, "road_map_tutorial");
    ASSERT_TRUE(r.play_story());
    r.frames(10);
    if (!r.popup_text().empty()) r.answer(false);  // the last tap may land on the cell below
    r.frames(10);
    // The first mission's cell, with its hand.
    const auto* cell = r.e.find<campaign::wm_block>(campaign::wm_block_grid(r.e).at(10, 16));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(r.e.count("wm_hand_cursor"), 1);
    r.tap(cell->x, cell->y);
    EXPECT_EQ(r.popup_text(), "[ Unexplored ]##Enemy Lv.1#Commence?");
    r.frames(12);
    r.answer(true);
    // Its story, then team selection with the new crew already in formation.
    ASSERT_EQ(r.e.scene(), "rm_story");
    EXPECT_EQ(gl.script_current, "01pla1_1");
    ASSERT_TRUE(r.play_story());
    ASSERT_TRUE(r.until([&] { return r.e.scene() == "rm_select_cha"; }));
    r.frames(5);
    EXPECT_EQ(r.e.count("but_select_cha_battle"), 1);
    r.tap(240, 723);
    // The first battle's tutorial, then the battle.
    ASSERT_EQ(r.e.scene(), "rm_story");
    EXPECT_EQ(gl.script_current, "0tutba_1");
    ASSERT_TRUE(r.play_story());
    ASSERT_TRUE(r.until([&] { return r.e.scene() == "rm_ba"; }));
    EXPECT_EQ(gl.mi_code, "01pla1");
}


TEST(NewGameRoad, FromTheTitleToTheFirstBattleByTaps) {
    shot_folder folder;
    road r;
    to_first_battle(r, folder);
}

// The first battle fought as a player fights it: each charged crew member is touched, nothing
// else; the result screen's exit leads through the closing story back to the map, a day later.
TEST(NewGameRoad, TheFirstBattleWonByTouchingChargedCrewEndsOnTheMapAfterItsClosingStory) {
    shot_folder folder;
    road r;
    ASSERT_NO_FATAL_FAILURE(to_first_battle(r, folder));
    core::globals& gl = core::g(r.e);
    const double day = gl.p_data_map.calendar;
    bool shot_taken = false;
    for (int f = 0; f < 20000 && !r.e.any("ba_result_screen"); ++f) {
        platform::instance_id ready = platform::none;
        for (platform::instance_id id : r.e.snapshot(r.e.types.find("cha_player_parent"))) {
            const auto* u = r.e.find<battle::unit>(id);
            if (u && u->atk_rdy == 1 && u->bullet_left > 0 && u->cha_state == battle::cha_state_idle) ready = id;
        }
        if (const auto* u = r.e.find<battle::unit>(ready)) {
            // The touch point sits in the member's picture, a little above its feet.
            r.e.push_pointer(platform::pointer_edge::press, u->x, u->y - 16);
            r.e.push_pointer(platform::pointer_edge::release, u->x, u->y - 16);
        }
        r.frames(2);
        if (!shot_taken && f > 120) {
            folder.take(r.e, "road_first_battle");
            shot_taken = true;
        }
    }
    ASSERT_TRUE(r.e.any("ba_result_screen"));
    EXPECT_EQ(battle::ba(r.e).game_result, "win");
    r.frames(120);
    folder.take(r.e, "road_first_result");
    const platform::instance* exit = r.e.first("ba_result_but_exit");
    ASSERT_NE(exit, nullptr);
    r.tap(exit->x, exit->y);
    ASSERT_TRUE(r.until([&] { return r.e.scene() == "rm_story"; }));
    EXPECT_EQ(gl.script_current, "01pla1_2");
    ASSERT_TRUE(r.play_story());
    ASSERT_TRUE(r.until([&] { return r.e.scene() == "rm_wm"; }));
    EXPECT_EQ(gl.p_data_map.calendar, day + 1);
    EXPECT_EQ(gl.wmg_mi_state.get(10, 16).number(), 3);
}

// The campaign loop without a battle: the title's hidden hold turns the battle skip on, and the
// first mission is settled by the test skip between its two stories, in English and Chinese.
TEST(NewGameRoad, TheFirstMissionSkippedByTheTitlesHoldEndsOnTheMapWithTwoClearedCells) {
    struct language_case {
        const char* code;
        double button_x;  // the title's language button
    };
    for (const language_case& c : {language_case{"en", 188}, language_case{"cn", 240}}) {
        SCOPED_TRACE(c.code);
        road r;
        core::globals& gl = core::g(r.e);
        ASSERT_TRUE(r.until([&] { return r.e.scene() == "rm_title_screen"; }));
        r.frames(10);
        r.tap(c.button_x, 602);
        EXPECT_EQ(gl.p_data_map.r_language, c.code);
        // The hidden hold at the right edge acts on its 90th frame, with the tap sound.
        r.e.push_pointer(platform::pointer_edge::press, 464, 547);
        r.frames(88);
        EXPECT_EQ(gl.debug_skip_ba, 0);
        r.frames(4);
        EXPECT_EQ(gl.debug_skip_ba, 1);
        r.e.push_pointer(platform::pointer_edge::release, 464, 547);
        r.frames(3);
        EXPECT_EQ(r.e.scene(), "rm_title_screen");
        r.tap(240, 547);  // play
        ASSERT_EQ(r.e.scene(), "rm_story");
        ASSERT_TRUE(r.play_story());
        ASSERT_TRUE(r.until([&] { return r.e.scene() == "rm_wm"; }));
        r.frames(5);
        ASSERT_TRUE(r.play_story());  // the map's tutorial
        r.frames(10);
        if (!r.popup_text().empty()) r.answer(false);
        r.frames(10);
        const auto* cell = r.e.find<campaign::wm_block>(campaign::wm_block_grid(r.e).at(10, 16));
        ASSERT_NE(cell, nullptr);
        r.tap(cell->x, cell->y);
        EXPECT_FALSE(r.popup_text().empty());
        r.frames(12);
        r.answer(true);
        ASSERT_EQ(r.e.scene(), "rm_story");
        EXPECT_EQ(gl.script_current, "01pla1_1");
        // The test skip stands in for the battle and goes on to the closing story.
        bool skipped = false;
        for (int k = 0; k < 60 && !skipped; ++k) {
            const platform::instance* b = r.e.first("sc_s_but_nex");
            r.e.push_pointer(platform::pointer_edge::press, b ? b->x : 100, b ? b->y : 300);
            r.e.push_pointer(platform::pointer_edge::release, b ? b->x : 100, b ? b->y : 300);
            for (int f = 0; f < 20 && !skipped; ++f) {
                r.e.run_frame();
                skipped = gl.script_current == "01pla1_2";
            }
        }
        ASSERT_TRUE(skipped);
        EXPECT_EQ(r.e.scene(), "rm_story");
        EXPECT_EQ(gl.p_data_map.calendar, 2);
        ASSERT_TRUE(r.play_story());
        ASSERT_TRUE(r.until([&] { return r.e.scene() == "rm_wm"; }));
        int cleared = 0;
        for (int y = 0; y < gl.wmg_mi_state.height(); ++y)
            for (int x = 0; x < gl.wmg_mi_state.width(); ++x) cleared += gl.wmg_mi_state.get(x, y).number() == 3;
        EXPECT_EQ(cleared, 2);
        EXPECT_EQ(gl.wmg_mi_state.get(10, 16).number(), 3);
        EXPECT_EQ(gl.but_cursor_cabin, 1);
        EXPECT_EQ(gl.mi_code, "");
    }
}
