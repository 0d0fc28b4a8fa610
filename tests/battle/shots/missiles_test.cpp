// Missiles: their speed, their explosions on units and on other missiles, being shot down, the
// homing turn and the delayed bomb.
#include <gtest/gtest.h>

#include "battle/shots/shot_maker.hpp"
#include "platform/geometry.hpp"

using namespace test;
using battle::shot;
using battle::unit;

namespace {

// Drives missiles and the delayed bomb through the frame loop, from a standing start to the
// explosion they leave. Both sides need a maker here, since make fires from the unit it is given
// and runs one frame for each shot. A missile does not just vanish on contact: it is replaced by a
// shot_explosion_top, so the tests check that the id is gone and then look at the blast. Fields
// such as max_speed and total_shot are changed after make and before the next frame.
TEST(BattleMissiles, SpeedGrowsToItsTop) {
    struct row {
        const char* kind;
        int frames;
        double top;
    } cases[] = {{"shot_missle", 32, 16}, {"shot_c_bomb", 20, 10}, {"shot_missle_follow", 32, 16}};
    for (const row& c : cases) {
        SCOPED_TRACE(c.kind);
        shot_scene sc(std::string("speed_") + c.kind);
        unit& m = sc.maker(240, 854);
        shot* s = sc.make(m, 240, 800, c.kind, 90);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->speed(), 0);
        s->set_speed(s->speed() / 2);  // a maker's halving changes nothing
        // One frame short of the given count the speed must still be below the top, then reach it
        // exactly and stay there. For shot_missle that is 0 to 16 in 32 frames, or 0.5 a frame on
        // average.
        sc.s.frames(c.frames - 1);
        EXPECT_LT(s->speed(), c.top);
        sc.s.frames(1);
        EXPECT_EQ(s->speed(), c.top);
        sc.s.frames(1);
        EXPECT_EQ(s->speed(), c.top);
        // The c_bomb keeps its picture upright while the other two point theirs along the flight.
        EXPECT_EQ(s->image_angle, std::string(c.kind) == "shot_c_bomb" ? 0 : 90);
    }
}

TEST(BattleMissiles, CrewBulletShootsAnEnemyMissileDown) {
    shot_scene sc("shoot_down");
    unit& crew = sc.maker(240, 800);
    unit& foe = sc.maker(240, 100, "enemy");
    shot* missile = sc.make(foe, 240, 400, "shot_missle", 270);
    ASSERT_NE(missile, nullptr);
    const platform::instance_id mid = missile->id;
    shot* bullet = sc.make(crew, 240, 440, "shot_bullet", 90);
    ASSERT_NE(bullet, nullptr);
    const platform::instance_id bid = bullet->id;
    sc.s.frames(3);
    EXPECT_FALSE(sc.s.e.exists(mid));
    EXPECT_FALSE(sc.s.e.exists(bid));
    const auto blasts = sc.shots("shot_explosion_top");
    ASSERT_EQ(blasts.size(), 1u);
    // The blast belongs to the side of the missile that was shot down, not to the side of the
    // bullet that did it.
    EXPECT_EQ(blasts[0]->my_side, "enemy");
    EXPECT_EQ(blasts[0]->image_xscale, 1.5);
}

TEST(BattleMissiles, MissileExplodesOnAGhostAndItsBlastSparesIt) {
    shot_scene sc("ghost_blast");
    // With an attack of 50, a blast that did touch the ghost would show clearly in its 100 HP.
    unit& foe = sc.maker(240, 100, "enemy", 50);
    unit& ghost = battle::add_cha(sc.s.e, 240, 500, "p_g_2", "ally", 1, -4);
    battle_scene::stats(ghost, 100, 1, 0, 1);
    shot* missile = sc.make(foe, 240, 440, "shot_missle", 270);
    ASSERT_NE(missile, nullptr);
    const platform::instance_id mid = missile->id;
    // A ghost stops a missile, whereas a plain bullet flies through it.
    for (int f = 0; f < 20 && sc.s.e.exists(mid); ++f) sc.s.frames(1);
    EXPECT_FALSE(sc.s.e.exists(mid));
    EXPECT_EQ(sc.count("shot_explosion_top"), 1);  // it exploded there
    // The blast gets ten frames on top of the ghost, so unchanged HP means it was spared and not
    // merely not reached yet.
    sc.s.frames(10);
    EXPECT_EQ(ghost.current_hp, 100);
}

TEST(BattleMissiles, HomingMissileTurnsHalfwayTheLongWay) {
    shot_scene sc("homing");
    unit& crew = sc.maker(240, 854);
    shot* s = sc.make(crew, 100, 400, "shot_missle_follow", 350);
    ASSERT_NE(s, nullptr);
    s->max_speed = 0;  // stays put, so the target stays at 10 degrees
    // Places the foe 200 px away at 10 degrees; the sine is subtracted because y grows downwards.
    sc.foe(100 + 200 * platform::dcos(10), 400 - 200 * platform::dsin(10));
    sc.s.frames(14);
    EXPECT_EQ(s->direction(), 350);
    sc.s.frames(1);
    // The new direction is the plain mean of the two numbers, (350 + 10) / 2 = 180. It does not
    // wrap at 360, so the missile turns away although the target is only 20 degrees off.
    EXPECT_NEAR(s->direction(), 180, 1e-9);
    EXPECT_NEAR(s->image_angle, 180, 1e-9);
}

TEST(BattleMissiles, DelayedBombLeavesItsExplosionsAfterItsFirstContact) {
    shot_scene sc("bobathin");
    unit& crew = sc.maker(240, 854);
    unit& foe = sc.foe(240, 500);
    shot* b = sc.make(crew, 240, 600, "shot_bobathin", 90);
    ASSERT_NE(b, nullptr);
    // One explosion is asked for, which is the number counted at the end.
    b->total_shot = 1;
    const platform::instance_id id = b->id;
    // Stops at the frame of first contact, when the bomb hides but still exists; its explosion
    // comes only in the next frame.
    for (int f = 0; f < 20 && b->activated == 0; ++f) sc.s.frames(1);
    ASSERT_EQ(b->activated, 1);
    EXPECT_FALSE(b->visible);
    EXPECT_EQ(foe.current_hp, 100000);  // no damage of its own
    EXPECT_EQ(sc.count("shot_explosion_top"), 0);
    sc.s.frames(1);
    EXPECT_EQ(sc.count("shot_explosion_top"), 1);
    EXPECT_FALSE(sc.s.e.exists(id));
}

}  // namespace
