// The long campaign: a first game plays the opening missions for real and its crew is raised to
// the level of the next main mission, then saved with the game's own writer; later games load
// that save and the automatic player fights every remaining main mission in order, up to the
// final boss won and its closing story. Before each main mission, and again every stretch of
// frames spent on it, the save is crafted again: a member who lags the mission's level is raised
// to it (the crew at about each mission's level); ages, deaths, eggs, meals and forms stay the
// player's. STARCREW_LONG_RUN_RAISE=0 plays the whole run from the first save alone. About a
// minute in an optimised build, where it runs with the suite; the sanitizers make it far too slow,
// so there it runs only with STARCREW_LONG_RUN=1 (STARCREW_LONG_RUN=0 skips it anywhere).
// STARCREW_LONG_RUN_FRAMES bounds the run and STARCREW_LONG_RUN_SUMMARY names a file for its summary.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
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

// Every living member below `lvl` is raised to it, with the EXP of the level; the game saves.
void raise_crew(platform::engine& c, double lvl) {
    const auto& accu = c.state<core::data_tables>().c_exp_req_accu_list();
    for (const auto& r : core::g(c).crew_data_map_list())
        if (r && alive_member(r->cha_prefix) && r->stat_lvl < lvl) {
            r->stat_lvl = lvl;
            r->stat_exp = std::max(r->stat_exp, accu[static_cast<size_t>(lvl)]);
        }
    core::save_all(c);
    c.run_frame();
}

void add_up(autoplay::summary& all, const autoplay::summary& s) {
    for (const auto& [code, n] : s.won) all.won[code] += n;
    for (const auto& [code, n] : s.lost) all.lost[code] += n;
    all.deaths += s.deaths;
    all.eggs_bought += s.eggs_bought;
    all.fired += s.fired;
    all.frames += s.frames;
    all.days = s.days;
    all.gold = s.gold;
    all.end = s.end;
}

}  // namespace

TEST(AutoplayLong, AMidGameSaveIsPlayedThroughEveryRemainingMainMissionToTheFinalStory) {
#ifdef STARCREW_SANITIZED
    const bool by_default = false;
#else
    const bool by_default = true;
#endif
    const char* on = std::getenv("STARCREW_LONG_RUN");
    if (on ? std::string(on) != "1" : !by_default)
        GTEST_SKIP() << "set STARCREW_LONG_RUN=1 to play the long campaign under the sanitizers";
    uint64_t max_frames = 20'000'000;
    if (const char* f = std::getenv("STARCREW_LONG_RUN_FRAMES")) max_frames = std::strtoull(f, nullptr, 10);
    const char* raise_env = std::getenv("STARCREW_LONG_RUN_RAISE");
    const bool raise = !raise_env || std::string(raise_env) != "0";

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

    // The remaining main missions with their levels. Main missions to leave unplayed
    // (comma-separated codes, for a build that lacks their bosses): the run then ends once the
    // last mission it can play is won.
    const std::vector<std::pair<std::string, double>> order{
        {"03flt5", 5},      {"04rebhid8", 8},   {"05rebhq11", 11}, {"06bat12", 12},    {"07flt15", 15},
        {"08spcsta18", 18}, {"09plaa19", 19},   {"10reb22", 22},   {"11plab24", 24},   {"12rui28", 28},
        {"13reb29", 29},    {"14sunreb32", 32}, {"15rag1", 34},    {"15rag2", 35},     {"15rag3", 36},
        {"15rag4", 37},     {"16sunra38", 38}};
    std::set<std::string> pass_over;
    if (const char* p = std::getenv("STARCREW_LONG_RUN_PASS_OVER")) {
        std::stringstream in(p);
        for (std::string code; std::getline(in, code, ',');)
            if (!code.empty()) pass_over.insert(code);
    }
    std::vector<std::pair<std::string, double>> played;
    for (const auto& m : order)
        if (!pass_over.count(m.first)) played.push_back(m);
    if (pass_over.count("15rag1") || pass_over.count("15rag2") || pass_over.count("15rag3") ||
        pass_over.count("15rag4"))
        played.erase(std::remove_if(played.begin(), played.end(), [](const auto& m) { return m.first == "16sunra38"; }),
                     played.end());
    ASSERT_FALSE(played.empty());
    const bool to_the_end = played.back().first == "16sunra38";

    autoplay::summary all;
    int rc = 0;
    const auto start = std::chrono::steady_clock::now();
    // One segment a main mission (the last runs on to the closing story), or one for the whole
    // run. With raising, a segment is played in stretches of `stretch` frames, the crew raised
    // again before each: members hatched or left behind meanwhile come up to the mission too.
    constexpr uint64_t stretch = 150'000;
    for (size_t k = 0; k < played.size() && rc == 0 && all.frames < max_frames; ++k) {
        if (!raise && k + 1 < played.size()) continue;
        do {
            if (raise) {
                platform::engine c;
                boot(c, game_options(dir.path));
                raise_crew(c, played[k].second);
            }
            platform::engine e;
            boot(e, game_options(dir.path));
            autoplay::options o;
            o.max_frames = max_frames - all.frames;
            if (raise) o.max_frames = std::min(o.max_frames, stretch);
            o.trace = true;
            o.pass_over = pass_over;
            if (k + 1 < played.size() || !to_the_end) o.until_mission = played[k].first;
            autoplay::summary s;
            rc = autoplay::play(e, o, s);
            add_up(all, s);
            std::fprintf(stderr, "segment %s: end %s, day %g, frames %llu\n", played[k].first.c_str(), s.end.c_str(),
                         s.days, static_cast<unsigned long long>(all.frames));
            if (s.end == "frames" && raise && all.frames < max_frames) rc = 0;  // the next stretch
            if (s.end != "frames") break;
        } while (rc == 0);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%s\nseconds: %.0f\n", all.to_json().c_str(), seconds);
    if (const char* out = std::getenv("STARCREW_LONG_RUN_SUMMARY")) std::ofstream(out) << all.to_json() << "\n";
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(all.end, to_the_end ? "final story" : "mission");
    platform::engine e;
    boot(e, game_options(dir.path));
    for (const auto& m : played) {
        SCOPED_TRACE(m.first);
        EXPECT_TRUE(campaign::mission_won(e, m.first));
    }
}
