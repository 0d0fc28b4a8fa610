// The portrait view of every scene change, and the curtain laid over every new scene.
#include <gtest/gtest.h>

#include "core/globals.hpp"
#include "effects_fixture.hpp"

using namespace test;

namespace {

struct display_case {
    const char* os;
    double dw, dh;
    double view_h, view_top;
};

TEST(View, FitsEveryDisplayShape) {
    const display_case cases[] = {
        {"desktop", 1920, 1080, 747, 53},  // the desktop build ignores its window
        {"desktop", 480, 747, 747, 53},
        {"android", 1080, 1920, 853, 0},   // 16 ÷ 9
        {"ios", 1536, 2048, 640, 107},     // 4 ÷ 3
        {"android", 1080, 2160, 960, -53}, // 2 ÷ 1: taller than the scene
    };
    for (const display_case& c : cases) {
        SCOPED_TRACE(std::string(c.os) + " " + std::to_string(int(c.dw)) + "x" + std::to_string(int(c.dh)));
        game_scene g("view");
        g.e.svc.os = c.os;
        g.e.display_w = c.dw;
        g.e.display_h = c.dh;
        core::room_change_p(g.e, "rm_fx_test", -1);
        const core::globals& gl = core::g(g.e);
        const double dw = c.os == std::string("desktop") ? 480 : c.dw;
        const double dh = c.os == std::string("desktop") ? 747 : c.dh;
        EXPECT_EQ(gl.dw, dw);
        EXPECT_EQ(gl.dh, dh);
        EXPECT_DOUBLE_EQ(gl.aspect_ratio, dh / dw);
        EXPECT_EQ(gl.width, 480);
        EXPECT_EQ(gl.height, c.view_h);
        EXPECT_EQ(g.e.view.view.x, 0);
        EXPECT_EQ(g.e.view.view.y, c.view_top);
        EXPECT_EQ(g.e.view.view.w, 480);
        EXPECT_EQ(g.e.view.view.h, c.view_h);
        EXPECT_EQ(g.e.view.port_x, 0);
        EXPECT_EQ(g.e.view.port_y, 0);
        EXPECT_EQ(g.e.view.port_w, dw);
        EXPECT_EQ(g.e.view.port_h, dh);
        // The number of bars follows the scene's height, not the view's; they start at the view's top.
        EXPECT_EQ(g.e.count("trans_black"), 30);
        EXPECT_EQ(g.e.first("trans_black")->y, c.view_top);
    }
}

// The reset scene re-enters `previous_room` from its scene start, so landing back in the cabin
// shows it was "rm_cabin" then; after the change back it is the reset scene itself.
TEST(View, PreviousRoomThroughTheResetScene) {
    game_scene g("reset");
    core::room_change_p(g.e, "rm_cabin", -1);
    ASSERT_EQ(g.e.scene(), "rm_cabin");
    EXPECT_EQ(core::g(g.e).previous_room, "rm_fx_test");
    core::room_change_p(g.e, "rm_reset", -1);
    EXPECT_EQ(g.e.scene(), "rm_cabin");
    EXPECT_EQ(core::g(g.e).previous_room, "rm_reset");
}

// A scene asked for by a handler, as the game does: the curtain's bars shrink to a third each
// frame from frame floor(i / 2) + 1 after the scene start, and each goes at its fourth step.
TEST(Curtain, ThirtyBarsShrinkAwayPairByPairFromTheTop) {
    game_scene g("curtain");
    uint64_t start = 0;
    auto& asker = add_probe(g.e, "scene_asker");
    asker.on_step = [&](platform::engine& e, platform::instance& self) {
        start = e.frame();
        core::room_change_p(e, "rm_fx_test", -1);
        e.destroy(self);
    };
    g.e.create("scene_asker", 0, 0).persistent = true;
    g.frames(1);
    ASSERT_EQ(g.e.frame(), start);
    ASSERT_EQ(g.e.count("trans_black"), 30);
    std::vector<double> scale_of_bar0, scale_of_bar29;
    std::vector<int> counts;
    for (int f = 1; f <= 18; ++f) {
        g.frames(1);
        counts.push_back(g.e.count("trans_black"));
        double s0 = 0, s29 = 0;
        g.e.with_each("trans_black", [&](platform::instance& i) {
            const auto& bar = i.as<core::trans_black_data>();
            if (bar.i == 0) s0 = bar.image_yscale;
            if (bar.i == 29) s29 = bar.image_yscale;
        });
        scale_of_bar0.push_back(s0);
        scale_of_bar29.push_back(s29);
    }
    // Bar 0: 1, 1/3, 1/9, then gone at frame 4.
    EXPECT_DOUBLE_EQ(scale_of_bar0[0], 1);
    EXPECT_DOUBLE_EQ(scale_of_bar0[1], 1.0 / 3);
    EXPECT_DOUBLE_EQ(scale_of_bar0[2], 1.0 / 9);
    EXPECT_EQ(scale_of_bar0[3], 0);
    // Two bars go every frame from frame 4; bar 29 starts at frame 15 and is gone at frame 18.
    EXPECT_EQ(counts[2], 30);
    EXPECT_EQ(counts[3], 28);
    EXPECT_DOUBLE_EQ(scale_of_bar29[13], 3);
    EXPECT_DOUBLE_EQ(scale_of_bar29[14], 1);
    EXPECT_EQ(counts[16], 2);
    EXPECT_EQ(counts[17], 0);
}

TEST(Curtain, BarsCoverTheSceneWidthOverEverything) {
    game_scene g("curtain_look");
    platform::instance* bar = g.e.first("trans_black");
    ASSERT_NE(bar, nullptr);
    const platform::sprite* s = g.e.sprites.get(bar->sprite_index);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->width * bar->image_xscale, 480);
    EXPECT_EQ(s->height * bar->image_yscale, 30);
    EXPECT_EQ(bar->image_speed, 0);
    EXPECT_EQ(bar->as<core::trans_black_data>().decay_factor, 1.5);
}

}  // namespace
