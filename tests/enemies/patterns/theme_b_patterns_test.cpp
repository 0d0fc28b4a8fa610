// The patterns of the second theme flown from their dispatch frame: the triangles and zigzags,
// the band sweeps that turn back at most once, and the blinking hops.
#include <gtest/gtest.h>

#include <cmath>

#include "enemies/patterns/pattern_flight.hpp"

using namespace test;

namespace {

// Scene width, height and middle height, with 427 = 854 / 2. Turning points below are offsets from
// W / 2 and M, so mirrored rows share one formula through h.
constexpr double W = 480, H = 854, M = 427;

TEST(ThemeBPatterns, EveryRowFliesThroughTheSceneAndParks) {
    // Nine patterns of six rows give 54 flights, one unit at a time, each within the helper's
    // limit of 2000 frames.
    expect_every_row_parks("pat_b_all", {"e_pat_b_1s_2tri",     "e_pat_b_1s_zigzag_wide", "e_pat_b_1s_cross_side",
                           "e_pat_b_2s_2tri",     "e_pat_b_2s_mid_diamond", "e_pat_b_2s_cross",
                           "e_pat_b_b1s_scatter", "e_pat_b_b1s_star",       "e_pat_b_b1s_2tri"});
}

TEST(ThemeBPatterns, TwoTrianglesTurnLevelThenUpThenAwayDownTheDiagonal) {
    battle_scene s("pat_b_1s_2tri", 1, false);
    battle::unit& u = dispatch(s, "e_pat_b_1s_2tri", 1);  // h = 1
    const flight f = fly(s, u, 800);
    // One state for each leg: 8 runs down the diagonal, 9 runs level, 10 climbs and 7 leaves. The
    // turns are checked on either side of the frame where the state changes.
    const int out = f.first_in(8), level = f.first_in(9), up = f.first_in(10), away = f.first_in(7);
    // The drop snaps at (W/2 + 32, 224) on the frame the diagonal starts, at speed 5.
    EXPECT_NEAR(f.at(out).x, W / 2 + 32 + 5 * std::sqrt(0.5), 1e-9);
    // A step of 5 at 45 degrees moves 5 * 0.7071 = 3.54 px on each axis, so the first diagonal
    // frame is near (275.54, 227.54).
    EXPECT_NEAR(f.at(out).y, 224 + 5 * std::sqrt(0.5), 1e-9);
    EXPECT_EQ(f.at(out).direction, 315);
    // The diagonal covers 160 px on both axes, from (272, 224) to (432, 384). The tolerance is one
    // step at speed 5, because the unit may pass the corner and has already begun the level leg.
    EXPECT_NEAR(f.at(level).x, W / 2 + 192, 5);
    EXPECT_NEAR(f.at(level).y, 384, 5);
    EXPECT_EQ(f.at(level).direction, 180);
    EXPECT_LE(f.at(up - 1).x, W / 2 + 64);
    EXPECT_EQ(f.at(up).direction, 90);
    EXPECT_LE(f.at(away - 1).y, M - 192);
    EXPECT_EQ(f.at(away).direction, 315);
}

TEST(ThemeBPatterns, WideZigzagLegsRunOneHundredSixtyAcross) {
    battle_scene s("pat_b_zigzag_wide", 1, false);
    battle::unit& u = dispatch(s, "e_pat_b_1s_zigzag_wide", 0);  // h = 1
    const flight f = fly(s, u, 800);
    // Both legs slope 21.8 degrees below level: 360 - 21.8 to the right and 180 + 21.8 to the
    // left. That slope is 0.4, so 160 px across comes with 64 px down.
    EXPECT_NEAR(f.at(f.first_in(8)).direction, 338.2, 0.05);
    EXPECT_NEAR(f.at(f.first_in(9)).direction, 201.8, 0.05);
    EXPECT_GE(f.at(f.first_in(9) - 1).x, W / 2 - 32);
    // The leg to the left begins at 208 or beyond and ends at 48 or beyond, which gives the 160
    // px.
    EXPECT_LE(f.at(f.first_in(10) - 1).x, W / 2 - 192);
    EXPECT_EQ(f.at(f.first_in(8)).speed, 4);
}

// How often a unit's direction changes while it sweeps the band.
int band_turns(const flight& f, int from, int to) {
    int n = 0;
    // Starts one past from, so the direction taken on entering the sweep is not a turn. The end is
    // exclusive; callers pass out + 1 to include a change made on the leaving frame itself.
    for (int k = from + 1; k < to; ++k) n += f.at(k).direction != f.at(k - 1).direction;
    return n;
}

TEST(ThemeBPatterns, TheDiamondsEdgeUnitsNeverTurnAndTheInnerOnesTurnOnce) {
    battle_scene s("pat_b_mid_diamond", 1, false);
    for (int pos = 0; pos < 6; ++pos) {
        SCOPED_TRACE(pos);
        battle::unit& u = dispatch(s, "e_pat_b_2s_mid_diamond", pos);
        const flight f = fly(s, u, 800);
        const double h = pos % 2 == 0 ? 1 : -1;
        const int sweep = f.first_in(9), out = f.first_in(7);
        // A count of N acts N + 1 frames later, so a sweep of 91 frames matches a count of 90.
        EXPECT_EQ(out - sweep, 91);
        // Ten degrees below level: 350 to the right for even positions and 190 to the left for odd
        // ones.
        EXPECT_EQ(f.at(sweep).direction, 270 + 80 * h);
        const int turns = band_turns(f, sweep, out + 1);
        EXPECT_EQ(turns, pos >= 4 ? 0 : 1);
        // Leaves on the far side for the edge units, back the way it came for the others.
        const bool right = f.at(f.last() - 1).x > W / 2;
        // Position 4 has h = 1, sweeps right without turning and leaves on the right. Position 0
        // also sets out to the right but turns once and leaves on the left.
        EXPECT_EQ(right, pos >= 4 ? h > 0 : h < 0);
        // The scene is shared by all six positions, so the unit must go before the next one is
        // dispatched.
        s.e.destroy(u);
    }
}

TEST(ThemeBPatterns, TheCrossSweepTurnsBackOnceAndLeavesOnItsEntrySide) {
    battle_scene s("pat_b_2s_cross", 1, false);
    for (int pos : {0, 1}) {
        SCOPED_TRACE(pos);
        battle::unit& u = dispatch(s, "e_pat_b_2s_cross", pos);
        const flight f = fly(s, u, 800);
        const double h = pos == 0 ? 1 : -1;
        const int sweep = f.first_in(8), out = f.first_in(7);
        // Here the sweep climbs, 10 degrees above level: 10 to the right for row 0 and 170 to the
        // left for row 1.
        EXPECT_EQ(f.at(sweep).direction, h > 0 ? 10 : 170);
        EXPECT_EQ(band_turns(f, sweep, out + 1), 1);
        // Row 0 comes from the left, so after its single turn it must be left of 240 on its last
        // frame before parking.
        EXPECT_EQ(f.at(f.last() - 1).x < W / 2, h > 0);
        s.e.destroy(u);
    }
}

TEST(ThemeBPatterns, BlinkingUnitsWaitOffSceneThreeFramesThenStandInside) {
    const struct {
        const char* pattern;
        int pos, delay;
        // Length of the first hop in pixels; h below gives it the sign that leads into the scene.
        double first_dx;
    } cases[] = {{"e_pat_b_b1s_scatter", 0, 0, 96}, {"e_pat_b_b1s_star", 1, 5, 256}, {"e_pat_b_b1s_2tri", 0, 0, 272}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        battle_scene s("pat_b_blink", 1, false);
        battle::unit& u = dispatch(s, c.pattern, c.pos);
        const flight f = fly(s, u, 600);
        const int blink = f.first_in(8);
        // Without a delay state 8 shows at index 2. Row 1 of the star waits 5 frames more, so it
        // shows at index 7.
        ASSERT_EQ(blink, 2 + c.delay) << "state 1 passes to 3 at once; 3 counts the delay";
        const double h = c.pos == 0 ? -1 : 1;
        const double entry_x = f.at(blink).x;
        EXPECT_TRUE(entry_x > W || entry_x < 0);
        // Three frames at the entry x, and the hop lands on the fourth in a single jump, with no
        // frames in between.
        for (int k = blink; k < blink + 3; ++k) EXPECT_EQ(f.at(k).x, entry_x) << k;
        EXPECT_EQ(f.at(blink + 3).x, entry_x + c.first_dx * h);
        EXPECT_EQ(f.at(blink + 3).y, f.at(blink).y);
        // Once the second flash has grown, the unit stands where it settled, 10/32 px high.
        EXPECT_EQ(f.at(blink + 30).x, entry_x + c.first_dx * h);
        EXPECT_EQ(f.at(blink + 30).y, f.at(blink).y - 10.0 / 32);
        EXPECT_EQ(f.at(blink).tick, 15);
        const int out = f.first_in(7);
        // Three stands of 61 frames, 183 in all, before the unit leaves.
        EXPECT_EQ(out - blink, 3 * 61);
        // Begins after the first leaving frame, which may still carry the tick of the last stand.
        for (int k = out + 1; k <= f.last(); ++k) EXPECT_EQ(f.at(k).tick, 0) << "no shots while leaving";
    }
}

TEST(ThemeBPatterns, LevelRowsHopOnlySideways) {
    const struct {
        const char* pattern;
        int pos;
    } cases[] = {{"e_pat_b_b1s_scatter", 2}, {"e_pat_b_b1s_star", 3}, {"e_pat_b_b1s_2tri", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        battle_scene s("pat_b_level", 1, false);
        battle::unit& u = dispatch(s, c.pattern, c.pos);
        const flight f = fly(s, u, 600);
        // States 9 and 4 hold the second and third hops. Each hop is judged by the frame before
        // its state and one five frames in, when the jump has been made.
        const int second = f.first_in(9), third = f.first_in(4);
        EXPECT_NE(f.at(second + 5).x, f.at(second - 1).x);
        // Half a pixel covers the 10 / 32 px by which a unit settles, yet still catches a real
        // change of row.
        EXPECT_NEAR(f.at(second + 5).y, f.at(second - 1).y, 0.5);
        EXPECT_NEAR(f.at(third + 5).y, f.at(third - 1).y, 0.5);
    }
}

}  // namespace
