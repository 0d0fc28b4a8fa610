// The flying kinds that end at their first hit, made by a test maker inside a frame.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "battle/shots/shot_maker.hpp"

using namespace test;
using battle::shot;
using battle::unit;

namespace {

// Fires shots through the real frame loop and checks how they fly, what they make on the way and
// when they end. Each test builds a shot_scene, lets a maker fire through make, then steps frames
// and reads the shot or the shots of its kind. make itself runs one frame, so a shot has already
// had its first frame when the test sees it, and later frame counts start from there. A shot
// pointer is good only while the shot exists, so tests that outlast a shot keep its id.
TEST(BattleBullets, StraightKindsFlyAtTheirSpeedAndScaleAndEndAtTheirFirstHit) {
    struct row {
        const char* kind;
        double speed, scale;
    } cases[] = {{"shot_bullet", 12, 3},        {"shot_bullet_laser", 16, 1},   {"shot_bullet_snow", 12, 2},
                 {"shot_bullet_bolt", 14, 2},   {"shot_bullet_fire", 12, 1},    {"shot_bullet_enemy", 12, 3},
                 {"shot_bullet_enemy_d", 12, 3}, {"shot_colonel", 12, 3},        {"shot_spike", 12, 3},
                 {"shot_ice_shard", 12, 3},     {"shot_bullet_frost", 12, 3}};
    for (const row& c : cases) {
        SCOPED_TRACE(c.kind);
        shot_scene sc(std::string("straight_") + c.kind);
        unit& m = sc.maker(240, 700);
        unit& a = sc.foe(240, 300);
        unit& b = sc.foe(240, 200);
        shot* s = sc.make(m, 240, 636, c.kind, 90);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->speed(), c.speed);
        EXPECT_EQ(s->image_xscale, c.scale);
        EXPECT_EQ(s->my_shot_type, "single");
        EXPECT_DOUBLE_EQ(s->y, 636 - c.speed);  // it flies in the frame it is made
        // Even the slowest kinds, at 12 px a frame, would cover 720 px in this time and pass the
        // second foe, so b keeps its HP only because the shot ended on a.
        sc.s.frames(60);
        EXPECT_LT(a.current_hp, 100000);
        EXPECT_EQ(b.current_hp, 100000);
        EXPECT_EQ(sc.count(c.kind), 0);
    }
}

TEST(BattleBullets, SegmentedLaserMakesItsSegmentsOneFrameLater) {
    shot_scene sc("laser_pt");
    unit& m = sc.maker(240, 700);
    shot* head = sc.make(m, 240, 600, "shot_bullet_laser_pt", 90);
    ASSERT_NE(head, nullptr);
    // This has to be set before the next frame runs, because that is when the segments are made
    // and their number is taken from it.
    head->total_pt = 4;
    EXPECT_EQ(sc.count("shot_bullet_laser_pt"), 1);
    sc.s.frames(1);
    auto segs = sc.shots("shot_bullet_laser_pt");
    ASSERT_EQ(segs.size(), 4u);
    // The first segment last, the others ahead of it along the direction.
    std::sort(segs.begin(), segs.end(), [](shot* p, shot* q) { return p->y > q->y; });
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // Neighbours are one frame of flight apart, so from the rear they stand at y0, y0 - 16, y0
        // - 32 and y0 - 48.
        EXPECT_NEAR(segs[i]->y, segs[0]->y - 16 * i, 1e-9);
        // The rear segment shows picture 0, the front one picture 2 and the two between them
        // picture 1.
        EXPECT_EQ(segs[i]->image_index, i == 0 ? 0 : i == 3 ? 2 : 1);
        EXPECT_EQ(segs[i]->direction(), 90);
        EXPECT_EQ(segs[i]->speed(), 16);
    }
    sc.s.frames(3);
    EXPECT_EQ(sc.count("shot_bullet_laser_pt"), 4);  // segments make none of their own
}

TEST(BattleBullets, SplittingBulletThrowsPairsAt200And272And344Px) {
    shot_scene sc("split");
    unit& m = sc.maker(240, 800);
    shot* s = sc.make(m, 240, 700, "shot_bullet_split", 90);
    ASSERT_NE(s, nullptr);
    s->split_n = 3;
    const platform::instance_id id = s->id;
    std::vector<double> splits;
    size_t seen = 0;
    for (int f = 0; f < 80 && sc.s.e.exists(id); ++f) {
        // Taken before the frame runs: the shot may be gone afterwards, and the expected distances
        // are those at the start of the frame in which a pair appears.
        const double y = s->y;
        sc.s.frames(1);
        const auto pellets = sc.shots("shot_bullet");
        // A larger count than last time means a split happened in this very frame. This relies on
        // earlier pellets still being in flight, since a lost one would hide a new one.
        if (pellets.size() > seen) {
            EXPECT_EQ(pellets.size(), seen + 2);
            splits.push_back(700 - y);
            seen = pellets.size();
        }
    }
    EXPECT_EQ(splits, (std::vector<double>{200, 272, 344}));
    EXPECT_FALSE(sc.s.e.exists(id));
}

TEST(BattleBullets, SentryGunFiresTenBulletsAndOutlivesItsMaker) {
    shot_scene sc("sentry");
    unit& m = sc.maker(240, 700);
    shot* g = sc.make(m, 240, 600, "shot_sentry_gun", 90);
    ASSERT_NE(g, nullptr);
    const platform::instance_id id = g->id;
    // With the maker gone before the first bullet, the turret can only fire with values it already
    // holds.
    sc.s.e.destroy(m);
    std::vector<int> fired;
    std::set<platform::instance_id> seen;
    for (int f = 1; f <= 300; ++f) {
        sc.s.frames(1);
        for (shot* b : sc.shots("shot_bullet"))
            if (seen.insert(b->id).second) {
                fired.push_back(f);
                EXPECT_EQ(b->ystart, 570);
                EXPECT_EQ(b->stat_atk, 100);  // the maker's, carried by the turret
            }
        EXPECT_EQ(sc.s.e.exists(id), f < 300) << f;
    }
    std::vector<int> expected;
    // One bullet every 30 frames from the first: 1, 31, 61 and so on to 271. The turret then
    // stands until frame 300.
    for (int k = 0; k < 10; ++k) expected.push_back(1 + 30 * k);
    EXPECT_EQ(fired, expected);
}

TEST(BattleBullets, PathsOfTheZigzagHelixAndShotgun) {
    shot_scene sc("paths");
    unit& m = sc.maker(240, 800);
    shot* z = sc.make(m, 240, 700, "shot_bullet_bolt_zigzag", 90);
    ASSERT_NE(z, nullptr);
    // Four frames are enough for the first leg because make already flew one: 5 × 14 = 70. The
    // later legs need their full 5 or 10 frames.
    sc.s.frames(4);  // up 70
    EXPECT_NEAR(z->y, 700 - 70, 1e-9);
    sc.s.frames(5);  // right 70
    EXPECT_NEAR(z->x, 240 + 70, 1e-9);
    sc.s.frames(5);  // up 70
    sc.s.frames(10);  // left 140
    EXPECT_NEAR(z->x, 240 - 70, 1e-9);
    EXPECT_NEAR(z->y, 700 - 140, 1e-9);

    shot* o = sc.make(m, 240, 700, "shot_bullet_fire_orbit", 90);
    ASSERT_NE(o, nullptr);
    sc.s.frames(30);  // one turn; its centre has gone 180 px up
    EXPECT_NEAR(o->Center_Y, 700 - 180, 1e-9);
    // The centre climbs 6 px a frame (180 / 30), and the shot lies on a circle of radius 16 around
    // the place the centre had one step earlier, hence the + 6.
    EXPECT_NEAR(std::hypot(o->x - o->Center_X, o->y - (o->Center_Y + 6)), 16, 1e-6);

    shot* p = sc.make(m, 240, 700, "shot_bullet_shortgun", 90);
    ASSERT_NE(p, nullptr);
    const platform::instance_id pid = p->id;
    sc.s.frames(4);  // 90 / 2 / 2 / 2 / 2 = 5.6
    EXPECT_TRUE(sc.s.e.exists(pid));
    sc.s.frames(1);  // 2.8: gone
    EXPECT_FALSE(sc.s.e.exists(pid));
}

}  // namespace
