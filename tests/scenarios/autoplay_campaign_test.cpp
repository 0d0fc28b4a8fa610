// The automatic player on a new game: the first three main missions fought for real, with the
// stories, the offers, team selection, the battles and the cabin between them.
#include <gtest/gtest.h>

#include "campaign/world_map/map_reads.hpp"
#include "core/globals.hpp"
#include "core/saving.hpp"
#include "crew/crew_records.hpp"
#include "support/game.hpp"
#include "scenarios/autoplay_runs.hpp"

using namespace test;

TEST(Autoplay, ANewGameWinsItsFirstThreeMainMissionsByTouches) {
    save_folder dir("autoplay_three");
    platform::engine e;
    boot(e, game_options(dir.path));
    autoplay::summary s;
    EXPECT_EQ(play_until_won(e, "02spcsta2", 200000, s), 0) << s.to_json();
    EXPECT_EQ(s.end, "mission");
    for (const char* code : {"01pla1", "02shop2", "02spcsta2"}) {
        SCOPED_TRACE(code);
        EXPECT_TRUE(campaign::mission_won(e, code));
        EXPECT_GE(s.won[code], 1);
    }
    EXPECT_EQ(e.scene(), "rm_wm");
    EXPECT_GE(core::g(e).p_data_map.calendar, 4);
    std::printf("%s\n", s.to_json().c_str());
}

// A saved game whose formation is empty: the player drags five members into the slots (a start
// with fewer is refused with a one-button notice) before the first mission is fought.
TEST(Autoplay, AnEmptyFormationIsFilledByDragsBeforeTheFirstMission) {
    save_folder dir("autoplay_empty_formation");
    {
        platform::engine c;
        boot(c, game_options(dir.path));
        for (auto& r : core::g(c).crew_data_map_list()) r->formation_pos = -4;
        core::save_all(c);
        c.run_frame();
    }
    platform::engine e;
    boot(e, game_options(dir.path));
    autoplay::summary s;
    EXPECT_EQ(play_until_won(e, "01pla1", 60000, s), 0) << s.to_json();
    EXPECT_EQ(s.won["01pla1"], 1);
    int placed = 0;
    for (const auto& r : core::g(e).crew_data_map_list()) placed += r && r->formation_pos >= 0;
    EXPECT_GE(placed, 5);
}

// A saved game with too few fighters for long: four sound members and the hero, five near their
// end, no empty room, gold in hand. The player buys eggs at the egg machine, fires the oldest
// members for their rooms, places the eggs, and two battles later they have hatched.
TEST(Autoplay, TooFewFightersBuysEggsFiresTheOldestAndPlacesThem) {
    save_folder dir("autoplay_eggs");
    double day = 0;
    {
        platform::engine c;
        boot(c, game_options(dir.path));
        autoplay::summary s;
        ASSERT_EQ(play_until_won(c, "02shop2", 60000, s), 0) << s.to_json();
        auto& list = core::g(c).crew_data_map_list();
        ASSERT_EQ(list.size(), 10u);
        for (int i = 1; i < 10; ++i) {
            crew::cabin_replace_crew(c, i, i <= 4 ? "p_1_1" : "p_2_1", 3);
            if (i >= 5) list[static_cast<size_t>(i)]->stat_age = 96;
        }
        core::g(c).egg_num_list().assign(10, 0);
        core::g(c).p_data_map.gold = 200;
        day = core::g(c).p_data_map.calendar;
        core::save_all(c);
        c.run_frame();
    }
    platform::engine e;
    boot(e, game_options(dir.path));
    autoplay::options o;
    o.until_day = day + 2;
    o.max_frames = 60000;
    autoplay::summary s;
    EXPECT_EQ(autoplay::play(e, o, s), 0) << s.to_json();
    EXPECT_EQ(s.end, "day");
    // Five lasting members wanted two eggs: 10 and 12 gold.
    EXPECT_EQ(s.eggs_bought, 2);
    EXPECT_EQ(s.fired, 2);
    // Both eggs went in on the first day and have hatched (the next mission's win brought a
    // second hero into the list).
    int hatched = 0, old = 0;
    for (const auto& r : core::g(e).crew_data_map_list()) {
        if (r->stat_age == 2 && r->stat_lvl == 1 && r->cha_prefix.find("p_s_") == std::string::npos &&
            r->cha_prefix.find("egg") == std::string::npos)
            ++hatched;
        if (r->stat_age >= 98) ++old;
    }
    EXPECT_EQ(hatched, 2);
    EXPECT_EQ(old, 3);
    double stock = 0;
    for (double n : core::g(e).egg_num_list()) stock += n;
    EXPECT_EQ(stock, 0);
}
