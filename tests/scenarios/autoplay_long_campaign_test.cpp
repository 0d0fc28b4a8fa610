// The long campaign: a first game plays the opening missions for real and its crew is raised to
// the level of the next main mission, then saved with the game's own writer; a second game loads
// that save and the automatic player fights every remaining main mission in order, up to the
// final boss won and its closing story. It takes far longer than CI allows, so it runs only with
// STARCREW_LONG_RUN=1 (the README gives the command); STARCREW_LONG_RUN_FRAMES bounds the run and
// STARCREW_LONG_RUN_SUMMARY names a file for its summary.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "campaign/world_map/map_reads.hpp"
#include "core/data_tables.hpp"
#include "core/globals.hpp"
#include "core/saving.hpp"
#include "crew/crew_records.hpp"
#include "support/game.hpp"
#include "scenarios/autoplay_runs.hpp"
#include "tools/autoplay/autoplay.hpp"

using namespace test;

namespace {

bool alive_member(const std::string& prefix) {
    return prefix != "p_0_none" && prefix.rfind("p_g_", 0) != 0 && prefix.find("egg") == std::string::npos;
}

}  // namespace

TEST(AutoplayLong, AMidGameSaveIsPlayedThroughEveryRemainingMainMissionToTheFinalStory) {
    const char* on = std::getenv("STARCREW_LONG_RUN");
    if (!on || std::string(on) != "1") GTEST_SKIP() << "set STARCREW_LONG_RUN=1 to play the long campaign";
    uint64_t max_frames = 20'000'000;
    if (const char* f = std::getenv("STARCREW_LONG_RUN_FRAMES")) max_frames = std::strtoull(f, nullptr, 10);

    save_folder dir("autoplay_long_campaign");
    {
        // The first game: the opening missions won by the player, the crew raised to level 6.
        platform::engine c;
        boot(c, game_options(dir.path));
        autoplay::summary s;
        ASSERT_EQ(play_until_won(c, "02spcsta2", 200000, s), 0) << s.to_json();
        const auto& list = core::g(c).crew_data_map_list();
        for (int i = 0; i < static_cast<int>(list.size()); ++i)
            if (list[static_cast<size_t>(i)] && alive_member(list[static_cast<size_t>(i)]->cha_prefix)) {
                crew::cabin_replace_crew(c, i, list[static_cast<size_t>(i)]->cha_prefix, 6);
                // The EXP of the level, as a member that has earned it holds.
                list[static_cast<size_t>(i)]->stat_exp = c.state<core::data_tables>().c_exp_req_accu_list()[6];
            }
        core::save_all(c);
        c.run_frame();
    }

    // Main missions to leave unplayed (comma-separated codes, for a build that lacks their
    // bosses): the run then ends once the last mission it can play is won.
    const std::vector<std::string> order{"03flt5", "04rebhid8", "05rebhq11", "06bat12", "07flt15", "08spcsta18",
                                         "09plaa19", "10reb22", "11plab24", "12rui28", "13reb29", "14sunreb32",
                                         "15rag1", "15rag2", "15rag3", "15rag4", "16sunra38"};
    std::set<std::string> pass_over;
    if (const char* p = std::getenv("STARCREW_LONG_RUN_PASS_OVER")) {
        std::stringstream in(p);
        for (std::string code; std::getline(in, code, ',');)
            if (!code.empty()) pass_over.insert(code);
    }
    std::vector<std::string> played;
    for (const std::string& code : order)
        if (!pass_over.count(code)) played.push_back(code);
    if (pass_over.count("15rag1") || pass_over.count("15rag2") || pass_over.count("15rag3") ||
        pass_over.count("15rag4"))
        played.erase(std::remove(played.begin(), played.end(), std::string("16sunra38")), played.end());
    ASSERT_FALSE(played.empty());

    platform::engine e;
    boot(e, game_options(dir.path));
    autoplay::options o;
    o.max_frames = max_frames;
    o.trace = true;
    o.pass_over = pass_over;
    if (played.back() != "16sunra38") o.until_mission = played.back();
    autoplay::summary s;
    const auto start = std::chrono::steady_clock::now();
    const int rc = autoplay::play(e, o, s);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%s\nseconds: %.0f\n", s.to_json().c_str(), seconds);
    if (const char* out = std::getenv("STARCREW_LONG_RUN_SUMMARY")) std::ofstream(out) << s.to_json() << "\n";
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(s.end, played.back() == "16sunra38" ? "final story" : "mission");
    for (const std::string& code : played) {
        SCOPED_TRACE(code);
        EXPECT_TRUE(campaign::mission_won(e, code));
    }
}
