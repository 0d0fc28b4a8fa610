// Particles as the software renderer draws them: a star field behind, debris and a fire ball in
// front of a ship, each at its system's depth.
#include <gtest/gtest.h>


#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/headless_canvas.hpp"
#include "platform/particles.hpp"
#include "platform/sdl/screenshot.hpp"
#include "support/png.hpp"
#include "support/probe.hpp"

namespace {

using platform::colour;
using platform::emitter_distribution;
using platform::emitter_shape;
using platform::particle_type;
using test::png_pixels;
using test::read_png;

// Pixels of a rectangle of the shot (rows counted from the view's top) that pass a test.
template <class F>
int count(const png_pixels& p, int x1, int y1, int x2, int y2, F f) {
    int n = 0;
    for (int y = std::max(0, y1); y < std::min(p.h, y2); ++y)
        for (int x = std::max(0, x1); x < std::min(p.w, x2); ++x) n += f(p.colour_at(x, y)) ? 1 : 0;
    return n;
}

}  // namespace

TEST(particles_screenshot, stars_debris_and_fire_at_their_depths) {
    platform::engine e;
    e.data_dir = STARCREW_DATA_DIR;
    const int box = test::add_box_picture(e, "spr_ship", 32, 32, 16, 16);
    auto& sky = test::add_probe(e, "obj_sky");
    sky.on_draw = [](platform::engine&, platform::instance&, platform::canvas& c) {
        c.fill_rect(0, 0, 480, 854, colour{10, 10, 40});
    };
    auto& ship = test::add_probe(e, "obj_ship");
    ship.on_draw = [](platform::engine&, platform::instance& self, platform::canvas& c) {
        c.draw_sprite(self.sprite_index, 0, self.x, self.y, 1, 1, 0, colour{60, 90, 160}, 1);
    };
    test::start_empty(e);
    e.create("obj_sky", 0, 0).depth = 20000;
    platform::instance& s = e.create("obj_ship", 240, 400);
    s.sprite_index = box;
    auto headless = platform::make_headless_canvas(e);
    e.set_canvas(headless.get());

    auto& w = platform::particles(e);
    const int front = w.create_system(), stars = w.create_system(15000);
    particle_type star;
    star.size_min = 0.01;
    star.size_max = 0.05;
    star.speed_min = 0.03;
    star.speed_max = 0.5;
    star.direction_min = star.direction_max = 270;
    star.additive = true;
    star.life_min = star.life_max = 28000;
    particle_type debris;
    debris.size_min = 0.03;
    debris.size_max = 0.07;
    debris.size_change = 0.01;
    debris.alpha[2] = 0;
    debris.speed_min = 10;
    debris.speed_max = 40;
    debris.speed_change = -7;
    debris.direction_max = 359;
    debris.orientation_change = 10;
    debris.orientation_relative = true;
    debris.additive = true;
    debris.life_min = 5;
    debris.life_max = 15;
    particle_type fire;
    fire.size_min = 0.16;
    fire.size_max = 0.32;
    fire.size_change = -0.04;
    fire.set_colours(colour{251, 241, 191}, colour{243, 188, 37}, colour{189, 43, 19});
    fire.speed_min = 15;
    fire.speed_max = 20;
    fire.speed_change = -5;
    fire.direction_min = fire.direction_max = 90;
    fire.direction_wobble = 10;
    fire.life_min = 3;
    fire.life_max = 12;

    const int star_em = w.create_emitter(stars), debris_em = w.create_emitter(front),
              fire_em = w.create_emitter(front);
    w.set_region(star_em, 0, 53, 480, 800, emitter_shape::rectangle, emitter_distribution::linear);
    w.burst(star_em, w.create_type(star), 150);
    w.set_region(debris_em, 210, 370, 270, 430, emitter_shape::ellipse, emitter_distribution::gaussian);
    const int d = w.create_type(debris);
    w.set_region(fire_em, 208, 536, 272, 632, emitter_shape::ellipse, emitter_distribution::gaussian);
    const int f = w.create_type(fire);
    for (int k = 0; k < 3; ++k) {
        w.burst(debris_em, d, 15);
        w.burst(fire_em, f, 5);
        e.run_frame();
    }
    w.burst(debris_em, d, 15);
    w.burst(fire_em, f, 5);

    const char* out = std::getenv("STARCREW_SHOT_OUT");
    const std::string path =
        (std::filesystem::path(out ? out : testing::TempDir()) / "particles_shot.png").string();
    ASSERT_TRUE(platform::sdl::screenshot(e, path));
    std::printf("particle screenshot: %s\n", path.c_str());
    const png_pixels p = read_png(path);
    ASSERT_EQ(p.w, 480);
    const int top = 53;  // scene y of the shot's first row

    auto whitish = [](colour c) { return c.r > 150 && c.g > 150 && c.b > 150; };
    auto fiery = [](colour c) { return c.r > 170 && c.b < 150 && c.r > c.b + 60; };
    // Stars over the sky, away from the effects.
    EXPECT_GT(count(p, 0, 0, 480, 250, whitish), 20);
    // Debris flies out around the ship.
    EXPECT_GT(count(p, 140, 300 - top, 340, 500 - top, whitish), 40);
    // The fire ball rises from its region in flame colours.
    EXPECT_GT(count(p, 180, 420 - top, 300, 640 - top, fiery), 200);
    // The stars are behind the ship: its middle, where no debris lies, keeps its own colour.
    int ship_pixels = count(p, 224, 384 - top, 256, 416 - top, [](colour c) { return c == colour{60, 90, 160}; });
    EXPECT_GT(ship_pixels, 0);
}
