// The patterns of the third and fourth themes flown from their dispatch frame: the slow glides,
// the drill's shake and dive, the zigzags and the climbing arc out through the top edge.
#include <gtest/gtest.h>

#include <cmath>

#include "enemies/patterns/pattern_flight.hpp"

using namespace test;

namespace {

// Scene width, height and middle height, with 427 = 854 / 2. Mirrored rows are checked with the
// same offsets, taken from the other side.
constexpr double W = 480, H = 854, M = 427;

TEST(ThemeCdPatterns, EveryRowFliesThroughTheSceneAndParks) {
    // Nine patterns of six rows, 54 flights in all, with each unit destroyed before the next is
    // dispatched.
    expect_every_row_parks("pat_cd_all", {"e_pat_c_1s_v",          "e_pat_c_drill_v",        "e_pat_c_1s_top_down",
                           "e_pat_c_bomb_3x3",      "e_pat_c_drill_3x3",      "e_pat_c_bomb_3x3_back",
                           "e_pat_d_2s_top_zigzag", "e_pat_d_2s_hori_zigzag", "e_pat_d_r1s_2cricle"});
}

TEST(ThemeCdPatterns, TheGlidesTakeTheirDirectionsAndTheirLengths) {
    const struct {
        const char* pattern;
        double first, second;  // directions for h = 1
        // Lengths of the two glides in frames, each one more than its count: 31, 91 and 121 come
        // from 30, 90 and 120.
        int first_frames, second_frames;
        // Whether the unit holds its fire once it leaves; only the top-down pattern goes on
        // shooting.
        bool stops;
    } cases[] = {
        {"e_pat_c_1s_v", 270, 340, 31, 121, true},       {"e_pat_c_drill_v", 270, 340, 31, 121, true},
        {"e_pat_c_1s_top_down", 330, 210, 91, 91, false}, {"e_pat_c_bomb_3x3", 340, 200, 121, 91, true},
        {"e_pat_c_drill_3x3", 355, 185, 121, 91, true},   {"e_pat_c_bomb_3x3_back", 20, 160, 91, 121, true},
    };
    for (const auto& c : cases)
        for (int pos : {0, 1}) {
            SCOPED_TRACE(std::string(c.pattern) + " row " + std::to_string(pos));
            battle_scene s("pat_cd_glide", 1, false);
            battle::unit& u = dispatch(s, c.pattern, pos);
            const flight f = fly(s, u, 2000);
            const int one = f.first_in(8), two = f.first_in(9), out = f.first_in(7);
            const double mirror = pos == 0 ? 0 : 1;
            // Mirrors a direction left to right. 340 becomes 200, and 20 becomes 520 and then 160.
            // Starting from 540 instead of 180 keeps the value positive, since fmod would keep a
            // minus sign.
            auto dir = [&](double d) { return mirror ? std::fmod(540 - d, 360) : d; };
            EXPECT_EQ(f.at(one).direction, dir(c.first));
            EXPECT_EQ(f.at(two).direction, dir(c.second));
            EXPECT_EQ(two - one, c.first_frames);
            EXPECT_EQ(out - two, c.second_frames);
            // Read one frame after state 7 begins, so that the change on the leaving frame has
            // taken effect.
            EXPECT_EQ(f.at(out + 1).tick > 0, !c.stops);
        }
}

TEST(ThemeCdPatterns, TheDrillShakesByItsKindThenDivesAndParksBelowTheEdge) {
    for (const char* p : {"e_pat_c_drill_3x3", "e_pat_c_drill_v"})
        for (int shake : {20, 30}) {
            SCOPED_TRACE(std::string(p) + " shake " + std::to_string(shake));
            battle_scene s("pat_cd_drill", 1, false);
            battle::unit& u = dispatch(s, p, 0);
            // Runs the dispatch frame, then steps on until the first glide has begun.
            s.frames(1);
            while (*u.pat_state != 8) s.frames(1);
            // Twenty frames lie inside the shorter first glide of 31, so both patterns are
            // interrupted in mid-flight.
            s.frames(20);
            // The attack as the drill kinds start it.
            const double x0 = u.x, y0 = u.y;
            // The attack is set up by hand: state 5 with its countdown, no speed, facing down, and
            // the current position stored as the place to shake around.
            u.pat_state = 5;
            u.pat_timer = shake;
            u.set_speed(0);
            u.set_direction(270);
            u.pat_check_x = x0;
            u.pat_check_y = y0;
            int shaking = 0;  // frames that began in state 5
            // Holds the state as the previous frame left it. The frame that ends the shake begins
            // in state 5 and shows state 6 afterwards, so it has to be counted as well.
            bool in_shake = true;
            double last_y = 0;
            const flight f = fly(s, u, 400, [&](int, battle::unit& v) {
                if (in_shake) {
                    ++shaking;
                    EXPECT_LE(std::abs(v.x - x0), 2);
                    EXPECT_LE(std::abs(v.y - y0), 2);
                }
                in_shake = v.pat_state && *v.pat_state == 5;
                // Skips the parked frame, whose y is -500, and so keeps the lowest point of the
                // dive.
                if (v.pat_state) last_y = v.y;
            });
            EXPECT_EQ(shaking, shake + 1) << "the countdown rule: 21 or 31 frames of shaking";
            // Index 0 is the first shaking frame, so with a shake of 20 the 21st frame, index 20,
            // is the first to show state 6.
            EXPECT_EQ(f.first_in(6), shake);
            ASSERT_TRUE(f.parked);
            // Parked on the first frame that finds it below H + 64, and not before.
            EXPECT_GT(last_y, H + 64);
            // Counting back from the end: the last frame is parked, the one before is past 854 +
            // 64 = 918, and the one before that is not yet past it.
            EXPECT_LE(f.at(f.last() - 2).y, H + 64);
            // The x on the frame that ends the shake is kept for the whole dive, even if the shake
            // left it up to 2 px from the starting point.
            EXPECT_EQ(f.at(f.last() - 1).x, f.at(shake).x) << "straight down";
            EXPECT_EQ(f.at(shake + 2).speed - f.at(shake + 1).speed, 1) << "gaining 1 a frame";
        }
}

TEST(ThemeCdPatterns, TheArcTurnsOneHundredTwentyTwoDegreesAndLeavesThroughTheTop) {
    for (int pos : {0, 1}) {
        SCOPED_TRACE(pos);
        battle_scene s("pat_cd_arc", 1, false);
        battle::unit& u = dispatch(s, "e_pat_d_r1s_2cricle", pos);
        const flight f = fly(s, u, 600);
        const int arc = f.first_in(8), out = f.first_in(7);
        EXPECT_EQ(f.at(arc).speed, 8);
        EXPECT_EQ(out - arc, 61);
        // 122 degrees over 61 frames is 2 degrees a frame. The other row mirrors it: 180 - 122 =
        // 58.
        EXPECT_EQ(f.at(out).direction, pos == 0 ? 122 : 58);
        ASSERT_TRUE(f.parked);
        // The turning must stop with the arc. The parked frame is left out, as it no longer
        // belongs to the flight.
        for (int k = out; k < f.last(); ++k) EXPECT_EQ(f.at(k).direction, f.at(out).direction);
        const flight_frame& last = f.at(f.last() - 1);
        // The two exits are mirror images, 86 + 394 = 480. The margin of 8 is one frame's movement
        // at the arc's speed.
        EXPECT_NEAR(last.x, pos == 0 ? 86 : 394, 8);
        EXPECT_LT(last.y, 10);
        EXPECT_NEAR(f.last() - out, 11, 2);
    }
}

TEST(ThemeCdPatterns, TheTopZigzagWaitsForItsDropBeforeTheFirstStep) {
    battle_scene s("pat_cd_zigzag", 1, false);
    battle::unit& u = dispatch(s, "e_pat_d_2s_top_zigzag", 0);
    const flight f = fly(s, u, 600);
    const int first = f.first_in(8);
    EXPECT_EQ(f.at(first).x, W - 128) << "the drop has just snapped";
    EXPECT_EQ(f.at(first).y, M - 256);
    // A count of 30 begun on D + 1 would act on D + 32, so any other frame shows that the step
    // waits for the drop to finish.
    EXPECT_NE(first, 32) << "not a fixed count of 30";
    // One step takes 31 frames and moves 64 px to the left, from 352 to 288.
    EXPECT_EQ(f.at(first + 31).x, W - 128 - 64);
    // The last step ends on the middle line, 171 + 256 = 427, and back at the x of 352 where the
    // zigzag began.
    EXPECT_EQ(f.at(f.first_in(4) + 31).y, M - 256 + 256);
    EXPECT_EQ(f.at(f.first_in(4) + 31).x, W - 128);
}

TEST(ThemeCdPatterns, TheSideZigzagsEndTwoHundredFiftySixAcrossAtTheirFirstHeight) {
    for (const char* p : {"e_pat_t_hori_zigzag", "e_pat_d_2s_hori_zigzag"})
        for (int pos : {0, 1, 2, 5}) {
            SCOPED_TRACE(std::string(p) + " row " + std::to_string(pos));
            battle_scene s("pat_cd_hori_zigzag", 1, false);
            battle::unit& u = dispatch(s, p, pos);
            const flight f = fly(s, u, 600);
            const double h = pos % 2 == 0 ? 1 : -1;
            const int first = f.first_in(8), done = f.first_in(7);
            EXPECT_EQ(f.at(first - 1).x, W / 2 - 160 * h) << "in to 160 px from the middle";
            // Row 0 goes from 80 to 336 and row 1 from 400 to 144: 256 px across, past the middle
            // to the other half.
            EXPECT_EQ(f.at(done - 1).x, W / 2 - 160 * h + 256 * h);
            EXPECT_EQ(f.at(done - 1).y, f.at(first - 1).y);
            // The unit leaves in the direction it was already crossing, so it exits on the side
            // opposite its entry.
            EXPECT_EQ(f.at(done + 1).direction, h > 0 ? 0 : 180);
        }
}

}  // namespace
