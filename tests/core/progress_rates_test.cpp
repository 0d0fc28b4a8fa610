// Part of the game core that summarises progress: the domination and crew-discovery rates, the
// leaderboard posts made from them, and the analytics the game reports.
#include <gtest/gtest.h>

#include <cmath>

#include "core/data_tables.hpp"
#include "core/globals.hpp"
#include "core/progress_rates.hpp"
#include "core/room_change.hpp"
#include "support/game.hpp"

using namespace test;

namespace {

// Reduces the service's log to board names and values, in the order sent. Other calls, such as the
// sign-in, are left out, so a test can compare the whole list of posts at once.
std::vector<std::pair<std::string, double>> posts(const platform::engine& e) {
    std::vector<std::pair<std::string, double>> out;
    for (const auto& r : e.svc.leaderboard)
        if (r.call == "post") out.emplace_back(r.a, r.value);
    return out;
}

// ---------------------------------------------------------------- domination

TEST(DominationRate, IsTheUnroundedShareOfClearedCells) {
    // One grid with its cleared cells. The wanted rate is written as cleared / total * 100 and
    // compared exactly, while the log line holds the rounded form: 3 of 21 is stored as 14.2857...
    // and logged as 14.29%. An empty grid must give 0, not the result of 0 / 0.
    struct row {
        int w, h;
        std::vector<std::pair<int, int>> cleared;
        double want;
        const char* line;
    };
    const row rows[] = {
        {20, 30, {{10, 17}}, 1.0 / 600 * 100, "domination:0.17%:1/600"},
        {7, 3, {{0, 0}, {6, 2}, {3, 1}}, 3.0 / 21 * 100, "domination:14.29%:3/21"},
        {4, 1, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, 100, "domination:100%:4/4"},
        {0, 0, {}, 0, "domination:0%:0/0"},
    };
    for (const row& r : rows) {
        // The folder starts empty and is the engine's save folder, so any file found in it
        // afterwards would come from the update.
        save_folder dir("domination");
        platform::engine e;
        e.save_dir = dir.path;
        auto& gl = core::g(e);
        gl.wmg_mi_state = platform::ds_grid(r.w, r.h);
        // State 2 is set before the cleared cells, so in the 4 by 1 grid the cell (1, 0) is
        // overwritten with 3 and still counts towards 4/4. The width test keeps the empty grid
        // from being written to.
        if (r.w > 1) gl.wmg_mi_state.set(1, 0, 2);  // ready cells do not count
        for (const auto& [x, y] : r.cleared) gl.wmg_mi_state.set(x, y, 3);
        const double rate = core::update_domination_rate(e);
        EXPECT_EQ(rate, r.want) << r.line;
        EXPECT_EQ(gl.p_data_map.domination_rate, r.want) << r.line;
        EXPECT_EQ(gl.p_data_map.total_cleared_block, static_cast<double>(r.cleared.size())) << r.line;
        EXPECT_TRUE(logged(e, r.line)) << r.line;
        EXPECT_TRUE(std::filesystem::is_empty(dir.path)) << "it does not save";
    }
}

// ---------------------------------------------------------------- crew discovery

TEST(CrewDiscovery, CountsTheKindsMarkedOneOutOfEveryKey) {
    // Only the value 1 counts as discovered, but every key adds to the total. In the four-key row
    // the 0 and the 2 are not counted and "p_0_none" is, which gives 2/4 or 50%.
    struct row {
        std::map<std::string, double> unlocked;
        double want;
        const char* line;
    };
    const row rows[] = {
        {{}, 0, "crew discovery:0%:0/0"},
        {{{"p_1_1", 1}}, 100, "crew discovery:100%:1/1"},
        {{{"p_1_1", 1}, {"p_1_2", 0}, {"p_g_egg", 2}, {"p_0_none", 1}}, 50, "crew discovery:50%:2/4"},
        {{{"p_1_1", 1}, {"p_1_2", 0}, {"p_1_3", 0}}, 1.0 / 3 * 100, "crew discovery:33.33%:1/3"},
    };
    for (const row& r : rows) {
        platform::engine e;
        core::g(e).crew_unlocked_map() = r.unlocked;
        EXPECT_EQ(core::update_crew_discovery(e), r.want) << r.line;
        EXPECT_EQ(core::g(e).p_data_map.crew_discovery, r.want) << r.line;
        EXPECT_TRUE(logged(e, r.line)) << r.line;
    }
}

TEST(CrewDiscovery, ANewGameKnowsTheThreeStartingKindsOfEveryCrewKind) {
    save_folder dir("discovery");
    platform::engine e;
    boot(e, game_options(dir.path));
    double crew_kinds = 0;
    // The total is worked out from the loaded stat table and not written as a number, so adding a
    // crew kind does not break the test.
    for (const auto& [kind, row] : e.state<core::data_tables>().base_stat_map.records)
        if (kind.find("p_") != std::string::npos) ++crew_kinds;
    // Guards the division below and shows that the table was really loaded.
    ASSERT_GT(crew_kinds, 100);
    for (const char* k : {"p_s_tom", "p_1_1", "p_2_1"}) EXPECT_EQ(core::g(e).crew_unlocked_map().at(k), 1) << k;
    // This holds only if exactly three kinds are marked 1, so it also rules out further kinds
    // being unlocked in a new game.
    EXPECT_EQ(core::update_crew_discovery(e), 3 / crew_kinds * 100);
}

// ---------------------------------------------------------------- leaderboards

TEST(PostHighscore, PostsOnlineOnlyTheScoresAboveZeroInTheirOrder) {
    save_folder dir("highscore");
    platform::engine e;
    boot(e, game_options(dir.path));  // a new game: 1 of 600 cells cleared
    auto& gl = core::g(e);
    const double discovery = core::update_crew_discovery(e);
    // Boards receive hundredths of a percent, cut off and not rounded: 1 of 600 is 0.1666...%,
    // times 100 is 16.66..., and 16 is posted.
    const double discovery_posted = std::floor(discovery * 100);
    struct row {
        const char* what;
        bool network;
        bool nothing_cleared;
        double team_exp;
        std::vector<std::pair<std::string, double>> want;
    };
    const row rows[] = {
        {"offline nothing is posted", false, false, 500, {}},
        {"no EXP yet", true, false, 0, {{"starcrew_domination", 16}, {"starcrew_crew_discovery", discovery_posted}}},
        {"all three", true, false, 1234,
         {{"starcrew_domination", 16}, {"starcrew_crew_discovery", discovery_posted}, {"starcrew_total_exp", 1234}}},
        {"a zero rate is not posted", true, true, 7, {{"starcrew_crew_discovery", discovery_posted}, {"starcrew_total_exp", 7}}},
    };
    for (const row& r : rows) {
        // The rows share one engine, so the grid is copied here and put back at the end of the
        // row. Otherwise the row that clears it would spoil any row added after it.
        platform::ds_grid states = gl.wmg_mi_state;
        if (r.nothing_cleared) gl.wmg_mi_state.clear(0);
        e.svc.network = r.network;
        // Signed in for the offline row as well, so that the missing network alone is what stops
        // the posts there.
        e.svc.leaderboard_signed_in = true;
        e.svc.leaderboard.clear();
        gl.p_data_map.team_exp = r.team_exp;
        // No real rate is negative, so a -1 still found after the call would mean that the rate
        // was not refreshed.
        gl.p_data_map.domination_rate = gl.p_data_map.crew_discovery = -1;
        // The log keeps growing from row to row. The search for the posting message starts here,
        // so an earlier row's message cannot count for this one.
        const size_t lines = e.log_lines().size();
        core::post_highscore(e);
        EXPECT_EQ(posts(e), r.want) << r.what;
        // The rates are refreshed and stored unrounded whether or not anything is posted.
        EXPECT_EQ(gl.p_data_map.domination_rate, r.nothing_cleared ? 0 : 1.0 / 600 * 100) << r.what;
        EXPECT_EQ(gl.p_data_map.crew_discovery, discovery) << r.what;
        const bool said = std::find(e.log_lines().begin() + static_cast<std::ptrdiff_t>(lines), e.log_lines().end(),
                                    "posting highscore") != e.log_lines().end();
        EXPECT_EQ(said, r.network) << r.what;
        gl.wmg_mi_state = states;
    }
}

TEST(PostHighscore, TheStartUpSignsInAndPostsOnlyWhenOnline) {
    for (const bool network : {false, true}) {
        save_folder dir("startup_posts");
        platform::engine e;
        replay::options o = game_options(dir.path);
        o.network = network;
        boot(e, o);
        // The sign-in completes as the first frame begins, and the posts that waited for it go then.
        EXPECT_EQ(e.svc.leaderboard_sign_in_pending(), network);
        e.run_frame();
        EXPECT_EQ(e.svc.leaderboard_signed_in, network);
        std::vector<std::string> calls;
        // Joins each call with its first argument, if it has one, so that the sign-in and the
        // posts can be checked together and in order.
        for (const auto& r : e.svc.leaderboard) calls.push_back(r.call + (r.a.empty() ? "" : " " + r.a));
        // The sign-in has to come before the posts. The total EXP board is absent because a new
        // game has none and a zero is not posted.
        const std::vector<std::string> want =
            network ? std::vector<std::string>{"sign_in", "post starcrew_domination", "post starcrew_crew_discovery"}
                    : std::vector<std::string>{};
        EXPECT_EQ(calls, want) << "network " << network;
        // Offline the start-up runs no post, so the rates wait for the map screen.
        EXPECT_EQ(core::g(e).p_data_map.domination_rate, network ? 1.0 / 600 * 100 : 0) << "network " << network;
    }
}

// ---------------------------------------------------------------- analytics

TEST(Analytics, ReportsTheStartAndTheViewsOfTheListedScenes) {
    save_folder dir("views");
    platform::engine e;
    boot(e, game_options(dir.path));
    ASSERT_GE(e.svc.analytics.size(), 2u);
    EXPECT_EQ(e.svc.analytics[0].call, "start");
    // The expected identifier is read from default settings, so the test follows a change of the
    // value there.
    EXPECT_EQ(e.svc.analytics[0].a, core::settings{}.analytics_tracking_id);
    EXPECT_EQ(e.svc.analytics[1].call, "screen_view");
    EXPECT_EQ(e.svc.analytics[1].a, "GameStart");

    // The opening story seen, so that the map stays the map.
    core::g(e).story_map()["0_start_1"] = 1;
    const std::vector<std::string> viewed = {"rm_info",  "rm_wm",          "rm_select_cha", "rm_puzzle", "rm_cabin",
                                             "rm_crew_record", "rm_gacha", "rm_item", "rm_dnatip", "rm_ba"};
    // Scenes that are entered in the same way but must add nothing at all to the analytics log.
    const std::vector<std::string> unviewed = {"rm_splash", "rm_title_screen", "rm_story", "rm_ba_test_skip"};
    for (const auto* list : {&viewed, &unviewed})
        for (const std::string& scene : *list) {
            // Only entries added by this one change of scene are compared, so a view reported
            // twice fails just as a missing one does.
            const size_t before = e.svc.analytics.size();
            core::room_change_p(e, scene);
            // Stops the test if the game leads on to another scene, since the entries would then
            // belong to a scene other than the one asked for.
            ASSERT_EQ(e.scene(), scene);
            std::vector<std::string> got;
            for (size_t i = before; i < e.svc.analytics.size(); ++i)
                got.push_back(e.svc.analytics[i].call + " " + e.svc.analytics[i].a);
            const std::vector<std::string> want =
                list == &viewed ? std::vector<std::string>{"screen_view " + scene} : std::vector<std::string>{};
            EXPECT_EQ(got, want) << scene;
        }
}

TEST(Analytics, TheIosBuildStartsWithItsOwnTrackingIdentifier) {
    save_folder dir("ios");
    platform::engine e;
    replay::options o = game_options(dir.path);
    // The system name is set before boot because the tracking identifier goes out with the very
    // first analytics call, during the start-up.
    o.os = "ios";
    boot(e, o);
    ASSERT_FALSE(e.svc.analytics.empty());
    EXPECT_EQ(e.svc.analytics[0].a, core::settings{}.analytics_tracking_id_ios);
}

}  // namespace
