// The theme-z bosses fighting alone in a booted battle: every attack's projectiles, frames and
// length, the approach above the nearest crew unit and the return, the strike where the boss
// stands without crew, the even choice between two attacks and dino1's charge and new entry.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "enemies/kinds/boss_watch.hpp"

using namespace test;

namespace {

// Each test boots a fresh battle, hardens the crew, puts one boss at (-100, -100) and lets
// next_attack play the battle until that boss has made an attack. The attack_seen it returns
// records the attack's object, its length, where the boss started and ended, and each shot with
// its frame and the boss's place at that moment. The tests compare this record with tables of
// expected values. Boss and crew stay alive in the scene afterwards, so some checks also read the
// boss's own fields once the attack is over.
constexpr double H = 854;

// Crew that shots cannot wear down.
void harden_crew(battle_scene& s) {
    // The first value is the HP: 1e9 outlasts the dozens of attacks some tests run. An id that
    // finds no unit is skipped, so scenes without crew can call this too.
    for (platform::instance_id id : s.b().cha_inplay_list)
        if (auto* c = s.e.find<battle::unit>(id)) battle_scene::stats(*c, 1e9, 1, 1e6, 1);
}

// The next attack of `object` (other attacks of a two-attack boss are let run).
attack_seen attack_of(battle_scene& s, battle::unit& u, const std::string& object) {
    // With an even choice between two attacks the wanted one turns up within a few tries; 60 is
    // only a bound that ends the loop. An attack with an empty object is handed back at once, and
    // the caller's check of the object name then fails.
    for (int k = 0; k < 60; ++k) {
        attack_seen a = next_attack(s, u);
        if (a.object.empty() || a.object == object) return a;
    }
    return {};
}

// Each row gets its own scene, so no shot or pattern state carries over. A row lists one frame per
// expected shot: cha_e_z_boss_dinorobo_atk1 must fire on frames 20, 30 and 40 at 255, 270 and 285
// degrees, a fan of 15 degree steps around straight down.
TEST(BossesZ, EveryAttackFiresItsProjectilesOnItsFramesAndLastsItsLength) {
    const struct {
        const char* kind;
        const char* object;
        const char* shot;
        std::vector<int> frames;
        std::vector<double> directions;  // empty: not checked
        int length;
    } cases[] = {
        {"e_z_boss_arc_white", "cha_e_z_boss_arc_white_atk", "shot_bullet_enemy", {0}, {270}, 10},
        {"e_z_boss_arc_black", "cha_e_z_boss_arc_black_atk", "shot_laser_purple", {0}, {270}, 10},
        {"e_z_boss_arc_ai", "cha_e_z_boss_arc_ai_atk", "shot_splash_punch", {20}, {270}, 46},
        {"e_z_boss_dino2", "cha_e_z_boss_dino2_atk", "shot_bullet_bolt", {30, 30, 30}, {}, 60},
        {"e_z_boss_dino3", "cha_e_z_boss_dino3_atk", "shot_bullet_ice_dropburst", {30}, {}, 60},
        {"e_z_boss_dino4", "cha_e_z_boss_dino4_atk", "shot_side_slash", {20, 35}, {270, 270}, 81},
        {"e_z_boss_dino5", "cha_e_z_boss_dino5_atk", "shot_bullet_fire_orbit", {15, 15, 15}, {}, 45},
        {"e_z_boss_dinorobo", "cha_e_z_boss_dinorobo_atk1", "shot_bullet_hadoken", {20, 30, 40}, {255, 270, 285}, 70},
        {"e_z_boss_dinorobo", "cha_e_z_boss_dinorobo_atk2", "shot_dash_slash", {20, 35}, {260, 80}, 96},
        {"e_z_boss_uman1", "cha_e_z_boss_uman1_atk", "shot_bullet_laser_bounce", {20}, {270}, 40},
        {"e_z_boss_uman2", "cha_e_z_boss_uman2_atk", "shot_bullet_laser_bounce", {20, 20}, {315, 225}, 40},
        {"e_z_boss_uman3", "cha_e_z_boss_uman3_atk", "shot_laser_wave", {20}, {270}, 40},
        {"e_z_boss_blonde1", "cha_e_z_boss_blonde1_atk1", "shot_bullet_hadoken", {20}, {270}, 50},
        {"e_z_boss_blonde1", "cha_e_z_boss_blonde1_atk2", "shot_splash_punch", {20, 25, 30}, {270, 270, 270}, 66},
        {"e_z_boss_blonde2", "cha_e_z_boss_blonde2_atk1", "shot_bullet_laser_pt", {20}, {270}, 50},
        {"e_z_boss_blonde2", "cha_e_z_boss_blonde2_atk2", "shot_bullet_hadoken", {20, 30, 40}, {270, 270, 270}, 70},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.object);
        battle_scene s("boss_z_attack", 20);
        harden_crew(s);
        battle::unit& u = s.enemy(c.kind, -100, -100, 20);
        const attack_seen a = attack_of(s, u, c.object);
        ASSERT_EQ(a.object, c.object);
        EXPECT_EQ(a.length, c.length);
        std::vector<shot_seen> shots;
        // Shots of other kinds are left out, and collecting stops at the number of frames the row
        // lists.
        for (const shot_seen& sh : a.shots)
            if (sh.kind == c.shot && (shots.size() < c.frames.size())) shots.push_back(sh);
        // This must stop the test on a mismatch, because the loop below indexes frames and
        // directions by the same i. A row's directions are therefore either empty or as many as
        // its frames.
        ASSERT_EQ(shots.size(), c.frames.size());
        for (size_t i = 0; i < shots.size(); ++i) {
            EXPECT_EQ(shots[i].frame, c.frames[i]) << i;
            if (!c.directions.empty()) { EXPECT_DOUBLE_EQ(shots[i].direction, c.directions[i]) << i; }
        }
    }
}

// The boss's place is read at the first shot, the moment it strikes. Every row runs with and
// without crew, since the two cases take different paths: approach and return, or strike on the
// spot.
TEST(BossesZ, ApproachingAttacksGoAboveTheNearestCrewAndComeBackToWhereTheyLeft) {
    const struct {
        const char* kind;
        const char* object;
        double above;        // how far above the target the boss goes
        bool teleport_back;  // else an eased move back
    } cases[] = {
        {"e_z_boss_arc_ai", "cha_e_z_boss_arc_ai_atk", 100, false},
        {"e_z_boss_dino4", "cha_e_z_boss_dino4_atk", 64, false},
        {"e_z_boss_dinorobo", "cha_e_z_boss_dinorobo_atk2", 128, false},
        {"e_z_boss_blonde1", "cha_e_z_boss_blonde1_atk2", 64, true},
    };
    for (const auto& c : cases)
        for (bool crew : {true, false}) {
            SCOPED_TRACE(std::string(c.object) + (crew ? " with crew" : " without crew"));
            battle_scene s("boss_z_approach", 20, crew);
            harden_crew(s);
            battle::unit& u = s.enemy(c.kind, -100, -100, 20);
            const attack_seen a = attack_of(s, u, c.object);
            ASSERT_EQ(a.object, c.object);
            ASSERT_FALSE(a.shots.empty());
            const shot_seen& strike = a.shots.front();
            if (crew) {
                // The target is searched from where the attack began. Searching from the strike
                // point would find whoever the boss already hovers over and say nothing about its
                // choice.
                battle::unit* t = battle::nearest_unit(s.e, "cha_player_parent", a.start_x, a.start_y);
                ASSERT_NE(t, nullptr);
                EXPECT_NEAR(strike.boss_x, t->x, 3);
                // y grows downward, so "above" is a subtraction: with a target at y 700, the 64 px
                // of cha_e_z_boss_dino4_atk put the boss at 636, give or take 11.
                EXPECT_NEAR(strike.boss_y, t->y - c.above, 11) << "the blink lands up to 10 px short";
                if (c.teleport_back) {
                    EXPECT_NEAR(a.end_x, a.start_x, 1);
                    EXPECT_NEAR(a.end_y, a.start_y, 11);
                } else {  // the eased move back, finished in idle before the pattern goes on
                    EXPECT_EQ(u.tar_x, a.start_x);
                    EXPECT_EQ(u.tar_y, a.start_y);
                }
            } else {
                EXPECT_NEAR(strike.boss_x, a.start_x, 3) << "it strikes where it stands";
                EXPECT_NEAR(a.end_x, a.start_x, 3) << "and never goes to a stale place";
                // With crew the eased return writes the start point into tar_y; a different value
                // here shows that no return was ordered.
                EXPECT_NE(u.tar_y, a.start_y);
            }
        }
}

TEST(BossesZ, BlondeSinksFivePixelsBeforeEachOfItsThreePunches) {
    battle_scene s("boss_z_blonde_sink", 20);
    harden_crew(s);
    battle::unit& u = s.enemy("e_z_boss_blonde1", -100, -100, 20);
    const attack_seen a = attack_of(s, u, "cha_e_z_boss_blonde1_atk2");
    ASSERT_EQ(a.shots.size(), 3u);
    // Three punches give two differences. With the boss at y 600 for the first, it must be at 605
    // and 610 for the next two, and the punches start 30 px lower, at 630, 635 and 640.
    for (size_t i = 1; i < 3; ++i) EXPECT_DOUBLE_EQ(a.shots[i].boss_y - a.shots[i - 1].boss_y, 5);
    for (const shot_seen& p : a.shots) EXPECT_DOUBLE_EQ(p.y, p.boss_y + 30);
}

TEST(BossesZ, TwoAttackBossesChooseEachAttackAboutHalfTheTime) {
    for (const char* kind : {"e_z_boss_dinorobo", "e_z_boss_blonde2"}) {
        SCOPED_TRACE(kind);
        battle_scene s("boss_z_two", 20);
        harden_crew(s);
        battle::unit& u = s.enemy(kind, -100, -100, 20);
        u.stat_spd = 1;
        std::map<std::string, int> seen;
        const int n = 80;
        for (int k = 0; k < n; ++k) {
            const attack_seen a = next_attack(s, u);
            ASSERT_FALSE(a.object.empty());
            ++seen[a.object];
        }
        // Exactly two names: a boss stuck on one attack or using a third fails here, before the
        // shares are looked at.
        ASSERT_EQ(seen.size(), 2u);
        for (const auto& [object, times] : seen) {
            // Of 80 attacks each must come 25 to 55 times. The mean is 40 and the standard
            // deviation about 4.5, so an even choice rarely leaves this range. The multiplication
            // comes first because 3 / 10 alone is 0 in integers.
            EXPECT_GT(times, n * 3 / 10) << object;
            EXPECT_LT(times, n * 7 / 10) << object;
        }
    }
}

TEST(BossesZ, Dino1ChargesOffTheBottomAndEntersAnewFromAbove) {
    battle_scene s("boss_z_dino1", 14);
    harden_crew(s);
    battle::unit& u = s.enemy("e_z_boss_dino1", -100, -100, 14);
    double hp_before = 0;
    for (platform::instance_id id : s.b().cha_inplay_list) hp_before += s.e.find<battle::unit>(id)->current_hp;
    // Three rounds show that the new entry leaves the boss fit to charge again.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        const attack_seen a = next_attack(s, u, 1500, 900);
        ASSERT_EQ(a.object, "cha_e_z_boss_dino1_atk");
        ASSERT_GE(a.length, 0);
        EXPECT_EQ(a.shots.size(), 1u);
        EXPECT_EQ(a.shots.front().kind, "shot_invi_drill");
        EXPECT_EQ(a.shots.front().frame, 30);
        EXPECT_GE(u.y, H + 64) << "back once 64 px below the bottom edge";
        // From frame 32 on, after the drill's frame 30, the charge gains exactly 1 px a frame
        // every frame. The last recorded speed is left out. Writing k + 1 < size() also avoids the
        // unsigned wrap of size() - 1 on an empty list.
        for (size_t k = 32; k + 1 < a.speeds.size(); ++k) EXPECT_EQ(a.speeds[k], a.speeds[k - 1] + 1) << k;
        ASSERT_TRUE(u.pat_state.has_value()) << "never parked";
        EXPECT_LE(*u.pat_state, 1) << "a new entry";
        EXPECT_FALSE(u.frozen());
        // One more frame puts the boss back at its spawn height above the scene.
        s.frames(1);
        EXPECT_EQ(u.y, -100);
    }
    double hp_after = 0;
    // The two sums compare the same people only while nobody leaves the list, which the hardened
    // HP ensures.
    for (platform::instance_id id : s.b().cha_inplay_list) hp_after += s.e.find<battle::unit>(id)->current_hp;
    EXPECT_LT(hp_after, hp_before) << "the drill struck the crew it passed";
}

}  // namespace
