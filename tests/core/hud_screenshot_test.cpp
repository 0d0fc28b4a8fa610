// A screenshot of the gold and turn bar with the news mark and the pointing hand, one of them
// outside the view and drawn on its edge.
#include <gtest/gtest.h>

#include "core/globals.hpp"
#include "effects_shots.hpp"

using namespace test;

TEST(HudScreenshot, GoldBarNewsMarkAndHands) {
    shot_folder folder;
    game_scene g("hud_shot");
    add_backdrop(g.e);
    core::g(g.e).p_data_map.gold = 12345;
    core::g(g.e).p_data_map.calendar = 27;
    g.e.create("ui_counter_gold", 0, 0).depth = -10;
    const int round = g.e.sprites.find("spr_wm_but_round");
    auto& b = add_probe(g.e, "round_button");
    b.on_draw = [round](platform::engine&, platform::instance& self, platform::canvas& c) {
        c.draw_sprite(round, 2, self.x, self.y, 2, 2);
    };
    g.e.create("round_button", 400, 560);
    g.e.create("notification_exclaimation", 416, 544).depth = -1;
    g.e.create("round_button", 240, 560);
    g.e.create("hand_cursor", 240, 560).depth = -2;
    g.e.create("hand_cursor", 120, 1000).depth = -2;  // below the view
    g.frames(20);
    const shot_pixels px = folder.take(g.e, "hud_bar");
    ASSERT_GT(px.w, 0);
    // White text in both boxes of the bar.
    EXPECT_GT(px.count(28, 53, 120, 73, whitish), 20);
    EXPECT_GT(px.count(380, 53, 480, 73, whitish), 20);
    // The bar's grey box lies over the sky.
    const platform::colour box = px.at(90, 55);
    EXPECT_NEAR(box.r, box.g, 20);
    // The news mark's yellow over the button's top right.
    EXPECT_GT(px.count(404, 524, 428, 564, [](platform::colour c) { return c.r > 200 && c.g > 160 && c.b < 100; }), 10);
    // The clamped hand stands on the bottom edge.
    EXPECT_GT(px.count(100, 760, 140, 800, [](platform::colour c) { return brightness(c) > 450; }), 20);
}
