// Shots through the frame loop: each target hit once, the single shot's one hit, ghosts, the
// diamond's reflection, payloads, shooting down missiles, riding and leaving the view.
#include <gtest/gtest.h>

#include "battle/shots/shields.hpp"
#include "battle/battle_fixture.hpp"

using namespace test;
using battle::shot;
using battle::unit;

namespace {

// A column of enemies above a crew member who fires up at them.
struct column {
    // Has to stay the first member: shooter is built from this scene's engine, and members are set
    // up in the order they are declared.
    battle_scene s;
    unit& shooter;
    std::vector<unit*> foes;
    explicit column(const std::string& name, int n)
        : s(name, 1, false), shooter(battle::add_cha(s.e, 240, 700, "p_1_1", "ally", 1, 0)) {
        battle_scene::stats(shooter, 50, 10, 0, 1);
        // The foes stand at y 300, 260, 220 and so on upwards, so the first in the list is the
        // first a rising shot meets.
        for (int k = 0; k < n; ++k) {
            unit& u = s.enemy("e_a_1s", 240, 300 - 40 * k);
            battle_scene::stats(u, 1000, 1, 0, 1);
            foes.push_back(&u);
        }
        s.frames(1);
    }
};

TEST(BattleShots, PiercingShotHitsEachTargetOnce) {
    column c("pierce", 3);
    shot& b = c.s.bullet(c.shooter, 240, 400, 90, 4);  // slow: it overlaps each for several frames
    b.my_shot_type = "multiple";
    // At 4 px a frame the shot covers 240 px, from y 400 to 160, and so passes the third foe at
    // 220.
    c.s.frames(60);
    // A hit deals twice the attack less the defence, 2 × 10 - 0 = 20. A second hit on the same foe
    // would take another 20.
    for (unit* u : c.foes) EXPECT_EQ(u->current_hp, 1000 - 20);
}

TEST(BattleShots, SingleShotHitsOneTargetInAll) {
    column c("single", 3);
    c.s.bullet(c.shooter, 240, 400, 90, 4);
    // The same flight as the piercing shot's, long enough to reach the two foes behind had the
    // shot lived on.
    c.s.frames(60);
    EXPECT_EQ(c.foes[0]->current_hp, 1000 - 20);
    EXPECT_EQ(c.foes[1]->current_hp, 1000);
    EXPECT_EQ(c.foes[2]->current_hp, 1000);
    EXPECT_EQ(c.s.count("shot_test_bullet"), 0);
}

TEST(BattleShots, AttackValuesAreCopiedAtTheMakingAndPayloadsApplied) {
    column c("payload", 1);
    // Set before the shot is made, so the shot carries it; the raised attack further down comes
    // after the making and does not count.
    c.shooter.bonus_stat_atk = 3;
    shot& b = c.s.bullet(c.shooter, 240, 400, 90, 12);
    battle::shot_add_stat(b, "def_down", 90, 2);
    EXPECT_EQ(b.my_side, "ally");
    EXPECT_EQ(b.bonus_stat_atk, 3);
    EXPECT_EQ(b.depth, 9000);
    EXPECT_EQ(b.image_angle, 90);
    EXPECT_EQ(c.shooter.my_shot, b.id);
    battle::muzzle_flash(c.s.e, b);
    const platform::instance* flash = c.s.e.first("splash_parent");
    ASSERT_NE(flash, nullptr);
    EXPECT_EQ(flash->sprite_index, c.s.e.sprites.find_number(120));
    EXPECT_EQ(flash->depth, b.depth - 1);
    EXPECT_EQ(flash->image_angle, 90);
    c.shooter.stat_atk = 500;  // too late for the shot in flight
    c.s.frames(20);
    // Twice the copied attack plus the copied bonus: 2 × 10 + 3 = 23.
    EXPECT_EQ(c.foes[0]->current_hp, 1000 - 23);
    EXPECT_EQ(c.foes[0]->bonus_stat_def, -2);
}

TEST(BattleShots, EnemyBulletPassesThroughAGhost) {
    battle_scene s("ghost_pass", 1, false);
    unit& foe = s.enemy("e_a_1s", 240, 200);
    battle_scene::stats(foe, 100, 10, 0, 1);
    unit& ghost = battle::add_cha(s.e, 240, 500, "p_g_2", "ally", 1, 0);
    unit& behind = battle::add_cha(s.e, 240, 650, "p_1_1", "ally", 1, 1);
    battle_scene::stats(behind, 100, 1, 0, 1);
    // The ghost keeps the HP it was made with, so that value is read here for the later
    // comparison.
    const double ghost_hp = ghost.current_hp;
    s.frames(1);
    s.bullet(foe, 240, 300, 270, 10);
    // 45 frames of 10 px are enough to cross the ghost at 500 and reach the unit at 650, which
    // loses 2 × 10 = 20.
    s.frames(45);
    EXPECT_EQ(ghost.current_hp, ghost_hp);
    EXPECT_EQ(behind.current_hp, 80);
}

// An enemy bullet turns on a diamond shield, hurting it, and hits an enemy with the firer's stats.
TEST(BattleShots, DiamondShieldReflectsASingleShot) {
    battle_scene s("diamond", 1, false);
    unit& firer = s.enemy("e_a_1s", 240, 150);
    battle_scene::stats(firer, 100, 12, 0, 1);
    unit& other = s.enemy("e_a_1s", 240, 250);
    battle_scene::stats(other, 100, 1, 5, 1);
    other.visible = true;
    unit& maker = battle::add_cha(s.e, 240, 700, "p_2_1", "ally", 1, 0);
    battle_scene::stats(maker, 100, 1, 40, 1);
    unit& dia = battle::cha_create_shield(s.e, maker, 240, 500, "shield_diamond", 90);
    // Set by hand to give the damage below a defence to subtract. The shield's 60 HP came from its
    // maker's defence of 40, one and a half times over.
    dia.stat_def = 4;
    EXPECT_EQ(dia.max_hp, 60);
    s.frames(1);
    shot& b = s.bullet(firer, 240, 420, 270, 8);
    s.e.freeze(other);  // not in the bullet's way down
    // The bullet needs at most ten frames for the 80 px down to the shield's position, so by now
    // it has struck and is on its way back up.
    s.frames(12);
    EXPECT_EQ(dia.current_hp, 60 - 20);  // 2 × 12 - 4, no critical roll
    EXPECT_EQ(b.my_side, "ally");
    EXPECT_EQ(b.direction(), 90);
    EXPECT_EQ(b.image_angle, 270);  // the drawn angle is left as it was
    s.e.thaw(other);
    s.frames(40);
    // The turned shot changes side but keeps the firer's attack of 12: 2 × 12 less this unit's
    // defence of 5 is 19.
    EXPECT_EQ(other.current_hp, 100 - (24 - 5));
    EXPECT_EQ(firer.current_hp, 100);  // the first enemy it touched took it
}

TEST(BattleShots, PiercingShotDamagesADiamondOnceWithoutTurning) {
    battle_scene s("diamond_pierce", 1, false);
    unit& firer = s.enemy("e_a_1s", 240, 150);
    battle_scene::stats(firer, 100, 12, 0, 1);
    unit& maker = battle::add_cha(s.e, 240, 700, "p_2_1", "ally", 1, 0);
    battle_scene::stats(maker, 100, 1, 40, 1);
    unit& dia = battle::cha_create_shield(s.e, maker, 240, 500, "shield_diamond", 90);
    dia.stat_def = 0;
    s.frames(1);
    // At 3 px a frame the shot ends 120 px further down, at y 520, and overlaps the shield for
    // many of the 40 frames. One loss of 24 therefore shows that the shield is struck only once.
    shot& b = s.bullet(firer, 240, 400, 270, 3);
    b.my_shot_type = "multiple";
    s.frames(40);
    EXPECT_EQ(dia.current_hp, 60 - 24);
    // Only a single shot is turned; a piercing one keeps both its course and its side.
    EXPECT_EQ(b.direction(), 270);
    EXPECT_EQ(b.my_side, "enemy");
}

TEST(BattleShots, CrewBulletShootsDownAnEnemyMissile) {
    battle_scene s("shoot_down", 1, false);
    if (!s.e.types.find("shot_explosion_top")) s.e.types.add<test_bullet>("shot_explosion_top", "shot_parent");
    unit& foe = s.enemy("e_a_1s", 240, 100);
    unit& gunner = battle::add_cha(s.e, 240, 700, "p_1_1", "ally", 1, 0);
    s.frames(1);
    shot* m = battle::cha_create_shot(s.e, foe, 240, 300, "shot_test_missle", 270);
    // Kept as an id because m must not be read once the missile has been shot down.
    const platform::instance_id missile = m->id;
    s.bullet(gunner, 240, 400, 90, 10);
    s.frames(10);
    EXPECT_FALSE(s.e.exists(missile));
    EXPECT_EQ(s.count("shot_test_bullet"), 0);
    platform::instance* ex = s.e.first("shot_explosion_top");
    ASSERT_NE(ex, nullptr);
    EXPECT_EQ(ex->as<shot>().my_side, "enemy");
    EXPECT_EQ(ex->image_xscale, 1.5);
}

TEST(BattleShots, RidingShotFollowsItsMakerAndLeavingTheViewEndsAShot) {
    battle_scene s("ride", 1, false);
    unit& foe = s.enemy("e_a_1s", 240, 300);
    s.frames(1);
    shot& r = s.bullet(foe, 250, 280, 0, 0);
    r.follow_creator = 1;
    // The offset from the maker is stored at the making: 250 - 240 = 10 and 280 - 300 = -20.
    EXPECT_EQ(r.my_shot_x, 10);
    EXPECT_EQ(r.my_shot_y, -20);
    foe.x = 100;
    s.frames(1);
    // The stored offset is added to the maker's new place, 100 + 10 = 110.
    EXPECT_EQ(r.x, 110);
    const platform::instance_id rid = r.id;
    // A riding shot has nothing to follow once its maker is gone, so it ends as well, unlike the
    // sentry gun, which stays.
    s.e.destroy(foe);
    s.frames(1);
    EXPECT_FALSE(s.e.exists(rid));

    unit& other = s.enemy("e_a_1s", 240, 200);
    shot& away = s.bullet(other, 240, 500, 0, 30);
    const platform::instance_id aid = away.id;
    // After eight steps of 30 px the shot is at x 480 and still there; three more would bring it
    // to 570, and by then it has been removed.
    s.frames(8);
    EXPECT_TRUE(s.e.exists(aid));
    s.frames(3);
    EXPECT_FALSE(s.e.exists(aid));
}

}  // namespace
