// A fresh start through the replay tool: the dump shows the world map saved with the start
// cell cleared, and the analytics start with "GameStart", kept in a local log.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/grid.hpp"
#include "platform/protected_file.hpp"
#include "support/game.hpp"

namespace {

double state_at(const std::string& grid_text, int x, int y) {
    const auto g = platform::ds_grid::from_text(grid_text);
    EXPECT_TRUE(g.has_value());
    return g ? g->get(x, y).number() : -1;
}

TEST(NewGameReplay, TheDumpShowsTheSavedStartCellAndGameStart) {
    test::save_folder dir("wm_replay");
    const std::string dump = dir.file("dump.json");
    const std::string cmd = std::string(STARCREW_REPLAY_BIN) + " --save-dir " + dir.path + " --frames 3 --dump " +
                            dump + " >/dev/null 2>&1";
    ASSERT_EQ(WEXITSTATUS(std::system(cmd.c_str())), 0);
    const nlohmann::json d = nlohmann::json::parse(test::read_file_text(dump));

    const nlohmann::json& wmg = d.at("saves").at("wmg");
    EXPECT_EQ(wmg.at("my_ship_xx"), 10);
    EXPECT_EQ(wmg.at("my_ship_yy"), 17);
    EXPECT_EQ(state_at(wmg.at("wmg_mi_state"), 10, 17), 3);
    EXPECT_EQ(state_at(wmg.at("wmg_mi_state"), 10, 16), 2);
    // The file on disk holds the same states: the start-up's closing save wrote them.
    const auto file = platform::protected_read(dir.file("wmg.gms"), {});
    ASSERT_TRUE(file.has_value());
    EXPECT_EQ(file->at("wmg_mi_state"), wmg.at("wmg_mi_state"));
    EXPECT_EQ(state_at(file->at("wmg_mi_state"), 10, 17), 3);

    const nlohmann::json& analytics = d.at("analytics");
    ASSERT_GE(analytics.size(), 2u);
    EXPECT_EQ(analytics[0].at("call"), "start");
    EXPECT_EQ(analytics[1].at("call"), "screen_view");
    EXPECT_EQ(analytics[1].at("a"), "GameStart");
    // Nothing is sent: what would be is written to a log in the save folder.
    const std::string log = test::read_file_text(dir.file("services.log"));
    EXPECT_NE(log.find("analytics screen_view \"GameStart\" (kept here, not sent)"), std::string::npos) << log;
}

}  // namespace
