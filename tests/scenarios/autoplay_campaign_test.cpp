// The automatic player on a new game: the first three main missions fought for real, with the
// stories, the offers, team selection, the battles and the cabin between them.
#include <gtest/gtest.h>

#include "campaign/world_map/map_reads.hpp"
#include "core/globals.hpp"
#include "support/game.hpp"
#include "tools/autoplay/autoplay.hpp"

using namespace test;

TEST(Autoplay, ANewGameWinsItsFirstThreeMainMissionsByTouches) {
    save_folder dir("autoplay_three");
    platform::engine e;
    boot(e, game_options(dir.path));
    autoplay::options o;
    o.until_mission = "02spcsta2";
    o.max_frames = 200000;
    autoplay::summary s;
    EXPECT_EQ(autoplay::play(e, o, s), 0) << s.to_json();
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
