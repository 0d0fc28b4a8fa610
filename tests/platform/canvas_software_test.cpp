// The SDL canvas drawn by the software renderer: pixels checked against the formulas.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/engine.hpp"
#include "platform/fonts.hpp"
#include "platform/sdl/screenshot.hpp"
#include "platform/sdl/sdl_canvas.hpp"
#include "platform/sprite.hpp"

using namespace platform;
using platform::sdl::sdl_canvas;
using platform::sdl::software_frame;

namespace {

struct rgb {
    int r, g, b;
};
rgb split(uint32_t p) { return {int(p >> 16 & 255), int(p >> 8 & 255), int(p & 255)}; }

// A software frame of the desktop view (480 x 747 showing scene rows 53..800) with a canvas on it.
struct rig {
    sprite_bank bank;
    font_registry reg{STARCREW_DATA_DIR, bank};
    std::vector<std::string> log;
    software_frame frame{480, 747};
    sdl_canvas sc{frame.renderer(), bank, [this]() -> font_registry& { return reg; },
                  [this](const std::string& l) { log.push_back(l); }};
    canvas& c = sc;  // as draw handlers see it
    view_port vp = portrait_view(480, 747);

    rig() { sc.begin_frame(vp); }
    // The pixel showing scene point (x, y).
    rgb at(double x, double y) {
        SDL_RenderFlush(frame.renderer());
        const point o = sc.fit().to_output(x, y);
        return split(frame.pixel(int(o.x), int(o.y)));
    }
    int add(const std::string& name, int w, int h, std::vector<uint32_t> px, int xo = 0, int yo = 0) {
        sprite s;
        s.name = name;
        s.width = w;
        s.height = h;
        s.xorigin = xo;
        s.yorigin = yo;
        s.frames.push_back({std::move(px), {}, {}});
        s.compute_masks();
        return bank.add(std::move(s));
    }
};

TEST(SoftwareCanvas, WhiteFlashScalesTheColourAndAddsTheSilhouette) {
    // Over a known background: opaque red, opaque mixed, half-transparent blue, fully clear.
    const rgb bg{40, 80, 120};
    const uint32_t px[4] = {0xFFFF0000u, 0xFF0AC864u, 0x800000FFu, 0x00FFFFFFu};
    for (const double amount : {0.0, 0.25, 0.5, 0.8, 1.0}) {
        rig t;
        const int spr = t.add("spr_unit", 4, 1, {px, px + 4});
        t.c.fill_rect(0, 53, 480, 800, colour{uint8_t(bg.r), uint8_t(bg.g), uint8_t(bg.b)});
        t.c.white_flash(spr, 0, 100, 300, 1, 1, 0, amount);
        for (int k = 0; k < 4; ++k) {
            const double a = double(px[k] >> 24) / 255;
            const rgb c = split(px[k]);
            const rgb got = t.at(100 + k, 300);
            auto expect = [&](int cc, int bb) {
                return std::min(255.0, cc * (1 - amount) * a + bb * (1 - a) + 255 * amount * a);
            };
            EXPECT_NEAR(got.r, expect(c.r, bg.r), 2) << "pixel " << k << " amount " << amount;
            EXPECT_NEAR(got.g, expect(c.g, bg.g), 2) << "pixel " << k << " amount " << amount;
            EXPECT_NEAR(got.b, expect(c.b, bg.b), 2) << "pixel " << k << " amount " << amount;
        }
    }
}

TEST(SoftwareCanvas, TheTextureIsMadeFromTheBanksPixelsSoTheMaskMatches) {
    // Drawn once over black and once over white, the frame's alpha comes back from the two
    // results; the solid pixels (alpha >= 128) are exactly those of the collision mask.
    std::vector<uint32_t> px;
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 10; ++x) {
            const uint32_t a = uint32_t((x * 37 + y * 91) % 256);
            px.push_back(a << 24 | uint32_t(x * 25) << 16 | uint32_t(y * 20) << 8 | 0x40u);
        }
    rig black, white;
    const int sb = black.add("spr_ship", 10, 12, px, 3, 4);
    const int sw = white.add("spr_ship", 10, 12, px, 3, 4);
    white.c.fill_rect(0, 53, 480, 800, colour::white());
    black.c.draw_sprite(sb, 0, 200, 200);
    white.c.draw_sprite(sw, 0, 200, 200);
    const sprite& s = *black.bank.get(sb);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 10; ++x) {
            const rgb k = black.at(200 - 3 + x, 200 - 4 + y), w = white.at(200 - 3 + x, 200 - 4 + y);
            const double alpha = 1 - double(w.g - k.g) / 255;
            const uint32_t want = px[y * 10 + x];
            EXPECT_NEAR(alpha * 255, double(want >> 24), 2.5) << x << "," << y;
            EXPECT_NEAR(k.r, double(want >> 16 & 255) * (want >> 24) / 255, 1.5) << x << "," << y;
            if (std::abs(alpha * 255 - 128) > 3) {
                EXPECT_EQ(alpha * 255 >= 128, s.frames[0].solid[y * 10 + x] != 0) << x << "," << y;
            }
        }
}

TEST(SoftwareCanvas, RotationIsAnticlockwiseAndNegativeScaleMirrorsAboutTheOrigin) {
    // A 3 x 1 bar from its origin at the left pixel: red, green, blue.
    const std::vector<uint32_t> bar{0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu};
    struct row {
        double angle, xscale, yscale;
        double bx, by;  // the centre of the blue pixel, relative to the origin
    };
    const row rows[] = {{0, 1, 1, 2.5, 0.5},    {90, 1, 1, 0.5, -2.5}, {180, 1, 1, -2.5, -0.5},
                        {270, 1, 1, -0.5, 2.5}, {0, -1, 1, -2.5, 0.5}, {0, 3, 1, 7.5, 0.5},
                        {0, 1, -1, 2.5, -0.5}};
    for (const row& r : rows) {
        rig t;
        const int spr = t.add("spr_bar", 3, 1, bar, 0, 0);
        t.c.draw_sprite(spr, 0, 240, 400, r.xscale, r.yscale, r.angle);
        const rgb tip = t.at(240 + r.bx, 400 + r.by);
        EXPECT_GT(tip.b, 200) << "angle " << r.angle << " xscale " << r.xscale;
        EXPECT_LT(tip.r + tip.g, 60) << "angle " << r.angle << " xscale " << r.xscale;
    }
}

TEST(SoftwareCanvas, PartOfASpriteAndTintAndOpacity) {
    rig t;
    std::vector<uint32_t> px(16);
    for (int k = 0; k < 16; ++k) px[k] = 0xFF000000u | uint32_t(k * 16) << 16 | 0xFF00u;
    const int spr = t.add("spr_grid", 4, 4, px, 2, 2);
    // Columns 1..2 of rows 2..3, corner at (50, 100), doubled.
    t.c.draw_sprite_part(spr, 0, 1, 2, 2, 2, 50, 100, 2, 2);
    EXPECT_EQ(t.at(50.5, 100.5).r, 9 * 16);  // frame pixel (1, 2)
    EXPECT_EQ(t.at(53.5, 103.5).r, 14 * 16);  // frame pixel (2, 3)
    EXPECT_EQ(t.at(54.5, 100.5).g, 0);       // nothing beyond the part
    // Tinted half green at half opacity over black.
    t.c.draw_sprite(spr, 0, 300, 300, 1, 1, 0, colour{255, 128, 255}, 0.5);
    EXPECT_NEAR(t.at(298.5, 298.5).g, 255 * 128 / 255 * 0.5, 2);
}

TEST(SoftwareCanvas, ShapesAndAdditiveBlending) {
    rig t;
    t.c.fill_rect(10, 100, 50, 140, colour{100, 100, 100});
    t.c.set_blend(blend_mode::additive);
    t.c.fill_rect(30, 100, 70, 140, colour{50, 60, 200}, 1);
    t.c.set_blend(blend_mode::normal);
    EXPECT_EQ(t.at(20, 120).r, 100);
    EXPECT_EQ(t.at(40, 120).r, 150);
    EXPECT_EQ(t.at(40, 120).b, 255);  // clamped
    EXPECT_EQ(t.at(60, 120).g, 60);

    t.c.outline_rect(100, 100, 140, 140, colour::white());
    EXPECT_EQ(t.at(100.5, 120).r, 255);
    EXPECT_EQ(t.at(120, 120).r, 0);

    // A rounded box leaves its corners empty and fills its middle and edges.
    t.c.fill_round_rect(200, 100, 260, 160, 12, colour{0, 200, 0}, 1);
    EXPECT_EQ(t.at(230, 130).g, 200);
    EXPECT_EQ(t.at(230, 100.5).g, 200);
    EXPECT_EQ(t.at(200.5, 100.5).g, 0);
    t.c.outline_round_rect(300, 100, 360, 160, 12, colour{0, 0, 200}, 1);
    EXPECT_EQ(t.at(330, 100.5).b, 200);
    EXPECT_EQ(t.at(330, 130).b, 0);

    // A fan: a triangle from (100, 300) to (160, 300) and (100, 360).
    t.c.triangle_fan({{100, 300}, {160, 300}, {100, 360}}, colour{255, 0, 0}, 1);
    EXPECT_EQ(t.at(110, 310).r, 255);
    EXPECT_EQ(t.at(150, 350).r, 0);

    t.c.line(300, 300, 400, 300, 4, colour{0, 255, 0}, 1);
    EXPECT_EQ(t.at(350, 301).g, 255);
    EXPECT_EQ(t.at(350, 304).g, 0);
}

TEST(SoftwareCanvas, TextAlignsAsMeasured) {
    // The lit pixels of a line lie where its measured width and the alignment put them.
    struct row {
        halign h;
        valign v;
    };
    for (const row r : {row{halign::left, valign::top}, row{halign::center, valign::middle},
                        row{halign::right, valign::bottom}}) {
        rig t;
        text_style st;
        st.font = t.reg.find("font_latin");
        st.h = r.h;
        st.v = r.v;
        const std::string text = "Tap to Resume";
        const double w = t.c.text_width(text, st), h = t.c.text_height(text, st);
        t.c.draw_text(240, 400, text, st);
        SDL_RenderFlush(t.frame.renderer());
        int minx = 10000, maxx = -1, miny = 10000, maxy = -1;
        for (int y = 0; y < 747; ++y)
            for (int x = 0; x < 480; ++x)
                if (t.frame.pixel(x, y) != 0) {
                    minx = std::min(minx, x), maxx = std::max(maxx, x);
                    miny = std::min(miny, y + 53), maxy = std::max(maxy, y + 53);
                }
        const double left = r.h == halign::left ? 240 : r.h == halign::center ? 240 - w / 2 : 240 - w;
        const double top = r.v == valign::top ? 400 : r.v == valign::middle ? 400 - h / 2 : 400 - h;
        EXPECT_NEAR(minx, left, 2.5) << text;
        EXPECT_NEAR(maxx + 1, left + w, 2.5) << text;
        EXPECT_GE(miny, top) << text;
        EXPECT_LE(maxy, top + h) << text;
    }
}

TEST(SoftwareCanvas, SpriteFontGlyphsAreDrawnWhereTheyAreMeasured) {
    rig t;
    // Glyph frames 6 x 8; 'I' has columns 2..3 opaque, 'L' column 0..4.
    sprite s;
    s.name = "spr_font_classic_13";
    s.width = 6;
    s.height = 8;
    for (int k = 0; k < 95; ++k) s.frames.push_back({std::vector<uint32_t>(48, 0), {}, {}});
    for (int y = 0; y < 8; ++y) {
        for (int x = 2; x <= 3; ++x) s.frames['I' - 32].pixels[y * 6 + x] = 0xFFFFFFFFu;
        for (int x = 0; x <= 4; ++x) s.frames['L' - 32].pixels[y * 6 + x] = 0xFFFFFFFFu;
    }
    s.compute_masks();
    t.bank.add(std::move(s));
    text_style st;
    st.font = t.reg.find("font_classic_13");
    EXPECT_EQ(t.c.text_width("IL", st), 2 + 5 - 1);
    t.c.draw_text(100, 200, "IL", st);
    // 'I' at columns 100..101, 'L' set one pixel closer: 101..105.
    EXPECT_EQ(t.at(99.5, 203.5).r, 0);
    EXPECT_EQ(t.at(100.5, 203.5).r, 255);
    EXPECT_EQ(t.at(105.5, 203.5).r, 255);
    EXPECT_EQ(t.at(106.5, 203.5).r, 0);
}

TEST(SoftwareCanvas, AMissingPictureIsLoggedOnceAndDrawsNothing) {
    rig t;
    t.c.draw_sprite(42, 0, 100, 100);
    t.c.draw_sprite(42, 0, 100, 100);
    t.c.white_flash(-1, 0, 100, 100, 1, 1, 0, 0.5);
    EXPECT_EQ(t.log.size(), 2u);
}

TEST(SoftwareCanvas, NothingIsDrawnOutsideThePort) {
    // A window wider than the display: bars left and right stay black.
    software_frame frame(700, 747);
    sprite_bank bank;
    font_registry reg(STARCREW_DATA_DIR, bank);
    sdl_canvas sc(frame.renderer(), bank, [&]() -> font_registry& { return reg; });
    sc.begin_frame(portrait_view(480, 747));
    canvas& c = sc;
    c.fill_rect(-100, 0, 600, 854, colour::white());
    SDL_RenderFlush(frame.renderer());
    EXPECT_EQ(frame.pixel(50, 300), 0u);
    EXPECT_EQ(frame.pixel(650, 300), 0u);
    EXPECT_EQ(frame.pixel(350, 300), 0xFFFFFFu);
    EXPECT_EQ(frame.pixel(110, 300), 0xFFFFFFu);
}

}  // namespace
