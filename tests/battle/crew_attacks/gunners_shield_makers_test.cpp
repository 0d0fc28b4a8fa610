// Gunner and shield-maker attacks, started by a real touch on a charged unit.
#include <gtest/gtest.h>

#include <set>

#include "battle/crew_attacks/attack_scene.hpp"
#include "battle/shots/shields.hpp"

using namespace test;
using battle::shot;
using battle::unit;

namespace {

TEST(BattleGunners, OldAgeFormFirstFormAndCaptainFireOneBulletAndAreBackIn8Frames) {
    for (const char* kind : {"p_1_0", "p_1_1", "p_s_tom"}) {
        SCOPED_TRACE(kind);
        attack_scene a(std::string("gun_") + kind, kind);
        a.attack();
        EXPECT_EQ(a.u.cha_state, battle::cha_state_attacking);
        const auto b = a.sc.shots("shot_bullet");
        ASSERT_EQ(b.size(), 1u);
        EXPECT_EQ(b[0]->xstart, 240);
        EXPECT_EQ(b[0]->ystart, 600 - 64);
        EXPECT_EQ(b[0]->direction(), 90);
        EXPECT_EQ(a.sc.s.count("splash_parent"), 1);  // the muzzle flash
        a.sc.s.frames(1);
        EXPECT_GT(a.u.y, 600);  // the recoil
        a.sc.s.frames(6);
        EXPECT_FALSE(a.idle());
        a.sc.s.frames(1);
        EXPECT_TRUE(a.idle());
        EXPECT_EQ(a.u.y, 600);
    }
}

TEST(BattleGunners, SeriesAndVolleys) {
    struct row {
        const char* kind;
        std::vector<double> dirs;
    } cases[] = {{"p_1_5", {70, 90, 110}}, {"p_1_8", {60, 75, 90, 105, 120}}};
    for (const row& c : cases) {
        SCOPED_TRACE(c.kind);
        attack_scene a(std::string("volley_") + c.kind, c.kind);
        a.attack();
        std::multiset<double> dirs;
        for (shot* s : a.sc.shots("shot_bullet")) dirs.insert(s->direction());
        EXPECT_EQ(dirs, std::multiset<double>(c.dirs.begin(), c.dirs.end()));
    }
    attack_scene a("p_1_6", "p_1_6");
    a.attack();
    std::vector<int> at;
    std::vector<double> xs;
    std::set<platform::instance_id> seen;
    int back = -1;
    for (int f = 1; f <= 40; ++f) {
        a.sc.s.frames(1);
        for (shot* s : a.sc.shots("shot_bullet"))
            if (seen.insert(s->id).second) {
                at.push_back(f);
                xs.push_back(s->xstart - a.u.formation_x);
            }
        if (back < 0 && a.u.timer(battle::timer_return) == 0) back = f;
        if (back < 0 && a.u.timer(battle::timer_return) < 0 && f > 11 && a.u.cha_state == battle::cha_state_attacking &&
            a.u.timer(1) < 0)
            back = f;
    }
    EXPECT_EQ(at, (std::vector<int>{5, 7, 9, 11}));
    ASSERT_EQ(xs.size(), 4u);
    EXPECT_NEAR(xs[0], -20, 1.5);
    EXPECT_NEAR(xs[1], 20, 1.5);
    EXPECT_NEAR(xs[2], -20, 1.5);
    EXPECT_NEAR(xs[3], 20, 1.5);
    EXPECT_EQ(a.sound_frames(40), (std::vector<int>{5, 7, 9, 11}));
}

TEST(BattleGunners, FirstReturnStepOfTheBurstIsAtFrame23) {
    attack_scene a("p_1_6_return", "p_1_6");
    a.attack();
    a.sc.s.frames(12);
    EXPECT_EQ(a.u.timer(battle::timer_return), -1);
    a.sc.s.frames(1);  // frame 13: the series is over, the return armed for frame 23
    EXPECT_EQ(a.u.timer(battle::timer_return), 10);
    a.sc.s.frames(9);
    EXPECT_EQ(a.u.timer(battle::timer_return), 1);
}

TEST(BattleGunners, SentryMakerTicksSixTimesThenLeavesItsGun) {
    attack_scene a("p_1_10", "p_1_10");
    const double rate = a.u.image_speed;
    a.attack();
    EXPECT_EQ(a.u.image_speed, 0.5);
    a.sc.s.frames(29);
    EXPECT_EQ(a.sc.count("shot_sentry_gun"), 0);
    a.sc.s.frames(1);
    ASSERT_EQ(a.sc.count("shot_sentry_gun"), 1);
    EXPECT_EQ(a.sc.shots("shot_sentry_gun")[0]->ystart, 600 - 64);
    EXPECT_EQ(a.u.image_speed, rate);
    EXPECT_EQ(a.sound_frames(39), (std::vector<int>{5, 10, 15, 20, 25, 30}));
    a.sc.s.frames(3);
    EXPECT_TRUE(a.idle());
    a.sc.s.frames(60);
    EXPECT_EQ(a.sound_frames(39).size(), 6u);  // the tick stops with the attack
}

TEST(BattleShieldMakers, ShieldHpAtDefence20AndTheGlide) {
    struct row {
        const char* kind;
        const char* shield;
        double hp;
        int count;
        bool glides;
    } cases[] = {{"p_2_0", "shield_shell", 20, 1, true},       {"p_2_1", "shield_shell", 20, 1, true},
                 {"p_2_4", "shield_shell_black", 40, 1, true}, {"p_2_7", "shield_diamond", 30, 1, true},
                 {"p_2_3", "shield_shell_wing", 30, 1, false}, {"p_2_8", "shield_shell_spike", 20, 1, true},
                 {"p_2_2", "shield_shell", 20, 2, true},       {"p_2_5", "shield_shell_black", 40, 2, true}};
    for (const row& c : cases) {
        SCOPED_TRACE(c.kind);
        attack_scene a(std::string("shields_") + c.kind, c.kind);
        a.u.bonus_stat_def = 50;  // not counted
        a.attack();
        EXPECT_EQ(static_cast<int>(a.u.image_index), 1);  // from frame 1, animating
        std::vector<unit*> made;
        for (platform::instance* i : a.sc.s.e.all_instances())
            if (i->type->name() == c.shield) made.push_back(&i->as<unit>());
        ASSERT_EQ(static_cast<int>(made.size()), c.count);
        EXPECT_EQ(a.u.bullet_left, 1 - c.count);
        for (unit* sh : made) EXPECT_EQ(sh->max_hp, c.hp);
        if (!c.glides) {
            EXPECT_EQ(made[0]->y, 600 - 32);
            continue;
        }
        a.sc.s.frames(5);
        EXPECT_GT(made[0]->y, 600 - 32);
        a.sc.s.frames(1);
        EXPECT_EQ(made[0]->y, 600 - 32);
        if (c.count == 2) EXPECT_EQ(std::abs(made[0]->x - made[1]->x), 30);
    }
}

TEST(BattleShieldMakers, PairMakerAttacksAgainOnlyWhenBothShellsAreGone) {
    attack_scene a("p_2_2_again", "p_2_2");
    a.attack();
    a.sc.s.frames(20);
    ASSERT_TRUE(a.idle());
    EXPECT_EQ(a.u.sprite_index, a.u.my_spr_nobul);
    std::vector<unit*> shells;
    for (platform::instance* i : a.sc.s.e.all_instances())
        if (i->type->name() == "shield_shell") shells.push_back(&i->as<unit>());
    ASSERT_EQ(shells.size(), 2u);
    a.attack();
    EXPECT_TRUE(a.idle());  // no ammunition
    a.sc.s.hit(*shells[0], 1000);
    a.sc.s.frames(1);
    a.attack();
    EXPECT_TRUE(a.idle());
    a.sc.s.hit(*shells[1], 1000);
    EXPECT_EQ(a.u.bullet_left, 1);
    EXPECT_EQ(a.u.sprite_index, a.u.my_spr_idle);
    a.sc.s.frames(1);
    a.attack();
    EXPECT_FALSE(a.idle());
}

TEST(BattleShieldMakers, RingWipesEnemyShotsAtFrame5AndLeavesNoVisibleShards) {
    attack_scene a("p_2_9", "p_2_9");
    unit& foe = a.sc.maker(240, 100, "enemy");
    for (int k = 0; k < 4; ++k) {
        shot* s = a.sc.make(foe, 100 + 80 * k, 300, "shot_bullet_enemy", 270);
        ASSERT_NE(s, nullptr);
        s->set_speed(0);
    }
    a.attack();
    EXPECT_EQ(a.u.bullet_left, 1);  // the ring spends nothing
    a.sc.s.frames(4);
    EXPECT_EQ(a.sc.count("shot_bullet_enemy"), 4);
    a.sc.s.frames(1);
    EXPECT_EQ(a.sc.count("shot_bullet_enemy"), 0);
    for (int f = 0; f < 20; ++f) {
        a.sc.s.frames(1);
        for (platform::instance* i : a.sc.s.e.all_instances())
            if (i->type->name() == "shield_broken_pt") EXPECT_EQ(i->image_alpha, 0);
    }
    EXPECT_EQ(a.sc.s.count("shield_ring_expand"), 0);
    a.sc.s.frames(5);
    a.attack();
    EXPECT_FALSE(a.idle());  // never out of ammunition
}

TEST(BattleShieldMakers, DecoyMakerReturnsAfterItsAnimationAndWaitsForAllEightApples) {
    attack_scene a("p_2_6", "p_2_6");
    a.attack();
    EXPECT_EQ(a.u.bullet_left, -7);
    EXPECT_EQ(a.sc.s.count("shield_apple"), 8);
    for (int f = 0; f < 120 && !a.idle(); ++f) a.sc.s.frames(1);
    EXPECT_TRUE(a.idle());
    for (int f = 0; f < 200 && a.sc.s.count("shield_apple") > 0; ++f) a.sc.s.frames(1);
    EXPECT_EQ(a.sc.s.count("shield_apple"), 0);
    EXPECT_EQ(a.u.bullet_left, 1);
}

}  // namespace
