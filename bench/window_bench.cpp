// The game in a real window (a private Xvfb display, Mesa's software OpenGL without a GPU), each
// against a bare SDL program measured in the same run: the warm start to the first presented
// frame against opening the same window and presenting one frame; a whole frame of the busiest
// battle (simulation, drawing, present) against bare SDL drawing the same sprite list.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_ttf.h>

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
#include "busiest_battle.hpp"
#include "platform/engine.hpp"
#include "platform/fonts.hpp"
#include "platform/sdl/sdl_canvas.hpp"
#include "platform/sdl/window.hpp"
#include "tests/platform/xvfb_display.hpp"
#include "tools/replay/replay.hpp"

namespace {

using clock_type = std::chrono::steady_clock;

double seconds_since(clock_type::time_point t0) {
    return std::chrono::duration<double>(clock_type::now() - t0).count();
}

// Takes a copy, so the caller's samples keep their order. An even count yields the upper of the
// two middle values: {1, 2, 3, 4} gives v[2] = 3. No samples give 0.
double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Call this before SDL starts, because SDL reads these variables when it opens video or audio. On
// false the benchmark is already marked as skipped and the caller has only to return.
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
    // The clock starts before SDL does, so connecting to the display and opening the window count,
    // as they do for the game.
    const auto t0 = clock_type::now();
    SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    SDL_Window* w = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 480, 747,
                                     SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* r = w ? SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    // Stays 0 when no window or renderer could be made.
    double shown = 0;
    if (r) {
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        SDL_RenderPresent(r);
        shown = seconds_since(t0);
        SDL_DestroyRenderer(r);
    }
    if (w) SDL_DestroyWindow(w);
    // Balances the init above, so that this start leaves no video subsystem open for the next one
    // to profit from.
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return shown;
}

// The game as its executable starts it (its sound, the window), on `dir` for its saves and caches:
// the seconds from nothing to its first frame presented (0 when none was); then it quits.
double game_first_frame(const std::string& dir) {
    // Taken before the engine is constructed, so that its construction counts too.
    const auto t0 = clock_type::now();
    double shown = 0;
    platform::engine e;
    e.save_dir = dir;
    e.data_dir = STARCREW_DATA_DIR;
    e.cache_dir = (std::filesystem::path(dir) / "cache").string();
    e.svc.log_path = (std::filesystem::path(dir) / "services.log").string();
    platform::sdl::window_options o;
    // Keeps the time of the first presentation only and asks the engine to quit at once. It
    // captures locals by reference, which works because run_desktop is called within their
    // lifetime.
    o.on_presented = [&] {
        if (shown == 0) shown = seconds_since(t0);
        e.quit();
    };
    app::run_desktop(e, o);
    // A time counts only if the engine's frame counter stands at exactly 1; otherwise the result
    // is the same 0 as for a start that presented nothing.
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
    // An untimed bare start, the counterpart of the game's start above, so neither side pays
    // first-use costs in the first pair.
    bare_first_frame();
    // Each pair in turns, bare or game first; the median of the pairs' ratios.
    std::vector<double> ratios, games, bares;
    for (auto _ : state) {
        // Pairs 0, 2, 4 and so on run the bare program first, the others the game, so that an
        // advantage from going second does not always fall to one side.
        const bool bare_first = ratios.size() % 2 == 0;
        double bare = bare_first ? bare_first_frame() : 0;
        const double game = game_first_frame(dir);
        if (!bare_first) bare = bare_first_frame();
        state.SetIterationTime(game);
        // Dividing within a pair compares two starts made close together: 0.3 s against 0.1 s
        // gives 3, whatever the machine was doing during other pairs.
        ratios.push_back(game / bare);
        games.push_back(game * 1000);
        bares.push_back(bare * 1000);
    }
    // The three medians are taken separately, so game_ms divided by bare_ms need not equal this
    // ratio.
    state.counters["vs_bare_sdl"] = median(ratios);
    state.counters["game_ms"] = median(games);
    state.counters["bare_ms"] = median(bares);
    std::filesystem::remove_all(dir);
}
// Fifteen is odd, so the median is the true middle sample, the eighth in sorted order.
BENCHMARK(BM_WarmStartToFirstFrameVsBareWindow)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);

// Records what a frame draws on its way to the window, in scene points less the view: sprites
// (white flashes among them), filled rectangles, filled shapes (particles, pies, lines) and the
// lines of TrueType text.
class recording_canvas : public platform::sdl::sdl_canvas {
public:
    enum class kind { sprite, rect, shape, text };
    // One recorded drawing. base() fills the first four fields and the recording method adds those
    // its kind needs; the rest keep their defaults.
    struct call {
        kind k;
        bool additive;
        platform::colour col;
        double alpha;
        int spr = -1;  // sprites
        // Sprites use all of these. A rectangle keeps its smallest x and y here, and a line of
        // text the point where it starts.
        double index = 0, x = 0, y = 0, xs = 1, ys = 1, angle = 0;
        double x2 = 0, y2 = 0;                 // rects
        std::vector<platform::point> points;  // shapes
        // Borrowed from the font, not owned. bare_drawer casts it back to TTF_Font and also uses
        // it as part of a cache key.
        void* face = nullptr;                  // text: the TrueType font, the line at (x, y)
        std::string text;
    };
    recording_canvas(SDL_Renderer* r, platform::engine& e) : sdl_canvas(r, e), e_(e) {}

    // Like the other overrides, this records the call and then passes the unchanged arguments on
    // to the real canvas. The recording runs inside the timed game frame, so its cost is charged
    // to the game.
    void draw_sprite(int spr, double image_index, double x, double y, double xscale, double yscale, double angle,
                     platform::colour tint, double alpha) override {
        add_sprite(spr, image_index, x, y, xscale, yscale, angle, tint, alpha);
        sdl_canvas::draw_sprite(spr, image_index, x, y, xscale, yscale, angle, tint, alpha);
    }
    void white_flash(int spr, double image_index, double x, double y, double xscale, double yscale, double angle,
                     double amount, double alpha) override {
        // The flash is recorded as a white-tinted sprite whose strength is folded into its alpha:
        // amount 0.8 at alpha 0.5 is stored as 0.4.
        add_sprite(spr, image_index, x, y, xscale, yscale, angle, platform::colour::white(), amount * alpha);
        // add_sprite has just appended the call, so back() is this flash; it is marked additive
        // whatever blend mode the canvas is in.
        calls.back().additive = true;
        sdl_canvas::white_flash(spr, image_index, x, y, xscale, yscale, angle, amount, alpha);
    }
    void fill_rect(double x1, double y1, double x2, double y2, platform::colour c, double alpha) override {
        call k = base(kind::rect, c, alpha);
        // Corners may come in any order. With the view at (5, 0), the corners (50, 10) and (20,
        // 40) are stored as (15, 10) and (45, 40), so the replay never gets a negative size.
        k.x = std::min(x1, x2) - view().x, k.y = std::min(y1, y2) - view().y;
        k.x2 = std::max(x1, x2) - view().x, k.y2 = std::max(y1, y2) - view().y;
        calls.push_back(std::move(k));
        sdl_canvas::fill_rect(x1, y1, x2, y2, c, alpha);
    }
    void triangle_fan(const std::vector<platform::point>& pts, platform::colour c, double alpha) override {
        call k = base(kind::shape, c, alpha);
        for (const platform::point& p : pts) k.points.push_back({p.x - view().x, p.y - view().y});
        calls.push_back(std::move(k));
        sdl_canvas::triangle_fan(pts, c, alpha);
    }
    void line(double x1, double y1, double x2, double y2, double width, platform::colour c, double alpha) override {
        const double len = std::hypot(x2 - x1, y2 - y1);
        // A line without length has no direction to widen across, and dividing by len would fail,
        // so nothing is recorded; the real canvas still gets the call.
        if (len > 0) {
            // Turns the line into a rectangle of at least width 1. From (0, 0) to (10, 0) at width
            // 4, hw is 2 and the offset (0, 2), giving the corners (0, 2), (10, 2), (10, -2), (0,
            // -2). They run round the outline, as the replay's triangle fan needs.
            const double hw = std::max(width, 1.0) / 2, nx = -(y2 - y1) / len * hw, ny = (x2 - x1) / len * hw;
            call k = base(kind::shape, c, alpha);
            for (const platform::point& p : {platform::point{x1 + nx, y1 + ny}, platform::point{x2 + nx, y2 + ny},
                                             platform::point{x2 - nx, y2 - ny}, platform::point{x1 - nx, y1 - ny}})
                k.points.push_back({p.x - view().x, p.y - view().y});
            calls.push_back(std::move(k));
        }
        sdl_canvas::line(x1, y1, x2, y2, width, c, alpha);
    }
    // Unturned, unscaled text in TrueType fonts, line by line as the canvas lays it out.
    void draw_text(double x, double y, std::string_view text, const platform::text_style& st) override {
        const platform::laid_text& lt = platform::fonts(e_).layout(st.font, text, st.wrap_width);
        // Text in other kinds of font, and fully transparent text, adds no text call here, though
        // it is still passed on below.
        if (lt.face && lt.face->kind() == platform::font_kind::ttf && st.alpha > 0) {
            void* face = static_cast<platform::ttf_font*>(lt.face)->handle();
            const double step = lt.line_step(st.line_sep), height = lt.height(st.line_sep);
            // Offset of the block's upper edge from y: for a height of 60 it is 0, -30 or -60 for
            // top, middle and bottom.
            const double top = st.v == platform::valign::top ? 0 : st.v == platform::valign::middle ? -height / 2 : -height;
            for (size_t i = 0; i < lt.block.lines.size(); ++i) {
                const platform::laid_line& ln = lt.block.lines[i];
                // An empty line is not recorded, but i still advances, so the lines after it keep
                // their places.
                if (ln.text.empty() || !face) continue;
                const double lx = st.h == platform::halign::left     ? 0
                                  : st.h == platform::halign::center ? -ln.width / 2
                                                                     : -ln.width;
                call k = base(kind::text, st.col, st.alpha);
                k.face = face;
                k.text = ln.text;
                // With y 300, middle alignment, height 60, step 20 and the view at 0, the third
                // line lands at 300 - 30 + 40 = 310.
                k.x = x + lx - view().x, k.y = y + top + step * double(i) - view().y;
                calls.push_back(std::move(k));
            }
        }
        sdl_canvas::draw_text(x, y, text, st);
    }
    size_t count(kind k) const {
        return static_cast<size_t>(std::count_if(calls.begin(), calls.end(), [k](const call& c) { return c.k == k; }));
    }
    // Kept in drawing order and never emptied by the class itself; whoever drives the frames has
    // to clear it before each one.
    std::vector<call> calls;

private:
    // Reads the blend mode in force at this moment, so it must be called while the drawing is
    // being made, not afterwards.
    call base(kind k, platform::colour c, double alpha) const {
        call out;
        out.k = k;
        out.additive = blend() == platform::blend_mode::additive;
        out.col = c;
        out.alpha = alpha;
        return out;
    }
    void add_sprite(int spr, double index, double x, double y, double xs, double ys, double angle,
                    platform::colour tint, double alpha) {
        call k = base(kind::sprite, tint, alpha);
        // The view's corner is subtracted because the replay draws straight to the window and
        // knows no view.
        k.spr = spr, k.index = index, k.x = x - view().x, k.y = y - view().y, k.xs = xs, k.ys = ys, k.angle = angle;
        calls.push_back(std::move(k));
    }
    platform::engine& e_;
};

// The same list drawn with SDL alone: a texture per picture frame and per text line (made once),
// one SDL call per sprite, rectangle, shape or line of text.
class bare_drawer {
public:
    // Renderer and bank are borrowed and must outlive this object; the destructor still needs the
    // renderer for its textures.
    bare_drawer(SDL_Renderer* r, const platform::sprite_bank& bank) : r_(r), bank_(bank) {}
    ~bare_drawer() {
        for (auto& [k, t] : tex_) SDL_DestroyTexture(t);
        for (auto& [k, t] : text_) SDL_DestroyTexture(t.tex);
    }
    void draw(const std::vector<recording_canvas::call>& calls) {
        SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(r_, 0, 0, 0, 255);
        SDL_RenderClear(r_);
        // Recorded order is kept, since later drawings cover or blend with earlier ones.
        for (const auto& c : calls) {
            const SDL_BlendMode blend = c.additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
            // Clamped before the cast because a value outside 0 to 255 would not fit a Uint8. The
            // fraction is dropped, so 0.5 becomes 127.
            const auto a = static_cast<Uint8>(std::clamp(c.alpha, 0.0, 1.0) * 255);
            switch (c.k) {
                case recording_canvas::kind::sprite: sprite(c, blend, a); break;
                case recording_canvas::kind::rect: {
                    const SDL_FRect rc{float(c.x), float(c.y), float(c.x2 - c.x), float(c.y2 - c.y)};
                    SDL_SetRenderDrawBlendMode(r_, blend);
                    SDL_SetRenderDrawColor(r_, c.col.r, c.col.g, c.col.b, a);
                    SDL_RenderFillRectF(r_, &rc);
                    break;
                }
                case recording_canvas::kind::shape: {
                    if (c.points.size() < 3) break;
                    std::vector<SDL_Vertex> v;
                    for (const platform::point& p : c.points)
                        v.push_back({{float(p.x), float(p.y)}, {c.col.r, c.col.g, c.col.b, a}, {0, 0}});
                    std::vector<int> idx;
                    // Every triangle shares point 0: four points give the indices 0, 1, 2 and 0,
                    // 2, 3.
                    for (size_t i = 1; i + 1 < c.points.size(); ++i) idx.insert(idx.end(), {0, int(i), int(i + 1)});
                    SDL_SetRenderDrawBlendMode(r_, blend);
                    SDL_RenderGeometry(r_, nullptr, v.data(), int(v.size()), idx.data(), int(idx.size()));
                    break;
                }
                case recording_canvas::kind::text: {
                    const text_line& t = text(c);
                    // A line that could not be rendered has a null texture and is left out.
                    if (!t.tex) break;
                    const SDL_FRect dst{float(c.x), float(c.y), float(t.w), float(t.h)};
                    // The textures hold white text, so multiplying by the colour lets one texture
                    // serve every colour; that is why the cache key has none.
                    SDL_SetTextureColorMod(t.tex, c.col.r, c.col.g, c.col.b);
                    SDL_SetTextureAlphaMod(t.tex, a);
                    SDL_SetTextureBlendMode(t.tex, blend);
                    SDL_RenderCopyF(r_, t.tex, nullptr, &dst);
                    break;
                }
            }
        }
        SDL_RenderPresent(r_);
    }

private:
    struct text_line {
        SDL_Texture* tex = nullptr;
        int w = 0, h = 0;
    };
    void sprite(const recording_canvas::call& c, SDL_BlendMode blend, Uint8 a) {
        const platform::sprite* s = bank_.get(c.spr);
        if (!s || s->frames.empty()) return;
        const int f = s->frame_at(c.index);
        SDL_Texture* t = texture(c.spr, f, *s);
        if (!t) return;
        // The size uses the scale without its sign, which goes into the flip flags instead. A
        // sprite 32 wide with origin 16, drawn at x = 100 with scale -1.5, becomes 48 wide from
        // 76, mirrored.
        const double w = s->width * std::abs(c.xs), h = s->height * std::abs(c.ys);
        const SDL_FRect dst{static_cast<float>(c.x - s->xorigin * std::abs(c.xs)),
                            static_cast<float>(c.y - s->yorigin * std::abs(c.ys)), static_cast<float>(w),
                            static_cast<float>(h)};
        // The pivot is relative to dst, so turning leaves the sprite's origin at the recorded
        // position.
        const SDL_FPoint centre{static_cast<float>(s->xorigin * std::abs(c.xs)),
                                static_cast<float>(s->yorigin * std::abs(c.ys))};
        int flip = SDL_FLIP_NONE;
        if (c.xs < 0) flip |= SDL_FLIP_HORIZONTAL;
        if (c.ys < 0) flip |= SDL_FLIP_VERTICAL;
        SDL_SetTextureColorMod(t, c.col.r, c.col.g, c.col.b);
        SDL_SetTextureAlphaMod(t, a);
        SDL_SetTextureBlendMode(t, blend);
        // SDL turns clockwise for positive angles, the recorded ones go the other way, hence the
        // minus sign.
        SDL_RenderCopyExF(r_, t, nullptr, &dst, -c.angle, &centre, static_cast<SDL_RendererFlip>(flip));
    }
    SDL_Texture* texture(int spr, int f, const platform::sprite& s) {
        const auto key = std::make_pair(spr, f);
        if (auto it = tex_.find(key); it != tex_.end()) return it->second;
        SDL_Texture* t = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, s.width, s.height);
        // The last argument is the row length in bytes, four per pixel: 128 for a picture 32 wide.
        if (t) SDL_UpdateTexture(t, nullptr, s.frames[static_cast<size_t>(f)].pixels.data(), s.width * 4);
        // A failed texture is stored as null too, so it is not tried again on every frame.
        tex_[key] = t;
        return t;
    }
    // The returned reference points into the map, whose entries stay where they are when others
    // are inserted.
    const text_line& text(const recording_canvas::call& c) {
        const auto key = std::make_pair(c.face, c.text);
        if (auto it = text_.find(key); it != text_.end()) return it->second;
        text_line t;
        if (SDL_Surface* surf = TTF_RenderUTF8_Blended(static_cast<TTF_Font*>(c.face), c.text.c_str(),
                                                       SDL_Color{255, 255, 255, 255})) {
            t.tex = SDL_CreateTextureFromSurface(r_, surf);
            t.w = surf->w, t.h = surf->h;
            SDL_FreeSurface(surf);
        }
        return text_[key] = t;
    }
    SDL_Renderer* r_;
    const platform::sprite_bank& bank_;
    std::map<std::pair<int, int>, SDL_Texture*> tex_;
    std::map<std::pair<void*, std::string>, text_line> text_;
};

void BM_WholeBusiestBattleFrameVsBareSdl(benchmark::State& state) {
    test::xvfb_display x("1024x1280x24");
    if (!use_display(x, state)) return;
    // Busy, but without a canvas of its own; the recording canvas is installed below to draw it.
    bench::level40_battle b(true, false);
    platform::engine& e = b.e;

    // Set before the renderer and the textures are created, which is when SDL reads these hints.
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
    std::vector<double> ratios, games, bares, sprites, shapes, rects, texts;
    {
        // This block ends before the renderer is destroyed, because the canvas and the bare
        // drawer's textures depend on it.
        recording_canvas c(r, e);
        bare_drawer bare(r, e.sprites);
        // The engine outlives this block and the recording canvas does not, so the earlier pointer
        // is put back at the end.
        platform::canvas* before = e.canvas_ptr();
        e.set_canvas(&c);
        // One frame of the battle (its crew touched again as soon as charged) drawn and presented.
        const auto game_frame = [&] {
            // Emptied first, so that after the call the list holds exactly this frame, ready for
            // the bare drawer.
            c.calls.clear();
            c.begin_frame(e.view);
            b.step();
            SDL_RenderPresent(r);
        };
        for (int k = 0; k < 30; ++k) {  // textures made and every pipeline used before timing
            b.keep_up();
            game_frame();
            bare.draw(c.calls);
        }
        for (auto _ : state) {
            state.PauseTiming();
            // Done before t0 is read, so preparing the battle is not charged to the frame.
            b.keep_up();
            state.ResumeTiming();
            auto t0 = clock_type::now();
            game_frame();
            const double game = seconds_since(t0);
            t0 = clock_type::now();
            // Replays the list the game frame has just filled, so both times are for the same
            // picture; this one also includes a present.
            bare.draw(c.calls);
            const double bare_s = seconds_since(t0);
            state.SetIterationTime(game);
            ratios.push_back(game / bare_s);
            games.push_back(game * 1000);
            bares.push_back(bare_s * 1000);
            sprites.push_back(static_cast<double>(c.count(recording_canvas::kind::sprite)));
            shapes.push_back(static_cast<double>(c.count(recording_canvas::kind::shape)));
            rects.push_back(static_cast<double>(c.count(recording_canvas::kind::rect)));
            texts.push_back(static_cast<double>(c.count(recording_canvas::kind::text)));
        }
        e.set_canvas(before);
    }
    state.counters["vs_bare_sdl"] = median(ratios);
    state.counters["game_ms"] = median(games);
    state.counters["bare_ms"] = median(bares);
    state.counters["sprites"] = median(sprites);
    state.counters["shapes"] = median(shapes);
    state.counters["rects"] = median(rects);
    state.counters["text_lines"] = median(texts);
    state.counters["instances"] = static_cast<double>(e.all_instances().size());
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(w);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}
BENCHMARK(BM_WholeBusiestBattleFrameVsBareSdl)->UseManualTime()->Iterations(200)->Unit(benchmark::kMillisecond);

}  // namespace
