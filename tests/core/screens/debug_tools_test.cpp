// The desktop debug keys and the list writer.
#include <gtest/gtest.h>

#include "core/hooks.hpp"
#include "core/screens/debug_tools.hpp"
#include "screens_fixture.hpp"

using namespace test;

namespace {

// Drives the desktop debug keys with real key presses in the map scene, then calls the list writer
// directly and reads the engine's log. The key tests build a map_scene on a save folder of their
// own: it passes the title and reaches the map with the debug overlay already on, and key() then
// plays one press per frame. The list writer needs no map, so its test runs on the plain
// screen_run.
struct map_scene : screen_run {
    explicit map_scene(const std::string& dir, const std::string& os = "desktop")
        : screen_run(dir, [&](replay::options& o) { o.os = os; }) {
        to_title();
        skip_openings();
        // Switched on before the map opens, so the false seen in the desktop test proves that it
        // was turned off after this point.
        e.debug_overlay = true;
        tap_and_settle(240, title_y + 320);
    }
    // Runs one frame after the press, so the key has been handled when the caller checks its
    // effect.
    void key(const std::string& k) {
        e.press_key(k);
        frames(1);
    }
};

TEST(DebugKeys, StandInTheMapAndBattleScenesOfTheDesktopOnly) {
    {
        save_folder dir("debug_desktop");
        map_scene g(dir.path);
        ASSERT_EQ(g.e.scene(), "rm_wm");
        EXPECT_EQ(g.all("debug").size(), 1u);
        EXPECT_FALSE(g.e.debug_overlay) << "the object switches the platform's overlay off";
    }
    {
        save_folder dir("debug_android");
        map_scene g(dir.path, "android");
        EXPECT_TRUE(g.all("debug").empty());
    }
}

TEST(DebugKeys, JumpBetweenScenesSlowTheGameAndDealDamageThroughTheHook) {
    save_folder dir("debug_keys");
    map_scene g(dir.path);
    g.key("Q");
    EXPECT_TRUE(g.e.debug_overlay);
    EXPECT_EQ(g.gl().my_debug_overlay, 1);
    g.key("Q");
    EXPECT_FALSE(g.e.debug_overlay);
    EXPECT_EQ(g.gl().my_debug_overlay, 0);

    g.key("F");
    EXPECT_EQ(g.e.frame_rate, 3);
    g.key("F");
    EXPECT_EQ(g.e.frame_rate, 30);

    std::vector<std::pair<std::string, double>> hits;
    // Records the damage instead of dealing it, so E and D can be tried in the map, without a
    // battle.
    core::core_hooks(g.e).debug_damage = [&](platform::engine&, const std::string& side, double amount) {
        hits.emplace_back(side, amount);
    };
    g.key("E");
    g.key("D");
    EXPECT_EQ(hits, (std::vector<std::pair<std::string, double>>{{"enemy", 50}, {"ally", 50}}));

    g.gl().mi_lvl = 7;
    g.key("U");
    // key() has already run one frame, but the way back to rm_ba leads through the reset scene and
    // needs one more.
    g.frames(1);
    EXPECT_EQ(g.gl().mi_lvl, 8);
    EXPECT_EQ(g.e.scene(), "rm_ba") << "the battle starts again through its reset scene";
    g.key("W");
    EXPECT_EQ(g.e.scene(), "rm_wm");
    g.key("C");
    EXPECT_EQ(g.e.scene(), "rm_cabin");
}

TEST(DebugKeys, RRestartsTheWholeGameFromItsFirstScene) {
    save_folder dir("debug_restart");
    map_scene g(dir.path);
    g.gl().p_data_map.gold = 999;  // not saved: lost by the restart
    g.key("R");
    g.frames(2);
    EXPECT_EQ(g.e.scene(), "rm_splash");
    // Exactly one: the restart must not leave the old persistent object beside the new one.
    EXPECT_EQ(g.all("globalvar_persistent").size(), 1u);
    EXPECT_NE(g.gl().p_data_map.gold, 999);
}

TEST(ListDebug, WritesEachEntryWithItsIndexBetweenAStartAndAnEndLine) {
    save_folder dir("list_debug");
    screen_run g(dir.path);
    const size_t before = g.e.log_lines().size();
    // An empty list logs nothing at all, not even the start and end lines.
    core::list_debug(g.e, std::vector<std::string>{});
    EXPECT_EQ(g.e.log_lines().size(), before);
    core::list_debug(g.e, std::vector<platform::value>{platform::value(3), platform::value("e_a_1s")});
    const auto& log = g.e.log_lines();
    // Two entries plus the start and end lines make four; the number 3 is written as 3.0, the text
    // as it is.
    ASSERT_EQ(log.size(), before + 4);
    EXPECT_EQ(log[before], "---- list_debug start (2)");
    EXPECT_EQ(log[before + 1], "0:3.0");
    EXPECT_EQ(log[before + 2], "1:e_a_1s");
    EXPECT_EQ(log[before + 3], "---- list_debug end");
}

}  // namespace
