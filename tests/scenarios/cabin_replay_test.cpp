// The cabin through the replay tool itself, from a crafted save folder: the title's play button,
// the map, the desktop's debug key into the cabin, then a member fed by taps; the dump shows the
// meal in the saved maps and a screenshot is taken on the way.
#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "core/globals.hpp"
#include "core/saving.hpp"
#include "support/game.hpp"

namespace {

using nlohmann::json;

TEST(CabinReplay, TheTitleTheMapTheCabinAndAMeal) {
    test::save_folder dir("cabin_replay");
    {
        platform::engine e;
        test::boot(e, test::game_options(dir.path));
        core::globals& gl = core::g(e);
        for (const char* k : {"0_start_1", "0tutwm_1", "0tutwm_1b", "0tutcab_1", "0tutcab_1c", "0tutcab_1b", "0tutcab_2"})
            gl.story_map()[k] = 1;
        gl.p_data_map.gold = 5;
        core::save_all(e);
        e.run_frame();
    }
    const std::string script = std::string(STARCREW_SOURCE_DIR) + "/tests/scenarios/scripts/cabin_replay_feed.replay";
    const std::string cmd = std::string(STARCREW_REPLAY_BIN) + " --save-dir " + dir.path + " --data " + STARCREW_DATA_DIR +
                            " --script " + script + " --frames 160 --dump-at 140:" + dir.file("open.json") +
                            " --dump-at 159:" + dir.file("fed.json") + " --shot-at 152:" + dir.file("fed.png") +
                            " >/dev/null 2>&1";
    const int rc = std::system(cmd.c_str());
    ASSERT_EQ(WEXITSTATUS(rc), 0) << cmd;
    const json open = json::parse(test::read_file_text(dir.file("open.json")));
    EXPECT_EQ(open.at("scene"), "rm_cabin");
    int feed_buttons = 0;
    for (const json& i : open.at("instances")) feed_buttons += i.at("type") == "cabin_but_feed";
    EXPECT_EQ(feed_buttons, 10);
    const json fed = json::parse(test::read_file_text(dir.file("fed.json")));
    EXPECT_EQ(fed.at("saves").at("pdm").at("gold"), 4);
    EXPECT_EQ(fed.at("saves").at("pcd").at("crew_data_map_list").at(0).at("cabin_current_feed"), 0);
    int meals = 0;
    for (const json& a : fed.at("audio")) meals += a.at("call") == "play" && a.at("sound") == 17;
    EXPECT_EQ(meals, 1);
    EXPECT_TRUE(dir.has("fed.png"));
}

}  // namespace
