// Shields through the frame loop: their HP by kind, damage without criticals, the bullet given
// back, the six shards, and what each kind adds.
#include <gtest/gtest.h>

#include <cmath>

#include "battle/shots/shields.hpp"
#include "battle/battle_fixture.hpp"

using namespace test;
using battle::shot;
using battle::unit;

namespace {

// Raises shields from one crew unit and follows them until they break, fade or run out. A shield
// is itself a unit: it takes its HP and attack from its maker, loses HP through the scene's hit,
// and on its end leaves shards and gives the maker one bullet back. Some kinds add a fan of
// spikes, a patrol, a wipe of enemy shots or a parting shot. The constructor runs one frame before
// the first shield is raised. The scene member must stay declared before the maker, which is built
// from its engine.
struct shield_scene {
    battle_scene s;
    unit& maker;
    explicit shield_scene(const std::string& name)
        : s(name, 1, false), maker(battle::add_cha(s.e, 240, 700, "p_2_1", "ally", 1, 0)) {
        // HP 77, attack 10 and defence 20 differ on purpose, so that a shield's values show which
        // of the maker's they come from.
        battle_scene::stats(maker, 77, 10, 20, 1);
        s.frames(1);
    }
    unit& raise(const std::string& kind, double x = 240, double y = 500, double dir = 90) {
        return battle::cha_create_shield(s.e, maker, x, y, kind, dir);
    }
    int shards() { return s.count("shield_broken_pt"); }
};

TEST(BattleShields, HitPointsByKind) {
    shield_scene sc("shield_hp");
    // With the maker's defence of 20, 20 is that defence, 30 is one and a half times it and 40 is
    // twice it. The ring takes the maker's 77 HP, and the apple has 1 whatever the maker has.
    struct hp_case {
        const char* kind;
        double hp;
    } cases[] = {{"shield_shell", 20},     {"shield_shell_black", 40}, {"shield_diamond", 30},
                 {"shield_shell_wing", 30}, {"shield_shell_spike", 20}, {"shield_apple", 1},
                 {"shield_ring_expand", 77}, {"shield_azaline", 20}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        unit& sh = sc.raise(c.kind);
        EXPECT_EQ(sh.max_hp, c.hp);
        EXPECT_EQ(sh.current_hp, c.hp);
        EXPECT_EQ(sh.my_side, "ally");
        EXPECT_EQ(sh.my_creator, sc.maker.id);
        EXPECT_EQ(sh.stat_atk, 10);
        EXPECT_EQ(sh.sprite_index, sc.s.e.sprites.find(std::string("spr_") + c.kind));
        EXPECT_TRUE(sh.type->is_a(sc.s.e.types.find("cha_parent")));
        sc.s.e.destroy(sh);
    }
}

TEST(BattleShields, NoCriticalDoublingAndBreakUpIntoSixShards) {
    shield_scene sc("shield_break");
    // The maker starts empty and with its no-bullet picture, so that the returned bullet and the
    // change back to the idle picture can both be seen.
    sc.maker.bullet_left = 0;
    sc.maker.sprite_index = sc.maker.my_spr_nobul;
    unit& sh = sc.raise("shield_shell");
    // A value of 2 would double the damage if shields took criticals; 20 - 7 = 13 shows that it is
    // ignored.
    sh.hit_value = 2;
    sc.s.hit(sh, 7);
    EXPECT_EQ(sh.current_hp, 13);
    sc.s.frames(2);
    ASSERT_EQ(sc.s.texts().size(), 1u);
    EXPECT_EQ(sc.s.texts()[0]->my_text, "7");
    EXPECT_EQ(sc.s.texts()[0]->font_size, 1);  // never red
    // Counted beforehand so that the comparison below sees only the play caused by the break.
    const int breaks = plays_of(sc.s.e, 48);
    const platform::instance_id shield_id = sh.id;
    // This takes exactly the 13 HP left: a shield breaks at 0 and need not go below it.
    sc.s.hit(sh, 13);
    EXPECT_FALSE(sc.s.e.exists(shield_id));
    EXPECT_EQ(plays_of(sc.s.e, 48), breaks + 1);
    EXPECT_EQ(sc.maker.bullet_left, 1);
    EXPECT_EQ(sc.maker.sprite_index, sc.maker.my_spr_idle);
    // Three columns by two rows over the 64 × 64 picture standing on (240, 500).
    std::vector<platform::point> at;
    // The shards are read before another frame runs, while they are still where they were made.
    for (platform::instance* i : sc.s.e.all_instances())
        if (i->type->name() == "shield_broken_pt") at.push_back({i->x, i->y});
    ASSERT_EQ(at.size(), 6u);
    // The picture spans x 208 to 272, so its thirds are centred at about 218.7, 240 and 261.3.
    const double xs[] = {240 - 32 + 32.0 / 3, 240, 240 + 32 - 32.0 / 3};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(at[i].x, xs[i % 3], 1e-9);
        // The rows are centred at y 452 and 484. Since i % 3 is the column and i / 3 the row, the
        // shards come row by row from the top.
        EXPECT_NEAR(at[i].y, 500 - 64 + 16 + (i / 3) * 32, 1e-9);
    }
    const auto& p = sc.s.e.first("shield_broken_pt")->as<battle::shield_shard_data>();
    EXPECT_EQ(p.part_w, 10);
    EXPECT_EQ(p.part_h, 16);
    EXPECT_GE(p.speed(), 10);
    sc.s.frames(12);
    EXPECT_EQ(sc.shards(), 0);  // slowing by half or more a frame, they are soon gone
}

TEST(BattleShields, EightApplesLeaveTheMakerAtMinusSevenUntilTheLastIsGone) {
    shield_scene sc("apples");
    for (int k = 0; k < 8; ++k) {
        unit& a = sc.raise("shield_apple", 240, 600, 45 * k);
        // The test spends the bullet itself, as raising a shield does not. From 1, eight apples
        // lead to 1 - 8 = -7.
        sc.maker.bullet_left -= 1;
        EXPECT_EQ(a.image_xscale, 3);
        EXPECT_GE(a.speed(), 10);
    }
    EXPECT_EQ(sc.maker.bullet_left, -7);
    int frames = 0;
    while (sc.s.count("shield_apple") > 0 && frames < 200) {
        sc.s.frames(1);
        ++frames;
        if (sc.s.count("shield_apple") > 0) {
            // Each apple gives back one bullet as it ends, so the count reaches 1 only with the
            // eighth.
            EXPECT_LT(sc.maker.bullet_left, 1);
        }
    }
    EXPECT_EQ(sc.maker.bullet_left, 1);
    // Slowing by 0.9 to 0.95 from 10 to 15, 1 or less comes within 22 to 51 frames, then 15 more.
    EXPECT_GE(frames, 22 + 15);
    // The slowest apple starts at 15 and keeps 0.95 of its speed each frame: 15 × 0.95^53 is about
    // 0.99, the first value not above 1. With the 15 frames after that, 68 is the limit.
    EXPECT_LE(frames, 53 + 15);
}

TEST(BattleShields, NoBulletBackToAFallenMaker) {
    shield_scene sc("fallen_maker");
    unit& sh = sc.raise("shield_shell");
    sc.maker.bullet_left = 0;
    // The maker still exists but has no HP left, and that alone must hold the bullet back.
    sc.maker.current_hp = -1;
    sc.s.e.destroy(sh);
    EXPECT_EQ(sc.maker.bullet_left, 0);
}

TEST(BattleShields, SpikeShieldFiresFiveSpikesAlsoOnTheHitThatBreaksIt) {
    shield_scene sc("spikes");
    if (!sc.s.e.types.find("shot_spike")) sc.s.e.types.add<test_bullet>("shot_spike", "shot_parent");
    unit& sh = sc.raise("shield_shell_spike");
    sc.s.hit(sh, 5);
    EXPECT_EQ(sc.s.count("shot_spike"), 5);
    // The id is taken now because sh cannot be used once the next hit has broken the shield.
    const platform::instance_id shield_id = sh.id;
    sc.s.hit(sh, 100);
    EXPECT_FALSE(sc.s.e.exists(shield_id));
    std::vector<double> dirs;
    for (platform::instance* i : sc.s.e.all_instances()) {
        if (i->type->name() != "shot_spike") continue;
        dirs.push_back(i->direction());
        EXPECT_EQ(i->as<shot>().stat_atk, 10);  // the maker's attack
        // No frame has run since the hits, so the spikes are still at the top edge of the shield's
        // 64 px picture.
        EXPECT_EQ(i->y, 500 - 64);
    }
    // Two fans of five, 20 degrees apart around straight up: one from the hit it survived, one
    // from the hit that broke it. The comparison also depends on the instances being listed in the
    // order they were made.
    EXPECT_EQ(dirs, (std::vector<double>{50, 70, 90, 110, 130, 50, 70, 90, 110, 130}));
}

TEST(BattleShields, WingPatrolsSixtyFourPixelsEitherSide) {
    shield_scene sc("wing");
    unit& w = sc.raise("shield_shell_wing", 240, 500);
    double lo = 240, hi = 240;
    for (int f = 0; f < 200; ++f) {
        sc.s.frames(1);
        lo = std::min(lo, w.x);
        hi = std::max(hi, w.x);
    }
    // The extremes lie 2 px beyond the 64, so the shield has already passed its limit when it
    // turns back.
    EXPECT_NEAR(hi, 240 + 66, 0.01);
    EXPECT_NEAR(lo, 240 - 66, 0.01);
    EXPECT_EQ(w.image_speed, 0.5);
}

TEST(BattleShields, RingGrowsWipesOtherSideShotsAndFades) {
    shield_scene sc("ring");
    unit& foe = sc.s.enemy("e_a_1s", 100, 100);
    sc.s.frames(1);
    std::vector<platform::instance_id> enemy_shots, own_shots;
    // The shots have no speed, so they cannot leave the view or hit anything on the way; if they
    // go, the ring took them.
    for (int k = 0; k < 3; ++k) enemy_shots.push_back(sc.s.bullet(foe, 50 + 100 * k, 150, 0, 0).id);
    own_shots.push_back(sc.s.bullet(sc.maker, 400, 150, 0, 0).id);
    unit& ring = sc.raise("shield_ring_expand", 240, 600);
    sc.s.frames(4);
    // The scale starts at 2 and grows by 1.4 a frame: 2.8, 3.92, 5.49, 7.68. The wipe follows in
    // the fifth frame.
    EXPECT_NEAR(ring.image_xscale, 2 * std::pow(1.4, 4), 1e-9);
    for (auto id : enemy_shots) EXPECT_TRUE(sc.s.e.exists(id));
    sc.s.frames(1);
    for (auto id : enemy_shots) EXPECT_FALSE(sc.s.e.exists(id));
    for (auto id : own_shots) EXPECT_TRUE(sc.s.e.exists(id));
    // Starts at 5 because the ring has already lived through the 4 + 1 frames above.
    int frames = 5;
    const platform::instance_id ring_id = ring.id;
    while (sc.s.e.exists(ring_id) && frames < 100) {
        sc.s.frames(1);
        ++frames;
    }
    EXPECT_EQ(frames, 13);  // above 4 from its 3rd frame, 0.1 fainter each frame, below 0 in its 13th
    // Its shards take its faded opacity.
    for (platform::instance* i : sc.s.e.all_instances()) {
        if (i->type->name() != "shield_broken_pt") continue;
        EXPECT_EQ(i->image_alpha, 0);
    }
}

TEST(BattleShields, AzalineBreaksAfterOneHundredFiftyFramesAndFires) {
    shield_scene sc("azaline");
    if (!sc.s.e.types.find("shot_azaline")) sc.s.e.types.add<test_bullet>("shot_azaline", "shot_parent");
    const platform::instance_id a = sc.raise("shield_azaline").id;
    sc.s.frames(149);
    EXPECT_TRUE(sc.s.e.exists(a));
    EXPECT_EQ(sc.s.count("shot_azaline"), 0);
    sc.s.frames(1);
    EXPECT_FALSE(sc.s.e.exists(a));
    platform::instance* shot_made = sc.s.e.first("shot_azaline");
    ASSERT_NE(shot_made, nullptr);
    EXPECT_EQ(shot_made->direction(), 90);
    EXPECT_EQ(shot_made->ystart, 500 - 64);  // made there; it has flown one frame since
    // The maker began with 1 and nothing was spent for this shield, so the bullet given back makes
    // 2.
    EXPECT_EQ(sc.maker.bullet_left, 2);
}

}  // namespace
