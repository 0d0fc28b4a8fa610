// The window: the portrait fit of the view, and, under a private Xvfb display, real input sent
// with xdotool reaching the objects at the right scene positions.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <atomic>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdl/display_fit.hpp"
#include "platform/sdl/window.hpp"
#include "platform/xvfb_display.hpp"
#include "support/shell.hpp"
#include "support/probe.hpp"

using namespace test;
using platform::sdl::display_fit;
using platform::sdl::fit_display;

namespace {

TEST(WindowFit, TheDisplayIsScaledToFitAndCentred) {
    const platform::view_port desk = platform::portrait_view(480, 747);
    struct row {
        double out_w, out_h;
        double port_x, port_y, scale;
    };
    const row rows[] = {
        {480, 747, 0, 0, 1},              // the desktop window as opened
        {960, 1494, 0, 0, 2},             // twice as large
        {700, 747, 110, 0, 1},            // wider: bars left and right
        {480, 1000, 0, 126.5, 1},         // taller: bars above and below
        {600, 1000, 0, 33.125, 1.25},     // both: the height decides
        {240, 800, 0, (800 - 373.5) / 2, 0.5},
    };
    for (const row& r : rows) {
        const display_fit f = fit_display(desk.view, desk, r.out_w, r.out_h);
        EXPECT_DOUBLE_EQ(f.port_x, r.port_x) << r.out_w << "x" << r.out_h;
        EXPECT_DOUBLE_EQ(f.port_y, r.port_y) << r.out_w << "x" << r.out_h;
        EXPECT_DOUBLE_EQ(f.sx, r.scale) << r.out_w << "x" << r.out_h;
        EXPECT_DOUBLE_EQ(f.sy, r.scale) << r.out_w << "x" << r.out_h;
        // The view's top-left corner (0, 53) is the port's corner, and the way back is exact.
        const platform::point o = f.to_output(0, 53);
        EXPECT_DOUBLE_EQ(o.x, r.port_x);
        EXPECT_DOUBLE_EQ(o.y, r.port_y);
        const platform::point back = f.to_scene(f.to_output(123.5, 456.25).x, f.to_output(123.5, 456.25).y);
        EXPECT_NEAR(back.x, 123.5, 1e-9);
        EXPECT_NEAR(back.y, 456.25, 1e-9);
    }
}

TEST(WindowFit, APhoneDisplayShowsItsViewOnTheWholeScreen) {
    // A 16:9 phone, 1080 x 1920: a 480 x 853 view from the top, 2.25 display pixels a scene pixel.
    const platform::view_port phone = platform::portrait_view(1080, 1920);
    const display_fit f = fit_display(phone.view, phone, 1080, 1920);
    EXPECT_EQ(phone.view.h, 853);
    EXPECT_EQ(phone.view.y, 0);
    EXPECT_DOUBLE_EQ(f.sx, 2.25);
    EXPECT_NEAR(f.sy, 1920.0 / 853, 1e-12);
    EXPECT_DOUBLE_EQ(f.to_scene(540, 960).x, 240);
}

// What the game saw, sent back from the child process that ran the window.
struct window_outcome {
    int rc = -1;
    bool pressed = false, touch0 = false, key = false, tilted = false;
    double px = 0, py = 0;
    char keys[64] = {};
    int attempts = 0;      // rounds of input the driver sent
    bool found = false;    // the driver found the window
    uint64_t frames = 0;   // frames the window ran
};

// The window run with xdotool's input. Runs in a child process: the X and GL libraries keep
// memory until the process ends, which the leak checker of sanitizer builds would report.
window_outcome run_window_with_xdotool() {
    window_outcome out;
    // What the game has seen so far, for the driver thread to stop sending.
    std::atomic<bool> seen_press{false}, seen_key{false}, seen_tilt{false};
    engine e;
    e.data_dir = STARCREW_DATA_DIR;
    const int box = add_box_picture(e, "spr_button", 60, 60, 30, 30);
    std::vector<std::string> keys;
    auto& t = add_probe(e, "obj_button");
    t.on_press = [&](engine& en, instance&) {
        out.pressed = true;
        out.px = en.pointer_x();
        out.py = en.pointer_y();
        out.touch0 = en.touch[0].down;
        seen_press = true;
    };
    struct key_probe : probe {
        std::vector<std::string>* keys = nullptr;
        void key_press(engine&, instance&, const std::string& k) const override { keys->push_back(k); }
    };
    auto kp = std::make_unique<key_probe>();
    kp->keys = &keys;
    kp->on_step = [&](engine& en, instance&) {
        if (en.tilt == 1) out.tilted = seen_tilt = true;
        out.key = std::find(keys.begin(), keys.end(), "W") != keys.end();
        seen_key = out.key;
        if ((out.pressed && out.key && out.tilted) || en.frame() > 1800) en.quit();
    };
    e.types.add("obj_keys", std::move(kp));
    start_empty(e);
    e.create("obj_button", 250, 410).sprite_index = box;
    e.create("obj_keys", 0, 0);

    const std::string title = "starcrew-window-test-" + std::to_string(::getpid());
    std::thread driver([&] {
        const std::string wid = test::find_window(title);
        if (wid.empty()) return;
        out.found = true;
        // On a busy machine the window may not take input at once: send again until it arrives.
        for (int attempt = 0; attempt < 40 && !(seen_press && seen_key && seen_tilt); ++attempt) {
            out.attempts = attempt + 1;
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            if (!seen_press) run_output("xdotool mousemove --window " + wid + " 312 479 click 1");
            if (!seen_key) run_output("xdotool windowfocus --sync " + wid + " key w");
            if (!seen_tilt) {
                run_output("xdotool windowfocus --sync " + wid + " keydown Left");
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                run_output("xdotool keyup Left");
            }
        }
    });
    platform::sdl::window_options o;
    o.title = title;
    o.width = 600;
    o.height = 1000;
    out.rc = platform::sdl::run_window(e, o);
    out.frames = e.frame();
    driver.join();
    std::string joined;
    for (const std::string& k : keys) joined += (joined.empty() ? "" : ",") + k;
    std::snprintf(out.keys, sizeof out.keys, "%s", joined.c_str());
    return out;
}

TEST(WindowXvfb, AClickKeysAndTiltReachTheGameThroughTheWindow) {
    test::xvfb_display x;
    if (!x.ok() || !have_tool("xdotool")) {
        const std::string why = !x.ok() ? x.why() : "xdotool is not installed";
        std::printf("*** SKIPPED: the window test needs Xvfb and xdotool: %s\n", why.c_str());
        GTEST_SKIP() << "Xvfb cannot run here: " << why;
    }
    window_outcome o;
    std::string why;
    ASSERT_TRUE(run_on_display<window_outcome>(x.name(), run_window_with_xdotool, o, why)) << why;

    // The window is 600 x 1000: the 480 x 747 display shows at scale 1.25, 33.125 from the top.
    // Window point (312, 479) is scene (249.6, 53 + (479 - 33.125) / 1.25).
    ASSERT_EQ(o.rc, 0);
    ASSERT_TRUE(o.pressed) << "the click never reached the object (window found: " << o.found
                           << ", input rounds: " << o.attempts << ", frames: " << o.frames << ")";
    EXPECT_NEAR(o.px, 249.6, 1e-6);
    EXPECT_NEAR(o.py, 53 + (479 - 33.125) / 1.25, 1e-6);
    EXPECT_TRUE(o.touch0) << "the left button is touch point 0 as well";
    // Keys by their names; the driver may have sent one again before the first arrived.
    std::string keys = o.keys;
    EXPECT_NE(keys.find("W"), std::string::npos) << keys;
    EXPECT_NE(keys.find("Left"), std::string::npos) << keys;
    for (const char* other : {"w", "Right", "Space"}) EXPECT_EQ(keys.find(other), std::string::npos) << keys;
    EXPECT_TRUE(o.tilted) << "the left arrow tilts to the left";
}

// What an engine the window started saw, sent back from the child process.
struct started_outcome {
    int rc = -1;
    bool threw = false;            // start's exception reached run_window's caller
    bool started_elsewhere = false;  // start ran off the caller's thread
    bool canvas_after = false;     // the window's canvas was put in place after start
    bool canvas_back = false;      // and the engine's own is back when the window has closed
    double start_w = 0, start_h = 0;
    uint64_t frames = 0;
    int presented = 0;
};

started_outcome run_window_that_starts(bool throw_in_start) {
    started_outcome out;
    engine e;
    e.data_dir = STARCREW_DATA_DIR;
    platform::canvas* before = e.canvas_ptr();
    const std::thread::id caller = std::this_thread::get_id();
    e.add_installer([&](engine& en) {
        out.started_elsewhere = std::this_thread::get_id() != caller;
        out.canvas_after = en.canvas_ptr() == before;
        out.start_w = en.display_w;
        out.start_h = en.display_h;
        if (throw_in_start) throw std::runtime_error("a start that fails");
        platform::scene_def s;
        s.name = "rm_start";
        en.add_scene(s);
    });
    platform::sdl::window_options o;
    o.width = 600;
    o.height = 1000;
    o.on_presented = [&] {
        ++out.presented;
        e.quit();
    };
    try {
        out.rc = platform::sdl::run_window(e, o);
    } catch (const std::runtime_error&) {
        out.threw = true;
    }
    out.frames = e.frame();
    out.canvas_back = e.canvas_ptr() == before;
    return out;
}

TEST(WindowXvfb, TheWindowStartsTheEngineBesideItsRendererAndStopsAfterAQuittingFrame) {
    test::xvfb_display x;
    if (!x.ok()) GTEST_SKIP() << "Xvfb cannot run here: " << x.why();
    for (const bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "start throws" : "start succeeds");
        started_outcome o;
        std::string why;
        ASSERT_TRUE(run_on_display<started_outcome>(x.name(), [fails] { return run_window_that_starts(fails); }, o,
                                                     why))
            << why;
        EXPECT_TRUE(o.started_elsewhere);
        EXPECT_TRUE(o.canvas_after);
        EXPECT_TRUE(o.canvas_back);
        // The display's size is the window's before the renderer exists.
        EXPECT_EQ(o.start_w, 600);
        EXPECT_EQ(o.start_h, 1000);
        EXPECT_EQ(o.threw, fails);
        if (fails) {
            EXPECT_EQ(o.frames, 0u);
        } else {
            EXPECT_EQ(o.rc, 0);
            EXPECT_EQ(o.frames, 1u);  // no frame after the one that quit
            EXPECT_EQ(o.presented, 1);
        }
    }
}

}  // namespace
