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

#include <SDL.h>

#include <filesystem>
#include <mutex>
#include <set>

#include "campaign/world_map/wm_block.hpp"
#include "core/effects_shots.hpp"
#include "core/globals.hpp"
#include "core/popup.hpp"
#include "platform/audio.hpp"
#include "platform/sdl/screenshot.hpp"
#include "platform/sdl/sdl_canvas.hpp"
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

// The game as the window runs it, on the shipped pictures and without a sound device.
void set_up_game(platform::engine& e, const std::string& save_dir) {
    const replay::options o = test::game_options(save_dir);
    e.save_dir = o.save_dir;
    e.data_dir = o.data_dir;
    e.sprites = test::shipped_pictures();
    e.set_audio(std::make_unique<platform::headless_audio>(32, [](const std::string&) {}));
    app::install_game(e);
}

outcome run_game_window(const std::string& save_dir) {
    outcome out;
    std::atomic<int> scene{0};  // 1 splash, 2 title, 3 map
    platform::engine e;
    set_up_game(e, save_dir);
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

// Why the window tests cannot run here ("" when they can), told on the output too.
std::string missing_tools(const test::xvfb_display& x) {
    if (x.ok() && have_tool("xdotool")) return "";
    const std::string why = !x.ok() ? x.why() : "xdotool is not installed";
    std::printf("*** SKIPPED: the window test needs Xvfb and xdotool: %s\n", why.c_str());
    return why;
}

TEST(GameWindowXvfb, ClicksGoFromTheSplashThroughTheTitlesPlayButtonToTheMap) {
    test::xvfb_display x;
    if (const std::string why = missing_tools(x); !why.empty()) GTEST_SKIP() << why;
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

// The road from the splash to a battle, clicked in the window: the next click point is chosen
// by the game's frame from what is on the screen; each screen is photographed from the window's
// own renderer once it has settled.
struct road_outcome {
    int rc = -1;
    bool found = false;
    int shots = 0;
    int bright_shots = 0;  // photos with more than a few colours
    int battle_frame = -1;
    int clicks = 0;
};

// The window's current frame as a PNG, read back from its renderer before it is presented.
bool photograph(platform::engine& e, const std::string& path, int& colours) {
    auto* c = dynamic_cast<platform::sdl::sdl_canvas*>(e.canvas_ptr());
    if (!c) return false;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(c->renderer(), &w, &h);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
    if (!s) return false;
    bool ok = SDL_RenderReadPixels(c->renderer(), nullptr, SDL_PIXELFORMAT_RGB24, s->pixels, s->pitch) == 0;
    std::set<uint32_t> seen;
    for (int y = 0; ok && y < h && seen.size() < 64; y += 7)
        for (int x = 0; x < w; x += 7) {
            const auto* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 3;
            seen.insert(uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]);
        }
    colours = static_cast<int>(seen.size());
    ok = ok && platform::sdl::write_png(s, path);
    SDL_FreeSurface(s);
    return ok;
}

road_outcome run_road_window(const std::string& save_dir, const std::string& shots) {
    road_outcome out;
    std::mutex m;
    double click_x = -1, click_y = -1;  // scene point to click next; -1: nothing
    platform::engine e;
    set_up_game(e, save_dir);
    std::string scene;
    int in_scene = 0;
    std::set<std::string> photographed;
    e.add_end_step([&](platform::engine& en) {
        if (!en.canvas_ptr() || en.scene().empty()) return;
        const std::string now = en.scene() + (en.any("sc_story_controller") ? "+story" : "");
        in_scene = now == scene ? in_scene + 1 : 0;
        scene = now;
        if (in_scene == 18 && photographed.insert(now).second) {
            int colours = 0;
            const std::string name = std::to_string(photographed.size()) + "_" + now + ".png";
            if (photograph(en, (std::filesystem::path(shots) / name).string(), colours)) {
                out.shots += 1;
                out.bright_shots += colours > 8;
            }
        }
        double x = -1, y = -1;
        if (en.scene() == "rm_splash") {
            x = 240, y = 427;
        } else if (platform::instance* p = en.first("popup_msg_confirmation")) {
            if (const platform::instance* b = en.get(p->as<core::popup_msg_confirmation_data>().my_but_y))
                x = b->x, y = b->y;
        } else if (en.any("sc_story_controller")) {
            const platform::instance* b = en.first("sc_s_but_nex");
            x = b ? b->x : 100, y = b ? b->y : 300;
        } else if (en.scene() == "rm_title_screen") {
            x = 240, y = 547;
        } else if (en.scene() == "rm_wm") {
            if (const auto* cell = en.find<campaign::wm_block>(campaign::wm_block_grid(en).at(10, 16)))
                x = cell->x, y = cell->y;
        } else if (en.scene() == "rm_select_cha") {
            if (const platform::instance* b = en.first("but_select_cha_battle")) x = b->x, y = b->y;
        } else if (en.scene() == "rm_ba") {
            if (out.battle_frame < 0) out.battle_frame = static_cast<int>(en.frame());
            if (in_scene > 50) en.quit();
        }
        if (in_scene < 25) x = y = -1;  // let a screen come in (and be photographed) before clicking it
        std::lock_guard<std::mutex> lock(m);
        click_x = x, click_y = y;
        if (en.frame() > 6000) en.quit();
    });
    const std::string title = "starcrew-road-test-" + std::to_string(::getpid());
    std::atomic<bool> done{false};
    std::thread driver([&] {
        const std::string wid = test::find_window(title);
        if (wid.empty()) return;
        out.found = true;
        for (int k = 0; k < 400 && !done; ++k) {
            std::this_thread::sleep_for(std::chrono::milliseconds(350));
            double x, y;
            {
                std::lock_guard<std::mutex> lock(m);
                x = click_x, y = click_y;
            }
            if (x < 0) continue;
            run_output("xdotool mousemove --window " + wid + " " + window_point(x, y) + " click 1");
            out.clicks += 1;
        }
    });
    platform::sdl::window_options wo;
    wo.title = title;
    wo.width = 600;
    wo.height = 1000;
    out.rc = platform::sdl::run_window(e, wo);
    done = true;
    driver.join();
    return out;
}

TEST(GameWindowXvfb, ClicksGoFromTheSplashThroughTheMapAStoryAndTeamSelectionIntoABattle) {
    test::xvfb_display x;
    if (const std::string why = missing_tools(x); !why.empty()) GTEST_SKIP() << why;
    test::save_folder dir("road_window");
    const char* env = std::getenv("STARCREW_SHOTS");
    test::save_folder shots_tmp("road_window_shots");
    const std::string shots = env ? std::string(env) + "/window" : shots_tmp.path;
    std::filesystem::create_directories(shots);
    road_outcome o;
    std::string why;
    ASSERT_TRUE(test::run_on_display<road_outcome>(x.name(), [&] { return run_road_window(dir.path, shots); }, o, why))
        << why;
    ASSERT_EQ(o.rc, 0);
    ASSERT_TRUE(o.found) << "the window never showed";
    EXPECT_GE(o.battle_frame, 0) << "the battle never came (" << o.clicks << " clicks)";
    // Splash, title, the opening story, the map with its tutorial, the map, the offer's story,
    // team selection, the battle's story and the battle.
    EXPECT_GE(o.shots, 7);
    EXPECT_EQ(o.bright_shots, o.shots);
    std::printf("battle at frame %d after %d clicks, %d photos\n", o.battle_frame, o.clicks, o.shots);
}

}  // namespace
