// Many new games played by the automatic player, each with its own seed, through the first main
// missions, a side mission and the first loss: battles fought by touches, team selection, the
// cabin between days. The game never fails or stalls, and every record stays in its range.
// STARCREW_SOAK_BATTLES sets how many battles (the soak: scripts/soak.sh); CI plays a few.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>

#include "core/data_tables.hpp"
#include "core/globals.hpp"
#include "core/popup.hpp"
#include "support/game.hpp"
#include "tools/autoplay/autoplay.hpp"

using namespace test;

namespace {

bool whole(double v) { return std::isfinite(v) && v == std::floor(v); }

void check_records(platform::engine& e) {
    core::globals& gl = core::g(e);
    EXPECT_TRUE(whole(gl.p_data_map.calendar));
    EXPECT_TRUE(whole(gl.p_data_map.gold));
    EXPECT_GE(gl.p_data_map.gold, 0);
    for (const auto& r : gl.crew_data_map_list()) {
        ASSERT_NE(r, nullptr);
        SCOPED_TRACE(r->cha_prefix);
        EXPECT_NE(e.state<core::data_tables>().base_stat_map.find(r->cha_prefix), nullptr);
        ASSERT_EQ(r->cabin_stat_list.size(), 3u);
        ASSERT_EQ(r->cabin_feed_list.size(), 10u);
        for (double s : r->cabin_stat_list) {
            EXPECT_GE(s, -5);
            EXPECT_LE(s, 100);
        }
        for (double m : r->cabin_feed_list) EXPECT_TRUE(whole(m) && m >= 0) << m;
        EXPECT_TRUE(r->stat_hp_cabin_offset >= 0 && r->stat_hp_cabin_offset <= 200) << r->stat_hp_cabin_offset;
        EXPECT_TRUE(r->stat_atk_cabin_offset >= 0 && r->stat_atk_cabin_offset <= 100) << r->stat_atk_cabin_offset;
        EXPECT_TRUE(r->stat_def_cabin_offset >= 0 && r->stat_def_cabin_offset <= 100) << r->stat_def_cabin_offset;
        EXPECT_TRUE(whole(r->stat_age) && r->stat_age >= 0) << r->stat_age;
        EXPECT_TRUE(std::isfinite(r->stat_life));
        EXPECT_TRUE(std::isfinite(r->stat_exp) && r->stat_exp >= 0) << r->stat_exp;
        EXPECT_TRUE(whole(r->stat_lvl) && r->stat_lvl >= 0) << r->stat_lvl;
        EXPECT_TRUE(r->formation_pos == -4 || (r->formation_pos >= 0 && r->formation_pos <= 20)) << r->formation_pos;
        EXPECT_TRUE(r->injured == -4 || r->injured == 1) << r->injured;
    }
}

// The automatic player leaves team selection stuck when its drags place fewer than five members:
// the game's notice stands, which it does not close. Such a game is counted and the next seed played.
bool stuck_in_team_selection(platform::engine& e) {
    const platform::instance* p = e.first("popup_msg_confirmation");
    return e.scene() == "rm_select_cha" && p &&
           p->as<core::popup_msg_confirmation_data>().my_text.find("at least 5 members") != std::string::npos;
}

// The largest resident size of this process so far, in kB (0 where it cannot be read).
long peak_kb() {
    std::ifstream in("/proc/self/status");
    std::string key;
    long kb = 0;
    while (in >> key)
        if (key == "VmHWM:" && in >> kb) return kb;
    return 0;
}

TEST(AutoplaySoak, NewGamesByManySeedsFightTheirBattlesCleanly) {
    const char* env = std::getenv("STARCREW_SOAK_BATTLES");
    const int target = env ? std::atoi(env) : 8;
    const auto start = std::chrono::steady_clock::now();
    int battles = 0, wins = 0, losses = 0, deaths = 0, games = 0, stuck = 0;
    uint64_t frames = 0;
    std::string stuck_seeds;

    for (uint64_t seed = 1; battles < target; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        save_folder dir("soak_autoplay");
        platform::engine e;
        replay::options ro = game_options(dir.path);
        ro.seed = seed;
        boot(e, ro);
        // To the sixth day (the result of that day's battle on the screen), then out to the map.
        autoplay::options o;
        o.until_day = 6;
        o.max_frames = 25000;
        autoplay::summary first, rest;
        const bool reached = autoplay::play(e, o, first) == 0;
        ASSERT_FALSE(e.failed());
        if (reached) {
            o = {};
            o.until_scene = "rm_wm";
            o.max_frames = 3000;
            ASSERT_EQ(autoplay::play(e, o, rest), 0) << rest.to_json();
            ASSERT_FALSE(e.failed());
            ++games;
        } else {
            ASSERT_TRUE(stuck_in_team_selection(e)) << e.scene() << " " << first.to_json();
            ++stuck;
            stuck_seeds += " " + std::to_string(seed);
        }
        for (const autoplay::summary* s : {&first, &rest}) {
            for (const auto& [code, n] : s->won) wins += n;
            for (const auto& [code, n] : s->lost) losses += n;
            deaths += s->deaths;
            frames += s->frames;
        }
        battles = wins + losses;
        EXPECT_GE(battles, 5 * games + 4 * stuck);  // four wins, then the first fleet's battle
        check_records(e);
        if (HasFailure()) return;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("games %d (and %d stuck in team selection:%s), battles %d (%d won, %d lost), deaths %d, "
                "frames %llu, %.1f s, peak %ld kB\n",
                games, stuck, stuck_seeds.c_str(), battles, wins, losses, deaths, static_cast<unsigned long long>(frames), seconds, peak_kb());
}

}  // namespace
