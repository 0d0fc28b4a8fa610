// The real game in a window under a private Xvfb display: clicks sent with xdotool skip the
// splash and press the title's play button, which opens the world map.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "core/globals.hpp"
#include "platform/audio.hpp"
#include "platform/sdl/window.hpp"
#include "platform/xvfb_display.hpp"
#include "support/shell.hpp"
#include "support/game.hpp"

namespace {

using test::have_tool;
using test::run_output;

struct outcome {
    int rc = -1;
    bool found = false;
    int skip_frame = -1;   // the frame the splash took a release while skippable
    int title_frame = -1;  // the frame the title screen started
    int map_frame = -1;    // the frame the world map started
    int start_sounds = 0;  // plays of the title's start sound
    int attempts = 0;
};

// The window of 600 x 1000 shows the 480 x 747 view at scale 1.25, 33.125 from the top.
std::string window_point(double x, double y) {
    return std::to_string(int(x * 1.25 + 0.5)) + " " + std::to_string(int(33.125 + (y - 53) * 1.25 + 0.5));
}

outcome run_game_window(const std::string& save_dir) {
    outcome out;
    std::atomic<int> scene{0};  // 1 splash, 2 title, 3 map
    platform::engine e;
    replay::options o = test::game_options(save_dir);
    e.save_dir = o.save_dir;
    e.data_dir = o.data_dir;
    e.sprites = test::shipped_pictures();
    e.set_audio(std::make_unique<platform::headless_audio>(32, [](const std::string&) {}));
    app::install_game(e);
    e.add_frame_hook([&](platform::engine& en) {
        const int f = static_cast<int>(en.frame());
        if (en.scene() == "rm_splash") {
            scene = 1;
            if (platform::instance* s = en.first("sc_splash_screen"); s && s->timer(1) == 2 && out.skip_frame < 0)
                out.skip_frame = f;
        } else if (en.scene() == "rm_title_screen") {
            if (out.title_frame < 0) out.title_frame = f;
            scene = 2;
        } else if (en.scene() == "rm_wm" || (en.scene() == "rm_story" && out.title_frame >= 0)) {
            // A new game's first visit of the map goes on to the opening story within its frame.
            if (out.map_frame < 0) out.map_frame = f;
            scene = 3;
            out.start_sounds = test::plays_of(en, 0);
            en.quit();
        }
        if (f > 3000) en.quit();
    });
    const std::string title = "starcrew-doors-test-" + std::to_string(::getpid());
    std::thread driver([&] {
        const std::string wid = test::find_window(title);
        if (wid.empty()) return;
        out.found = true;
        // Click the splash until the title comes, then the play button until the map comes.
        for (int attempt = 0; attempt < 60 && scene != 3; ++attempt) {
            out.attempts = attempt + 1;
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            const std::string at = scene == 2 ? window_point(240, 547) : window_point(240, 427);
            if (scene >= 1) run_output("xdotool mousemove --window " + wid + " " + at + " click 1");
        }
    });
    platform::sdl::window_options wo;
    wo.title = title;
    wo.width = 600;
    wo.height = 1000;
    out.rc = platform::sdl::run_window(e, wo);
    driver.join();
    return out;
}

TEST(GameWindowXvfb, ClicksGoFromTheSplashThroughTheTitlesPlayButtonToTheMap) {
    test::xvfb_display x;
    if (!x.ok() || !have_tool("xdotool")) {
        const std::string why = !x.ok() ? x.why() : "xdotool is not installed";
        std::printf("*** SKIPPED: the window test needs Xvfb and xdotool: %s\n", why.c_str());
        GTEST_SKIP() << why;
    }
    test::save_folder dir("doors_window");
    outcome o;
    std::string why;
    ASSERT_TRUE(test::run_on_display<outcome>(x.name(), [&] { return run_game_window(dir.path); }, o, why)) << why;
    ASSERT_EQ(o.rc, 0);
    ASSERT_TRUE(o.found) << "the window never showed";
    ASSERT_GE(o.title_frame, 0) << "the title never came (input rounds: " << o.attempts << ")";
    ASSERT_GE(o.map_frame, 0) << "the play button never opened the map (input rounds: " << o.attempts << ")";
    EXPECT_EQ(o.start_sounds, 1);
    // A click that came while the splash was skippable brought the title two frames later;
    // on a slow machine the first click may come after the splash's own three seconds.
    if (o.skip_frame >= 0) {
        EXPECT_GE(o.skip_frame, 30);
        EXPECT_EQ(o.title_frame, o.skip_frame + 2);
    } else {
        EXPECT_EQ(o.title_frame, 90);
    }
    std::printf("splash skipped at frame %d, title at %d, map at %d, %d input rounds\n", o.skip_frame, o.title_frame,
                o.map_frame, o.attempts);
}

}  // namespace
