// Screenshots of the splash, the title with the update notice of a repaired save, and the info
// screen, drawn by the software renderer.
#include <gtest/gtest.h>

#include "core/effects_shots.hpp"
#include "core/saving.hpp"
#include "screens_fixture.hpp"

using namespace test;

namespace {

TEST(ScreensScreenshot, SplashTitleWithTheUpdateNoticeAndInfo) {
    shot_folder folder;
    save_folder dir("screens_shot");
    {
        screen_run old(dir.path);
        old.gl().p_puzzle_map.patch_1.reset();
        core::save_all(old.e);
        old.frames(1);
    }
    screen_run g(dir.path);
    g.frames(24);
    const shot_pixels splash = folder.take(g.e, "splash");
    ASSERT_GT(splash.w, 0);
    EXPECT_GT(splash.count(80, 520, 400, 570, whitish), 200) << "the studio's name";
    EXPECT_LT(brightness(splash.at(20, 100)), 30) << "on black";

    g.to_title();
    g.frames(60);
    const shot_pixels title = folder.take(g.e, "title_update_notice");
    ASSERT_GT(title.w, 0);
    // The notice's white text inside its box, above the dimmed-free title.
    EXPECT_GT(title.count(130, 277 + 20, 350, 277 + 80, whitish), 40);
    // The play button's label lies inside the button.
    EXPECT_GT(title.count(200, title_y + 310, 290, title_y + 330, whitish), 30);

    g.tap_and_settle(240, 277 + 135, 2);  // the notice's button
    g.tap_and_settle(170, title_y + 440, 20);
    ASSERT_EQ(g.e.scene(), "rm_info");
    const shot_pixels info = folder.take(g.e, "info");
    ASSERT_GT(info.w, 0);
    EXPECT_GT(info.count(150, 548, 330, 562, whitish), 30) << "a link's label";
    EXPECT_GT(info.count(200, 706, 290, 722, whitish), 20) << "BACK";
}

}  // namespace

namespace {

TEST(ScreensScreenshot, ThePromotionLikeAndRateButtons) {
    shot_folder folder;
    save_folder dir("promo_shot");
    screen_run g(dir.path);
    g.to_title();
    g.frames(40);  // the curtain is gone
    const char* types[] = {"but_tobbledask", "but_tobblefenu", "but_vintoll", "but_grast", "but_like", "but_rate"};
    for (int k = 0; k < 6; ++k) g.e.create(types[k], 50 + 76 * k, 760).depth = -10;
    g.frames(5);
    const shot_pixels px = folder.take(g.e, "promo_buttons");
    ASSERT_GT(px.w, 0);
    for (int k = 0; k < 6; ++k)
        EXPECT_GT(px.count(50 + 76 * k - 20, 740, 50 + 76 * k + 20, 780, [](platform::colour c) { return brightness(c) > 300; }), 50)
            << types[k];
}

}  // namespace
