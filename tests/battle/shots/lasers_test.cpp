// The piercing kinds: their hit limits, tested after the contact, and their shapes.
#include <gtest/gtest.h>

#include "battle/shots/shot_maker.hpp"

using namespace test;
using battle::shot;
using battle::unit;

namespace {

// Checks how many foes a piercing shot may strike and how long its picture and flight last. Shots
// come from shot_scene's make, which uses up one frame, and the tests then step frames and read
// the foes' HP. A shot notes whom it has struck in my_attacked_list; the limit is compared with
// that list only after the contacts of a frame, so foes met together can exceed it while foes met
// in turn cannot. Emptying the list lets the same foe be struck again.
TEST(BattleLasers, PurpleLaserStrikesTwoInTurnButAllItOverlapsAtOnce) {
    {
        shot_scene sc("purple_turns");
        unit& m = sc.maker(240, 800);
        std::vector<unit*> foes;
        for (int k = 0; k < 3; ++k) foes.push_back(&sc.foe(240, 500 - 16 * k));  // met in three frames
        shot* s = sc.make(m, 240, 560, "shot_laser_purple", 90);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->my_shot_type, "multiple");
        const platform::instance_id id = s->id;
        int frame_of_second = -1;
        for (int f = 1; f <= 30 && sc.s.e.exists(id); ++f) {
            sc.s.frames(1);
            // The existence test has to come before the list is read, as s no longer points at a
            // live shot once it has ended.
            if (frame_of_second < 0 && sc.s.e.exists(id) && s->my_attacked_list.size() == 2) frame_of_second = f;
            // The shot outlives the frame of its second hit and is gone one frame later, before
            // the third foe is struck.
            if (frame_of_second > 0 && f == frame_of_second + 1) EXPECT_FALSE(sc.s.e.exists(id));
        }
        // Without this the check inside the loop could pass by never having run.
        EXPECT_GT(frame_of_second, 0);
        EXPECT_LT(foes[0]->current_hp, 100000);
        EXPECT_LT(foes[1]->current_hp, 100000);
        EXPECT_EQ(foes[2]->current_hp, 100000);
    }
    {
        shot_scene sc("purple_at_once");
        unit& m = sc.maker(240, 800);
        std::vector<unit*> foes;
        // Three foes on one spot are touched in the same frame, so all three are struck although
        // the limit is two.
        for (int k = 0; k < 3; ++k) foes.push_back(&sc.foe(240, 530));
        sc.make(m, 240, 560, "shot_laser_purple", 90);
        sc.s.frames(10);
        for (unit* u : foes) EXPECT_LT(u->current_hp, 100000);
    }
}

TEST(BattleLasers, FullscreenLaserLivesFourFrames) {
    shot_scene sc("fullscreen");
    unit& m = sc.maker(240, 800);
    shot* s = sc.make(m, 240, 600, "shot_bullet_laser_fullscreen", 90);
    ASSERT_NE(s, nullptr);
    const platform::instance_id id = s->id;
    EXPECT_EQ(s->image_xscale, 6);
    sc.s.frames(3);
    EXPECT_TRUE(sc.s.e.exists(id));
    // 0.375 is 3 halved three times, once for each frame waited; halving is exact in binary, so an
    // equality test is fine here.
    EXPECT_EQ(s->image_yscale, 3.0 / 8);
    sc.s.frames(1);
    EXPECT_FALSE(sc.s.e.exists(id));
}

TEST(BattleLasers, BouncingLaserMirrorsOffTheRightEdge) {
    shot_scene sc("bounce");
    unit& m = sc.maker(240, 800);
    shot* s = sc.make(m, 470, 600, "shot_bullet_laser_bounce", 45);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->direction(), 45);  // 470 + 2 × 11.3 was still inside when it was made
    sc.s.frames(1);
    // A side edge flips only the horizontal part of the motion, which turns 45 into 180 - 45 =
    // 135. The shot still climbs, and its picture turns with it.
    EXPECT_EQ(s->direction(), 135);
    EXPECT_EQ(s->image_angle, 135);
    EXPECT_LT(s->x, 480);
}

TEST(BattleLasers, LimitsTestedEveryTwoFramesAndTheBlackZazaStrikesAgain) {
    struct row {
        const char* kind;
        size_t limit;
    } cases[] = {{"shot_bullet_hadoken", 1}, {"shot_zaza", 4}, {"shot_laser_wave", 2}, {"shot_azaline", 1}};
    for (const row& c : cases) {
        SCOPED_TRACE(c.kind);
        shot_scene sc(std::string("limit_") + c.kind);
        unit& m = sc.maker(240, 800);
        std::vector<unit*> foes;
        // The foes stand at y 400, 330, 260, 190, 120 and 50. Six is more than the highest limit
        // of 4, and the 70 px gaps let the limit be tested before the next foe is reached.
        for (int k = 0; k < 6; ++k) foes.push_back(&sc.foe(240, 400 - 70 * k));
        sc.make(m, 240, 560, c.kind, 90);
        sc.s.frames(60);
        size_t struck = 0;
        // The comparison adds 1 for a foe that has lost HP and 0 for one that has not.
        for (unit* u : foes) struck += u->current_hp < 100000;
        EXPECT_EQ(struck, c.limit);
        EXPECT_EQ(sc.count(c.kind), 0);
    }
    shot_scene sc("zaza_black");
    unit& m = sc.maker(240, 800);
    unit& foe = sc.foe(240, 500);
    shot* z = sc.make(m, 240, 500, "shot_zaza_black", 90);
    ASSERT_NE(z, nullptr);
    // Standing still on the foe keeps the two in contact throughout, so a further hit can come
    // only from the emptied list.
    z->set_speed(0);
    sc.s.frames(1);
    const double once = foe.current_hp;
    EXPECT_LT(once, 100000);
    sc.s.frames(3);  // the list is emptied at frame 4
    EXPECT_LT(foe.current_hp, once);
    const double twice = foe.current_hp;
    // This brings the count to 1 + 3 + 14 = 18 frames. The foe is overlapped all that time yet
    // loses nothing more, until frame 19, which is 15 after the last emptying.
    sc.s.frames(14);
    EXPECT_EQ(foe.current_hp, twice);
    sc.s.frames(1);  // and again at frame 19
    EXPECT_LT(foe.current_hp, twice);
}

}  // namespace
