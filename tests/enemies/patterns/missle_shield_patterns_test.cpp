// The rush, missle and shield patterns flown from their dispatch frame: the plunges of the
// top-down rush, the missle paths, and the shield teams that leave the rotation and hold.
#include <gtest/gtest.h>

#include <algorithm>

#include "enemies/patterns/pattern_flight.hpp"

using namespace test;

namespace {

// Scene width, height and middle height (854 / 2 = 427), the same 480 by 854 that
// expect_every_row_parks tests against. Expected positions below are written as offsets from
// these, so a change of scene size has to be made here too.
constexpr double W = 480, H = 854, M = 427;

// Six patterns of six rows make 36 flights in one shared scene; the helper destroys each unit
// before it sends the next, so no row meets another.
TEST(MissleShieldPatterns, EveryMissleRowFliesThroughTheSceneAndParks) {
    expect_every_row_parks("pat_missle_all", {"e_pat_rush_cross_x", "e_pat_rush_topdown", "e_pat_rush_hori",
                           "e_pat_missle_topdown_zigzag", "e_pat_missle_2side", "e_pat_missle_rec"});
}

TEST(MissleShieldPatterns, RushTopdownPlungesBlindThenDescendsArmedToTheMiddle) {
    battle_scene s("pat_rush_topdown2", 1, false);
    battle::unit& u = dispatch(s, "e_pat_rush_topdown", 0);
    const flight f = fly(s, u, 600);
    ASSERT_TRUE(f.parked);
    // Index 0 is the dispatch frame, which runs state 0, so the placed unit is first seen at index
    // 1: centred on 480 / 2, facing 270, which is down because y grows downwards.
    EXPECT_EQ(f.at(1).x, 240);
    EXPECT_EQ(f.at(1).speed, 8);
    EXPECT_EQ(f.at(1).direction, 270);
    // State 8 is the second descent, so the frames from 2 up to this one are the plunge. Had the
    // state never come, first_in would give -1 and at(-1) would throw, which fails the test.
    const int second = f.first_in(8);
    for (int k = 2; k < second; ++k) {
        SCOPED_TRACE(k);
        // Index 1 has speed 8, so index 2 must have 9 and index 3 must have 10.
        EXPECT_EQ(f.at(k).speed, 8 + (k - 1)) << "gains 1 a frame";
        EXPECT_EQ(f.at(k).tick, 0) << "the plunge does not shoot";
    }
    EXPECT_GT(f.at(second - 1).y, H) << "past the bottom edge";
    // Placed again at its entry and moved by its new speed on the same frame.
    EXPECT_EQ(f.at(second).y, -64 + 5);
    EXPECT_EQ(f.at(second).speed, 5);
    EXPECT_EQ(f.at(second).tick, 15);
    const int calm = f.first_in(7);
    // The last armed frame must lie between 421 and 433. The window is wider than the 5 px step,
    // so a descent at speed 5 cannot jump over it.
    EXPECT_GT(f.at(calm - 1).y, M - 6);
    EXPECT_LE(f.at(calm - 1).y, M + 6);
    for (int k = calm; k <= f.last(); ++k) EXPECT_EQ(f.at(k).tick, 0);
    // The final recorded frame is the parked one, already back at -500, so the way out is read one
    // frame earlier.
    EXPECT_GT(f.at(f.last() - 1).y, 0) << "leaves below the scene";
}

TEST(MissleShieldPatterns, MissleRecFliesItsRectangle) {
    for (int pos : {0, 1}) {
        SCOPED_TRACE(pos);
        battle_scene s("pat_missle_rec", 1, false);
        battle::unit& u = dispatch(s, "e_pat_missle_rec", pos);
        const flight f = fly(s, u, 600);
        // Row 0 flies the rectangle on the right and row 1 on the left; h points from the middle
        // to the entry side's opposite. Row 0 starts down at 544 - 128 = 416, row 1 at -64 + 128 =
        // 64.
        const double h = pos == 0 ? -1 : 1;
        // The legs are told apart by state: 8 goes down, 9 goes in towards the middle, 10 goes up
        // and 7 goes out. The expectations below read the first frame of a leg, or the frame just
        // before it.
        const int down = f.first_in(8), in = f.first_in(9), up = f.first_in(10), out = f.first_in(7);
        EXPECT_EQ(f.at(down).x, (pos == 0 ? W + 64 : -64) + 128 * h);
        EXPECT_EQ(f.at(down).speed, 4);
        EXPECT_GT(f.at(in).y, M);
        EXPECT_EQ(f.at(in).direction, h > 0 ? 0 : 180);
        // The climb starts just across the middle line: x is 272 for row 0 and 208 for row 1. The
        // tolerance of 4 is one frame's movement at speed 4.
        EXPECT_NEAR(f.at(up).x, W / 2 - 32 * h, 4);
        EXPECT_EQ(f.at(up).direction, 90);
        EXPECT_LT(f.at(out).y, M - 192);
        EXPECT_EQ(f.at(out).direction, h > 0 ? 180 : 0) << "out on its own side";
        EXPECT_EQ(f.at(out).tick, 0);
        EXPECT_EQ(f.at(out - 1).speed, 4) << "4 from the middle line until it turns out";
    }
}

// A controller with two teams of the same pattern; the first is sent on frame D.
struct two_teams {
    battle_scene s{"pat_shield_teams", 1, false};
    // teams[0] is the one in flight and teams[1] waits its turn. The pointers in first follow form
    // position, so first[1] is the unit at position 1.
    std::vector<int> teams;
    std::vector<battle::unit*> first;
    explicit two_teams(const std::string& pattern) {
        battle::ba_globals& b = s.b();
        for (int t = 0; t < 2; ++t) {
            const int team = b.new_team();
            teams.push_back(team);
            s.controller->e_team_list_list.push_back(team);
            for (int pos = 0; pos < 6; ++pos) {
                battle::unit& u = s.enemy("e_a_shield", -500, -500);
                // Each unit is tied to the controller and to its team, and the team's own list
                // gets the unit's id. Both directions are filled in before the pattern is set, so
                // the pattern finds a complete team on its first frame.
                u.my_ba_controller = u.my_team_list_list = s.controller->id;
                u.my_team_mem_list = team;
                b.team(team)->push_back(u.id);
                if (t == 0) {
                    u.pat_form_pos = pos;
                    battle::set_pattern(s.e, u, pattern);
                    // State 0 makes the next frame run the dispatch state, so a test's first call
                    // to frames(1) is frame D.
                    u.pat_state = 0;
                    first.push_back(&u);
                } else {
                    // The waiting team only has to be present in the rotation; frozen, it stays
                    // out of the flight under test.
                    s.e.freeze(u);
                }
            }
        }
        s.controller->current_active_team = teams[0];
    }
};

TEST(MissleShieldPatterns, AShieldTeamLeavesTheRotationOnItsSecondFrameAndHoldsForGood) {
    for (const char* p : {"e_pat_shield_hori_line", "e_pat_shield_centre", "e_pat_shield_2rec"}) {
        SCOPED_TRACE(p);
        two_teams t(p);
        t.s.frames(1);  // D: state 0
        EXPECT_EQ(t.s.controller->e_team_list_list.size(), 2u);
        t.s.frames(1);  // D + 1
        // Comparing the whole list, not just its size, proves that the flown team was taken out
        // and the waiting one kept.
        EXPECT_EQ(t.s.controller->e_team_list_list, std::vector<int>{t.teams[1]});
        EXPECT_EQ(t.s.controller->timer(2), 30) << "the next dispatch comes at D + 31";
        EXPECT_EQ(t.s.b().team(t.teams[0])->size(), 6u) << "the team still owns its members";
        // It never leaves, never parks and never shoots, while staying on the scene.
        for (int k = 0; k < 1500; ++k) {
            t.s.frames(1);
            for (battle::unit* u : t.first) {
                // The state must be known to exist before it is dereferenced, as parking empties
                // it. State 7 is the way out in the passing patterns, so a holding team must not
                // reach it.
                ASSERT_TRUE(u->pat_state.has_value());
                ASSERT_NE(*u->pat_state, 7);
                ASSERT_LE(u->timer(1), 0);
            }
        }
        // Positions are checked once, after 1502 frames, because the units start at -500 and are
        // still outside during their entry.
        for (battle::unit* u : t.first) {
            EXPECT_GT(u->x, 0);
            EXPECT_LT(u->x, W);
            EXPECT_GT(u->y, 0);
            EXPECT_LT(u->y, H);
        }
    }
}

TEST(MissleShieldPatterns, AShieldTeamSentLastLeavesTheListEmpty) {
    two_teams t("e_pat_shield_centre");
    // With the waiting team dropped, the flown one is the only entry, so its departure has to cope
    // with a list that becomes empty and still set the dispatch timer.
    t.s.controller->e_team_list_list.pop_back();
    t.s.frames(2);
    EXPECT_TRUE(t.s.controller->e_team_list_list.empty());
    EXPECT_EQ(t.s.controller->timer(2), 30);
    EXPECT_EQ(t.s.b().team(t.teams[0])->size(), 6u);
    t.s.frames(200);
    for (battle::unit* u : t.first) EXPECT_EQ(u->my_team_mem_list, t.teams[0]) << "still its team's member";
}

TEST(MissleShieldPatterns, ShieldLinesSwayThirtyTwoEitherSideOfTheirHold) {
    const struct {
        const char* pattern;
        // Indexed by form position, in mirrored pairs around x = 240. For the centre pattern,
        // position 0 holds at 480 + 96 - 268.8 = 307.2 and position 1 at 172.8, which add up to
        // 480.
        double hold_x[6], hold_y[6];
    } cases[] = {
        {"e_pat_shield_hori_line",
         {W / 2 - 32, W / 2 + 32, W / 2 - 96, W / 2 + 96, W / 2 - 160, W / 2 + 160},
         {416, 416, 416, 416, 384, 384}},
        {"e_pat_shield_centre",
         {W + 96 - 268.8, -96 + 268.8, W + 64 - 268.8, -64 + 268.8, W + 128 - 268.8, -128 + 268.8},
         {M - 32, M - 32, M - 64, M - 64, M - 64, M - 64}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        two_teams t(c.pattern);
        // Opposite extremes, so the first sample replaces both bounds.
        std::vector<double> lo(6, 1e9), hi(6, -1e9);
        // The entry has to be over before sampling starts: a frame of it would widen the measured
        // range and break the exact check on y.
        t.s.frames(400);
        for (int k = 0; k < 300; ++k) {
            t.s.frames(1);
            for (int pos = 0; pos < 6; ++pos) {
                lo[pos] = std::min(lo[pos], t.first[pos]->x);
                hi[pos] = std::max(hi[pos], t.first[pos]->x);
                ASSERT_EQ(t.first[pos]->y, c.hold_y[pos]);
            }
        }
        for (int pos = 0; pos < 6; ++pos) {
            SCOPED_TRACE(pos);
            // A hold at 208 must sway from 176 to 240. The margin allows a turn one pixel early or
            // late, plus rounding from holds such as 307.2.
            EXPECT_NEAR(lo[pos], c.hold_x[pos] - 32, 1.01);
            EXPECT_NEAR(hi[pos], c.hold_x[pos] + 32, 1.01);
        }
    }
}

TEST(MissleShieldPatterns, Shield2RecCirclesSixtyOneAndThirteenFrameLegs) {
    two_teams t("e_pat_shield_2rec");
    battle::unit& u = *t.first[1];  // h = 1: outward is to the right
    std::vector<std::pair<int, double>> turns;  // frame, new direction
    int outward = -1;
    double last = -1;
    for (int k = 0; k < 700; ++k) {
        t.s.frames(1);
        if (outward < 0 && *u.pat_state == 8) {
            outward = k;
            EXPECT_EQ(u.direction(), 0);
            // The hold is at 272 and the unit has already made its first 3 px step on the frame
            // where state 8 appears.
            EXPECT_EQ(u.x, W / 2 + 32 + 3);
            EXPECT_EQ(u.y, M + 20);
        } else if (outward >= 0 && u.direction() != last) {
            // Only changes after the outward start are stored; the start itself takes the branch
            // above and is put in front of the list afterwards, so that the first leg has a
            // beginning to be measured from.
            turns.push_back({k, u.direction()});
        }
        last = u.direction();
    }
    ASSERT_GE(outward, 0);
    ASSERT_GE(turns.size(), 5u);
    turns.insert(turns.begin(), {outward, 0});
    const double expected[] = {90, 180, 270, 0, 90};
    // At speed 3 the level legs cover 61 * 3 = 183 px and the upright ones 13 * 3 = 39 px. The
    // directions run right, up, left, down and right again before the last turn up.
    const int legs[] = {61, 13, 61, 13, 61};
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(turns[i + 1].second, expected[i]);
        EXPECT_EQ(turns[i + 1].first - turns[i].first, legs[i]);
    }
    EXPECT_EQ(u.speed(), 3);
}

}  // namespace
