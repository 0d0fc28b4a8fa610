// The puzzle screen played through replay scripts of real taps and drags from crafted saves: a
// block turned, dragged onto a board and placed, the board completed with the next block, and
// clear returning a placed block to the box.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "campaign/world_map/wm_but_round.hpp"
#include "campaign/world_map/wm_fixture.hpp"
#include "core/saving.hpp"
#include "crew/puzzle/sc_puzzle_controller.hpp"
#include "crew/puzzle_block.hpp"
#include "crew/puzzle_screen_state.hpp"
#include "scenario.hpp"

using namespace test;

namespace {

// A game past its openings with the puzzle open and three blocks: a corner, a T and a square.
void three_blocks(platform::engine& e, core::globals& gl) {
    seen_openings(e, gl);
    gl.story_map()["0tutpuz_1"] = 1;
    gl.special_mi_state_map()["asteroid"] = 1;
    gl.wmg_mi_state.set(9, 17, 3);
    gl.wmg_mi_state.set(12, 17, 3);  // an asteroid field, cleared
    // Appended in this order, the records get fixed indices that both block tests rely on: 0 is
    // shape 1, 1 is shape 2 and 2 is shape 4.
    for (int shape : {1, 2, 4}) {
        core::puzzle_block_record r;
        r.block_shape = shape;
        gl.puz_block_data_map_list().push_back(r);
    }
}

// Looks up board `i` of the open puzzle afresh on each call, so no pointer is kept across frames.
// Null when no puzzle is open; `i` must be a valid index into the controller's list.
crew::puzzle_base_data* base(platform::engine& e, int i) {
    crew::sc_puzzle_controller_data* c = crew::puzzle_current(e);
    return c ? e.find<crew::puzzle_base_data>(c->my_puz_base_list[static_cast<std::size_t>(i)]) : nullptr;
}

void expect_puzzle_button(wm_game& g) {
    // The position checks sit inside the loop and would pass unseen if the map had no such button;
    // `found` makes that case fail.
    bool found = false;
    g.e.with_each("wm_but_round", [&](platform::instance& b) {
        if (b.as<campaign::wm_but_round_data>().my_type == "puzzle") {
            EXPECT_EQ(b.x - g.e.view.view.x, 304);
            found = true;
            EXPECT_EQ(b.y, 670);  // where the scripts tap it
            EXPECT_EQ(b.image_index, 5);  // enabled
        }
    });
    EXPECT_TRUE(found);
}

}  // namespace

TEST(PuzzleScenario, ATurnedBlockIsPlacedAndTheNextCompletesTheBoard) {
    wm_game g("sc_puzzle_solve", three_blocks);
    expect_puzzle_button(g);
    scenario_script s("puzzle_mount_and_solve.script");
    s.run_to(g.e, 10);
    ASSERT_EQ(g.e.scene(), "rm_puzzle");
    // The script keeps its place, and `run_to` stops before the frame given: this call plays
    // frames 10 to 39.
    s.run_to(g.e, 40);
    EXPECT_EQ(crew::puzzle_current(g.e)->page_current_base, 3);
    // A reference to the live list, so the later checks see what further frames did to the
    // records.
    const auto& records = g.gl().puz_block_data_map_list();
    EXPECT_EQ(records[0].block_angle, -90);
    EXPECT_EQ(plays_of(g.e, 39), 1);
    s.run_to(g.e, 60);
    // The corner stands on the board's first cell, its box entry faded.
    EXPECT_EQ(records[0].base_mounted_i, 2);
    EXPECT_EQ(records[0].base_gx, 0);
    EXPECT_EQ(records[0].base_gy, 0);
    EXPECT_EQ(g.e.count("puzzle_block_mounted"), 1);
    EXPECT_EQ(base(g.e, 2)->bonus_list, (std::vector<double>{0, 1, 0, 0, 0}));
    EXPECT_EQ(base(g.e, 2)->solved_state, 0);
    // Counted before the last placement, so the comparison further down proves that completing the
    // board saved the game.
    const auto saves = core::save_all_calls(g.e);
    // Plays two frames counted from the last event's own: that frame and one after it.
    s.run_all(g.e);
    // The T completes it: solved twice over by sound, its blocks used up, the bonus kept, saved.
    EXPECT_EQ(plays_of(g.e, 67), 2);
    EXPECT_EQ(plays_of(g.e, 38), 2);
    EXPECT_EQ(base(g.e, 2)->solved_state, 1);
    EXPECT_EQ(base(g.e, 2)->image_index, 1);
    EXPECT_EQ(g.e.count("puzzle_block_mounted"), 0);
    // Used blocks are marked and stay in the list, so the indices still hold. The square was never
    // placed and keeps -1.
    EXPECT_EQ(records[0].to_be_deleted, 1);
    EXPECT_EQ(records[1].to_be_deleted, 1);
    EXPECT_EQ(records[2].to_be_deleted, -1);
    EXPECT_EQ(g.gl().puz_base_solved_state_list()[2], 1);
    // The corner alone gave {0, 1, 0, 0, 0}; the T adds one at index 2. The total below is the
    // same because the crafted save sets no bonus for another board.
    EXPECT_EQ(g.gl().puz_base_bonus_list_list()[2], (std::vector<double>{0, 1, 1, 0, 0}));
    EXPECT_EQ(g.gl().puz_base_bonus_total_list(), (std::vector<double>{0, 1, 1, 0, 0}));
    EXPECT_GT(core::save_all_calls(g.e), saves);
    bool event = false;
    // Other events may be recorded too; one match is enough. The board index is compared as text.
    for (const auto& ev : g.e.svc.analytics) event = event || (ev.call == "event" && ev.a == "puzzle_solved" && ev.b == "2");
    EXPECT_TRUE(event);
}

TEST(PuzzleScenario, ClearReturnsAPlacedBlockToTheBox) {
    wm_game g("sc_puzzle_clear", three_blocks);
    scenario_script s("puzzle_clear.script");
    s.run_to(g.e, 60);
    ASSERT_EQ(g.e.scene(), "rm_puzzle");
    // Without a placed block the checks after the clear would prove nothing, so the test stops
    // here if there is none.
    ASSERT_EQ(g.e.count("puzzle_block_mounted"), 1);
    s.run_all(g.e);
    EXPECT_EQ(plays_of(g.e, 3), 1);
    EXPECT_EQ(g.e.count("puzzle_block_mounted"), 0);
    const auto& r = g.gl().puz_block_data_map_list()[0];
    // This field, not the cell, tells whether a block is on a board: the cell still reads 0 after
    // the clear.
    EXPECT_EQ(r.base_mounted_i, -4);
    EXPECT_EQ(r.base_gx, 0);  // the old cell stays in the record
    EXPECT_EQ(base(g.e, 2)->bonus_list, (std::vector<double>{0, 0, 0, 0, 0}));
    const auto& box = g.e.state<crew::puzzle_screen_state>().my_puz_block_list;
    EXPECT_EQ(g.e.get(box[0])->image_alpha, 1);
}

TEST(PuzzleScenario, ScreenshotsInEnglishAndChinese) {
    const std::string out = (std::filesystem::temp_directory_path() / "starcrew_puzzle_shots").string();
    std::filesystem::create_directories(out);
    for (const char* lang : {"en", "cn"}) {
        SCOPED_TRACE(lang);
        save_folder dir(std::string("sc_puzzle_shots_") + lang);
        // The replay tool runs as a separate process, so the crafted state reaches it only through
        // the save folder.
        craft_save(dir.path, [&](platform::engine& e, core::globals& gl) {
            three_blocks(e, gl);
            gl.p_data_map.r_language = lang;
            gl.p_puzzle_map.base_unlocked = 5;
            for (int shape : {0, 3, 3, 0, 2}) {
                core::puzzle_block_record r;
                r.block_shape = shape;
                gl.puz_block_data_map_list().push_back(r);
            }
            // Taken after the last `push_back`, since growing the list could leave an earlier
            // reference dangling.
            auto& corner = gl.puz_block_data_map_list()[0];
            corner.block_angle = -90;
            corner.base_mounted_i = 2;
            corner.base_gx = corner.base_gy = 0;
            // Solved state, board bonus and total are set together so that the save agrees with
            // itself.
            gl.puz_base_solved_state_list()[0] = 1;
            gl.puz_base_bonus_list_list()[0] = {0, 0, 0, 0, 1};
            gl.puz_base_bonus_total_list() = {0, 0, 0, 0, 1};
        });
        const std::string first = out + "/puzzle_" + lang + "_board1.png", third = out + "/puzzle_" + lang + "_board3.png";
        // The run lasts 262 frames, past the second shot at frame 260.
        const std::string cmd = std::string(STARCREW_REPLAY_BIN) + " --save-dir " + dir.path + " --data " +
                                STARCREW_DATA_DIR + " --frames 262 --script " + STARCREW_SOURCE_DIR +
                                "/tests/scenarios/puzzle_shots.script --shot-at 215:" + first + " --shot-at 260:" +
                                third + " >/dev/null 2>&1";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        // `file_size` throws when the picture is missing, so this catches an absent file as well
        // as a nearly empty one.
        for (const std::string& f : {first, third}) EXPECT_GT(std::filesystem::file_size(f), 1000u) << f;
    }
}
