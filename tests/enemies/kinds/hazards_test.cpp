// The hazards: the asteroid's strike and its two splits, the EMP mine's sign and drain, the shot
// mine's ring, and the check by which each leaves the scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "battle/battle_fixture.hpp"
#include "battle/controllers/ba_controller_normal_mi.hpp"
#include "battle/shots/shields.hpp"
#include "enemies/patterns/framework.hpp"

using namespace test;
using battle::unit;

namespace {

// The tests place a hazard in a battle scene, step it frame by frame and kill it with a hit of its
// current HP plus one, then look up by type name what it left behind. The rocks gathered here are
// those still in the idle state, so a rock that has split is no longer among them and its
// fragments are. The list is gathered anew after every hit, because pointers to rocks that died
// must not be used again; where a test asks whether something still exists, it saves the id
// beforehand. The splitting test also relies on the order of this list, in which the two fragments
// of one parent stand side by side.
std::vector<unit*> rocks(battle_scene& s) {
    std::vector<unit*> v;
    for (platform::instance_id id : s.e.snapshot(s.e.types.find("cha_e_z_asteroid_idle"))) v.push_back(s.e.find<unit>(id));
    return v;
}

TEST(Hazards, EveryThemesHazardOfAllThemesHasItsOwnStatesAndRunsNoPattern) {
    battle_scene s("hazards_registry", 1, false);
    std::set<std::string> kinds;
    // The same hazard may be listed under several themes; the set keeps it once. rfind with
    // position 0 tests only for the prefix, so the themes' own hazards are left out.
    for (const char* theme : {"a", "b", "c", "d"})
        for (const std::string& k : battle::kinds_of_theme(theme).hazards)
            if (k.rfind("e_z_", 0) == 0) kinds.insert(k);
    EXPECT_EQ(kinds.size(), 3u);
    for (const std::string& kind : kinds) {
        SCOPED_TRACE(kind);
        const platform::object_type* idle = s.e.types.find("cha_" + kind + "_idle");
        const platform::object_type* died = s.e.types.find("cha_" + kind + "_died");
        ASSERT_TRUE(idle && died);
        EXPECT_TRUE(idle->is_a(s.e.types.find("cha_e_gen_idle")));
        EXPECT_TRUE(died->is_a(s.e.types.find("cha_e_gen_died")));
        unit& u = s.enemy(kind, 100, 100);
        EXPECT_EQ(u.type, idle);
        // No pattern takes three things together: an empty list, the placeholder script e_pat_none
        // and a pat_state without a value.
        EXPECT_TRUE(u.pat_list.empty());
        EXPECT_EQ(u.pat_scr, "e_pat_none");
        EXPECT_FALSE(u.pat_state);
        EXPECT_GE(s.e.sprites.find("spr_cha_" + kind + "_idle"), 0);
    }
}

TEST(Asteroid, SplitsTwiceIntoSevenRocksWithFractionsOfTheKindsValues) {
    battle_scene s("asteroid_split", 10, false);
    unit& first = s.enemy("e_z_asteroid", 240, 300, 10);
    EXPECT_EQ(first.type->name(), "cha_e_z_asteroid_idle");
    EXPECT_EQ(first.speed(), 1);
    EXPECT_EQ(first.direction(), 270);
    EXPECT_EQ(first.image_speed, 0);
    EXPECT_EQ(first.split_round, 2);
    const double hp = first.max_hp, atk = first.stat_atk;
    ASSERT_GT(hp, 0);
    struct generation {
        double scale, split_round, hp_share, atk_share;
    };
    // Shares are taken from the first rock. If it had 100 HP, the two fragments have 50 each and
    // the four after them 25 each. The attack goes to 0.75 and then 0.6 of the first rock's, not
    // 0.6 of 0.75. The scale shrinks by 0.7 from one generation to the next: 1.4 * 0.7 = 0.98.
    const generation gens[] = {{1.4, 1, 0.5, 0.75}, {0.98, 0, 0.25, 0.6}};
    int made = 1;
    std::vector<unit*> parents{&first};
    for (const generation& g : gens) {
        SCOPED_TRACE(g.scale);
        for (unit* p : parents) s.hit(*p, p->current_hp + 1);
        const std::vector<unit*> born = rocks(s);
        // Exactly twice the parents also proves that the parents themselves have left the idle
        // state.
        ASSERT_EQ(born.size(), parents.size() * 2);
        made += static_cast<int>(born.size());
        for (size_t i = 0; i < born.size(); ++i) {
            const unit& f = *born[i];
            EXPECT_NEAR(f.image_xscale, g.scale, 1e-9);
            EXPECT_NEAR(f.image_yscale, g.scale, 1e-9);
            EXPECT_EQ(f.split_round, g.split_round);
            EXPECT_NEAR(f.max_hp, hp * g.hp_share, 1e-9) << "a share of the kind's HP, not of the parent's";
            EXPECT_EQ(f.current_hp, f.max_hp);
            EXPECT_NEAR(f.stat_atk, atk * g.atk_share, 1e-9);
            // Read before any frame has run, so this is still the launch speed; it falls from the
            // first frame on.
            EXPECT_EQ(f.speed(), 20);
            // Each parent makes its left fragment first, so even places in the list fly left and
            // odd ones right.
            if (i % 2 == 0) {
                EXPECT_GE(f.direction(), 180);  // down and left
                EXPECT_LE(f.direction(), 270);
            } else {
                // Directions wrap at 360, so flying exactly right reads as 0 and needs its own
                // test beside the range from 270.
                EXPECT_TRUE(f.direction() >= 270 || f.direction() == 0);  // down and right
            }
            EXPECT_EQ(f.my_ba_controller, platform::none);
        }
        parents = born;
    }
    // These four have split_round 0, so their death makes nothing: 1 + 2 + 4 = 7 rocks in all.
    for (unit* p : parents) s.hit(*p, p->current_hp + 1);
    EXPECT_TRUE(rocks(s).empty()) << "the third generation never splits";
    EXPECT_EQ(made, 7);
    EXPECT_EQ(s.count("cha_e_z_asteroid_died"), 0) << "the died object goes at once";
    EXPECT_TRUE(s.b().enemy_inplay_list.empty()) << "fragments join no in-play list";
}

TEST(Asteroid, AFragmentSlowsFromTwentyToOneByTheEighteenthFrameAndOnlyThenStrikes) {
    battle_scene s("asteroid_fragment", 1);
    unit* crew = s.crew(0);
    ASSERT_NE(crew, nullptr);
    battle_scene::stats(*crew, 1e6, 10, 0, 1);
    unit& rock = s.enemy("e_z_asteroid", 240, 200);
    s.hit(rock, rock.current_hp + 1);
    unit& f = *rocks(s).front();
    // The fragment is gone after the 18th frame, so its existence is asked by id and f is not read
    // any more.
    const platform::instance_id id = f.id;
    double expected = 20;
    for (int frame = 1; frame <= 18; ++frame) {
        SCOPED_TRACE(frame);
        // Held over the crew member before every frame: it passes through until it is slow.
        f.x = crew->x;
        f.y = crew->y;
        f.set_direction(270);
        s.frames(1);
        // Each frame takes 0.3 of the remaining distance to 1: 20, 14.3, 10.31, 7.517 and so on.
        // After 17 frames the speed is still about 1.04. The formula alone would never reach 1, so
        // the 18th frame must set it exactly, and that exact value is what allows the strike.
        expected = frame < 18 ? expected + (1 - expected) * 0.3 : 1;
        if (frame < 18) {
            ASSERT_TRUE(s.e.exists(id));
            EXPECT_NEAR(f.speed(), expected, 1e-9);
            EXPECT_GT(f.speed(), 1);
            EXPECT_EQ(crew->current_hp, 1e6);
            EXPECT_EQ(s.count("shot_invi_single_center"), 0);
        }
    }
    EXPECT_FALSE(s.e.exists(id)) << "on the 18th frame its speed is exactly 1 and it strikes";
    // Of the two fragments one struck and was replaced by two of its own: 2 - 1 + 2 = 3.
    EXPECT_EQ(rocks(s).size(), 3u) << "and splits as if shot down, beside its sibling";
    // The strike is a shot of its own, and the damage shows one frame later.
    s.frames(1);
    EXPECT_LT(crew->current_hp, 1e6);
}

TEST(Asteroid, StrikesOnceWhenItTouchesTwoUnitsOfTheCrewsSide) {
    struct row {
        const char* what;
        bool shield;  // the second target is a crew shield, not a crew member
    };
    for (const row r : {row{"two crew", false}, row{"crew and shield", true}}) {
        SCOPED_TRACE(r.what);
        battle_scene s(std::string("asteroid_two_") + (r.shield ? "shield" : "crew"), 1);
        unit* a = s.crew(0);
        unit* b = s.crew(1);
        ASSERT_TRUE(a && b);
        battle_scene::stats(*a, 1e6, 10, 0, 1);
        battle_scene::stats(*b, 1e6, 10, 0, 1);
        unit* second = b;
        if (r.shield) {
            // The shield takes the place of the second crew member, 20 px from the first, so both
            // rows have the same geometry with the rock midway.
            unit& sh = battle::cha_create_shield(s.e, *b, a->x + 20, a->y, "shield_shell", 90);
            battle_scene::stats(sh, 1e6, 10, 0, 1);
            second = &sh;
        } else {
            b->x = a->x + 20;
            b->y = a->y;
        }
        unit& rock = s.enemy("e_z_asteroid", a->x + 10, a->y);
        rock.set_speed(0);
        // Both overlaps must hold before the frame runs; with only one target touched, a single
        // strike would prove nothing.
        ASSERT_TRUE(s.e.overlaps(rock, *a));
        ASSERT_TRUE(s.e.overlaps(rock, *second));
        s.frames(1);
        EXPECT_EQ(s.count("shot_invi_single_center"), 1);
        s.frames(2);
        // Each comparison counts as 0 or 1, so the sum is the number of targets hurt. Which of the
        // two is struck is left open.
        const int struck = (a->current_hp < 1e6) + (second->current_hp < 1e6);
        EXPECT_EQ(struck, 1);
        EXPECT_EQ(s.count("shot_invi_single_center"), 0) << "gone after its hit";
    }
}

TEST(EmpMine, ShowsItsSignOnFrames1To15And31To45AndSoOnUntil135) {
    battle_scene s("emp_sign", 1, false);
    const int sign = s.e.sprites.find("spr_sign_noshoot");
    ASSERT_GE(sign, 0);
    s.canvas->clear();
    unit& m = s.enemy("e_z_mine_emp", 200, -100);
    for (int frame = 1; frame <= 200; ++frame) {
        // Cleared before every frame, so the canvas holds only what this one frame drew.
        s.canvas->clear();
        s.frames(1);
        bool drawn = false;
        for (const auto& c : s.canvas->sprites)
            if (c.spr == sign) {
                drawn = true;
                EXPECT_EQ(c.x, m.x);
                EXPECT_EQ(c.image_index, m.image_index);
            }
        // Integer division numbers the blocks of 15 frames from 0, and even blocks show the sign:
        // frame 15 is in block 0 and shows it, 16 is in block 1 and does not, 121 to 135 are block
        // 8, the last showing. Frame 151 would fall in the even block 10, hence the separate limit
        // of 135.
        const bool expected = frame <= 135 && (frame - 1) / 15 % 2 == 0;
        EXPECT_EQ(drawn, expected) << "frame " << frame;
    }
    EXPECT_EQ(m.sign_blink_count, 0);
    // It glided to its place near the top and drifts down 1 px a frame.
    EXPECT_EQ(m.speed(), 1);
    EXPECT_EQ(m.direction(), 270);
    EXPECT_EQ(m.x, 200);
}

TEST(EmpMine, ItsDeathEmptiesEveryCrewMembersChargeFiveFramesLater) {
    battle_scene s("emp_drain", 1);
    // A copy of the list, so both loops below go over the same members.
    const auto crew = s.b().cha_inplay_list;
    ASSERT_GE(crew.size(), 5u);
    unit& m = s.enemy("e_z_mine_emp", 240, 100);
    s.frames(2);
    // Everyone is fully charged first; otherwise the empty charge checked later could simply be
    // one that never filled.
    for (auto id : crew) {
        unit& u = *s.e.find<unit>(id);
        u.atk_speed_count = u.atk_speed_count_target;
        u.atk_rdy = 1;
    }
    const platform::instance_id mine = m.id;
    s.hit(m, m.current_hp + 1);
    EXPECT_FALSE(s.e.exists(mine));
    EXPECT_EQ(s.count("shot_mine_emp"), 1);
    s.frames(5);
    for (auto id : crew) {
        const unit& u = *s.e.find<unit>(id);
        EXPECT_EQ(u.atk_rdy, 0) << "even far from the mine";
        // Charging may have resumed within these frames, so the count need not be exactly 0, only
        // below a tenth of its target.
        EXPECT_LT(u.atk_speed_count, u.atk_speed_count_target / 10) << "charging again from 0";
    }
}

TEST(ShotMine, ItsDeathRingsTwelveBulletsAtHalfSpeedWithoutTakingFromThePool) {
    battle_scene s("shot_mine_ring", 1, false);
    unit& m = s.enemy("e_z_mine_shot", 240, 300);
    EXPECT_EQ(m.type->name(), "cha_e_z_mine_shot_idle");
    s.frames(2);
    // Any value the ring would visibly change will do; it must still be 3 after twelve bullets.
    s.b().m_shot_rdy = 3;
    // An ordinary bullet from the same mine gives the full speed to compare with. It is destroyed
    // before the mine dies, or it would be counted as a thirteenth.
    const battle::shot* probe = battle::cha_create_shot(s.e, m, 0, 0, "shot_bullet_enemy", 0);
    ASSERT_NE(probe, nullptr);
    const double full = probe->speed();
    s.e.destroy(probe->id);
    s.frames(1);
    s.hit(m, m.current_hp + 1);
    std::vector<double> dirs;
    for (platform::instance_id id : s.e.snapshot(s.e.types.find("shot_bullet_enemy"))) {
        const auto& b = *s.e.find<battle::shot>(id);
        dirs.push_back(b.direction());
        EXPECT_EQ(b.speed(), full / 2);
        EXPECT_EQ(b.my_side, "enemy");
        EXPECT_EQ(b.x, m.x);
    }
    // Sorted because the order of creation does not matter: the ring is 0, 30, 60 up to 330,
    // twelve steps of 30 degrees.
    std::sort(dirs.begin(), dirs.end());
    ASSERT_EQ(dirs.size(), 12u);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(dirs[i], i * 30);
    EXPECT_EQ(s.b().m_shot_rdy, 3);
    EXPECT_EQ(s.count("cha_e_z_mine_shot_idle"), 0);
}

TEST(Hazards, LeaveTheSceneWithinFiveFramesOfPassingTheirMargin) {
    struct row {
        const char* kind;
        double dx, dy;  // from the bottom-left corner (x 0, y H); mines drift 4 px before the check
        bool removed;
    };
    // The rows stand just inside and just outside the margins, 64 px for the asteroid and 100 px
    // for the mines. In a scene 480 wide the asteroid goes at 545 but stays at 543, and a mine
    // goes at 581. A mine at 95 below the edge stays under 100 even after 4 px of drift.
    const row cases[] = {
        {"e_z_asteroid", 240, 65, true},  {"e_z_asteroid", 240, 63, false}, {"e_z_asteroid", -65, 0, true},
        {"e_z_asteroid", 545, 0, true},   {"e_z_asteroid", 543, 0, false},  {"e_z_mine_emp", 240, 101, true},
        {"e_z_mine_emp", 240, 95, false}, {"e_z_mine_emp", -101, 0, true},  {"e_z_mine_shot", 581, 0, true},
        {"e_z_mine_shot", 240, 95, false},
    };
    battle_scene s("hazards_leave", 1, false);
    const double H = enemies::battle_field(s.e).H;
    for (const row& r : cases) {
        SCOPED_TRACE(std::string(r.kind) + " " + std::to_string(r.dx) + "," + std::to_string(r.dy));
        unit& u = s.enemy(r.kind, r.dx, H + r.dy);
        u.set_timer(battle::timer_ease, 0);  // no glide: it stays where it is put
        u.move_lerp_complete = 1;
        u.my_norm_speed = 0;
        u.set_speed(0);
        const platform::instance_id id = u.id;
        // Four frames pass without a check, even for a hazard already far outside; the fifth makes
        // it.
        s.frames(4);
        ASSERT_TRUE(s.e.exists(id)) << "checked every 5 frames";
        s.frames(1);
        EXPECT_EQ(s.e.exists(id), !r.removed);
        // The scene is shared by all rows, so a hazard that stayed is taken out before the next
        // one.
        if (s.e.exists(id)) s.e.destroy(id);
    }
}

}  // namespace
