// The t_ and 2s patterns flown from their dispatch frame: the frames and positions their tables
// make, and every row of every pattern through a whole pass into the park.
#include <gtest/gtest.h>

#include <cmath>

#include "enemies/patterns/pattern_flight.hpp"

using namespace test;

namespace {

// Apart from the first test, which hands whole patterns to a shared check, the tests dispatch a
// row into a scene, fly it for a set number of frames and then read the recorded flight. They read
// it by frame number, or by the first frame of a state where the timing before that state is not
// the point. Expected places are offsets from W / 2 = 240 and M = 427, or plain numbers that do
// not follow a change of these.
constexpr double W = 480, M = 427;

TEST(TwosPatterns, EveryRowFliesThroughTheSceneAndParks) {
    expect_every_row_parks("pat_2s_all", {"e_pat_t_curve_in_uturn", "e_pat_t_top_zigzag", "e_pat_t_hori_zigzag",
                           "e_pat_t_cross_x",        "e_pat_t_enter_circle", "e_pat_2s_v",
                           "e_pat_2s_v_center",      "e_pat_2s_hori"});
}

TEST(TwosPatterns, TopZigzagStepsOnItsFrames) {
    battle_scene s("pat_top_zigzag", 1, false);
    battle::unit& u = dispatch(s, "e_pat_t_top_zigzag", 0);
    const flight f = fly(s, u, 600);
    EXPECT_EQ(f.at(1).x, 352);
    EXPECT_EQ(f.at(1).y, -128) << "placed on D + 1, the ease starts on the next frame";
    EXPECT_EQ(f.at(31).x, 352);
    EXPECT_EQ(f.at(31).y, M - 256) << "the drop has snapped before the first step";
    // Steps start 31 frames apart and are read 30 frames in, the last frame before the next
    // begins: 32 + 30 = 62, then 63. Each moves 64 down and 64 across, so y goes from 171 to 235,
    // 299, 363 and 427 while x swings between 288 and 352.
    const struct {
        int frame, state;
        double x, y;
    } steps[] = {{32, 8, 288, 235}, {63, 9, 352, 299}, {94, 10, 288, 363}, {125, 4, 352, 427}};
    for (const auto& st : steps) {
        SCOPED_TRACE(st.frame);
        // Checking the frame before as well pins the change of state to this exact frame.
        EXPECT_NE(f.at(st.frame - 1).state, st.state);
        EXPECT_EQ(f.at(st.frame).state, st.state) << "the step is made on its frame";
        EXPECT_EQ(f.at(st.frame + 30).x, st.x);
        EXPECT_EQ(f.at(st.frame + 30).y, st.y);
    }
    EXPECT_EQ(f.at(32).tick, 15);
    EXPECT_EQ(f.at(155).state, 4);
    EXPECT_EQ(f.at(156).state, 7);
    EXPECT_EQ(f.at(156).speed, 0);
    EXPECT_EQ(f.at(157).speed, 1) << "the first leaving step";
    EXPECT_EQ(f.at(157).direction, 0) << "h = -1 leaves to the right, on its own side";
}

TEST(TwosPatterns, EnterCircleTurnsFiveHundredFortyFourDegreesAndLeavesReversed) {
    for (int pos : {0, 1}) {
        SCOPED_TRACE(pos);
        battle_scene s("pat_enter_circle", 1, false);
        battle::unit& u = dispatch(s, "e_pat_t_enter_circle", pos);
        const flight f = fly(s, u, 600);
        const int loop = f.first_in(8), out = f.first_in(7);
        // The frame before the loop is read for the entry heading, so the loop must start after
        // frame 0.
        ASSERT_GT(loop, 0);
        EXPECT_EQ(out - loop, 136) << "a count of 135 runs on 136 frames";
        const double entry = f.at(loop - 1).direction;
        EXPECT_EQ(entry, pos == 0 ? 0 : 180);
        EXPECT_EQ(out - loop, 544 / 4);
        // The exact reverse of the entry is expected. 544 degrees is one turn and 184 more, so the
        // turning alone would not end on it.
        EXPECT_EQ(f.at(out).direction, pos == 0 ? 180 : 0);
    }
}

TEST(TwosPatterns, CurveInUturnCurvesFortyFiveFramesAndCrossXFliesItsAngles) {
    battle_scene s("pat_curve_cross", 1, false);
    battle::unit& c = dispatch(s, "e_pat_t_curve_in_uturn", 0);
    const flight fc = fly(s, c, 600);
    EXPECT_EQ(fc.first_in(8) - fc.first_in(3), 45);
    EXPECT_EQ(fc.at(fc.first_in(8)).speed, 4);
    for (int pos : {0, 1}) {
        SCOPED_TRACE(pos);
        battle::unit& u = dispatch(s, "e_pat_t_cross_x", pos);
        const flight f = fly(s, u, 600);
        // The two angles mirror each other left to right (540 - 324.46 = 215.54). They are rounded
        // to two places, hence the tolerance.
        EXPECT_NEAR(f.at(1).direction, pos == 0 ? 324.46 : 215.54, 0.01);
        EXPECT_EQ(f.at(1).speed, 7);
        const int back = f.first_in(9);
        // On the way back each side takes the other's angle, which reverses x and keeps the
        // vertical part.
        EXPECT_NEAR(f.at(back).direction, pos == 0 ? 215.54 : 324.46, 0.01);
        EXPECT_EQ(f.at(back).speed, 7);
    }
}

TEST(TwosPatterns, TheVPairsHoldOnTheirRowsAndCross) {
    battle_scene s("pat_2s_v", 1, false);
    const double row_y[] = {M - 160, M - 160, M - 192, M - 192, M - 224, M - 224};
    // Even rows start left of the centre and odd rows right; each further pair is 64 wider and 32
    // higher.
    const double start_x[] = {W / 2 - 64, W / 2 + 64, W / 2 - 128, W / 2 + 128, W / 2 - 192, W / 2 + 192};
    for (int pos = 0; pos < 6; ++pos) {
        SCOPED_TRACE(pos);
        battle::unit& u = dispatch(s, "e_pat_2s_v", pos);
        const flight f = fly(s, u, 800);
        // The ease snaps on the frame the drift starts, which moves the unit 0.5 down at once.
        const int hold = f.first_in(8);
        EXPECT_EQ(f.at(hold).x, start_x[pos]);
        EXPECT_EQ(f.at(hold).y, row_y[pos] + 0.5);
        EXPECT_EQ(f.at(hold).tick, 15);
        // After 91 frames of drifting the slide of 256 starts; it ends across the pair.
        const int slid = f.first_in(10);
        const double h = pos % 2 == 0 ? 1 : -1;
        // Row 0 slides from 176 to 432 and row 1 from 304 to 48, so partners swap sides.
        EXPECT_EQ(f.at(slid).x, start_x[pos] + 256 * h);
        // The direction is read one frame into state 7, and each row leaves the way it slid.
        EXPECT_EQ(f.at(f.first_in(7) + 1).direction, h < 0 ? 180 : 0);
    }
}

TEST(TwosPatterns, TheArrowAndTheSidePairsHoldWhereTheirTablesSay) {
    const struct {
        const char* pattern;
        double hold[6][2];
        double drift[2];  // the first drift step (x for h = 1, y)
    } cases[] = {
        {"e_pat_2s_v_center", {{240, 320}, {304, 288}, {176, 288}, {240, 256}, {176, 224}, {304, 224}}, {0, 0.5}},
        {"e_pat_2s_hori",
         {{128, M - 128}, {352, M - 128}, {64, M - 160}, {416, M - 160}, {64, M - 96}, {416, M - 96}},
         {0.5, 0}},
    };
    battle_scene s("pat_2s_hold", 1, false);
    for (const auto& c : cases)
        for (int pos = 0; pos < 6; ++pos) {
            SCOPED_TRACE(std::string(c.pattern) + " row " + std::to_string(pos));
            battle::unit& u = dispatch(s, c.pattern, pos);
            const flight f = fly(s, u, 800);
            // The first drift step is made on the frame the ease snaps.
            const int hold = f.first_in(8);
            // Taking the drift step off gives the table's place: row 1 of the side pairs is at
            // 351.5 here, and 351.5 + 0.5 = 352.
            EXPECT_EQ(f.at(hold).x - c.drift[0] * (pos % 2 == 0 ? 1 : -1), c.hold[pos][0]);
            EXPECT_EQ(f.at(hold).y - c.drift[1], c.hold[pos][1]);
            EXPECT_EQ(f.first_in(7) - hold, 151) << "five seconds of drift";
        }
}

}  // namespace
