// The splash and its skip, the info screen's links and back button, and the result screen's
// promotion, like and rate buttons, driven through the real frame loop and input.
#include <gtest/gtest.h>

#include "core/input_guard.hpp"
#include "core/popup.hpp"
#include "core/room_change.hpp"
#include "platform/protected_file.hpp"
#include "screens_fixture.hpp"

using namespace test;

namespace {

// Both ways out of the splash are pinned by frame number. Untouched, it gives way at frame 90; a
// release at frame 30 gives 32 and one at 45 gives 47, two frames later each time. Releases at 15
// and 29 change nothing, which puts the threshold exactly between 29 and 30. Each case boots a new
// game, so the frame count starts afresh.
TEST(Splash, FadesInAndLeadsToTheTitleAtFrameNinetyOrTwoFramesAfterALateRelease) {
    struct splash_case {
        const char* name;
        int release_frame;  // 0: untouched
        uint64_t title_frame;
    };
    const splash_case cases[] = {
        {"untouched", 0, 90},
        {"release at 0.5 s does nothing", 15, 90},
        {"release at frame 29, still too early", 29, 90},
        {"release at 1.5 s", 45, 47},
        {"release at frame 30, the first skippable one", 30, 32},
    };
    for (const splash_case& c : cases) {
        SCOPED_TRACE(c.name);
        save_folder dir("splash");
        screen_run g(dir.path);
        ASSERT_EQ(g.e.scene(), "rm_splash");
        platform::instance* s = g.first("sc_splash_screen");
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->x, 240);
        EXPECT_EQ(s->y, 427);
        EXPECT_EQ(s->depth, 1000);
        EXPECT_EQ(s->image_alpha, 0);
        // The scene is tested before each frame, so on leaving the loop the frame count is that of
        // the first frame with another scene. The bound of 200 ends the loop when the title fails
        // to come.
        while (g.e.scene() == "rm_splash" && g.e.frame() < 200) {
            // Both edges are queued at once, but the press acts in the next frame and the release
            // in the one after. For a release at frame 30 they are pushed when the count is 28:
            // the press acts in 29, the release in 30.
            if (c.release_frame && g.e.frame() + 2 == uint64_t(c.release_frame)) {
                g.e.push_pointer(platform::pointer_edge::press, 240, 427);
                g.e.push_pointer(platform::pointer_edge::release, 240, 427);
            }
            g.e.run_frame();
            // The splash is dereferenced without a null check here: frames 1, 20 and 25 all lie
            // before the earliest change of scene, at 32.
            if (g.e.frame() == 1) EXPECT_NEAR(g.first("sc_splash_screen")->image_alpha, 0.05, 1e-12);
            // Twenty steps of 0.05 add up to 1 only within rounding, hence the tolerance. At frame
            // 25 the value must be exactly 1, so it has been held there instead of growing
            // further.
            if (g.e.frame() == 20) EXPECT_NEAR(g.first("sc_splash_screen")->image_alpha, 1, 1e-9);
            if (g.e.frame() == 25) EXPECT_EQ(g.first("sc_splash_screen")->image_alpha, 1);
        }
        EXPECT_EQ(g.e.scene(), "rm_title_screen");
        EXPECT_EQ(g.e.frame(), c.title_frame);
        EXPECT_EQ(g.plays(8), 1) << "the title music starts with the title";
    }
}

struct info_screen : screen_run {
    explicit info_screen(const std::string& dir, const std::function<void(replay::options&)>& tweak = {})
        : screen_run(dir, tweak) {
        // The way in is the player's own: wait for the title, then tap its button at (170, 227 +
        // 440 = 667). That is the button's place on the desktop; the iOS layout has it at x = 205,
        // so a tweak that changes the system would also have to move this tap.
        to_title();
        tap_and_settle(170, title_y + 440);
    }
};

TEST(InfoScreen, ItsLinksOpenTheStudioPagesAndBackLeadsToTheTitle) {
    save_folder dir("info");
    info_screen g(dir.path);
    ASSERT_EQ(g.e.scene(), "rm_info");
    EXPECT_EQ(g.plays(6), 0) << "the info button plays no sound";
    platform::instance* c = g.first("sc_info_controller");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->depth, 10000);
    // The background drifts one pixel a frame along both axes.
    const platform::background_layer& bg = g.e.layer(0);
    EXPECT_EQ(bg.sprite, g.e.sprites.find("spr_bg_info"));
    // The absolute value leaves the direction of the drift open and fixes only its speed.
    EXPECT_EQ(std::abs(bg.hspeed), 1);
    EXPECT_EQ(std::abs(bg.vspeed), 1);

    const core::settings& s = g.e.state<core::settings>();
    struct link_case {
        const char* type;
        double y;
        std::string url;
    };
    // The expected addresses are read from the game's settings, so the test checks which link
    // belongs to which button and does not repeat the addresses themselves.
    const link_case links[] = {{"but_fb_illus", 555, s.url_social_illustration},
                               {"but_fb_games", 595, s.url_social_games},
                               {"but_link_ig", 635, s.url_photo_page}};
    int taps = 0;
    for (const link_case& l : links) {
        SCOPED_TRACE(l.type);
        platform::instance* b = g.first(l.type);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->x, 240);
        EXPECT_EQ(b->y, l.y);
        EXPECT_EQ(b->depth, 9900);
        g.tap_and_settle(240, l.y);
        ++taps;
        // The count must match before the last entry is read, since back() on an empty list is
        // undefined. It also shows that one tap opens exactly one page.
        ASSERT_EQ(g.e.svc.urls.size(), size_t(taps));
        EXPECT_EQ(g.e.svc.urls.back(), l.url);
        EXPECT_EQ(g.plays(6), taps);
    }
    // While a popup is open the links do nothing.
    core::pop_notificaton(g.e, *c, 240, 200, "yes", 0, 0, 0, "Hello");
    // The first link is tapped again at its known place; the list staying at three shows that the
    // open popup holds it back.
    g.tap_and_settle(240, 555);
    EXPECT_EQ(g.e.svc.urls.size(), 3u);

    // The test does not close the popup before this tap, so leaving by the back button does not
    // depend on dismissing it first.
    g.tap_and_settle(240, 714);
    EXPECT_EQ(g.e.scene(), "rm_title_screen");
    EXPECT_EQ(g.plays(6), 3) << "the back button plays no sound";
}

// A scene for the result screen's buttons, which the result screen will create at its place.
struct promo_scene : screen_run {
    // The two options are captured by reference, which is sound because the base constructor calls
    // the function before it returns. The scene must be registered before the change to it is
    // requested, and the twenty frames let that change happen before a test creates a button.
    explicit promo_scene(const std::string& dir, const std::string& os = "desktop", bool network = false)
        : screen_run(dir, [&](replay::options& o) {
              o.os = os;
              o.network = network;
          }) {
        platform::scene_def sd;
        sd.name = "rm_promo_test";
        e.add_scene(sd);
        core::room_change_p(e, "rm_promo_test", -1);
        frames(20);
    }
    // The button is created at its final position and then gets its type's user event 0. When this
    // returns its y is 0, and the created position has become the end of its glide. The event has
    // to be sent by hand here, as creation is done by the test and not by the result screen.
    platform::instance& place(const std::string& type) {
        platform::instance& b = e.create(type, 50, e.view.view.y + 100);
        b.type->user(e, b, 0);
        return b;
    }
    // Lets the button glide to its place.
    void settle() { frames(40); }
};

// The waiting time, the easing and the snap are checked in turn on one button. Each move covers a
// third of what is left: for a place at y = 100 the button stands at 33.3 after the first move and
// at 55.6 after the second.
TEST(PromoButtons, DropInFromTheTopThenGlideAThirdOfTheWayEachFrameAndSnap) {
    save_folder dir("promo_glide");
    promo_scene g(dir.path);
    platform::instance& b = g.place("but_like");
    const double place_y = g.e.view.view.y + 100;
    EXPECT_EQ(b.y, 0);
    g.frames(14);
    EXPECT_EQ(b.y, 0) << "it waits 15 frames";
    g.frames(1);
    EXPECT_NEAR(b.y, place_y / 3, 1e-9) << "and moves in the fifteenth";
    g.frames(1);
    EXPECT_NEAR(b.y, place_y / 3 + (place_y - place_y / 3) / 3, 1e-9);
    // That makes 22 moves in all. Thirds alone would still leave (2/3)^22 of the way, about 0.013
    // for a place at 100, so the exact comparison below passes only if the last bit is snapped.
    g.frames(20);
    EXPECT_EQ(b.x, 50);
    EXPECT_EQ(b.y, place_y) << "snapped exactly onto its place";
}

// The expected page is chosen through pointers to the settings' members, one per phone system, so
// one loop serves the four buttons on three systems. The desktop has no page and still plays the
// tap sound.
TEST(PromoButtons, OpenTheSiblingGameStorePageOfThePhoneAndOnlySoundOnTheDesktop) {
    struct promo_case {
        const char* type;
        double rate;
        std::string core::settings::*ios;
        std::string core::settings::*android;
    };
    const promo_case promos[] = {
        {"but_tobbledask", 0.3, &core::settings::url_ios_store_tobble_dask, &core::settings::url_android_store_tobble_dask},
        {"but_tobblefenu", 0.3, &core::settings::url_ios_store_tobble_fenu, &core::settings::url_android_store_tobble_fenu},
        {"but_vintoll", 0.2, &core::settings::url_ios_store_vintoll, &core::settings::url_android_store_vintoll},
        {"but_grast", 0.3, &core::settings::url_ios_store_tobble_grast, &core::settings::url_android_store_tobble_grast},
    };
    for (const char* os : {"desktop", "ios", "android"}) {
        save_folder dir("promo_os");
        promo_scene g(dir.path, os);
        for (const promo_case& p : promos) {
            SCOPED_TRACE(std::string(os) + " " + p.type);
            // The four buttons share one game per system, so the pages and sounds of earlier ones
            // are still counted; each check is therefore relative to these two values.
            const size_t urls = g.e.svc.urls.size();
            const int taps = g.plays(6);
            platform::instance& b = g.place(p.type);
            EXPECT_EQ(b.image_speed, p.rate);
            g.settle();
            g.tap_and_settle(b.x, b.y);
            EXPECT_EQ(g.plays(6), taps + 1);
            const core::settings& s = g.e.state<core::settings>();
            if (std::string(os) == "desktop") {
                EXPECT_EQ(g.e.svc.urls.size(), urls);
            } else {
                ASSERT_EQ(g.e.svc.urls.size(), urls + 1);
                EXPECT_EQ(g.e.svc.urls.back(), std::string(os) == "ios" ? s.*p.ios : s.*p.android);
            }
            // While a popup is open it does nothing.
            core::pop_notificaton(g.e, b, 240, 200, "yes", 0, 0, 0, "Hello");
            g.tap_and_settle(b.x, b.y);
            EXPECT_EQ(g.plays(6), taps + 1);
            // The popup would block the next button, and the old button stands where the next one
            // will be placed. Both have to go before the loop continues.
            g.e.with_each("popup_msg_parent", [&](platform::instance& i) { g.e.destroy(i); });
            g.e.destroy(b);
        }
    }
}

// The reward is split in two: the flag is set and saved at the release, while the block, the sound
// and the notice follow thirty frames later.
TEST(LikeAndRate, GiveOnePuzzleBlockThirtyFramesAfterTheFirstReleaseOnly) {
    struct reward_case {
        const char* type;
        const char* os;
        double core::p_data_map::*flag;
        int tap_sounds;  // the like plays the tap sound, the rate none
        size_t urls;
        size_t board_shows;
    };
    const reward_case cases[] = {
        {"but_like", "desktop", &core::p_data_map::r_clicked_like, 1, 1, 0},
        {"but_rate", "desktop", &core::p_data_map::r_clicked_rate, 0, 0, 0},
        {"but_rate", "android", &core::p_data_map::r_clicked_rate, 0, 1, 0},
        {"but_rate", "ios", &core::p_data_map::r_clicked_rate, 0, 0, 1},
    };
    for (const reward_case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " on " + c.os);
        save_folder dir("like_rate");
        promo_scene g(dir.path, c.os, true);
        platform::instance& b = g.place(c.type);
        EXPECT_EQ(b.image_speed, 0.1);
        // With the network on, the start-up may already have made leaderboard calls, so only the
        // increase is compared.
        const size_t board_calls = g.e.svc.leaderboard.size();
        g.settle();
        const size_t blocks = g.gl().puz_block_data_map_list().size();
        // A plain tap and two frames stop exactly on the release, which makes the frame number
        // taken below the start of the thirty-frame wait.
        g.tap(b.x, b.y);
        g.frames(2);  // the release acts in the second frame
        const uint64_t released = g.e.frame();
        EXPECT_EQ(g.gl().p_data_map.*c.flag, 1);
        EXPECT_EQ(g.plays(6), c.tap_sounds);
        EXPECT_EQ(g.e.svc.urls.size(), c.urls);
        EXPECT_EQ(g.e.svc.leaderboard.size(), board_calls + c.board_shows);
        if (c.board_shows) EXPECT_EQ(g.e.svc.leaderboard.back().call, "show");
        if (c.urls) EXPECT_EQ(g.e.svc.urls.back(), std::string(c.type) == "but_like"
                                                        ? g.e.state<core::settings>().url_games_web_page
                                                        : g.e.state<core::settings>().url_android_store_game);
        g.frames(1);  // the saved files are on disk once the frame has ended
        const auto pdm = platform::protected_read(dir.file("pdm.gms"), {});
        ASSERT_TRUE(pdm.has_value());
        EXPECT_EQ(pdm->at(std::string(c.type) == "but_like" ? "r_clicked_like" : "r_clicked_rate"), 1);
        while (g.e.frame() < released + 29) g.e.run_frame();
        EXPECT_EQ(g.gl().puz_block_data_map_list().size(), blocks);
        EXPECT_FALSE(core::popup_exists(g.e));
        g.e.run_frame();
        EXPECT_EQ(g.gl().puz_block_data_map_list().size(), blocks + 1);
        EXPECT_EQ(g.plays(17), 1);
        EXPECT_EQ(g.gl().but_note_puzzle, 1);
        auto* p = g.e.find<core::popup_msg_confirmation_data>(b.popup_msg);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->my_type, "msg_unlock");
        EXPECT_EQ(p->my_text, "New puzzle piece acquired.");
        EXPECT_EQ(p->unlock_spr, g.e.sprites.find_number(723));
        EXPECT_EQ(p->unlock_spr_dx, -10);
        EXPECT_EQ(p->unlock_spr_dy, 40);
        EXPECT_EQ(p->unlock_spr_speed, 0);
        EXPECT_EQ(p->y, 427 - 100);
        // Close the notice, then a second release does nothing.
        g.tap_and_settle(p->x, p->y + 150, 2);
        ASSERT_FALSE(core::popup_exists(g.e));
        // Forty frames follow this release, ten more than the delay, so a second reward would have
        // arrived by the time the counts are compared.
        g.tap_and_settle(b.x, b.y, 40);
        EXPECT_EQ(g.gl().puz_block_data_map_list().size(), blocks + 1);
        EXPECT_EQ(g.plays(17), 1);
    }
}

// Only ten of the thirty frames have passed when the scene changes, so the block can come only
// from the scene's end. The forty frames at the close outlast the rest of the wait and show that
// the block is not given twice.
TEST(LikeAndRate, AScenePendingRewardIsStillGivenWhenTheSceneEnds) {
    save_folder dir("like_scene_end");
    promo_scene g(dir.path);
    platform::instance& b = g.place("but_like");
    g.settle();
    const size_t blocks = g.gl().puz_block_data_map_list().size();
    g.tap_and_settle(b.x, b.y, 10);
    core::room_change_p(g.e, "rm_title_screen", -1);
    g.frames(1);
    EXPECT_EQ(g.gl().puz_block_data_map_list().size(), blocks + 1);
    EXPECT_EQ(g.gl().but_note_puzzle, 1);
    EXPECT_EQ(g.plays(17), 0) << "no sound and no popup at the scene's end";
    g.frames(40);
    EXPECT_EQ(g.gl().puz_block_data_map_list().size(), blocks + 1);
}

}  // namespace
