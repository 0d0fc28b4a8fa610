// The movement patterns of the first theme: every row of every pattern flies a whole pass and
// parks, and the shapes keep the numbers they are made of.
#include <gtest/gtest.h>

#include <cmath>

#include "battle/battle_fixture.hpp"
#include "battle/registries.hpp"
#include "enemies/patterns/framework.hpp"

using namespace test;
using battle::unit;

namespace {

// An enemy of `kind` on `pattern` at form position `pos`, as the dispatcher starts it.
unit& start(battle_scene& s, const std::string& kind, const std::string& pattern, int pos) {
    // Created at the parking place outside the scene, so a later position inside it can only come
    // from the pattern.
    unit& u = s.enemy(kind, -500, -500);
    u.pat_form_pos = pos;
    battle::set_pattern(s.e, u, pattern);
    // The next frame is then the dispatch frame, from which the tests count.
    u.pat_state = 0;
    return u;
}

// Frames until the unit parks; -1 when it is still flying after `limit`.
int fly(battle_scene& s, unit& u, int limit, const std::function<void(int)>& each = {}) {
    for (int f = 1; f <= limit; ++f) {
        s.frames(1);
        // Called before the parking check, so it also sees the final frame, when the state is
        // already empty and the unit is back at -500.
        if (each) each(f);
        if (!u.pat_state) return f;
    }
    return -1;
}

TEST(Patterns, CountNActsNPlusOneFramesLater) {
    battle_scene s("pat_count", 1, false);
    unit& u = s.enemy("e_a_1s", 100, 100);
    // No scene frames run here: count_done does the counting itself, one step a call. For 3 it
    // answers false three times and true on the fourth call, and only the false answers are
    // counted.
    enemies::count(u, 3);
    int frames = 0;
    while (!enemies::count_done(u)) ++frames;
    EXPECT_EQ(frames, 3) << "set on one frame, the action comes on the fourth after";
}

TEST(Patterns, EveryRowOfEveryPatternFliesAPassAndParks) {
    const std::pair<const char*, const char*> cases[] = {
        {"e_a_1s", "e_pat_t_curve_in_uturn"}, {"e_a_1s", "e_pat_t_top_zigzag"},
        {"e_a_1s", "e_pat_t_hori_zigzag"},    {"e_a_1s", "e_pat_t_cross_x"},
        {"e_a_1s", "e_pat_t_enter_circle"},   {"e_a_r1s", "e_pat_rush_cross_x"},
        {"e_a_r1s", "e_pat_rush_topdown"},    {"e_a_r1s", "e_pat_rush_hori"},
    };
    // The 48 flights share this scene, which is why each unit is destroyed at the end of its row.
    battle_scene s("pat_all", 1, false);
    for (const auto& [kind, pattern] : cases) {
        for (int pos = 0; pos < 6; ++pos) {
            SCOPED_TRACE(std::string(pattern) + " row " + std::to_string(pos));
            unit& u = start(s, kind, pattern, pos);
            bool seen = false;
            const int f = fly(s, u, 1200, [&](int) {
                // Latches once the unit is strictly inside the 480 by 854 scene; a single frame is
                // enough.
                seen = seen || (u.x > 0 && u.x < 480 && u.y > 0 && u.y < 854);
            });
            EXPECT_GT(f, 0) << "parks";
            EXPECT_TRUE(seen) << "comes into the scene";
            EXPECT_EQ(u.x, -500);
            EXPECT_EQ(u.y, -500);
            EXPECT_EQ(u.speed(), 0);
            EXPECT_TRUE(u.frozen());
            s.e.destroy(u);
        }
    }
}

TEST(Patterns, CurveInUturnSnapsAfterFortyFiveFrames) {
    for (int pos : {0, 1}) {
        SCOPED_TRACE(pos);
        battle_scene s("pat_curve", 1, false);
        unit& u = start(s, "e_a_1s", "e_pat_t_curve_in_uturn", pos);
        s.frames(1);  // state 0
        // Clears the wait left by state 0, so that the placement falls on the next frame for both
        // rows and the 45 frames can be counted from it.
        u.pat_timer = 0;
        s.frames(1);  // the placement
        ASSERT_EQ(*u.pat_state, 3);
        // Frame 44 after the placement must still be in state 3 and frame 45 in state 8, which
        // pins the snap to one exact frame.
        s.frames(44);
        EXPECT_EQ(*u.pat_state, 3);
        s.frames(1);
        EXPECT_EQ(*u.pat_state, 8);
        EXPECT_EQ(u.speed(), 4);
        EXPECT_EQ(u.direction(), pos == 0 ? 0 : 180);
        EXPECT_EQ(u.timer(1), 1);
    }
}

TEST(Patterns, TopZigzagEndsTwoHundredFiftySixLowerAtItsFirstX) {
    battle_scene s("pat_zigzag", 1, false);
    unit& u = start(s, "e_a_1s", "e_pat_t_top_zigzag", 1);
    double first_x = 0;
    fly(s, u, 1000, [&](int) {
        // Zero means not recorded yet, which works because the expected x is 128. Only the first
        // frame with a finished glide in state 3 is kept, as the reference for the end of the
        // zigzag.
        if (*u.pat_state == 3 && first_x == 0 && u.move_lerp_complete == 1) first_x = u.x;
        if (u.pat_state && *u.pat_state == 4 && u.move_lerp_complete == 1) {
            EXPECT_NEAR(u.x, first_x, 1e-9);
            // The zigzag starts at 427 - 256 = 171 and ends 256 lower, on the middle line at 427.
            EXPECT_NEAR(u.y, 427 - 256 + 256, 1e-9);
        }
    });
    EXPECT_EQ(first_x, 128);
}

TEST(Patterns, EnterCircleLeavesInTheReverseOfItsEntry) {
    for (int pos : {0, 1}) {
        SCOPED_TRACE(pos);
        battle_scene s("pat_circle", 1, false);
        unit& u = start(s, "e_a_1s", "e_pat_t_enter_circle", pos);
        int leaving = -1;
        fly(s, u, 1000, [&](int) {
            // Takes the direction from the first frame of state 7 only; -1 marks that the unit has
            // not begun to leave.
            if (leaving < 0 && u.pat_state && *u.pat_state == 7) leaving = static_cast<int>(u.direction());
        });
        EXPECT_EQ(leaving, pos == 0 ? 180 : 0);
    }
}

TEST(Patterns, RushHoriTurnsBackAndLeavesOnItsEntrySide) {
    for (int pos : {0, 1}) {
        SCOPED_TRACE(pos);
        battle_scene s("pat_rush_hori", 1, false);
        unit& u = start(s, "e_a_r1s", "e_pat_rush_hori", pos);
        double last_x = 0;
        fly(s, u, 1000, [&](int) {
            // The parked frame is skipped, since its x of -500 would make both rows seem to leave
            // on the left.
            if (u.pat_state) last_x = u.x;
        });
        EXPECT_EQ(last_x < 0, pos == 0) << last_x;
    }
}

TEST(Patterns, RushTopdownShootsOnlyOnItsSecondDescentAboveTheMiddle) {
    battle_scene s("pat_rush_topdown", 1, false);
    unit& u = start(s, "e_a_r1s", "e_pat_rush_topdown", 0);
    bool armed_low = false, armed_first = false;
    int plunges = 0;
    // Lower than the parked -500, so the first frame is not taken for a jump back up.
    double prev_y = -1000;
    fly(s, u, 1000, [&](int) {
        // Parking moves y to -500, which would otherwise count as one more plunge.
        if (!u.pat_state) return;
        // During a descent y only grows, so a smaller y means that the unit was placed at the top
        // again. Zero plunges therefore means the first, unarmed descent.
        if (u.y < prev_y) ++plunges;
        prev_y = u.y;
        const bool armed = u.timer(1) > 0;
        if (armed && plunges == 0 && *u.pat_state == 3) armed_first = true;
        // Shooting has to end near the middle at 427; the 20 px leave room for the frame on which
        // it is switched off.
        if (armed && u.y > 427 + 20) armed_low = true;
    });
    EXPECT_GE(plunges, 1);
    EXPECT_FALSE(armed_first);
    EXPECT_FALSE(armed_low);
}

TEST(Patterns, ABossChoosesItsOwnPattern) {
    battle_scene s("pat_boss", 1, false);
    unit& u = s.enemy("e_a_1s", 100, 100);
    enemies::cha_e_boss_set_self_pat(s.e, u, 7, 3);
    // The choice wraps round a list of five: 7 % 5 = 2, so the third pattern is taken.
    EXPECT_EQ(u.pat_scr, u.pat_list[7 % 5]);
    EXPECT_EQ(u.pat_form_pos, 3);
    EXPECT_EQ(*u.pat_state, 0);
}

}  // namespace
