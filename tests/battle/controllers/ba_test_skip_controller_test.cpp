// The test skip through the game: entered as the story's next button enters it, it settles the
// mission as won one frame later and goes on to the queued story or to the map.
#include <gtest/gtest.h>

#include "battle/controllers/ba_test_skip_controller.hpp"
#include "campaign/story/story_fixture.hpp"
#include "platform/protected_file.hpp"

using namespace test;

namespace {

void start_mission(story_game& s, const std::string& code, int gx, int gy) {
    auto& gl = s.gl();
    gl.mi_code = code;
    gl.mi_grid_x = gx;
    gl.mi_grid_y = gy;
    gl.mi_lvl = 1;
    gl.mi_n = 0;
    core::room_change_p(s.e, "rm_ba_test_skip", -1);
}

TEST(TestSkip, AFirstClearSettlesTheWinAndPlaysTheClosingStory) {
    story_game s("test_skip_first");
    s.script("01pla1_2", {"Well done.", "The cabin waits."});
    const double gold = s.gl().p_data_map.gold, calendar = s.gl().p_data_map.calendar;
    const double exp = s.gl().p_data_map.team_exp, won = s.gl().p_data_map.r_game_won;
    const size_t analytics = s.e.svc.analytics.size();
    start_mission(s, "01pla1", 10, 16);
    ASSERT_EQ(s.e.count("ba_test_skip_controller"), 1);
    s.frames(1);
    auto& gl = s.gl();
    EXPECT_EQ(s.e.scene(), "rm_story");
    EXPECT_TRUE(logged(s.e, "01pla1 cleared"));
    EXPECT_EQ(gl.p_data_map.gold, gold + 50);
    EXPECT_EQ(gl.p_data_map.calendar, calendar + 1);
    EXPECT_EQ(gl.p_data_map.team_exp, exp);
    EXPECT_EQ(gl.p_data_map.r_game_won, won);
    EXPECT_EQ(s.e.svc.analytics.size(), analytics);
    // The win steps: the cell cleared and its neighbours ready, the code won, the story
    // queued, the first-clear egg and the cabin's hand; then the reset.
    EXPECT_EQ(gl.wmg_mi_state.get(10, 16).number(), 3);
    EXPECT_EQ(gl.wmg_mi_state.get(10, 15).number(), 2);
    EXPECT_EQ(gl.special_mi_state_map()["01pla1"], 1);
    EXPECT_EQ(gl.story_map()["01pla1_2"], 1);
    EXPECT_EQ(gl.egg_num_list()[2], 1);
    EXPECT_EQ(gl.but_cursor_cabin, 1);
    EXPECT_EQ(gl.mi_code, "");
    EXPECT_EQ(gl.mi_grid_x, -1);
    EXPECT_EQ(gl.script_current, "01pla1_2");
    EXPECT_EQ(s.box_text(), "Well done.");
    // Saved: the files on disk hold the win once the frame has ended.
    const auto pdm = platform::protected_read(s.dir.file("pdm.gms"), {});
    ASSERT_TRUE(pdm.has_value());
    EXPECT_EQ(pdm->at("gold"), gold + 50);
    EXPECT_EQ(pdm->at("calendar"), calendar + 1);
    const auto wmg = platform::protected_read(s.dir.file("wmg.gms"), {});
    ASSERT_TRUE(wmg.has_value());
    EXPECT_EQ(wmg->at("special_mi_state_map").at("01pla1"), 1);
    EXPECT_EQ(platform::ds_grid::from_text(wmg->at("wmg_mi_state"))->get(10, 16).number(), 3);
    // The closing story leads to the map: the mission globals were reset.
    s.tap();
    s.press_next();
    EXPECT_EQ(s.e.scene(), "rm_wm");
}

struct skip_case {
    const char* code;
    int gx, gy;
    double state_before;
    const char* scene;
    const char* script;
    double special_before;  // -1: as a new map has it
    size_t blocks;          // puzzle blocks after: the asteroid field pays only a first clear
};

TEST(TestSkip, WhereTheSkipLeadsAndWhatCountsAsAFirstClear) {
    const skip_case cases[] = {
        // A replayed cleared cell plays as "code": nothing queued, the map.
        {"code", 10, 17, 3, "rm_wm", "", -1, 0},
        {"dnatip3", 10, 15, 2, "rm_story", "dnatip_2", -1, 0},
        {"03flt5", 10, 14, 2, "rm_story", "03flt5_2", -1, 0},
        // The field on a ready cell is a first clear; a cleared, won one is not.
        {"asteroid", 12, 17, 2, "rm_story", "asteroid_2", -1, 1},
        {"asteroid", 12, 17, 3, "rm_wm", "", 1, 0},
    };
    for (const skip_case& c : cases) {
        SCOPED_TRACE(c.code);
        story_game s("test_skip_route");
        s.gl().wmg_mi_state.set(c.gx, c.gy, c.state_before);
        if (c.special_before >= 0) s.gl().special_mi_state_map()[c.code] = c.special_before;
        if (c.special_before == 1) s.gl().story_map()[std::string(c.code) + "_2"] = 1;
        start_mission(s, c.code, c.gx, c.gy);
        auto* t = s.e.first("ba_test_skip_controller");
        ASSERT_NE(t, nullptr);
        const platform::instance_id id = t->id;
        s.frames(1);
        EXPECT_FALSE(s.e.exists(id));
        EXPECT_EQ(s.e.scene(), c.scene);
        EXPECT_EQ(s.gl().script_current, c.script);
        EXPECT_EQ(s.gl().special_mi_state_map()[c.code], 1);
        EXPECT_EQ(s.gl().wmg_mi_state.get(c.gx, c.gy).number(), 3);
        if (std::string(c.code) == "dnatip3") EXPECT_EQ(s.gl().tip_current_i, 3);
        EXPECT_EQ(s.gl().puz_block_data_map_list().size(), c.blocks);
    }
}

TEST(TestSkip, FirstClearedReadsTheCellOrTheCode) {
    story_game s("test_skip_first_cleared");
    auto& gl = s.gl();
    struct fc_case {
        const char* code;
        double state;
        double special;
        int expected;
    };
    const fc_case cases[] = {{"03flt5", 2, 1, 1}, {"03flt5", 3, 0, 1}, {"03flt5", 3, 1, 0}, {"zzz", 3, -1, 0}};
    for (const fc_case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + std::to_string(c.state));
        gl.mi_code = c.code;
        gl.mi_grid_x = 10;
        gl.mi_grid_y = 14;
        gl.wmg_mi_state.set(10, 14, c.state);
        if (c.special >= 0) gl.special_mi_state_map()[c.code] = c.special;
        EXPECT_EQ(battle::ba_mission_first_cleared(s.e), c.expected);
    }
}

}  // namespace
