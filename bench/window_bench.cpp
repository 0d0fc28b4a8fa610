// The game in a real window (a private Xvfb display, Mesa's software OpenGL without a GPU), each
// against a bare SDL program measured in the same run: the warm start to the first presented
// frame against opening the same window and presenting one frame; a whole battle frame
// (simulation, drawing, present) against bare SDL drawing the same sprite list.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/desktop.hpp"
#include "bench_game.hpp"
#include "platform/engine.hpp"
#include "platform/sdl/sdl_canvas.hpp"
#include "platform/sdl/window.hpp"
#include "tests/platform/xvfb_display.hpp"
#include "tools/autoplay/autoplay.hpp"
#include "tools/replay/replay.hpp"

namespace {

using clock_type = std::chrono::steady_clock;

double seconds_since(clock_type::time_point t0) {
    return std::chrono::duration<double>(clock_type::now() - t0).count();
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

bool use_display(test::xvfb_display& x, benchmark::State& state) {
    if (!x.ok()) {
        state.SkipWithError(("no X display: " + x.why()).c_str());
        return false;
    }
    ::setenv("DISPLAY", x.name().c_str(), 1);
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    return true;
}

// The bare program: the window, an accelerated renderer, one cleared frame presented. Returns
// the seconds to the frame presented; closing is not counted.
double bare_first_frame() {
    const auto t0 = clock_type::now();
    SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    SDL_Window* w = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 480, 747,
                                     SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* r = w ? SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    double shown = 0;
    if (r) {
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        SDL_RenderPresent(r);
        shown = seconds_since(t0);
        SDL_DestroyRenderer(r);
    }
    if (w) SDL_DestroyWindow(w);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return shown;
}

// The game as its executable starts it (its sound, the window), on `dir` for its saves and caches:
// the seconds from nothing to its first frame presented (0 when none was); then it quits.
double game_first_frame(const std::string& dir) {
    const auto t0 = clock_type::now();
    double shown = 0;
    platform::engine e;
    e.save_dir = dir;
    e.data_dir = STARCREW_DATA_DIR;
    e.cache_dir = (std::filesystem::path(dir) / "cache").string();
    e.svc.log_path = (std::filesystem::path(dir) / "services.log").string();
    platform::sdl::window_options o;
    o.on_presented = [&] {
        if (shown == 0) shown = seconds_since(t0);
        e.quit();
    };
    app::run_desktop(e, o);
    return e.frame() == 1 ? shown : 0;
}

void BM_WarmStartToFirstFrameVsBareWindow(benchmark::State& state) {
    test::xvfb_display x("1024x1280x24");
    if (!use_display(x, state)) return;
    const std::string dir = (std::filesystem::temp_directory_path() /
                             ("starcrew_bench_window_" + std::to_string(::getpid())))
                                .string();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // The caches and saves of a game played before.
    if (game_first_frame(dir) == 0) {
        state.SkipWithError("the game did not present its first frame");
        std::filesystem::remove_all(dir);
        return;
    }
    bare_first_frame();
    // Each pair in turns, bare or game first; the median of the pairs' ratios.
    std::vector<double> ratios, games, bares;
    for (auto _ : state) {
        const bool bare_first = ratios.size() % 2 == 0;
        double bare = bare_first ? bare_first_frame() : 0;
        const double game = game_first_frame(dir);
        if (!bare_first) bare = bare_first_frame();
        state.SetIterationTime(game);
        ratios.push_back(game / bare);
        games.push_back(game * 1000);
        bares.push_back(bare * 1000);
    }
    state.counters["vs_bare_sdl"] = median(ratios);
    state.counters["game_ms"] = median(games);
    state.counters["bare_ms"] = median(bares);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_WarmStartToFirstFrameVsBareWindow)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);

// Records the sprites a frame draws on its way to the window.
class recording_canvas : public platform::sdl::sdl_canvas {
public:
    struct call {
        int spr;
        double index, x, y, xs, ys, angle;
        platform::colour tint;
        double alpha;
    };
    using sdl_canvas::sdl_canvas;
    void draw_sprite(int spr, double image_index, double x, double y, double xscale, double yscale, double angle,
                     platform::colour tint, double alpha) override {
        calls.push_back({spr, image_index, x - view().x, y - view().y, xscale, yscale, angle, tint, alpha});
        sdl_canvas::draw_sprite(spr, image_index, x, y, xscale, yscale, angle, tint, alpha);
    }
    std::vector<call> calls;
};

// The same sprites drawn with SDL alone: a texture per picture frame, one copy per call.
class bare_drawer {
public:
    bare_drawer(SDL_Renderer* r, const platform::sprite_bank& bank) : r_(r), bank_(bank) {}
    ~bare_drawer() {
        for (auto& [k, t] : tex_) SDL_DestroyTexture(t);
    }
    void draw(const std::vector<recording_canvas::call>& calls) {
        SDL_SetRenderDrawColor(r_, 0, 0, 0, 255);
        SDL_RenderClear(r_);
        for (const auto& c : calls) {
            const platform::sprite* s = bank_.get(c.spr);
            if (!s || s->frames.empty()) continue;
            const int f = s->frame_at(c.index);
            SDL_Texture* t = texture(c.spr, f, *s);
            if (!t) continue;
            const double w = s->width * std::abs(c.xs), h = s->height * std::abs(c.ys);
            const SDL_FRect dst{static_cast<float>(c.x - s->xorigin * std::abs(c.xs)),
                                static_cast<float>(c.y - s->yorigin * std::abs(c.ys)), static_cast<float>(w),
                                static_cast<float>(h)};
            const SDL_FPoint centre{static_cast<float>(s->xorigin * std::abs(c.xs)),
                                    static_cast<float>(s->yorigin * std::abs(c.ys))};
            int flip = SDL_FLIP_NONE;
            if (c.xs < 0) flip |= SDL_FLIP_HORIZONTAL;
            if (c.ys < 0) flip |= SDL_FLIP_VERTICAL;
            SDL_SetTextureColorMod(t, c.tint.r, c.tint.g, c.tint.b);
            SDL_SetTextureAlphaMod(t, static_cast<Uint8>(std::clamp(c.alpha, 0.0, 1.0) * 255));
            SDL_RenderCopyExF(r_, t, nullptr, &dst, -c.angle, &centre, static_cast<SDL_RendererFlip>(flip));
        }
        SDL_RenderPresent(r_);
    }

private:
    SDL_Texture* texture(int spr, int f, const platform::sprite& s) {
        const auto key = std::make_pair(spr, f);
        if (auto it = tex_.find(key); it != tex_.end()) return it->second;
        SDL_Texture* t = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, s.width, s.height);
        if (t) {
            SDL_UpdateTexture(t, nullptr, s.frames[static_cast<size_t>(f)].pixels.data(), s.width * 4);
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        }
        tex_[key] = t;
        return t;
    }
    SDL_Renderer* r_;
    const platform::sprite_bank& bank_;
    std::map<std::pair<int, int>, SDL_Texture*> tex_;
};

void BM_WholeBattleFrameVsBareSdl(benchmark::State& state) {
    test::xvfb_display x("1024x1280x24");
    if (!use_display(x, state)) return;
    bench::booted_game g("window_battle");
    platform::engine& e = g.e;
    autoplay::options o;
    o.until_scene = "rm_ba";
    autoplay::summary s;
    autoplay::play(e, o, s);
    if (e.scene() != "rm_ba") {
        state.SkipWithError("the first battle was not reached");
        return;
    }
    for (int k = 0; k < 150; ++k) e.run_frame();  // the crew and the first teams in place

    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    SDL_Window* w = SDL_CreateWindow("battle", 0, 0, 480, 747, 0);
    SDL_Renderer* r = w ? SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (!r) {
        state.SkipWithError(SDL_GetError());
        if (w) SDL_DestroyWindow(w);
        return;
    }
    double ratio = 0, sprites = 0;
    {
        recording_canvas c(r, e);
        bare_drawer bare(r, e.sprites);
        platform::canvas* before = e.canvas_ptr();
        e.set_canvas(&c);
        const auto game_frame = [&] {
            c.calls.clear();
            c.begin_frame(e.view);
            e.run_frame();
            SDL_RenderPresent(r);
        };
        game_frame();  // textures made before timing
        bare.draw(c.calls);
        std::vector<double> ratios;
        for (auto _ : state) {
            auto t0 = clock_type::now();
            game_frame();
            const double game = seconds_since(t0);
            t0 = clock_type::now();
            bare.draw(c.calls);
            const double b = seconds_since(t0);
            state.SetIterationTime(game);
            ratios.push_back(game / b);
            sprites = static_cast<double>(c.calls.size());
        }
        ratio = median(ratios);
        e.set_canvas(before);
    }
    state.counters["vs_bare_sdl"] = ratio;
    state.counters["sprites"] = sprites;
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(w);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}
BENCHMARK(BM_WholeBattleFrameVsBareSdl)->UseManualTime()->Iterations(200)->Unit(benchmark::kMillisecond);

}  // namespace
