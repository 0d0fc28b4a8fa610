// The steps after a won mission through the battle's hook, as the result screen and the test
// skip call them: a table of mission codes with what each first (or later) win changes, the
// tip offer replacing the closing story, a debug battle without a code, and the reset.
#include <gtest/gtest.h>

#include <functional>

#include "battle/hooks.hpp"
#include "campaign/story/after_mission.hpp"
#include "story_fixture.hpp"

using namespace test;

namespace {

// Each case of the table is played in a story_game of its own: setup, if there is one, alters the
// globals, win() puts the mission's code and map cell into them and calls the battle's
// after_mission_win hook, and check reads the outcome from the same globals. A probe instance acts
// as the caller, so that a popup can be traced back to it by its id. Two further tests call that
// hook with an empty code and the core's reset hook.
struct win_case {
    const char* code;
    // The mission's cell on the world map. The loop expects it at state 3 after the win, except
    // for the two sun missions.
    int gx, gy;
    int first_cleared;
    // May be null: the case then starts from the state the fixture gives.
    std::function<void(story_game&)> setup;
    // Called without a null test, so a new case must bring one.
    std::function<void(story_game&)> check;
};

double cell(story_game& s, int x, int y) { return s.gl().wmg_mi_state.get(x, y).number(); }

// The hook gets only the first-win flag as an argument. The code and the cell reach it through the
// globals, so they must be set before the call, and a mi_code written by a case's setup would be
// overwritten here.
void win(story_game& s, platform::instance& caller, const std::string& code, int gx, int gy, int first) {
    s.gl().mi_code = code;
    s.gl().mi_grid_x = gx;
    s.gl().mi_grid_y = gy;
    battle::battle_hooks(s.e).after_mission_win(s.e, caller, first);
}

// Null when no popup is open, so a check tests the result before it reads a field. The cast is
// unchecked and relies on instances of that name having this data type.
core::popup_msg_confirmation_data* popup(story_game& s) {
    return static_cast<core::popup_msg_confirmation_data*>(s.e.first("popup_msg_confirmation"));
}

int blocks_of(story_game& s, int shape) {
    int n = 0;
    for (const auto& b : s.gl().puz_block_data_map_list()) n += b.block_shape == shape ? 1 : 0;
    return n;
}

TEST(AfterMission, TheStepsOfAWinByMissionCode) {
    const win_case cases[] = {
        {"13reb29", 15, 4, 1, nullptr,
         [](story_game& s) {
             EXPECT_EQ(s.gl().p_wm_map.dark_sun_alpha, 0);
             EXPECT_EQ(cell(s, 15, 4), 3);
             EXPECT_EQ(s.gl().special_mi_state_map()["13reb29"], 1);
             EXPECT_EQ(s.gl().script_current, "13reb29_2");
             EXPECT_EQ(s.gl().story_map()["13reb29_2"], 1);
         }},
        // A second win does not reset the darkening, and its story does not come again.
        {"13reb29", 15, 4, 0,
         [](story_game& s) {
             s.gl().special_mi_state_map()["13reb29"] = 1;
             s.gl().story_map()["13reb29_2"] = 1;
             // The first win leaves 0 here, so a reset on this later win would show as 0 in place
             // of 0.4.
             s.gl().p_wm_map.dark_sun_alpha = 0.4;
         },
         [](story_game& s) {
             EXPECT_EQ(s.gl().p_wm_map.dark_sun_alpha, 0.4);
             EXPECT_EQ(s.gl().script_current, "");
         }},
        // The sun's first wins leave its cell ready, its neighbours readied.
        {"14sunreb32", 13, 13, 1, nullptr,
         [](story_game& s) {
             EXPECT_EQ(s.gl().p_wm_map.dark_sun_alpha, 1);
             EXPECT_EQ(cell(s, 13, 13), 2);
             EXPECT_EQ(cell(s, 12, 13), 2);
             EXPECT_EQ(cell(s, 13, 12), 2);
         }},
        {"16sunra38", 14, 14, 1, nullptr,
         [](story_game& s) {
             EXPECT_EQ(s.gl().p_wm_map.dark_sun_alpha, -1);
             EXPECT_EQ(cell(s, 14, 14), 2);
             EXPECT_EQ(s.gl().script_current, "16sunra38_2");
         }},
        // Cleared cells that waited for this mission are ready again; others stay.
        {"03flt5", 10, 14, 1,
         [](story_game& s) {
             // The requirement grid is kept as text. It is parsed into a copy, changed and written
             // back; without the assignment from to_text() the edits would be lost.
             auto req = *platform::ds_grid::from_text(s.gl().p_wm_map.wmg_req_mi);
             req.set(1, 1, std::string("03flt5"));
             req.set(2, 1, std::string("03flt5"));
             req.set(3, 1, std::string("04rebhid8"));
             s.gl().p_wm_map.wmg_req_mi = req.to_text();
             // The three cells differ in one point each: (1,1) is at 3 and waits for 03flt5, so it
             // goes to 2; (2,1) waits for it too but is at 0 and stays; (3,1) is at 3 but waits
             // for 04rebhid8 and stays.
             s.gl().wmg_mi_state.set(1, 1, 3.0);
             s.gl().wmg_mi_state.set(2, 1, 0.0);
             s.gl().wmg_mi_state.set(3, 1, 3.0);
         },
         [](story_game& s) {
             EXPECT_EQ(cell(s, 1, 1), 2);
             EXPECT_EQ(cell(s, 2, 1), 0);
             EXPECT_EQ(cell(s, 3, 1), 3);
         }},
        {"code", 3, 3, 1, nullptr, [](story_game& s) { EXPECT_EQ(s.gl().script_current, ""); }},
        {"asteroid", 12, 17, 1, nullptr,
         [](story_game& s) {
             EXPECT_EQ(s.gl().puz_block_data_map_list().size(), 1u);
             auto* p = popup(s);
             // A failed ASSERT leaves only this lambda. That keeps the reads below from a null
             // pointer, while the loop goes on with its next case.
             ASSERT_NE(p, nullptr);
             EXPECT_EQ(p->my_type, "msg_unlock");
             EXPECT_EQ(p->my_text, "New puzzle piece acquired.");
             EXPECT_EQ(p->x, 240);
             EXPECT_EQ(p->y, 854 / 2 - 100);
             EXPECT_EQ(p->unlock_spr, s.e.sprites.find_number(723));
             EXPECT_EQ(p->unlock_spr_dy, 40);
             EXPECT_EQ(p->unlock_spr_speed, 0);
             // Sound 17 is snd_reward.
             EXPECT_EQ(plays_of(s.e, 17), 1);
             EXPECT_EQ(s.gl().but_note_puzzle, 1);
             EXPECT_EQ(s.gl().script_current, "asteroid_2");
         }},
        // A replayed asteroid field gives nothing more.
        {"asteroid", 12, 17, 0, nullptr,
         [](story_game& s) {
             // No setup marks the mission as won, so the flag of 0 alone must withhold the piece,
             // the popup and the note.
             EXPECT_TRUE(s.gl().puz_block_data_map_list().empty());
             EXPECT_EQ(popup(s), nullptr);
             EXPECT_EQ(s.gl().but_note_puzzle, 0);
         }},
        {"dinrob", 2, 2, 1, [](story_game& s) { s.gl().special_mi_state_map()["dinrob"] = 0; },
         [](story_game& s) {
             // Two blocks of each of the shapes 0 to 4 make 5 * 2 = 10, the number in the popup's
             // text.
             for (int shape = 0; shape < 5; ++shape) EXPECT_EQ(blocks_of(s, shape), 2) << shape;
             ASSERT_NE(popup(s), nullptr);
             EXPECT_EQ(popup(s)->my_text, "10 puzzle pieces acquired.");
             EXPECT_EQ(s.gl().but_note_puzzle, 1);
             EXPECT_EQ(s.gl().p_puzzle_map.base_unlocked, 3);
         }},
        {"droid10", 6, 18, 1, nullptr,
         [](story_game& s) {
             EXPECT_EQ(s.gl().p_puzzle_map.base_unlocked, 5);
             EXPECT_EQ(s.gl().but_note_puzzle, 1);
             EXPECT_EQ(popup(s), nullptr);
         }},
        {"02shop2", 9, 16, 1, nullptr,
         [](story_game& s) {
             EXPECT_EQ(s.gl().but_note_gacha, 1);
             EXPECT_EQ(s.gl().but_note_item, 1);
             EXPECT_EQ(s.gl().script_current, "02shop2_2");
         }},
        {"02spcsta2", 11, 16, 1, nullptr,
         [](story_game& s) {
             // This mission and "blonde" each leave a different member at index 1, so that is
             // where the new one is looked for, not at the end of the list.
             EXPECT_EQ(s.gl().crew_data_map_list()[1]->cha_prefix, "p_s_swolf");
             EXPECT_EQ(s.gl().crew_data_map_list()[1]->stat_lvl, 1);
             EXPECT_EQ(s.gl().p_data_map.cabin_total, 11);
             EXPECT_EQ(s.gl().but_note_cabin, 1);
         }},
        {"blonde", 15, 7, 1, nullptr,
         [](story_game& s) { EXPECT_EQ(s.gl().crew_data_map_list()[1]->cha_prefix, "p_s_zaza1"); }},
        {"02spcsta2", 11, 16, 0, nullptr,
         [](story_game& s) {
             EXPECT_EQ(s.gl().crew_data_map_list().size(), 10u);
             EXPECT_EQ(s.gl().but_note_cabin, 0);
         }},
        {"01pla1", 10, 16, 1, nullptr,
         [](story_game& s) {
             EXPECT_EQ(s.gl().egg_num_list()[2], 1);
             EXPECT_EQ(s.gl().egg_unlocked_list()[2], 1);
             EXPECT_EQ(s.gl().but_cursor_cabin, 1);
             EXPECT_EQ(cell(s, 10, 16), 3);
             EXPECT_EQ(cell(s, 10, 15), 2);
             EXPECT_EQ(s.gl().script_current, "01pla1_2");
         }},
        {"plan5", 18, 17, 1, nullptr,
         [](story_game& s) {
             EXPECT_EQ(s.gl().egg_num_list()[6], 1);
             // Index 2 is the egg that 01pla1 gives; 0 here shows that plan5 does not give that
             // one as well.
             EXPECT_EQ(s.gl().egg_num_list()[2], 0);
         }},
        {"trad3", 1, 1, 1,
         [](story_game& s) { s.gl().feed_unlocked_list()[5] = 0; },
         [](story_game& s) { EXPECT_EQ(s.gl().feed_unlocked_list()[5], 1); }},
        // A tip mission offers its tip in place of any closing story while the tip is not bought.
        {"dnatip7", 1, 1, 1,
         [](story_game& s) {
             s.gl().special_mi_state_map()["dnatip7"] = 0;
             // Starts at 0 so that the 1 read afterwards must come from this win.
             s.gl().story_map()["dnatip7_2"] = 0;
         },
         [](story_game& s) {
             EXPECT_EQ(s.gl().script_current, "dnatip_2");
             // The tip's number is the end of the mission code, 7 for dnatip7 and 35 for dnatip35,
             // while the script key dnatip_2 carries no number.
             EXPECT_EQ(s.gl().tip_current_i, 7);
             EXPECT_EQ(s.gl().story_map()["dnatip7_2"], 1);  // queued, then replaced
         }},
        {"dnatip7", 1, 1, 0, [](story_game& s) { s.gl().dnatip_unlocked_list()[7] = 1; },
         [](story_game& s) {
             EXPECT_EQ(s.gl().script_current, "");
             // Here the bought tip is the reason for no offer, not the flag of 0: dnatip35 below
             // has the same flag and still gets its tip.
             EXPECT_EQ(s.gl().tip_current_i, -4);
         }},
        // Every win, not only the first, offers the tip.
        {"dnatip35", 0, 0, 0, [](story_game& s) { s.gl().special_mi_state_map()["dnatip35"] = 1; },
         [](story_game& s) { EXPECT_EQ(s.gl().tip_current_i, 35); }},
    };
    for (const win_case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " first_cleared " + std::to_string(c.first_cleared));
        // A new game for each case keeps the grants and cell states of one win out of the next.
        story_game s("after_mission");
        add_probe(s.e, "win_caller");
        platform::instance& caller = s.e.create("win_caller", 0, 0);
        // Calling an empty std::function throws, so a null setup is skipped.
        if (c.setup) c.setup(s);
        win(s, caller, c.code, c.gx, c.gy, c.first_cleared);
        EXPECT_EQ(s.gl().special_mi_state_map()[c.code], 1);
        // The two sun missions leave their own cell at 2. Wrapping the code in std::string
        // compares the characters; two bare char pointers would be compared by address.
        if (std::string(c.code) != "14sunreb32" && std::string(c.code) != "16sunra38")
            EXPECT_EQ(cell(s, c.gx, c.gy), 3);
        c.check(s);
        if (platform::instance* p = s.e.first("popup_msg_confirmation")) EXPECT_EQ(p->my_creator, caller.id);
    }
}

TEST(AfterMission, ADebugBattleWithoutACodeChangesNothing) {
    story_game s("after_mission_empty");
    add_probe(s.e, "win_caller");
    platform::instance& caller = s.e.create("win_caller", 0, 0);
    // Both snapshots are copies taken before the win; references would change along with the
    // globals and the comparisons would pass whatever the hook did.
    const core::p_wm_map before = s.gl().p_wm_map;
    const platform::ds_grid cells = s.gl().wmg_mi_state;
    // The same cell and flag as the 01pla1 case, which moves (10,16) to 3 and (10,15) to 2. Only
    // the empty code differs, so it alone must stop the hook.
    win(s, caller, "", 10, 16, 1);
    EXPECT_EQ(s.gl().special_mi_state_map(), before.special_mi_state_map);
    EXPECT_EQ(s.gl().story_map(), before.story_map);
    EXPECT_TRUE(s.gl().wmg_mi_state == cells);
    // count() looks for the key without adding it, as [] would.
    EXPECT_EQ(s.gl().special_mi_state_map().count(""), 0u);
}

TEST(AfterMission, TheResetClearsTheMissionGlobals) {
    story_game s("after_mission_reset");
    auto& gl = s.gl();
    // The fields get values unlike those the reset leaves, so one that it skips shows up below.
    gl.mi_code = "03flt5";
    gl.mi_grid_x = 10;
    gl.mi_grid_y = 14;
    gl.mi_n = 3;
    gl.mi_lvl = 5;
    gl.game_over = 1;
    gl.script_current = "03flt5_2";
    core::core_hooks(s.e).after_mission_reset(s.e);
    EXPECT_EQ(gl.mi_code, "");
    // The cleared position is -1 because 0 is a usable coordinate: the dnatip35 case wins at
    // (0,0).
    EXPECT_EQ(gl.mi_grid_x, -1);
    EXPECT_EQ(gl.mi_grid_y, -1);
    EXPECT_EQ(gl.mi_n, -1);
    EXPECT_EQ(gl.mi_lvl, -1);
    EXPECT_EQ(gl.game_over, 0);
    EXPECT_EQ(gl.script_current, "03flt5_2");  // the queued story still plays
}

}  // namespace
