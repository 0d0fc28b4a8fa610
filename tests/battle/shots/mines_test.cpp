// The land mine, the bomb robot and the EMP ring.
#include <gtest/gtest.h>

#include "battle/shots/shot_maker.hpp"

using namespace test;
using battle::shot;
using battle::unit;

namespace {

// Follows three ground weapons from their making to their end, counting frames to pin down when
// each becomes active. The mine and the robot are shots made through shot_scene, and both end by
// leaving a shot_explosion_top behind when they meet a foe. The ring is created directly in the
// engine, is not a shot, and works on the units in cha_inplay_list. Ids are stored early because
// the objects are gone by the time their end is checked.
TEST(BattleMines, LandMineIsInertWhileGlidingAndExplodesOnceSettled) {
    shot_scene sc("landmine");
    unit& m = sc.maker(240, 800);
    unit& foe = sc.foe(240, 600);  // on its way
    shot* mine = sc.make(m, 240, 700, "shot_landmine", 90);
    ASSERT_NE(mine, nullptr);
    // The glide runs from y 700 to y 400 and so crosses the foe at 600, which gives the mine a
    // contact it must ignore.
    battle::cha_set_move_lerp(*mine, 240, 400, 0.1);
    const platform::instance_id id = mine->id;
    // The bound of 80 frames keeps a glide that never completes from hanging the test; the
    // assertion after it then fails instead.
    for (int f = 0; f < 80 && mine->move_lerp_complete == 0; ++f) sc.s.frames(1);
    ASSERT_EQ(mine->move_lerp_complete, 1);
    EXPECT_TRUE(sc.s.e.exists(id));
    EXPECT_EQ(sc.count("shot_explosion_top"), 0);
    // The foe is put on the settled mine, where a single frame is enough to set it off.
    foe.x = mine->x;
    foe.y = mine->y;
    sc.s.frames(1);
    EXPECT_FALSE(sc.s.e.exists(id));
    const auto blasts = sc.shots("shot_explosion_top");
    ASSERT_EQ(blasts.size(), 1u);
    EXPECT_EQ(blasts[0]->image_xscale, 2.5);

    // This one stands at x 100, clear of the foe left at the first mine, so that only its age can
    // end it: 136 + 13 + 1 = 150 frames.
    shot* idle = sc.make(m, 100, 700, "shot_landmine", 90);
    ASSERT_NE(idle, nullptr);
    const platform::instance_id idle_id = idle->id;
    sc.s.frames(136);
    EXPECT_FALSE(idle->visible);  // 14 left: blinking
    sc.s.frames(13);
    EXPECT_TRUE(sc.s.e.exists(idle_id));
    sc.s.frames(1);
    EXPECT_FALSE(sc.s.e.exists(idle_id));  // frame 150
}

TEST(BattleMines, BombRobotWalksUpThenSidewaysAndExplodesOnAFoe) {
    shot_scene sc("robot");
    unit& m = sc.maker(240, 800);
    shot* r = sc.make(m, 240, 700, "shot_bomb_robot", 90);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->direction(), 90);
    EXPECT_EQ(r->image_angle, 0);
    sc.s.frames(59);
    // 59 frames and the one inside make are 60 steps of 2 px, so the robot has climbed 120 px.
    EXPECT_NEAR(r->y, 700 - 2 * 60, 1e-9);
    // Depth matches the y from before the latest step, so it trails the robot's present place by
    // one frame.
    EXPECT_EQ(r->depth, 10000 - r->yprevious);
    EXPECT_EQ(r->direction(), 90);
    sc.s.frames(1);
    // The side is not fixed, so both are accepted and the checks below follow whichever was taken.
    EXPECT_TRUE(r->direction() == 0 || r->direction() == 180);
    EXPECT_EQ(r->sprite_index, sc.s.e.sprites.find("spr_shot_bomb_robot_side"));
    // One side picture serves both ways; a negative scale mirrors it for walking left.
    EXPECT_EQ(r->image_xscale, r->direction() == 0 ? 2 : -2);
    const platform::instance_id id = r->id;
    sc.foe(r->x, r->y);
    sc.s.frames(2);
    EXPECT_FALSE(sc.s.e.exists(id));
    ASSERT_EQ(sc.count("shot_explosion_top"), 1);
    EXPECT_EQ(sc.shots("shot_explosion_top")[0]->image_xscale, 2);
}

TEST(BattleMines, EmpRingDrainsEveryCrewChargeAtFrame5) {
    battle_scene s("emp");
    s.frames(1);
    for (platform::instance_id id : s.b().cha_inplay_list) {
        auto* u = s.e.find<unit>(id);
        u->atk_rdy = 1;
        u->atk_speed_count = 0;
    }
    // One unit starts partly charged rather than ready, so the test covers both things the ring
    // must clear: the ready flag and the running count.
    s.crew(0)->atk_rdy = 0;
    s.crew(0)->atk_speed_count = 500;
    const platform::instance_id ring = s.e.create("shot_mine_emp", 240, 300).id;
    // Not being a shot, the ring has none of the shot parent's behaviour, so it is created by the
    // engine and not by a maker.
    EXPECT_FALSE(s.e.types.find("shot_mine_emp")->is_a(s.e.types.find("shot_parent")));
    s.frames(4);
    // Still ready after four frames, which shows that the drain is one event in the fifth frame
    // and not a gradual loss.
    EXPECT_EQ(s.crew(1)->atk_rdy, 1);
    s.frames(1);
    for (platform::instance_id id : s.b().cha_inplay_list) {
        auto* u = s.e.find<unit>(id);
        EXPECT_EQ(u->atk_rdy, 0);
        EXPECT_LT(u->atk_speed_count, 100);  // drained, a few frames of charge since
    }
    s.frames(9);
    EXPECT_TRUE(s.e.exists(ring));
    s.frames(1);
    EXPECT_FALSE(s.e.exists(ring));  // frame 15
}

}  // namespace
