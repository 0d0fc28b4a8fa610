// Lightning bolts, the electric charge and the thunder cloud.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "battle/shots/shot_maker.hpp"

using namespace test;
using battle::shot;
using battle::unit;

namespace {

// Follows electric shots through their timing: when they strike, how often, and when they end.
// Making a shot takes one frame of the scene, so a shot made earlier is one frame ahead of the
// next. Strikes are read from falling hit points, and new bolts from ids not met before. Targets
// or timers a test sets by hand must be in place before the next frame runs.
TEST(BattleBolts, DirectAndSkyBoltsDrawTheirRowAndEndAtFrame4) {
    shot_scene sc("bolts");
    unit& m = sc.maker(240, 700);
    shot* d = sc.make(m, 240, 300, "shot_bolt_direct", 90);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->my_shot_type, "multiple");
    EXPECT_EQ(d->image_angle, 0);
    // 90 is up the screen, so 270 points down from the bolt at y 300 towards the maker at y 700. A
    // piece of the row is 32 px long: 336 / 32 = 10.5, and the fraction is kept.
    EXPECT_EQ(d->row_angle, 270);
    EXPECT_EQ(d->row_length, 336);
    EXPECT_EQ(d->row_count, 10.5);
    shot* t = sc.make(m, 100, 400, "shot_bolt_top_down", 90);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->row_count, 13);
    const platform::instance_id di = d->id, ti = t->id;
    sc.s.frames(2);
    EXPECT_TRUE(sc.s.e.exists(di));
    sc.s.frames(1);
    EXPECT_FALSE(sc.s.e.exists(di));  // frame 4
    EXPECT_TRUE(sc.s.e.exists(ti));  // made one frame later
    sc.s.frames(1);
    EXPECT_FALSE(sc.s.e.exists(ti));
}

// With one enemy the bolt strikes and ends when its first jump finds nobody. With two it goes back
// and forth: eleven strikes have ten jumps between them, and each jump multiplies the attack by
// 0.95, so the last strike has about 0.6 of the first one's attack.
TEST(BattleBolts, ChainBoltJumpsBetweenTwoEnemiesElevenStrikesAndEndsAloneAtItsFirstJump) {
    {
        shot_scene sc("chain_one");
        unit& m = sc.maker(240, 700);
        unit& foe = sc.foe(240, 300);
        shot* b = sc.make(m, foe.x, foe.y - 32, "shot_bolt_chain", 90);
        ASSERT_NE(b, nullptr);
        b->my_target = foe.id;
        const platform::instance_id id = b->id;
        sc.s.frames(3);
        EXPECT_TRUE(sc.s.e.exists(id));
        EXPECT_LT(foe.current_hp, 100000);
        sc.s.frames(1);
        EXPECT_FALSE(sc.s.e.exists(id));  // frame 4: no other enemy
    }
    shot_scene sc("chain_two");
    unit& m = sc.maker(240, 700, "ally", 1000);
    unit& a = sc.foe(100, 300);
    unit& b = sc.foe(380, 300);
    shot* bolt = sc.make(m, a.x, a.y - 32, "shot_bolt_chain", 90);
    ASSERT_NE(bolt, nullptr);
    bolt->my_target = a.id;
    const platform::instance_id id = bolt->id;
    int strikes = 0;
    std::vector<double> atk;
    double ha = a.current_hp, hb = b.current_hp;
    // The 60 frames are only a bound that keeps the loop finite; the bolt is expected to end
    // sooner, after its eleventh strike.
    for (int f = 0; f < 60 && sc.s.e.exists(id); ++f) {
        const double before = bolt->stat_atk;
        sc.s.frames(1);
        if (a.current_hp < ha || b.current_hp < hb) ++strikes;
        EXPECT_FALSE(a.current_hp < ha && b.current_hp < hb);  // one at a time
        ha = a.current_hp;
        hb = b.current_hp;
        // Existence is tested first, because the bolt may have ended in the frame just run and
        // must not be read then.
        if (sc.s.e.exists(id) && bolt->stat_atk != before) atk.push_back(bolt->stat_atk / before);
    }
    EXPECT_EQ(strikes, 11);
    EXPECT_EQ(atk.size(), 10u);
    for (double k : atk) EXPECT_NEAR(k, 0.95, 1e-12);
    EXPECT_LT(a.current_hp, 100000);
    EXPECT_LT(b.current_hp, 100000);
}

// The foe stands inside the charge from the start, so it is hit on contact in frame 1 and again at
// 10 and 20. The timer of 30 ends the charge before another strike lands, and it is gone by frame
// 31.
TEST(BattleBolts, ElectricChargeStrikesAgainEveryTenFrames) {
    shot_scene sc("charge");
    unit& m = sc.maker(240, 700);
    unit& foe = sc.foe(240, 500);
    shot* c = sc.make(m, 240, 500, "shot_elec_charge", 90);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->image_xscale, 3);
    c->set_timer(1, 30);  // the maker keeps it longer
    std::vector<int> hits;
    double hp = foe.current_hp;
    for (int f = 1; f <= 31; ++f) {
        sc.s.frames(1);
        if (foe.current_hp < hp) hits.push_back(f);
        hp = foe.current_hp;
    }
    EXPECT_EQ(hits, (std::vector<int>{1, 10, 20}));
    EXPECT_EQ(sc.count("shot_elec_charge"), 0);
}

// One bolt leaves every 15 frames, the first at 15 and the fourteenth at 14 * 15 = 210. Without an
// enemy no bolt is made, but the cloud lasts just as long.
TEST(BattleClouds, CloudFiresFourteenBoltsAtTheNearestEnemyAndNoneWithoutOne) {
    for (const bool enemy : {true, false}) {
        SCOPED_TRACE(enemy);
        shot_scene sc(enemy ? "cloud_enemy" : "cloud_none");
        unit& m = sc.maker(240, 700);
        if (enemy) sc.foe(240, -2000);  // far out of reach: the bolts never end on it
        shot* c = sc.make(m, 240, 500, "shot_cloud", 90);
        ASSERT_NE(c, nullptr);
        // Set after the cloud is made but before its first bolt at frame 15, so the bolts must
        // take the scale over from the cloud.
        c->dmg_scale = 0.5;
        const platform::instance_id id = c->id;
        std::vector<int> at;
        std::set<platform::instance_id> seen;
        for (int f = 1; f <= 215; ++f) {
            sc.s.frames(1);
            // A bolt stays in flight for many frames. The insert succeeds only for an id not met
            // before, so a bolt is recorded once, in the frame it appears.
            for (shot* b : sc.shots("shot_bullet_bolt"))
                if (seen.insert(b->id).second) {
                    at.push_back(f);
                    EXPECT_EQ(b->dmg_scale, 0.5);
                    // The foe is straight above the cloud at the same x, so aiming at it gives
                    // exactly 90.
                    EXPECT_EQ(b->direction(), 90);
                }
            // One frame before the last bolt is due the cloud must still be there; by frame 215 it
            // has to be gone.
            if (f == 209) EXPECT_TRUE(sc.s.e.exists(id));
        }
        EXPECT_FALSE(sc.s.e.exists(id));
        std::vector<int> expected;
        if (enemy)
            for (int k = 1; k <= 14; ++k) expected.push_back(15 * k);
        EXPECT_EQ(at, expected);
    }
}

}  // namespace
