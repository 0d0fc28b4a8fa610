// Areas: the explosion, the hurdles' repeated strikes, the one-hit area, flames and the thrower.
#include <gtest/gtest.h>

#include <cmath>

#include "battle/shots/shot_maker.hpp"

using namespace test;
using battle::shot;
using battle::unit;

namespace {

// Places area shots in a small scene and follows the hit points of foes and the life of the shot
// frame by frame. The foes start at 100000 hit points, so they outlive the strikes and a drop
// marks a hit. Shots are followed by id, because the pointer is no longer usable once the shot has
// ended. The first test checks reach and lifetime by kind, the next an area that meets nobody, the
// last the flame and the thrower that leaves four of them.
TEST(BattleAreas, AreasStrikeEachTargetOnceAndEndWithTheirAnimation) {
    struct row {
        const char* kind;
        double scale;
        int life;  // frames; 0: no end of its own
    } cases[] = {{"shot_explosion_top", 1, 8}, {"shot_slash_wave", 2, 8}, {"shot_dash_slash", 2, 8},
                 {"shot_side_slash", 2, 8},    {"shot_splash_punch", 2, 8}, {"shot_ghost_hand", 2, 16},
                 {"shot_b_hurdle", 2, 0}};
    // The two foes stand 5 px apart, so one area must hurt both in its first frame. With a life of
    // 8 the shot is still there after 1 + 6 = 7 frames and gone after the eighth.
    for (const row& c : cases) {
        SCOPED_TRACE(c.kind);
        shot_scene sc(std::string("area_") + c.kind);
        unit& m = sc.maker(240, 800);
        unit& a = sc.foe(240, 400);
        unit& b = sc.foe(245, 405);
        shot* s = sc.make(m, 240, 400, c.kind, 90);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->my_shot_type, "multiple");
        EXPECT_EQ(s->image_xscale, c.scale);
        const platform::instance_id id = s->id;
        sc.s.frames(1);
        const double ha = a.current_hp, hb = b.current_hp;
        EXPECT_LT(ha, 100000);
        EXPECT_LT(hb, 100000);
        if (c.life > 0) {
            sc.s.frames(c.life - 2);
            EXPECT_TRUE(sc.s.e.exists(id));
            sc.s.frames(1);
            EXPECT_FALSE(sc.s.e.exists(id));
        } else {
            // Frame 59: the hurdle has touched the foe all along, yet the hit points equal those
            // after frame 1, because a target already on its list is passed over.
            sc.s.frames(58);
            EXPECT_EQ(a.current_hp, ha);
            sc.s.frames(2);  // its list emptied at frame 60
            EXPECT_LT(a.current_hp, ha);
        }
    }
}

// No foe is placed, so the end must come from time alone: present after one frame, gone after two.
// The shot is fully transparent but still has a sprite.
TEST(BattleAreas, OneHitAreaEndsAtItsHitOrTwoFramesLater) {
    shot_scene sc("invi_single");
    unit& m = sc.maker(240, 800);
    shot* s = sc.make(m, 100, 100, "shot_invi_single_center", 90);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->image_alpha, 0);
    EXPECT_GE(s->sprite_index, 0);
    const platform::instance_id id = s->id;
    sc.s.frames(1);
    EXPECT_TRUE(sc.s.e.exists(id));
    sc.s.frames(1);
    EXPECT_FALSE(sc.s.e.exists(id));
}

TEST(BattleAreas, FlameWithFourBallsAndTheFireThrowersCross) {
    shot_scene sc("flames");
    unit& m = sc.maker(240, 800);
    shot* f = sc.make(m, 240, 400, "shot_flame", 0);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->image_xscale, 4);
    f->fire_ball_num = 4;
    // The setup event has to run again after the ball number changes, since width and ball places
    // are worked out there. Four balls sit at 16 + 32k, giving 16, 48, 80 and 112, and the scale
    // doubles from 4 to 8.
    f->type->user(sc.s.e, *f, battle::user_setup);
    EXPECT_EQ(f->image_xscale, 8);
    EXPECT_EQ(f->ball_x, (std::vector<double>{16, 48, 80, 112}));
    const platform::instance_id fid = f->id;
    sc.s.frames(3);
    EXPECT_TRUE(sc.s.e.exists(fid));
    sc.s.frames(1);
    EXPECT_FALSE(sc.s.e.exists(fid));

    shot* t = sc.make(m, 240, 700, "shot_bullet_fire_throw", 90);
    ASSERT_NE(t, nullptr);
    const platform::instance_id tid = t->id;
    sc.s.frames(20);  // frame 20: it stops
    EXPECT_EQ(t->speed(), 0);
    // 15 px a frame for 20 frames brings it from 700 to 400, the centre from which the flames are
    // measured below. The first flame has ended by now, so the count of 0 belongs to the thrower.
    EXPECT_NEAR(t->y, 700 - 15 * 20, 1e-9);
    EXPECT_EQ(sc.count("shot_flame"), 0);
    sc.s.frames(2);  // frame 22
    EXPECT_FALSE(sc.s.e.exists(tid));
    const auto flames = sc.shots("shot_flame");
    ASSERT_EQ(flames.size(), 4u);
    for (shot* fl : flames) {
        // The distance is checked, not the direction: each flame lies 32 px from the stopping
        // point.
        EXPECT_NEAR(std::hypot(fl->x - 240, fl->y - 400), 32, 1e-9);
        EXPECT_EQ(fl->fire_ball_num, 1);
        EXPECT_EQ(fl->add_stat_type, "none");
    }
}

}  // namespace
