// Screenshots of the pause screen and the video overlay over a map scene, and the replay dump of
// a paused game, which shows every object but the pause family frozen.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/effects_shots.hpp"
#include "core/screens/rewarded_videos.hpp"
#include "screens_fixture.hpp"

using namespace test;

namespace {

// Draws the pause screen and the video overlay over a map and samples the picture's pixels, then
// reads the replay dump of a paused game. All tests start from shot_map, which goes through the
// title to the map, puts a backdrop behind it and makes sure there is a pause button to tap. The
// pixel counts show that enough white lies where a text belongs, not what the text says; the dump
// test checks the frozen flag of each instance by type.
struct shot_map : screen_run {
    explicit shot_map(const std::string& dir) : screen_run(dir) {
        to_title();
        tap_and_settle(240, title_y + 320);
        add_backdrop(e);
        e.create("shot_backdrop", 0, 0).depth = 100;
        if (!first("but_pause")) e.create("but_pause", 454, e.view.view.y + 43).depth = 5000;
        frames(20);
    }
};

TEST(PauseScreenshot, TheOptionsOverAVeiledMap) {
    shot_folder folder;
    save_folder dir("pause_shot");
    shot_map g(dir.path);
    // Sets the live volume and its saved copy alike. At 0.6, step 2 (x 150) is lit and step 9 (x
    // 360) is not, which the last check compares.
    g.gl().vol_sfx = g.gl().p_data_map.vol_sfx = 0.6;
    g.tap_and_settle(g.first("but_pause")->x, g.first("but_pause")->y);
    g.frames(2);
    const shot_pixels px = folder.take(g.e, "pause_screen");
    ASSERT_GT(px.w, 0);
    // The veil darkens the map; the title and labels are white.
    EXPECT_LT(brightness(px.at(20, 760)), 200);
    EXPECT_GT(px.count(140, pause_y - 250, 340, pause_y - 220, whitish), 100) << "GAME PAUSED";
    EXPECT_GT(px.count(150, pause_y - 190, 330, pause_y - 170, whitish), 40) << "BGM Volume:";
    // Lit and unlit steps on the effects row differ.
    EXPECT_NE(px.at(240 - 150 + 30 * 2, pause_y - 70), px.at(240 - 150 + 30 * 9, pause_y - 70));
}

TEST(PauseScreenshot, TheVideoOverlayInChinese) {
    shot_folder folder;
    save_folder dir("pause_ads_shot");
    shot_map g(dir.path);
    g.gl().r_language = "cn";
    // Made directly, without an offer or a video, since only its look matters here.
    g.e.create("pause_controller_ads", 240, pause_y);
    g.frames(1);
    const shot_pixels px = folder.take(g.e, "video_overlay");
    ASSERT_GT(px.w, 0);
    EXPECT_GT(px.count(140, pause_y - 180, 340, pause_y - 150, whitish), 100) << "GAME PAUSED";
    EXPECT_GT(px.count(160, pause_y - 10, 320, pause_y + 10, whitish), 30) << "[Tap to Resume]";
}

TEST(PauseDump, EveryObjectButThePauseFamilyIsFrozenUntilResume) {
    save_folder dir("pause_dump");
    shot_map g(dir.path);
    g.tap_and_settle(g.first("but_pause")->x, g.first("but_pause")->y);
    // Collects the frozen flags of each type in a set: if two instances of a type disagree, the
    // set holds both values and cannot equal the one-value set expected below.
    auto frozen_by_type = [&] {
        std::map<std::string, std::set<bool>> by;
        const auto d = nlohmann::json::parse(replay::dump_state(g.e));
        for (const auto& i : d.at("instances")) by[i.at("type")].insert(i.at("frozen").get<bool>());
        return by;
    };
    const auto paused = frozen_by_type();
    const std::set<std::string> family = {"pause_controller", "pause_but_rerume", "pause_but_exit", "pause_but_vol",
                                          "but_control_option", "but_lang_en", "but_lang_cn", "but_lang_zh"};
    for (const auto& [type, states] : paused)
        EXPECT_EQ(states, std::set<bool>{!family.count(type)}) << type;
    // The loop only judges types that are in the dump, so these two lines make sure the persistent
    // objects were among them.
    EXPECT_TRUE(paused.count("globalvar_persistent"));
    EXPECT_TRUE(paused.count(core::video_service_a));
    // A tap on the resume button; afterwards nothing may be frozen and no type of the pause family
    // may be left.
    g.tap_and_settle(240, pause_y + 180);
    for (const auto& [type, states] : frozen_by_type()) {
        EXPECT_EQ(states, std::set<bool>{false}) << type;
        EXPECT_FALSE(family.count(type)) << type;
    }
}

}  // namespace
