// The daily tax and the blimp played by the replay tool from crafted save folders: the title's
// play button, the popups' buttons, the pause screen's exit and the clock moved between visits.
#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "campaign/world_map/wm_fixture.hpp"
#include "platform/text_layout.hpp"
#include "replay_run.hpp"
#include "tools/replay/replay.hpp"

namespace {

using nlohmann::json;
using test::craft_fn;
using test::of_type;
using test::plays;
using test::run;

// A save with the openings seen, changed by `craft`, then the game it makes on disk.
void craft(const test::save_folder& dir, const craft_fn& more) {
    test::craft_save(dir.path, [&](platform::engine& e, core::globals& gl) {
        test::seen_openings(e, gl);
        if (more) more(e, gl);
    });
}

}  // namespace

double at(const char* t) { return *replay::parse_clock(t); }

std::string popup_text(const json& dump) {
    for (const json& i : of_type(dump, "popup_msg_confirmation")) return i.at("fields").at("my_text");
    return "";
}

double gold_label_y(const json& dump) {
    for (const json& i : of_type(dump, "wm_show_gold_reward")) return i.at("y");
    return -1;
}

TEST(TaxScenario, PaidOnOneMorningAndAgainTheNextAfterThePauseScreensExit) {
    test::save_folder dir("sc_tax_two_days");
    craft(dir, [](platform::engine&, core::globals& gl) { gl.p_data_map.r_last_reward_datetime = at("2027-02-01T10:00:00"); });
    auto d = run(dir, "wm_tax_two_days", 300, {104, 110, 150, 190, 299});
    EXPECT_EQ(d[104].at("scene"), "rm_wm");
    EXPECT_EQ(popup_text(d[104]), "-Daily Reward-#Tax Income: 10g");
    EXPECT_EQ(plays(d[104], 66), 2) << "the popup's and the label's";
    EXPECT_LT(gold_label_y(d[110]), gold_label_y(d[104])) << "the label rises";
    EXPECT_EQ(of_type(d[150], "popup_msg_confirmation").size(), 0u);
    EXPECT_EQ(of_type(d[150], "ui_counter_gold").at(0).at("fields").at("str_gold_num"), "65");
    EXPECT_EQ(d[190].at("scene"), "rm_title_screen");
    EXPECT_EQ(d[299].at("scene"), "rm_wm");
    EXPECT_EQ(popup_text(d[299]), "-Daily Reward-#Tax Income: 10g") << "21 hours after 10:00 on 1 March";
    EXPECT_EQ(of_type(d[299], "ui_counter_gold").at(0).at("fields").at("str_gold_num"), "75");
}

TEST(TaxScenario, OneVisitByTheClockAndTheClearedCells) {
    struct visit_case {
        const char* name;
        const char* last;
        const char* now;
        int extra_cells;
        const char* text;  // "" when nothing is paid
    };
    const visit_case cases[] = {
        {"20 hours later", "2027-03-01T10:00:00", "2027-03-02T06:00:00", 0, ""},
        {"the same hour a year later", "2026-01-10T12:00:00", "2027-01-10T12:00:00", 0, ""},
        {"over new year", "2026-12-31T22:00:00", "2027-01-01T02:00:00", 0, "-Daily Reward-#Tax Income: 10g"},
        {"an earlier year", "2027-05-01T10:00:00", "2026-02-01T10:00:00", 0, ""},
        {"three cleared cells", "2027-03-01T10:00:00", "2027-03-02T07:00:00", 2, "-Daily Reward-#Tax Income: 11g"},
        {"fifty cleared cells", "2027-03-01T10:00:00", "2027-03-02T07:00:00", 49, "-Daily Reward-#Tax Income: 35g"},
    };
    for (const visit_case& c : cases) {
        SCOPED_TRACE(c.name);
        test::save_folder dir("sc_tax_visit");
        craft(dir, [&](platform::engine&, core::globals& gl) {
            gl.p_data_map.r_last_reward_datetime = at(c.last);
            int left = c.extra_cells;
            for (int y = 0; y < gl.wmg_mi_state.height() && left > 0; ++y)
                for (int x = 0; x < gl.wmg_mi_state.width() && left > 0; ++x)
                    if (gl.wmg_mi_state.get(x, y).number() != 3) {
                        gl.wmg_mi_state.set(x, y, 3);
                        --left;
                    }
            gl.story_map()["0tutwm_1b"] = 1;
        });
        auto d = run(dir, "wm_tax_visit", 110, {109}, std::string("--clock ") + c.now);
        EXPECT_EQ(d[109].at("scene"), "rm_wm");
        EXPECT_EQ(popup_text(d[109]), c.text);
        EXPECT_EQ(of_type(d[109], "wm_show_gold_reward").size(), std::string(c.text).empty() ? 0u : 1u);
    }
}

craft_fn blimp_at_level(double level) {
    return [=](platform::engine&, core::globals& gl) {
        gl.p_data_map.higest_mi_lvl = level;
        gl.p_data_map.r_blimps_counter = 51;
        gl.p_data_map.r_last_reward_datetime = at("2026-12-26T10:00:00");
    };
}

TEST(BlimpScenario, ItsRewardByTheHighestLevelWon) {
    const std::pair<double, const char*> cases[] = {{2, "20"}, {10, "24"}, {20, "51"}, {38, "140"}, {40, "151"}};
    for (const auto& [level, reward] : cases) {
        SCOPED_TRACE(level);
        test::save_folder dir("sc_blimp_reward");
        craft(dir, blimp_at_level(level));
        auto d = run(dir, "wm_tax_visit", 110, {109}, "--clock 2026-12-26T10:00:00");
        const auto b = of_type(d[109], "wm_space_tv");
        ASSERT_EQ(b.size(), 1u);
        EXPECT_EQ(platform::format_number(b[0].at("fields").at("reward_amount").get<double>()), reward);
    }
}

double gold(const json& dump) {
    return std::stod(of_type(dump, "ui_counter_gold").at(0).at("fields").at("str_gold_num").get<std::string>());
}

TEST(BlimpScenario, OnAPhoneATapYesTheVideoAndTheGoldFifteenFramesAfterTheResume) {
    test::save_folder dir("sc_blimp_video");
    craft(dir, blimp_at_level(20));
    std::vector<uint64_t> frames = {129, 132, 152, 199};
    for (uint64_t f = 201; f <= 220; ++f) frames.push_back(f);
    frames.push_back(259);
    auto d = run(dir, "wm_blimp_video", 260, frames, "--os android --network on --video-a ready");
    ASSERT_EQ(of_type(d[129], "wm_space_tv").size(), 1u);
    const json b = of_type(d[129], "wm_space_tv")[0];
    EXPECT_NEAR(b.at("x").get<double>(), 237, 28);
    EXPECT_NEAR(b.at("y").get<double>(), 427, 10);
    EXPECT_EQ(popup_text(d[132]), "Watch a video for#51 gold?");
    EXPECT_EQ(of_type(d[132], "wm_space_tv")[0].at("fields").at("x_speed"), 0);
    EXPECT_EQ(of_type(d[152], "pause_controller_ads").size(), 1u) << "the video's overlay";
    EXPECT_EQ(of_type(d[199], "wm_space_tv").size(), 1u) << "nothing paid while the video plays";
    uint64_t resumed = 0, paid = 0;
    for (uint64_t f = 201; f <= 220; ++f) {
        if (!resumed && of_type(d[f], "pause_controller_ads").empty()) resumed = f;
        if (!paid && of_type(d[f], "wm_space_tv").empty()) paid = f;
    }
    ASSERT_NE(resumed, 0u);
    EXPECT_EQ(paid, resumed + 15);
    EXPECT_EQ(of_type(d[paid], "wm_show_gold_reward").size(), 1u);
    EXPECT_EQ(of_type(d[paid], "wm_show_gold_reward")[0].at("fields").at("txt"), "51");
    EXPECT_EQ(gold(d[259]), 55 + 51) << "the bar shows it";
}

TEST(BlimpScenario, OfflineTheTapIsRefusedAndTheBlimpDriftsOn) {
    test::save_folder dir("sc_blimp_offline");
    craft(dir, blimp_at_level(20));
    auto d = run(dir, "wm_blimp_video", 170, {132, 148, 160, 169}, "--os android --network off --video-a ready");
    EXPECT_EQ(popup_text(d[132]), "Couldn't connect#to server :(");
    EXPECT_EQ(of_type(d[132], "popup_msg_confirmation")[0].at("y"), 427 - 125);
    EXPECT_EQ(of_type(d[148], "wm_space_tv")[0].at("fields").at("x_speed"), 0);
    // The yes tap of the script lands beside the single button: the notice stays until its button.
    EXPECT_EQ(of_type(d[169], "pause_controller_ads").size(), 0u);
    EXPECT_EQ(gold(d[169]), 55);
}
