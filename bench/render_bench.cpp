// Drawing a battle-sized frame (200 sprites, 40 texts) with the window's accelerated renderer
// (under a private Xvfb display: Mesa's software OpenGL on a machine without a GPU) and with the
// software renderer of screenshots.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine.hpp"
#include "platform/fonts.hpp"
#include "platform/sdl/screenshot.hpp"
#include "platform/sdl/sdl_canvas.hpp"
#include "platform/sprite.hpp"
#include "tests/platform/xvfb_display.hpp"

namespace {

using namespace platform;

// Eight 32 x 32 ships of four frames each, symmetric pixel noise, and the texts of a battle.
struct battle_frame {
    // Must stay above `fonts`: members are built in declaration order, and the font registry's
    // constructor is handed this bank.
    sprite_bank bank;
    font_registry fonts{STARCREW_DATA_DIR, bank};
    // What the bank returned for each ship, in order of creation; draw() picks among the eight
    // with k % 8.
    std::vector<int> ships;
    int battle_font = -1, lang_font = -1;

    battle_frame() {
        // A fixed seed gives the same pixels on every run, so the software and the accelerated
        // benchmark draw identical ships.
        uint32_t seed = 12345;
        auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
        for (int k = 0; k < 8; ++k) {
            sprite s;
            s.name = "spr_ship_" + std::to_string(k);
            s.width = s.height = 32;
            s.xorigin = s.yorigin = 16;
            for (int f = 0; f < 4; ++f) {
                sprite_frame fr;
                fr.pixels.assign(32 * 32, 0);
                // Only columns 4 to 15 are generated; each pixel is mirrored to 31 - x, so column
                // 4 also fills column 27. The outer four pixels on every side stay transparent.
                for (int y = 4; y < 28; ++y)
                    for (int x = 4; x < 16; ++x)
                        if ((next() >> 16) % 3 != 0) {
                            // The alpha byte is forced to opaque and the noise supplies the other
                            // three. The test above lets two remainders of three through, so about
                            // a third of the pixels remain clear.
                            const uint32_t c = 0xFF000000u | (next() & 0xFFFFFFu);
                            fr.pixels[y * 32 + x] = fr.pixels[y * 32 + 31 - x] = c;
                        }
                s.frames.push_back(std::move(fr));
            }
            s.compute_masks();
            ships.push_back(bank.add(std::move(s)));
        }
        battle_font = fonts.find("font_battle");
        lang_font = fonts.find("font_latin");
    }

    // Everything follows from k and the frame number n, so equal n gives an equal picture. Raising
    // n shifts the ships sideways, turns some of them and advances their pictures, one picture per
    // four frames.
    void draw(canvas& c, int n) const {
        for (int k = 0; k < 200; ++k) {
            // For k = 20 and n = 5, x is 20 + 745 % 440 = 325 and y is 80 + 1060 % 700 = 440. The
            // remainder wraps x back to 20 after 459.
            const double x = 20 + (k * 37 + n) % 440, y = 80 + (k * 53) % 700;
            // Every third ship turns by 3 degrees a frame and the rest stay upright, so both
            // turned and unturned copies are measured.
            const double angle = (k % 3 == 0) ? (k * 7 + n * 3) % 360 : 0;
            const double scale = 1 + (k % 4) * 0.5;
            // One ship in ten is additive, which makes the blend mode change again and again
            // within the frame.
            c.set_blend(k % 10 == 0 ? blend_mode::additive : blend_mode::normal);
            if (k % 25 == 0)
                c.white_flash(ships[k % 8], n / 4.0, x, y, scale, scale, angle, 0.5);
            else
                c.draw_sprite(ships[k % 8], k + n / 4.0, x, y, k % 7 == 0 ? -scale : scale, scale, angle,
                              colour::rgb(0xFFFFFF - (k % 5) * 0x101010), k % 6 == 0 ? 0.6 : 1);
        }
        c.set_blend(blend_mode::normal);
        text_style dmg;
        dmg.font = battle_font;
        dmg.h = halign::center;
        dmg.v = valign::bottom;
        // Each of the 36 numbers is drawn twice, the dark copy first and one unit right and down,
        // so that the white one covers it and leaves a shadow. With the four messages that makes
        // 76 text calls.
        for (int k = 0; k < 36; ++k) {
            const std::string t = std::to_string(10 + (k * 17) % 300);  // damage numbers
            dmg.xscale = dmg.yscale = k % 4 == 0 ? 1.5 : 1;
            dmg.col = colour{64, 64, 64};
            c.draw_text(41 + k * 12, 301 + (k * 29) % 400, t, dmg);
            dmg.col = colour::white();
            c.draw_text(40 + k * 12, 300 + (k * 29) % 400, t, dmg);
        }
        text_style pop;
        pop.font = lang_font;
        pop.h = halign::center;
        pop.v = valign::middle;
        pop.wrap_width = 245;
        pop.line_sep = 20;
        c.draw_text(240, 400, "You won the battle!#Every crew member gains EXP and the ship earns gold.", pop);
        c.draw_text(240, 500, "暂无影片，#请稍后再试。", pop);
        c.draw_text(240, 600, "Video not ready.#Pls try again later.", pop);
        c.draw_text(240, 700, "Couldn't connect#to server :(", pop);
    }
};

void BM_RenderBattleFrameSoftware(benchmark::State& state) {
    battle_frame b;
    sdl::software_frame frame(480, 747);
    if (!frame.ok()) {
        state.SkipWithError("no software renderer");
        return;
    }
    // Declared after the battle frame and the renderer's owner, so it is destroyed before the
    // bank, fonts and renderer it was given.
    sdl::sdl_canvas c(frame.renderer(), b.bank, [&b]() -> font_registry& { return b.fonts; });
    const view_port vp = portrait_view(480, 747);
    c.begin_frame(vp);
    b.draw(c, 0);  // textures and text lines made before timing
    int n = 0;
    for (auto _ : state) {
        c.begin_frame(vp);
        b.draw(c, n++);
        // SDL may queue drawing commands; without the flush an iteration could end before its
        // pixels were drawn.
        SDL_RenderFlush(frame.renderer());
    }
    state.SetLabel("software");
}
BENCHMARK(BM_RenderBattleFrameSoftware)->Unit(benchmark::kMillisecond);

void BM_RenderBattleFrameAccelerated(benchmark::State& state) {
    test::xvfb_display x("1024x1280x24");
    if (!x.ok()) {
        state.SkipWithError(("no X display: " + x.why()).c_str());
        return;
    }
    ::setenv("DISPLAY", x.name().c_str(), 1);
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
    // The two variables above have to be set first, because SDL picks its video driver and display
    // during this call.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    SDL_Window* w = SDL_CreateWindow("render bench", 0, 0, 480, 747, 0);
    // A failed window also leaves the renderer null, so the one test below handles both failures.
    SDL_Renderer* r = w ? SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (!r) {
        state.SkipWithError(SDL_GetError());
        if (w) SDL_DestroyWindow(w);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return;
    }
    SDL_RendererInfo info;
    SDL_GetRendererInfo(r, &info);
    {
        // The enclosing block ends before SDL_DestroyRenderer, so the canvas is gone while its
        // renderer still exists.
        battle_frame b;
        sdl::sdl_canvas c(r, b.bank, [&b]() -> font_registry& { return b.fonts; });
        const view_port vp = portrait_view(480, 747);
        c.begin_frame(vp);
        b.draw(c, 0);
        SDL_RenderPresent(r);
        int n = 0;
        for (auto _ : state) {
            c.begin_frame(vp);
            b.draw(c, n++);
            // Presenting ends the frame here, so the time includes handing the picture to the
            // window.
            SDL_RenderPresent(r);
        }
    }
    state.SetLabel(std::string("accelerated: ") + info.name);
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(w);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
BENCHMARK(BM_RenderBattleFrameAccelerated)->Unit(benchmark::kMillisecond);

}  // namespace
