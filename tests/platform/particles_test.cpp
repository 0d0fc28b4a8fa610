// The particle facility: bursts and streams, regions and distributions, life, motion and
// change, destruction, and drawing at a system's depth.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/particles.hpp"
#include "support/probe.hpp"

namespace {

using platform::emitter_distribution;
using platform::emitter_shape;
using platform::particle_type;

// The debris of a hit: white squares flying out and fading.
particle_type debris(int life_min, int life_max) {
    // The three alpha entries are the opacity at the start, middle and end of a life, so 1, 1, 0
    // keeps a square opaque for the first half and fades it out over the second.
    particle_type t;
    t.size_min = 0.03;
    t.size_max = 0.07;
    t.size_change = 0.01;
    t.alpha[0] = t.alpha[1] = 1;
    t.alpha[2] = 0;
    t.speed_min = 10;
    t.speed_max = 40;
    // The change is applied after each step's move and the speed stops at 0: a start of 10 gives
    // moves of 10 and 3 and then rest, a start of 40 gives 40, 33, 26, 19, 12 and 5.
    t.speed_change = -7;
    t.direction_min = 0;
    t.direction_max = 359;
    t.orientation_change = 10;
    t.orientation_relative = true;
    t.additive = true;
    t.life_min = life_min;
    t.life_max = life_max;
    return t;
}

// Records what the particles draw, in order.
struct drawn : platform::canvas {
    // Calls add up from frame to frame, so a test that looks at one frame's drawing clears the
    // list just before it.
    std::vector<std::string> calls;
    void fill_rect(double x1, double y1, double x2, double y2, platform::colour c, double a) override {
        calls.push_back("rect");
    }
    // The number of points is part of the name, so "fan6" is one fan of six points, the form in
    // which a turned particle arrives here.
    void triangle_fan(const std::vector<platform::point>& pts, platform::colour c, double a) override {
        calls.push_back("fan" + std::to_string(pts.size()));
    }
    // The base version runs first, so recording adds to what a mode change normally does instead
    // of replacing it.
    void set_blend(platform::blend_mode m) override {
        canvas::set_blend(m);
        calls.push_back(m == platform::blend_mode::additive ? "additive" : "normal");
    }
    void draw_sprite(int spr, double, double, double, double, double, double, platform::colour, double) override {
        calls.push_back("sprite");
    }
};

}  // namespace

// The burst is made inside frame 2 and ages from that same frame on, so counts[k], taken after
// frame k + 2, sees particles that have lived k + 1 frames. counts[8] is nine frames, short of the
// least life of 10, and counts[14] is fifteen, the longest life.
TEST(particles, a_burst_of_30_with_life_10_to_15_is_gone_after_15_frames) {
    platform::engine e;
    test::start_empty(e);
    auto& w = platform::particles(e);
    const int sys = w.create_system();
    const int em = w.create_emitter(sys);
    const int d1 = w.create_type(debris(10, 15)), d2 = w.create_type(debris(10, 15));
    auto& hitter = test::add_probe(e, "hitter");
    hitter.on_step = [&](platform::engine& eng, platform::instance&) {
        // Without this guard every frame would add another 30 particles and the count would never
        // come down to 0.
        if (eng.frame() != 2) return;
        w.set_region(em, 70, 70, 130, 130, emitter_shape::ellipse, emitter_distribution::gaussian);
        w.burst(em, d1, 15);
        w.burst(em, d2, 15);
    };
    e.create("hitter", 0, 0);
    e.run_frame();
    EXPECT_EQ(w.count(sys), 0);
    std::vector<int> counts;  // after frames 2, 3, ...
    for (int f = 2; f <= 17; ++f) {
        e.run_frame();
        counts.push_back(w.count(sys));
    }
    EXPECT_EQ(counts[0], 30);
    EXPECT_EQ(counts[8], 30) << "none lives less than 10 frames";
    // Thirteen frames of age: this needs just one of the 30 to have drawn a life of 13 or less,
    // which a spread from 10 to 15 makes all but certain.
    EXPECT_LT(counts[12], 30);
    EXPECT_EQ(counts[14], 0) << "all gone 15 frames after the burst";
    EXPECT_EQ(counts[15], 0);
}

// Places 4000 particles per case and measures the share that falls inside the ellipse of half the
// radii. An even ellipse gives 1/4; an even rectangle gives pi / 16, about 0.196, because its
// corners lie outside the ellipse. A gaussian spread has to give clearly more than either.
TEST(particles, a_gaussian_region_is_denser_at_its_centre) {
    struct region_case {
        emitter_shape shape;
        emitter_distribution distribution;
        double inner_min, inner_max;  // share within half the radius (an even ellipse: 1/4)
    };
    const region_case cases[] = {
        {emitter_shape::ellipse, emitter_distribution::linear, 0.21, 0.29},
        {emitter_shape::ellipse, emitter_distribution::gaussian, 0.45, 1.0},
        {emitter_shape::rectangle, emitter_distribution::linear, 0.0, 0.25},
        {emitter_shape::rectangle, emitter_distribution::gaussian, 0.40, 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.shape) << "/" << int(c.distribution));
        // A bare world without an engine: no step is run, so the particles still stand where the
        // burst put them.
        platform::particle_world w;
        const int sys = w.create_system();
        const int em = w.create_emitter(sys);
        const int t = w.create_type();
        w.set_region(em, 100, 200, 300, 300, c.shape, c.distribution);  // radii 100 and 50
        w.burst(em, t, 4000);
        int inner = 0;
        for (const auto& p : w.particles_of(sys)) {
            // Scales the position to the region, whose centre is (200, 250), so that its edge is
            // at 1 on both axes. A particle at (250, 250) gives u = 0.5 and v = 0, which is just
            // counted as inner.
            const double u = (p.x - 200) / 100, v = (p.y - 250) / 50;
            if (c.shape == emitter_shape::ellipse) {
                EXPECT_LE(u * u + v * v, 1 + 1e-9);
            }
            EXPECT_LE(std::fabs(u), 1 + 1e-9);
            EXPECT_LE(std::fabs(v), 1 + 1e-9);
            if (u * u + v * v <= 0.25) ++inner;
        }
        const double share = inner / 4000.0;
        EXPECT_GE(share, c.inner_min);
        EXPECT_LE(share, c.inner_max);
    }
}

// The corners given to a line are its two ends, (0, 100) and (200, 0), so y = 100 - x / 2: a
// particle at x = 50 must have y = 75. The checks on lo and hi make sure that the whole length is
// used and not only a part of it.
TEST(particles, a_line_places_particles_between_its_ends) {
    platform::particle_world w;
    const int sys = w.create_system();
    const int em = w.create_emitter(sys);
    w.set_region(em, 0, 100, 200, 0, emitter_shape::line, emitter_distribution::linear);
    w.burst(em, w.create_type(), 500);
    double lo = 1e9, hi = -1e9;
    for (const auto& p : w.particles_of(sys)) {
        EXPECT_NEAR(p.y, 100 - p.x / 2, 1e-9);
        lo = std::min(lo, p.x);
        hi = std::max(hi, p.x);
    }
    EXPECT_LT(lo, 10);
    EXPECT_GT(hi, 190);
}

TEST(particles, a_stream_emits_its_count_every_frame_until_stopped) {
    platform::engine e;
    test::start_empty(e);
    auto& w = platform::particles(e);
    const int sys = w.create_system(15000);
    const int em = w.create_emitter(sys);
    particle_type star;
    // Far longer than the frames run here, so no particle dies and the count shows only what was
    // emitted.
    star.life_min = star.life_max = 28000;
    const int t = w.create_type(star);
    w.set_region(em, 0, 0, 480, 0, emitter_shape::line, emitter_distribution::linear);
    w.stream(em, t, 3);
    for (int f = 1; f <= 5; ++f) {
        e.run_frame();
        EXPECT_EQ(w.count(sys), 3 * f);
    }
    // A count of 0 ends the stream but leaves the emitter and its 15 particles alive.
    w.stream(em, t, 0);
    e.run_frame();
    EXPECT_EQ(w.count(sys), 15);
    // The stream is started again and its emitter destroyed before a frame runs, so the 2 are
    // never emitted, while the particles made earlier outlive their emitter.
    w.stream(em, t, 2);
    w.destroy_emitter(em);
    e.run_frame();
    EXPECT_EQ(w.count(sys), 15);
}

TEST(particles, motion_size_colour_and_opacity_change_over_the_life) {
    platform::particle_world w;
    const int sys = w.create_system();
    const int em = w.create_emitter(sys);
    particle_type fire;
    fire.size_min = fire.size_max = 0.16;
    fire.size_change = -0.04;
    fire.speed_min = fire.speed_max = 15;
    fire.speed_change = -5;
    fire.direction_min = fire.direction_max = 90;
    fire.set_colours(platform::colour::rgb(0xFBF1BF), platform::colour::rgb(0xF3BC25), platform::colour::rgb(0xBD2B13));
    fire.alpha[2] = 0;
    fire.life_min = fire.life_max = 8;
    // A region without size puts the particle at exactly (50, 50), which lets the positions below
    // be compared as plain numbers.
    w.set_region(em, 50, 50, 50, 50, emitter_shape::rectangle, emitter_distribution::linear);
    w.burst(em, w.create_type(fire), 1);
    const auto& p = w.particles_of(sys).front();
    EXPECT_EQ(p.colour_now(), platform::colour::rgb(0xFBF1BF));

    // Up at 15, 10, 5, then still: the speed stops at 0 rather than turning round.
    const double ys[] = {35, 25, 20, 20, 20};
    for (double y : ys) {
        w.step();
        EXPECT_NEAR(w.particles_of(sys).front().y, y, 1e-9);
        EXPECT_NEAR(w.particles_of(sys).front().x, 50, 1e-9);
    }
    // Fetched again after the steps, so nothing depends on the earlier reference still being
    // valid. The size went 0.16, 0.12, 0.08, 0.04, 0, and the fifth step would have made it
    // negative without the stop at 0.
    const auto& q = w.particles_of(sys).front();
    EXPECT_EQ(q.speed, 0);
    EXPECT_EQ(q.size, 0) << "the size stops at 0";
    // Age 5 of 8: past the middle colour toward the last, opacity falling from 1 toward 0.
    EXPECT_EQ(q.colour_now(), platform::colour({230, 152, 33}));
    // 5 / 8 is a quarter of the way through the second half, so opacity is 1 - 0.25. The colour
    // above uses the same quarter: red is 243 - 54 / 4 = 229.5, rounded to 230.
    EXPECT_NEAR(q.alpha_now(), 0.75, 1e-9);
}

// Each particle carries its own copy of the type in look, so editing or destroying the type
// changes later bursts only. The last step shows that living particles do not need the type any
// more.
TEST(particles, a_particle_keeps_the_type_it_was_made_from) {
    platform::particle_world w;
    const int sys = w.create_system();
    const int em = w.create_emitter(sys);
    const int t = w.create_type(debris(20, 20));
    w.type(t)->xscale = 0.5;
    w.burst(em, t, 5);
    w.type(t)->xscale = 1;
    w.burst(em, t, 5);
    w.destroy_type(t);
    w.burst(em, t, 5);  // a destroyed type makes nothing
    ASSERT_EQ(w.count(sys), 10);
    // Particles are listed in the order they were made, so the first five come from the burst
    // before the edit.
    for (int k = 0; k < 10; ++k) EXPECT_EQ(w.particles_of(sys)[k].look.xscale, k < 5 ? 0.5 : 1);
    w.step();
    EXPECT_EQ(w.count(sys), 10);
}

TEST(particles, destroying_a_system_removes_its_particles_and_emitters) {
    platform::engine e;
    drawn canvas;
    e.set_canvas(&canvas);
    test::start_empty(e);
    auto& w = platform::particles(e);
    const int sys = w.create_system();
    const int em = w.create_emitter(sys);
    const int t = w.create_type(debris(100, 100));
    w.set_region(em, 200, 300, 260, 360, emitter_shape::rectangle, emitter_distribution::linear);
    w.burst(em, t, 10);
    w.stream(em, t, 1);
    e.run_frame();
    // The 10 of the burst and the 1 that the stream adds during the frame.
    EXPECT_EQ(w.count(sys), 11);
    EXPECT_EQ(std::count(canvas.calls.begin(), canvas.calls.end(), "fan6"), 11);
    w.destroy_system(sys);
    EXPECT_FALSE(w.system_exists(sys));
    EXPECT_FALSE(w.emitter_exists(em));
    EXPECT_EQ(w.count(sys), 0);
    // The emitter went with its system, so this burst must be harmless, and no new emitter can be
    // made for the dead system: create_emitter answers -1.
    w.burst(em, t, 10);
    canvas.calls.clear();
    e.run_frame();
    EXPECT_EQ(std::count(canvas.calls.begin(), canvas.calls.end(), "rect"), 0)
        << "nothing is drawn for a destroyed system";
    EXPECT_EQ(w.create_emitter(sys), -1);
}

TEST(particles, systems_draw_at_their_depth_among_the_instances) {
    platform::engine e;
    drawn canvas;
    e.set_canvas(&canvas);
    test::start_empty(e);
    auto& unit = test::add_probe(e, "unit");
    unit.on_draw = [](platform::engine&, platform::instance&, platform::canvas& c) { c.draw_sprite(0, 0, 0, 0); };
    e.create("unit", 240, 400);
    auto& w = platform::particles(e);
    // A higher depth is drawn earlier, so 15000 ends up behind the unit and -10 in front of it.
    const int stars = w.create_system(15000), front = w.create_system(-10);
    particle_type star;
    star.size_min = star.size_max = 0.05;
    star.additive = true;
    particle_type spark = star;
    spark.additive = false;
    spark.orientation_min = spark.orientation_max = 30;  // turned: drawn as a fan
    const int e1 = w.create_emitter(stars), e2 = w.create_emitter(front), e3 = w.create_emitter(front);
    w.set_region(e1, 240, 400, 240, 400, emitter_shape::rectangle, emitter_distribution::linear);
    w.set_region(e2, 240, 400, 240, 400, emitter_shape::rectangle, emitter_distribution::linear);
    w.set_region(e3, -500, 400, -500, 400, emitter_shape::rectangle, emitter_distribution::linear);
    w.burst(e1, w.create_type(star), 2);
    w.burst(e2, w.create_type(spark), 1);
    w.burst(e3, w.create_type(spark), 3);  // outside the view: not drawn
    // Only the calls of the next frame are compared, and the list has to match exactly. The blend
    // calls count too: the mode must be back to normal after the additive stars, or the unit would
    // be drawn additively.
    canvas.calls.clear();
    e.run_frame();
    const std::vector<std::string> want = {"normal", "additive", "rect", "rect", "normal",  // stars, behind
                                           "normal", "sprite",                               // the unit
                                           "normal", "fan6", "normal",                       // in front
                                           "normal"};
    EXPECT_EQ(canvas.calls, want);
}
