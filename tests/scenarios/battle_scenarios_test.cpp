// Whole-game runs of the replay tool into a battle: from a saved new game through the title and
// the map, by the desktop's replay key, won by the enemy damage key or lost by the crew damage key,
// to the result screen and back to the map by its exit button.
#include <gtest/gtest.h>

#include "core/globals.hpp"
#include "core/saving.hpp"
#include "scenarios/replay_runs.hpp"

namespace {

using namespace scenario;

// A saved new game whose opening story and map tutorials are seen, so the map opens plain.
void openings_seen(const std::string& dir) {
    platform::engine e;
    test::boot(e, test::game_options(dir));
    test::run_frames(e, 1);
    for (const char* k : {"0_start_1", "0tutwm_1", "0tutwm_1b"}) core::g(e).story_map()[k] = 1;
    core::save_all(e);
    test::run_frames(e, 1);
}

TEST(BattleScenario, ANewGamesBattleWonOrLostByKeyReachesItsResultAndTheMap) {
    struct row {
        const char* script;
        const char* result;
        uint64_t exit_frame;
    };
    for (const row& r : {row{"battle_won_by_key", "win", 700}, row{"battle_lost_by_key", "lost", 400}}) {
        SCOPED_TRACE(r.script);
        test::save_folder dir(r.script);
        openings_seen(dir.path);
        auto d = run(dir, r.script, r.exit_frame + 4, {112, r.exit_frame - 1, r.exit_frame + 3});
        const json& start = d[112];
        EXPECT_EQ(start.at("scene"), "rm_ba");
        const auto ctl = of_type(start, "ba_controller_normal_mi");
        ASSERT_EQ(ctl.size(), 1u);
        EXPECT_EQ(ctl[0].at("fields").at("my_mi_theme"), "a");
        EXPECT_EQ(ctl[0].at("fields").at("enemy_total_num"), 10);
        const double day = start.at("saves").at("pdm").at("calendar");
        const double played = start.at("saves").at("pdm").at("r_game_played");

        const json& result = d[r.exit_frame - 1];
        EXPECT_EQ(result.at("scene"), "rm_ba");
        const auto screen = of_type(result, "ba_result_screen");
        ASSERT_EQ(screen.size(), 1u);
        EXPECT_EQ(of_type(result, "ba_controller_normal_mi")[0].at("fields").at("game_result"), r.result);
        EXPECT_EQ(screen[0].at("fields").at("gain_exp_total"), std::string(r.result) == "win" ? 100 : 0);
        EXPECT_EQ(result.at("saves").at("pdm").at("calendar"), day + 1) << "a day passed";
        EXPECT_EQ(result.at("saves").at("pdm").at("r_game_played"), played + 1);
        EXPECT_EQ(plays(result, std::string(r.result) == "win" ? 35 : 36), 1);

        EXPECT_EQ(d[r.exit_frame + 3].at("scene"), "rm_wm");
    }
}

}  // namespace
