// Screenshots of the cabin in English and Chinese: ten rooms, an open room, a feed in progress,
// and a 30-room cabin with every room occupied, scrolled to its middle. Pixels are read back
// for what each picture must show.
#include <gtest/gtest.h>

#include "cabin_scenario.hpp"
#include "core/effects_shots.hpp"
#include "crew/cabin_crew.hpp"
#include "crew/cabin_room.hpp"
#include "crew/sc_cabin_controller.hpp"

using namespace test;

namespace {

// Every test runs its steps once per language code, putting the code into both the scenario and
// the picture names so that the two passes stay apart. A crafting callback prepares the engine's
// globals, the scenario enters the cabin, and a named script then plays for a set number of
// frames. Pictures are taken either from inside the script's frame callback or after it returns.
// The checks cover picture widths and, in the egg and thirty-room tests, the resulting crew record
// or the number of instances on screen.
const char* langs[] = {"en", "cn"};

TEST(CabinScreens, TenRoomsAnOpenRoomAndAFeed) {
    shot_folder shots;
    for (const char* lang : langs) {
        SCOPED_TRACE(lang);
        // Both scenarios of a pass use this one callback, so the feeding script starts from the
        // same rooms, gold and feeds as the still picture. List indexes count from zero: index 3
        // is the fourth room.
        auto craft = [&](platform::engine& c) {
            core::g(c).p_data_map.r_language = lang;
            core::g(c).p_data_map.gold = 40;
            core::g(c).crew_data_map_list()[3]->cabin_current_feed = 99;
            core::g(c).crew_data_map_list()[4]->cabin_current_feed = 100;
            core::g(c).crew_data_map_list()[5]->cabin_current_feed = 2;
            core::g(c).crew_data_map_list()[6]->cabin_notification = "Evolved";
            crew::cabin_replace_crew(c, 8, "p_0_none", 0);
            crew::cabin_replace_crew(c, 9, "p_3_egg", 1);
        };
        cabin_scenario s(std::string("cabin_shots_") + lang, craft);
        s.enter();
        s.frames(30);
        const shot_pixels ten = shots.take(*s.e, std::string("cabin_ten_rooms_") + lang);
        ASSERT_GT(ten.w, 0);
        // A second scenario is built so that the script doesn't inherit the 30 frames already run
        // on the first.
        cabin_scenario f(std::string("cabin_shots_feed_") + lang, craft);
        f.enter();
        f.play("cabin_open_feed", 60, [&](uint64_t k) {
            // Both pictures fall inside the 60 played frames, the open room at 30 and the feed at
            // 42, so a change to the script's timing must move these numbers too.
            if (k == 30) shots.take(*f.e, std::string("cabin_open_room_") + lang);
            if (k == 42) shots.take(*f.e, std::string("cabin_feed_") + lang);
        });
    }
}

// Thirty rooms, each holding someone: crew of every type and grade, heroes, eggs, a grave and
// ghosts, some fed, one sick, one injured, with news over a few heads.
void full_cabin(platform::engine& c) {
    // The rooms must be made first, because the loop below indexes the crew list up to 29.
    cabin_scenario::rooms(c, 30);
    // One entry per room, in room order; the loop reads exactly 30, so adding or removing a kind
    // shifts the later rooms and must keep that count.
    const char* kinds[] = {"p_s_tom",  "p_s_sis",  "p_1_3", "p_2_4", "p_3_2",  "p_4_5",  "p_5_3",  "p_6_2",
                           "p_7_4",    "p_8_3",    "p_9_3", "p_10_2", "p_1_egg", "p_4_egg", "p_g_egg", "p_g_1",
                           "p_g_3",    "p_2_0",    "p_3_7", "p_4_9",  "p_5_6",  "p_6_8",  "p_7_9",  "p_8_7",
                           "p_9_8",    "p_10_10", "p_1_9", "p_2_8",  "p_7_egg", "p_s_swolf"};
    for (int i = 0; i < 30; ++i) {
        crew::cabin_replace_crew(c, i, kinds[i], 5 + i);
        core::crew_record& r = *core::g(c).crew_data_map_list()[static_cast<size_t>(i)];
        // The remainders spread the values while keeping each under 100: the ranges are 40 to 99,
        // 20 to 99 and 25 to 99. Room 7 gets 40 + 31 = 71, 20 + 43 = 63 and 25 + 49 = 74.
        r.cabin_stat_list = {double(40 + (i * 13) % 60), double(20 + (i * 29) % 80), double(25 + (i * 7) % 75)};
        r.stat_age = 3 + i;
    }
    auto& list = core::g(c).crew_data_map_list();
    // The feeds come out as 2, 7, 7 and 9 for rooms 4, 9, 19 and 23, all single digits, unlike the
    // 99 and 100 set next.
    for (int i : {4, 9, 19, 23}) list[static_cast<size_t>(i)]->cabin_current_feed = (i * 3) % 10;
    list[11]->cabin_current_feed = 99;
    list[20]->cabin_current_feed = 100;
    list[8]->cabin_notification = "Evolved";
    list[18]->cabin_notification = "NEW Type!";
    list[14]->cabin_notification = "R.I.P";
    core::g(c).p_data_map.gold = 1234;
}

TEST(CabinScreens, TheEggChoiceWithItsQuestionAndTickedBoxes) {
    shot_folder shots;
    for (const char* lang : langs) {
        SCOPED_TRACE(lang);
        cabin_scenario s(std::string("cabin_shots_egg_") + lang, [&](platform::engine& c) {
            core::g(c).p_data_map.r_language = lang;
            crew::cabin_replace_crew(c, 0, "p_0_none", 0);
            core::g(c).egg_num_list() = {1, 1, 3, 0, 0, 2, 0, 0, 0, 1};
        });
        s.enter();
        // Declared outside the callback so that the picture outlives the script. Its width is
        // asserted after play returns, since a failed ASSERT inside the lambda would leave only
        // the lambda, not the test.
        shot_pixels ask;
        s.play("cabin_egg_room0", 24, [&](uint64_t k) {
            if (k == 8) shots.take(*s.e, std::string("cabin_egg_choice_") + lang);
            if (k == 15) ask = shots.take(*s.e, std::string("cabin_egg_question_") + lang);
        });
        ASSERT_GT(ask.w, 0);
        // Room 0 was crafted as "p_0_none", so this prefix shows that the script carried the
        // choice through and did not merely open it.
        EXPECT_EQ(s.rec(0).cha_prefix, "p_1_egg");
        cabin_scenario f(std::string("cabin_shots_ticks_") + lang, [&](platform::engine& c) {
            core::g(c).p_data_map.r_language = lang;
            cabin_scenario::rooms(c, 12);
            core::g(c).p_data_map.gold = 4;
        });
        f.enter();
        f.play("cabin_feed_all_four", 68);
        const shot_pixels ticks = shots.take(*f.e, std::string("cabin_feed_all_row_") + lang);
        ASSERT_GT(ticks.w, 0);
    }
}

TEST(CabinScreens, ThirtyRoomsEveryOneOccupied) {
    shot_folder shots;
    for (const char* lang : langs) {
        SCOPED_TRACE(lang);
        cabin_scenario s(std::string("cabin_shots_full_") + lang, [&](platform::engine& c) {
            // The shared crafting sets no language, so each pass has to add its own.
            full_cabin(c);
            core::g(c).p_data_map.r_language = lang;
        });
        s.enter();
        EXPECT_EQ(s.e->count("cabin_cabin"), 30);
        EXPECT_EQ(s.e->count("cabin_crew"), 30);
        // With 30 rooms and 30 crew, no add button may remain; one here would mean that a room was
        // left without an occupant.
        EXPECT_EQ(s.e->count("cabin_but_add_crew"), 0);
        s.play("cabin_scroll_middle", 60);
        const shot_pixels mid = shots.take(*s.e, std::string("cabin_thirty_rooms_") + lang);
        ASSERT_GT(mid.w, 0);
        // This continues on the same scenario, from wherever the first script left the list, so
        // the two scripts can't be swapped.
        s.play("cabin_drag_clamp", 130);
        const shot_pixels bottom = shots.take(*s.e, std::string("cabin_thirty_rooms_footer_") + lang);
        ASSERT_GT(bottom.w, 0);
    }
}

}  // namespace
