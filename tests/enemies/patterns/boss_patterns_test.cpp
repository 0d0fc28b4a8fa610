// The boss patterns flown by a boss whose attacks are held off (the shot pool kept empty): the
// entry from above, the reflections off the box, the hops toward the centre, the shot watch and
// the still hold of the teleporting boss.
#include <gtest/gtest.h>

#include <cmath>

#include "core/effects_blink.hpp"
#include "enemies/patterns/pattern_flight.hpp"

using namespace test;

namespace {

// Flies bosses through their patterns and checks where each frame puts them. A test starts a boss
// with boss_on, lets run_to or fly step it to the state it needs, then overwrites position,
// direction or timers and runs one more frame to see the reaction. The shot pool is emptied again
// after frames, because nothing here stops its refill and an attack would disturb the flight. W
// and M are the scene measures from which the expected walls and rows are worked out.
constexpr double W = 480, M = 427;
const char* const all_patterns[] = {"e_pat_boss_hori", "e_pat_boss_freeroam", "e_pat_boss_evafreeroam",
                                    "e_pat_boss_evalerp", "e_pat_boss_evablink"};

// A boss at (x, y) started on `pattern` at entry slot `pos`.
battle::unit& boss_on(battle_scene& s, const std::string& pattern, int pos, double x = 300, double y = 600,
                      const std::string& kind = "e_z_boss_arc_white") {
    battle::unit& u = s.enemy(kind, x, y);
    u.pat_form_pos = pos;
    battle::set_pattern(s.e, u, pattern);
    // State 0 makes the next frame jump to the entry row, so the x and y passed in last only until
    // then.
    u.pat_state = 0;
    return u;
}

void no_attacks(battle_scene& s) { s.b().m_shot_rdy = 0; }

// Runs until the boss is in `state` (at most `limit` frames).
bool run_to(battle_scene& s, battle::unit& u, int state, int limit = 400) {
    // A frame runs before the state is looked at, so a boss already in the wanted state still
    // advances by at least one frame.
    for (int k = 0; k < limit; ++k) {
        s.frames(1);
        no_attacks(s);
        // The state is empty while a unit is parked, so it is tested before it is read.
        if (u.pat_state && *u.pat_state == state) return true;
    }
    return false;
}

TEST(BossPatterns, StateZeroJumpsToTheEntryRowAndEasesDownBeforeMoving) {
    // Slots pair up left and right of the centre at 240: slots 0 and 1 enter at x 176 and 304,
    // slots 4 and 5 at 48 and 432.
    const double dx[6] = {-64, 64, -128, 128, -192, 192};
    for (const char* p : all_patterns)
        for (int pos = 0; pos < 6; ++pos) {
            SCOPED_TRACE(std::string(p) + " slot " + std::to_string(pos));
            battle_scene s("boss_pat_entry", 1, false);
            battle::unit& u = boss_on(s, p, pos);
            const flight f = fly(s, u, 200, [&](int, battle::unit&) { no_attacks(s); });
            const int held = f.first_in(8);
            // The checks below read the frame before the hold, so the hold may not start on frame
            // 1.
            ASSERT_GT(held, 1);
            EXPECT_EQ(f.at(1).x, W / 2 + dx[pos]);
            EXPECT_EQ(f.at(1).y, -100);
            // The horizontal pattern stops at a fixed row, the others at 427 - 192 = 235.
            const double arrive = std::string(p) == "e_pat_boss_hori" ? 220 : M - 192;
            // Arrived on the frame it starts to hold, moved since by one frame of its speed at most.
            EXPECT_NEAR(f.at(held).x, W / 2 + dx[pos], f.at(held).speed + 1e-9);
            EXPECT_NEAR(f.at(held).y, arrive, f.at(held).speed + 1e-9);
            EXPECT_LT(f.at(held - 1).y, arrive);
            // Until the hold, x stays put and y grows each frame while speed is 0: the entry is an
            // ease of the position, not motion by speed. The attack timer is off throughout.
            for (int k = 1; k < held; ++k) {
                EXPECT_EQ(f.at(k).x, W / 2 + dx[pos]) << "frame " << k;
                if (k > 1) { EXPECT_GT(f.at(k).y, f.at(k - 1).y) << "frame " << k; }
                EXPECT_EQ(f.at(k).tick, 0) << "frame " << k;
                EXPECT_EQ(f.at(k).speed, 0) << "frame " << k;
            }
        }
}

TEST(BossPatterns, ARoamingBossIsReflectedOffBothWallsOfACornerInOneFrame) {
    // Two reflections turn the direction round by 180 degrees. At the top left, 135 becomes 45 off
    // the left wall and then 315 off the top.
    const struct {
        const char* corner;
        double x, y, direction, after;
    } cases[] = {
        {"top left", 10, M - 260, 135, 315},
        {"top right", W - 10, M - 260, 45, 225},
        {"bottom left", 10, M - 60, 225, 45},
        {"bottom right", W - 10, M - 60, 315, 135},
    };
    for (const char* p : {"e_pat_boss_freeroam", "e_pat_boss_evafreeroam"})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(p) + " " + c.corner);
            battle_scene s("boss_pat_corner", 1, false);
            battle::unit& u = boss_on(s, p, 0);
            // No evasion, so only the walls can change the direction.
            u.stat_eva = 0;
            // The two patterns roam in different states, 8 and 9.
            ASSERT_TRUE(run_to(s, u, std::string(p) == "e_pat_boss_freeroam" ? 8 : 9));
            u.x = c.x;
            u.y = c.y;
            u.set_direction(c.direction);
            // A long count keeps the state from running out in the frame under test.
            u.pat_timer = 100;
            const double spd = u.speed();
            ASSERT_GT(spd, 0);
            s.frames(1);
            EXPECT_DOUBLE_EQ(u.direction(), c.after);
            // Each start lies outside the box, which spans x 16 to 464 and y 171 to 363. The boss
            // is first put back on the edge: a y of 167 becomes 171.
            const double cx = c.x < W / 2 ? 16 : W - 16, cy = c.y < M - 160 ? M - 256 : M - 64;
            // From the edge it moves one frame along the new direction. The sine is subtracted
            // below because y grows downward.
            EXPECT_NEAR(u.x, cx + spd * std::cos(c.after * M_PI / 180), 1e-9);
            EXPECT_NEAR(u.y, cy - spd * std::sin(c.after * M_PI / 180), 1e-9);
            // The picture is mirrored for directions with a leftward part, with straight up and
            // straight down included.
            EXPECT_EQ(u.image_xscale < 0, c.after >= 90 && c.after <= 270);
        }
}

// Where the next hop of a boss standing at x goes: the eased target, or the blink's.
struct hop {
    double tx, ty;
};
hop next_hop(battle_scene& s, battle::unit& u, double x) {
    u.x = x;
    // Together these values end the current hold, so the next frame picks a new target from the
    // given x.
    u.pat_state = 8;
    u.pat_bounce_num = 1;
    u.pat_timer = 0;
    u.move_lerp_complete = 1;
    s.frames(1);
    no_attacks(s);
    // A blinking boss keeps its target in the effect. The effect is destroyed after reading, or
    // the next call would find this one again.
    if (platform::instance* b = s.e.first("efx_blink_in_out")) {
        const hop h{b->tar_x, b->tar_y};
        s.e.destroy(*b);
        return h;
    }
    const hop h{u.tar_x, u.tar_y};
    // Stops the ease after its target is read, so the boss is not carried on toward it between
    // calls.
    u.set_timer(battle::timer_ease, 0);
    return h;
}

TEST(BossPatterns, AHopGoesAtLeastNinetySixPixelsTowardTheCentreInsideItsBox) {
    for (const char* p : {"e_pat_boss_evalerp", "e_pat_boss_evablink"})
        for (double x : {16.0, 100.5, 239.9, 240.0, 300.25, 464.0}) {
            SCOPED_TRACE(std::string(p) + " from x " + std::to_string(x));
            battle_scene s("boss_pat_hop", 1, false);
            battle::unit& u = boss_on(s, p, 0);
            ASSERT_TRUE(run_to(s, u, 9));
            // Targets vary from hop to hop, so each start is tried 40 times.
            for (int k = 0; k < 40; ++k) {
                const hop h = next_hop(s, u, x);
                // The centre itself falls in the second branch and hops left. From 16 the target
                // is at least 112, from 464 at most 368.
                if (x < W / 2)
                    EXPECT_GE(h.tx, x + 96);
                else
                    EXPECT_LE(h.tx, x - 96);
                // Targets keep 20 px inside the box walls: x from 36 to 444, y from 191 to 343.
                EXPECT_GE(h.tx, 16 + 20);
                EXPECT_LE(h.tx, W - 16 - 20);
                EXPECT_GE(h.ty, M - 256 + 20);
                EXPECT_LE(h.ty, M - 64 - 20);
                EXPECT_EQ(h.tx, std::floor(h.tx)) << "whole pixels";
            }
        }
}

TEST(BossPatterns, EvasionZeroNeverEvadesAndOneAlwaysWatchesAndEvades) {
    const struct {
        const char* pattern;
        int hold;  // the state in which the boss watches
    } patterns[] = {{"e_pat_boss_evafreeroam", 9}, {"e_pat_boss_evalerp", 9}, {"e_pat_boss_evablink", 9}};
    for (const auto& p : patterns)
        for (double eva : {0.0, 1.0}) {
            SCOPED_TRACE(std::string(p.pattern) + " stat_eva " + std::to_string(eva));
            battle_scene s("boss_pat_eva", 1, true);
            battle::unit& u = boss_on(s, p.pattern, 2);
            u.stat_eva = eva;
            battle::unit* crew = s.crew(0);
            ASSERT_NE(crew, nullptr);
            int holds = 0, evaded = 0;
            for (int round = 0; round < 6; ++round) {
                ASSERT_TRUE(run_to(s, u, p.hold, 900));
                s.frames(1);  // settled in its hold
                no_attacks(s);
                // The hold may end in the settling frame. Such a round is skipped, which is why
                // four holds out of six are enough.
                if (!u.pat_state || *u.pat_state != p.hold) continue;
                ++holds;
                EXPECT_EQ(u.pat_eva, eva);
                const double right = u.image_xscale >= 0 ? 1 : -1;
                const double dir_before = u.direction();
                // A motionless crew shot aimed up, 90 px below the boss and 20 px to the side it
                // faces.
                battle::shot& b = s.bullet(*crew, u.x + 20 * right, u.y + 90, 90, 0);
                s.frames(1);
                no_attacks(s);
                const bool left_hold = !u.pat_state || *u.pat_state != p.hold;
                if (eva == 1) {
                    ++evaded;
                    EXPECT_TRUE(left_hold) << "round " << round;
                    // The roaming boss turns away from the shot: one placed to its right sends it
                    // left, to 180.
                    if (std::string(p.pattern) == "e_pat_boss_evafreeroam")
                        EXPECT_DOUBLE_EQ(u.direction(), right > 0 ? 180 : 0) << dir_before;
                    else
                        EXPECT_EQ(u.timer(1), -1) << "attacks stopped for the hop";
                }
                if (s.e.exists(b.id)) s.e.destroy(b);
            }
            EXPECT_GE(holds, 4);
            if (eva == 0) { EXPECT_EQ(evaded, 0); }
        }
}

TEST(BossPatterns, AnEnemyShotFoundFirstHidesTheCrewShotBehindIt) {
    battle_scene s("boss_pat_first_shot", 1, true);
    battle::unit& u = boss_on(s, "e_pat_boss_evalerp", 0);
    u.stat_eva = 1;
    ASSERT_TRUE(run_to(s, u, 9));
    // Made before the crew's shot so that it has the lower id and is found first; the assertion
    // below guards that order.
    battle::shot& mine = s.bullet(u, u.x, u.y + 90, 270, 0);
    battle::shot& theirs = s.bullet(*s.crew(0), u.x, u.y + 100, 90, 0);
    ASSERT_LT(mine.id, theirs.id);
    s.frames(1);
    EXPECT_EQ(*u.pat_state, 9) << "the boss's own shot is the one the search returns";
    // With its own shot gone the search reaches the crew's, and the boss leaves its hold in the
    // next frame.
    s.e.destroy(mine);
    s.frames(1);
    EXPECT_EQ(*u.pat_state, 8);
}

TEST(BossPatterns, TheBlinkingBossNeverMovesBySpeed) {
    battle_scene s("boss_pat_blink", 1, false);
    battle::unit& u = boss_on(s, "e_pat_boss_evablink", 3);
    // State 8 is reached when the entry ease is over, so the moves counted below come after it.
    ASSERT_TRUE(run_to(s, u, 8));
    int blinks = 0;
    double x = u.x, y = u.y;
    for (int k = 0; k < 1500; ++k) {
        // Sampled before the frame as well as after it, because the effect may end in the same
        // frame that moves the boss.
        const bool blinking = s.e.any("efx_blink_in_out");
        s.frames(1);
        no_attacks(s);
        EXPECT_EQ(u.speed(), 0) << "frame " << k;
        if (u.x != x || u.y != y) {
            EXPECT_TRUE(blinking || s.e.any("efx_blink_in_out") || u.move_lerp_complete == 0) << "frame " << k;
            ++blinks;
        }
        x = u.x;
        y = u.y;
    }
    EXPECT_GE(blinks, 5);
}

}  // namespace
