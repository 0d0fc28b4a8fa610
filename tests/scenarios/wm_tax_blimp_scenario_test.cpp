// The daily tax and the blimp played by the replay tool from crafted save folders: the title's
// play button, the popups' buttons, the pause screen's exit and the clock moved between visits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "campaign/world_map/wm_fixture.hpp"
#include "platform/text_layout.hpp"
#include "scenarios/replay_runs.hpp"
#include "tools/replay/replay.hpp"

namespace {

using nlohmann::json;
using test::craft_fn;
using namespace scenario;

// A save with the openings seen, changed by `craft`, then the game it makes on disk.
void craft(const test::save_folder& dir, const craft_fn& more) {
    // The openings are marked before the case's own changes, so a case can override them. An empty
    // function leaves the save with just the openings seen.
    test::craft_save(dir.path, [&](platform::engine& e, core::globals& gl) {
        test::seen_openings(e, gl);
        if (more) more(e, gl);
    });
}

}  // namespace

// The result is dereferenced unchecked, so the text must be a clock time that parse_clock accepts.
double at(const char* t) { return *replay::parse_clock(t); }

// Returns on the first popup found. The empty string means no popup, which is what the unpaid
// visits below compare against.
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
    // The dumps are keyed by frame, so a frame read below must be in this list. The run has 300
    // frames, which makes 299 the last one that can be asked for.
    auto d = run(dir, "wm_tax_two_days", 300, {104, 110, 150, 190, 299});
    EXPECT_EQ(d[104].at("scene"), "rm_wm");
    EXPECT_EQ(popup_text(d[104]), "-Daily Reward-#Tax Income: 10g");
    EXPECT_EQ(plays(d[104], 66), 2) << "the popup's and the label's";
    EXPECT_LT(gold_label_y(d[110]), gold_label_y(d[104])) << "the label rises";
    EXPECT_EQ(of_type(d[150], "popup_msg_confirmation").size(), 0u);
    // The save starts with 55 gold: the first payment of 10 makes 65, the second 75.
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
    // The first case stops at 20 hours and pays nothing, while the last two are at 21 hours and
    // pay. Elapsed time alone does not decide: four hours over new year pay, a full year to the
    // same hour does not. The amounts fit 10 plus half the cleared cells rounded down: 1 cell
    // gives 10, 3 give 11, 50 give 35.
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
            // The crafted save already has one cleared cell, so 2 extra cells make three. Cells
            // already at 3 are passed over without lowering the count, otherwise the total would
            // come out short.
            int left = c.extra_cells;
            for (int y = 0; y < gl.wmg_mi_state.height() && left > 0; ++y)
                for (int x = 0; x < gl.wmg_mi_state.width() && left > 0; ++x)
                    if (gl.wmg_mi_state.get(x, y).number() != 3) {
                        gl.wmg_mi_state.set(x, y, 3);
                        --left;
                    }
            gl.story_map()["0tutwm_1b"] = 1;
        });
        // The cases share one script and differ in the save and in the clock given here.
        auto d = run(dir, "wm_tax_visit", 110, {109}, std::string("--clock ") + c.now);
        EXPECT_EQ(d[109].at("scene"), "rm_wm");
        EXPECT_EQ(popup_text(d[109]), c.text);
        EXPECT_EQ(of_type(d[109], "wm_show_gold_reward").size(), std::string(c.text).empty() ? 0u : 1u);
    }
}

// The level is captured by value because the returned function runs after this call has ended. The
// last reward time equals the clock of the reward test, so no tax popup comes up there beside the
// blimp.
craft_fn blimp_at_level(double level) {
    return [=](platform::engine&, core::globals& gl) {
        gl.p_data_map.higest_mi_lvl = level;
        gl.p_data_map.r_blimps_counter = 51;
        gl.p_data_map.r_last_reward_datetime = at("2026-12-26T10:00:00");
    };
}

TEST(BlimpScenario, ItsRewardByTheHighestLevelWon) {
    // The blimp counter is the same in every case, so the differences come from the level alone.
    // Level 20 with its 51 gold is used again by the video test.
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

// The amount is read from the counter's displayed text, so it is what the player sees. A dump
// without a counter throws and fails the test.
double gold(const json& dump) {
    return std::stod(of_type(dump, "ui_counter_gold").at(0).at("fields").at("str_gold_num").get<std::string>());
}

// The blimp stands where the seeded generator puts it, anywhere on the map: a first run finds
// it, drags bring it into view, a second run reads where it stands, and the played script taps
// it there. Runs are deterministic, so each run repeats the one before it.
struct blimp_taps {
    std::string path;     // the script: play, the drags, the tap on the blimp, then `after`
    // Stays 0 when no single blimp was found; a real tap always comes after frame 110, so the
    // tests can use 0 as the failure sign.
    uint64_t tap = 0;     // the tap's frame
};

// The extra options go into both runs here, and the caller must use the same ones for its own run,
// or the blimp may not be where the script taps. The format must hold two %llu, which receive the
// frames 20 and 70 after the tap.
blimp_taps tap_the_blimp(const test::save_folder& dir, const std::string& extra, const std::string& after_fmt) {
    // Each call replaces the whole script. The temporary stream closes at the end of its
    // statement, so the file is complete before its path is handed to a run.
    const auto write = [&](const std::string& text) {
        std::ofstream(dir.file("blimp.replay")) << text;
        return dir.file("blimp.replay");
    };
    std::string text = "100 tap 240 547\n";
    auto d = run(dir, write(text), 110, {109}, extra);
    const auto b = of_type(d[109], "wm_space_tv");
    const auto c = of_type(d[109], "wm_controller");
    if (b.size() != 1 || c.size() != 1) return {};
    const json& f = c[0].at("fields");
    // The distances between opposite loop boundaries are the map's periods: moving by w or h leads
    // back to the same place.
    const double w = f.at("loop_boundary_r").get<double>() - f.at("loop_boundary_l").get<double>();
    const double h = f.at("loop_boundary_b").get<double>() - f.at("loop_boundary_t").get<double>();
    // The shortest way round the torus, in drags the view can hold.
    double dx = std::remainder(240 - b[0].at("x").get<double>(), w);
    // The remainder lies within half a period either way. With a height of 1000 and a blimp at y
    // 1200, 427 - 1200 is -773, which becomes a drag of 227 the other way.
    double dy = std::remainder(427 - b[0].at("y").get<double>(), h);
    uint64_t frame = 110;
    while (std::abs(dx) > 1 || std::abs(dy) > 1) {
        // A long way is split up: a dx of 500 becomes drags of 360 and 140. Centring each drag on
        // (240, 427) keeps its ends within x 60 to 420 and y 127 to 727.
        const double sx = std::clamp(dx, -360.0, 360.0), sy = std::clamp(dy, -600.0, 600.0);
        const double x0 = 240 - sx / 2, y0 = 427 - sy / 2;
        text += std::to_string(frame) + " drag " + std::to_string(x0) + " " + std::to_string(y0) + " " +
                std::to_string(x0 + sx) + " " + std::to_string(y0 + sy) + " 10\n";
        dx -= sx;
        dy -= sy;
        frame += 14;
    }
    const uint64_t tap = frame + 6;
    // The script has the drags but no tap yet. The blimp drifts while the map is dragged, so its
    // place is read again from the last frame before the tap.
    d = run(dir, write(text), tap, {tap - 1}, extra);
    const auto seen = of_type(d[tap - 1], "wm_space_tv");
    if (seen.size() != 1) return {};
    // The dump is one frame older than the tap, so one frame of drift is added.
    const double x = seen[0].at("x").get<double>() + seen[0].at("fields").at("x_speed").get<double>();
    const double y = seen[0].at("y").get<double>();
    text += std::to_string(tap) + " tap " + std::to_string(x) + " " + std::to_string(y) + "\n";
    char more[200];
    // The casts match %llu on platforms where uint64_t is another type. A tap at frame 150 puts
    // the two later taps at 170 and 220.
    std::snprintf(more, sizeof more, after_fmt.c_str(), static_cast<unsigned long long>(tap + 20),
                  static_cast<unsigned long long>(tap + 70));
    return {write(text + more), tap};
}

TEST(BlimpScenario, OnAPhoneATapYesTheVideoAndTheGoldFifteenFramesAfterTheResume) {
    test::save_folder dir("sc_blimp_video");
    craft(dir, blimp_at_level(20));
    const std::string phone = "--os android --network on --video-a ready";
    // Yes on the offer, then the video's overlay closed.
    const blimp_taps s = tap_the_blimp(dir, phone, "%llu tap 205 562\n%llu tap 30 300\n");
    ASSERT_NE(s.tap, 0u) << "a blimp on the map";
    const uint64_t t = s.tap;
    // Frames just before and after the tap, two after the yes at t + 20, and the last before the
    // overlay is closed at t + 70. From t + 71 on, every frame is dumped for a while, because the
    // delay is checked to the exact frame.
    std::vector<uint64_t> frames = {t - 1, t + 2, t + 22, t + 69};
    for (uint64_t f = t + 71; f <= t + 90; ++f) frames.push_back(f);
    frames.push_back(t + 129);
    auto d = run(dir, s.path, t + 130, frames, phone);
    ASSERT_EQ(of_type(d[t - 1], "wm_space_tv").size(), 1u);
    const json b = of_type(d[t - 1], "wm_space_tv")[0];
    EXPECT_NEAR(b.at("x").get<double>(), 240, 240) << "in view";
    EXPECT_NEAR(b.at("y").get<double>(), 427, 373) << "in view";
    EXPECT_EQ(popup_text(d[t + 2]), "Watch a video for#51 gold?");
    // The blimp stands still while the offer is open.
    EXPECT_EQ(of_type(d[t + 2], "wm_space_tv")[0].at("fields").at("x_speed"), 0);
    EXPECT_EQ(of_type(d[t + 22], "pause_controller_ads").size(), 1u) << "the video's overlay";
    EXPECT_EQ(of_type(d[t + 69], "wm_space_tv").size(), 1u) << "nothing paid while the video plays";
    // Zero means not seen yet. The overlay's disappearance marks the resume, and the blimp's
    // disappearance marks the payment. The window of 20 frames leaves room for the 15 between them
    // if the overlay goes by t + 75.
    uint64_t resumed = 0, paid = 0;
    for (uint64_t f = t + 71; f <= t + 90; ++f) {
        if (!resumed && of_type(d[f], "pause_controller_ads").empty()) resumed = f;
        if (!paid && of_type(d[f], "wm_space_tv").empty()) paid = f;
    }
    ASSERT_NE(resumed, 0u);
    EXPECT_EQ(paid, resumed + 15);
    ASSERT_EQ(of_type(d[paid], "wm_show_gold_reward").size(), 1u);
    EXPECT_EQ(of_type(d[paid], "wm_show_gold_reward")[0].at("fields").at("txt"), "51");
    EXPECT_EQ(gold(d[t + 129]), 55 + 51) << "the bar shows it";
}

TEST(BlimpScenario, OfflineTheTapIsRefusedAndTheBlimpDriftsOn) {
    test::save_folder dir("sc_blimp_offline");
    craft(dir, blimp_at_level(20));
    // The video is ready here too, so the network is what makes the difference from the test
    // above.
    const std::string offline = "--os android --network off --video-a ready";
    // The yes tap lands beside the notice's single button: the notice stays until its button.
    const blimp_taps s = tap_the_blimp(dir, offline, "%llu tap 205 562\n%llu tap 30 300\n");
    ASSERT_NE(s.tap, 0u) << "a blimp on the map";
    const uint64_t t = s.tap;
    // The run ends before the script's last tap at t + 70, so just the tap on the blimp and the
    // yes tap at t + 20 take part.
    auto d = run(dir, s.path, t + 40, {t + 2, t + 18, t + 39}, offline);
    EXPECT_EQ(popup_text(d[t + 2]), "Couldn't connect#to server :(");
    ASSERT_EQ(of_type(d[t + 2], "popup_msg_confirmation").size(), 1u);
    EXPECT_EQ(of_type(d[t + 2], "popup_msg_confirmation")[0].at("y"), 427 - 125);
    // Two frames before the yes tap, the blimp is still held by the open notice.
    EXPECT_EQ(of_type(d[t + 18], "wm_space_tv")[0].at("fields").at("x_speed"), 0);
    EXPECT_EQ(of_type(d[t + 39], "pause_controller_ads").size(), 0u);
    EXPECT_EQ(gold(d[t + 39]), 55);
}
