// The automatic player on a new game: the first three main missions fought for real, with the
// stories, the offers, team selection, the battles and the cabin between them.
#include <gtest/gtest.h>

#include "campaign/world_map/map_reads.hpp"
#include "core/globals.hpp"
#include "core/saving.hpp"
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
