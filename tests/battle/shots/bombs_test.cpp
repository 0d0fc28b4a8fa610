// Thrown bombs: their flight and swelling without contact, and what each bursts into.
#include <gtest/gtest.h>

#include <cmath>

#include "battle/shots/shot_maker.hpp"

using namespace test;
using battle::shot;
using battle::unit;

namespace {

// Throws bombs and checks that flight is harmless, that it lasts 20 frames, and what the burst
// leaves behind. The burst follows time, not distance: the row with speed 0 bursts where it was
// thrown. Each test makes its shot, runs the 20 frames, then collects what has appeared by kind.
// Results are read in the very frame of the burst, before the new shots have acted.
TEST(BattleBombs, FlyThreeHundredPxInTwentyFramesTouchingNothingThenBurst) {
    struct row {
        const char* kind;
        double blast;
        double speed;
    } cases[] = {{"shot_bomb", 1.5, 15}, {"shot_bomb_red", 2, 15}, {"shot_bomb_nuke", 3, 15}, {"shot_bomb", 1.5, 0}};
    for (const row& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(c.speed));
        shot_scene sc(std::string("bomb_") + c.kind + std::to_string(static_cast<int>(c.speed)));
        unit& m = sc.maker(240, 800);
        unit& foe = sc.foe(240, 550);  // in its way
        platform::instance_id id = platform::none;
        // The speed is set in the same frame the bomb is made, before it has moved, so the full 20
        // frames count. Only the id leaves the callback, and the bomb is looked up again
        // afterwards.
        sc.fire_next_frame(m, [&](platform::engine& e, unit& u) {
            shot* b = battle::cha_create_shot(e, u, 240, 700, c.kind, 90);
            b->set_speed(c.speed);
            id = b->id;
        });
        shot* b = sc.s.e.find<shot>(id);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->image_angle, std::string(c.kind) == "shot_bomb_nuke" ? 90 : 0);
        sc.s.frames(10);
        // The size peaks at 5 halfway through the flight, then shrinks by 0.3 a frame: 5 - 9 * 0.3
        // = 2.3 at frame 19.
        EXPECT_NEAR(b->image_xscale, 5, 1e-9);
        sc.s.frames(9);
        EXPECT_NEAR(b->image_xscale, 2.3, 1e-9);
        EXPECT_EQ(sc.count("shot_explosion_top"), 0);
        // By frame 19 a bomb at 15 px a frame has passed y 550, where the foe stands, without
        // hurting it.
        EXPECT_EQ(foe.current_hp, 100000);
        sc.s.frames(1);  // frame 20
        EXPECT_FALSE(sc.s.e.exists(id));
        const auto blasts = sc.shots("shot_explosion_top");
        ASSERT_EQ(blasts.size(), 1u);
        EXPECT_EQ(blasts[0]->image_xscale, c.blast);
        // 700 - 15 * 20 = 400 for the thrown ones, and 700 for the one at rest.
        EXPECT_NEAR(blasts[0]->y, 700 - c.speed * 20, 1e-9);
    }
}

TEST(BattleBombs, NukeBlastSetsItsTargetOnFire) {
    shot_scene sc("nuke");
    unit& m = sc.maker(240, 800, "ally", 100);
    // Placed at y 400, exactly where the bomb comes down, so the blast meets it.
    unit& foe = sc.foe(240, 700 - 300);
    shot* b = sc.make(m, 240, 700, "shot_bomb_nuke", 90);
    ASSERT_NE(b, nullptr);
    sc.s.frames(20);
    const auto blasts = sc.shots("shot_explosion_top");
    ASSERT_EQ(blasts.size(), 1u);
    EXPECT_EQ(blasts[0]->add_stat_type, "fire");
    EXPECT_EQ(blasts[0]->add_stat_value, 5);
    const platform::instance* cloud = sc.s.e.first("efx_explosion_mushroom");
    ASSERT_NE(cloud, nullptr);
    EXPECT_EQ(cloud->depth, blasts[0]->depth - 1);
    EXPECT_EQ(cloud->image_xscale, 3);
    std::vector<int> drops;
    // Read when the blast exists but has not struck yet. That is why its own damage shows as frame
    // 1 and the burns as 16, 46 and 76, 30 frames apart.
    double hp = foe.current_hp;
    for (int f = 1; f <= 100; ++f) {
        sc.s.frames(1);
        if (foe.current_hp < hp) drops.push_back(f);
        hp = foe.current_hp;
    }
    // The blast itself, then the burns 15, 45 and 75 frames after it.
    EXPECT_EQ(drops, (std::vector<int>{1, 16, 46, 76}));
}

// Both shots burst after 20 frames into shots spread evenly around the circle: three shards 120
// degrees apart and two missiles 180 apart. The two bursts make different kinds, so shards still
// in flight do not disturb the missile count.
TEST(BattleBombs, IceBombAndMetalBallBurstIntoTheirRings) {
    shot_scene sc("bursts");
    unit& m = sc.maker(240, 800, "ally", 100);
    shot* ice = sc.make(m, 240, 700, "shot_bullet_ice_dropburst", 90);
    ASSERT_NE(ice, nullptr);
    sc.s.frames(20);
    auto shards = sc.shots("shot_ice_shard");
    ASSERT_EQ(shards.size(), 3u);
    // Angles are taken relative to the first shard, so the ring may start at any direction. Adding
    // 360 before the remainder keeps the result positive: from 250 to 10 gives 10 - 250 + 360 =
    // 120.
    for (int i = 1; i < 3; ++i)
        EXPECT_NEAR(std::fmod(shards[i]->direction() - shards[0]->direction() + 360, 360), 120 * i, 1e-9);
    for (shot* s : shards) {
        EXPECT_EQ(s->add_stat_type, "def_down");
        EXPECT_EQ(s->add_stat_value, 10);
        EXPECT_EQ(s->add_stat_time, 90);
    }
    shot* ball = sc.make(m, 240, 700, "shot_metal_ball", 90);
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->image_angle, 0);
    sc.s.frames(10);
    EXPECT_NEAR(ball->image_xscale, 4, 1e-9);  // it swells from 1
    sc.s.frames(10);
    auto missiles = sc.shots("shot_missle");
    ASSERT_EQ(missiles.size(), 2u);
    EXPECT_NEAR(std::fmod(missiles[1]->direction() - missiles[0]->direction() + 360, 360), 180, 1e-9);
}

}  // namespace
