// The bosses of themes a and c fighting alone in a booted battle: the attack decision against the
// shared pool, the pattern redraw after each return, and each boss's attack as it is fired.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "battle/registries.hpp"
#include "enemies/kinds/boss_watch.hpp"

using namespace test;

namespace {

// Runs bosses frame by frame in a battle scene and checks when they attack, what they fire and how
// they move afterwards. Most tests rely on next_attack, which keeps the shared shot pool filled,
// waits for the boss to change into its attack object and records shots until it changes back.
// Frame numbers in these records count from that change, which is frame 0. The pool test steps the
// frames itself, because next_attack would overwrite the pool it measures. The BossKinds tests
// look at how bosses are set up at creation and at a switch between two movement patterns.
const char* const ac_bosses[] = {"e_a_boss_bobofat", "e_a_boss_bobothin", "e_a_boss_2s",     "e_a_boss_colonel",
                                 "e_c_boss_sis",     "e_c_boss_leader",   "e_c_boss_sidekick"};

// Keeps the recorded order, so index i in the tests below is the i-th shot of that kind.
std::vector<shot_seen> of_kind(const attack_seen& a, const std::string& kind) {
    std::vector<shot_seen> v;
    for (const shot_seen& s : a.shots)
        if (s.kind == kind) v.push_back(s);
    return v;
}

TEST(BossesAc, ABossAttacksOnlyWhileThePoolHoldsMoreThanOneAndNeverLowersIt) {
    for (const char* kind : ac_bosses) {
        SCOPED_TRACE(kind);
        battle_scene s("boss_pool", 20, false);
        battle::unit& u = s.enemy(kind, -100, -100, 20);
        // The same attack odds that next_attack sets, needed here because this test does not call
        // it.
        u.stat_atk_odd = 100;
        int attacks = 0;
        bool was = false;
        for (int k = 0; k < 2400; ++k) {
            // The pool is read before the frame runs, since that is the amount the boss decides
            // on.
            const double before = s.b().m_shot_rdy;
            s.frames(1);
            const bool now = attacking(u);
            // Counts the change into an attack, not the frames spent in it.
            if (now && !was) {
                ++attacks;
                EXPECT_GT(before, 1) << "frame " << k;
            }
            if (now) { EXPECT_EQ(u.speed(), 0) << "a boss stands still while it attacks"; }
            EXPECT_GE(s.b().m_shot_rdy, before) << "frame " << k;
            was = now;
        }
        // Without a minimum number of attacks the checks in the loop could pass with nothing to
        // check.
        EXPECT_GE(attacks, 3);
        EXPECT_GT(s.b().m_shot_rdy, 1) << "with a boss alone the pool keeps filling";
    }
}

TEST(BossesAc, AOnePatternBossKeepsItsPatternAndATwoPatternBossRedrawsEvenly) {
    const struct {
        const char* kind;
        std::vector<std::string> patterns;
    } cases[] = {
        {"e_a_boss_bobofat", {"e_pat_boss_evafreeroam"}},
        {"e_a_boss_colonel", {"e_pat_boss_evafreeroam", "e_pat_boss_evalerp"}},
        {"e_c_boss_sidekick", {"e_pat_boss_evafreeroam", "e_pat_boss_evalerp"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        battle_scene s("boss_redraw", 10, false);
        battle::unit& u = s.enemy(c.kind, -100, -100, 10);
        u.stat_spd = 1;
        std::map<std::string, int> drawn;
        const int returns = 160;
        for (int r = 0; r < returns; ++r) {
            const attack_seen a = next_attack(s, u);
            // A length of -1 means no attack began in the wait or the boss never came back, so
            // there would be no redraw to count.
            ASSERT_GE(a.length, 0) << "return " << r;
            ASSERT_TRUE(u.pat_state.has_value()) << "back in its holding, never parked";
            EXPECT_GT(u.y, 0) << "no new entry from above";
            EXPECT_EQ(u.pat_list, c.patterns);
            // Read after the return, when the next pattern has already been drawn.
            ++drawn[u.pat_scr];
        }
        for (const std::string& p : c.patterns) {
            SCOPED_TRACE(p);
            const double share = static_cast<double>(drawn[p]) / returns;
            // With two patterns the share must lie between 0.35 and 0.65, that is 57 to 103 of 160
            // returns. A single pattern must exceed 0.85.
            EXPECT_GT(share, 1.0 / static_cast<double>(c.patterns.size()) - 0.15);
            EXPECT_LT(share, 1.0 / static_cast<double>(c.patterns.size()) + 0.15);
        }
        // Looking up drawn[p] above adds an entry for a pattern that never came, and its share of
        // 0 fails there. This check catches a pattern outside the list.
        EXPECT_EQ(drawn.size(), c.patterns.size());
    }
}

TEST(BossesAc, TheSingleVolleysFireTheirShotsAndReturnTenFramesLater) {
    const struct {
        const char* kind;
        const char* shot;
        std::vector<double> dx;
        double dy;
    } cases[] = {
        {"e_a_boss_bobofat", "shot_bobathin", {0}, 0},
        {"e_a_boss_bobothin", "shot_bobathin", {0}, 0},
        {"e_a_boss_2s", "shot_bullet_enemy", {30, -30}, -20},
        {"e_a_boss_colonel", "shot_colonel", {30, -30}, -20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        battle_scene s("boss_volley", 10, false);
        battle::unit& u = s.enemy(c.kind, -100, -100, 10);
        // Taken before the attack, so the check below finds one sound for the volley, even when it
        // fires two shots.
        const int sounds = plays_of(s.e, 40);
        const attack_seen a = next_attack(s, u);
        EXPECT_EQ(a.length, 10);
        const auto shots = of_kind(a, c.shot);
        // The counts must match before the loop uses the same index on both lists.
        ASSERT_EQ(shots.size(), c.dx.size());
        for (size_t i = 0; i < shots.size(); ++i) {
            // The shots are there on the very frame the boss changes into its attack.
            EXPECT_EQ(shots[i].frame, 0);
            EXPECT_DOUBLE_EQ(shots[i].x, a.start_x + c.dx[i]);
            EXPECT_EQ(shots[i].direction, 270);
        }
        EXPECT_EQ(plays_of(s.e, 40), sounds + 1);
    }
}

// The leader's step lies between levels 27 and 28; the sidekick, run at the same two levels, keeps
// to two missiles.
TEST(BossesAc, TheLeaderFiresTwoHomingMissilesBelowItsStrongerLevelAndFourFromIt) {
    const struct {
        const char* kind;
        double lvl;
        const char* shot;
        size_t count;
    } cases[] = {
        {"e_c_boss_leader", 27, "shot_missle_follow", 2},
        {"e_c_boss_leader", 28, "shot_missle_follow", 4},
        {"e_c_boss_leader", 38, "shot_missle_follow", 4},
        {"e_c_boss_sidekick", 27, "shot_missle", 2},
        {"e_c_boss_sidekick", 28, "shot_missle", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " level " + std::to_string(c.lvl));
        battle_scene s("boss_missiles", c.lvl, false);
        battle::unit& u = s.enemy(c.kind, -100, -100, c.lvl);
        const attack_seen a = next_attack(s, u);
        const auto shots = of_kind(a, c.shot);
        ASSERT_EQ(shots.size(), c.count);
        // The list of one kind cannot show a stray shot of another, so the full list is counted
        // too.
        EXPECT_EQ(a.shots.size(), c.count) << "nothing else";
        for (size_t i = 0; i < shots.size(); ++i) {
            // Two missiles come at frames 15 and 20, four at 15, 20, 25 and 30.
            EXPECT_EQ(shots[i].frame, 15 + 5 * static_cast<int>(i));
            EXPECT_DOUBLE_EQ(shots[i].x - shots[i].boss_x, i % 2 == 0 ? -20 : 20) << "left first, then alternating";
        }
        // The boss is idle again 15 frames after the last missile: at 35 for two and at 45 for
        // four.
        EXPECT_EQ(a.length, shots.back().frame + 5 + 10);
    }
}

TEST(BossesAc, SisFiresTenShotsFiveFramesApartFromUpTo32PxLeftOfItsCentre) {
    battle_scene s("boss_sis", 8, false);
    battle::unit& u = s.enemy("e_c_boss_sis", -100, -100, 8);
    // The same boss attacks three times, so the later rounds also show that a return leaves it
    // able to fire a full burst again.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        const int sounds = plays_of(s.e, 39);
        const attack_seen a = next_attack(s, u);
        const auto shots = of_kind(a, "shot_bullet_enemy");
        ASSERT_EQ(shots.size(), 10u);
        // Each starts at the opposite end of the range, so the first shot replaces both. If all
        // ten shots had the same offset the two would end equal and the check below would fail.
        double least = 0, most = -32;
        for (size_t i = 0; i < shots.size(); ++i) {
            // Frames 5, 10, and so on to 50; the return follows at 50 + 5 + 10 = 65.
            EXPECT_EQ(shots[i].frame, 5 + 5 * static_cast<int>(i));
            const double dx = shots[i].x - shots[i].boss_x;
            EXPECT_GE(dx, -32);
            EXPECT_LE(dx, 0);
            least = std::min(least, dx);
            most = std::max(most, dx);
        }
        EXPECT_LT(least, most) << "each from its own random point";
        EXPECT_EQ(plays_of(s.e, 39), sounds + 10);
        EXPECT_EQ(a.length, 50 + 5 + 10);
    }
}

}  // namespace

namespace {

TEST(BossKinds, EveryBossHasAnIdleWithRegisteredPatternsAndAnAttackThatReturns) {
    const char* const bosses[] = {
        "e_a_boss_bobofat",  "e_a_boss_bobothin",  "e_a_boss_2s",       "e_a_boss_colonel",   "e_c_boss_sis",
        "e_c_boss_leader",   "e_c_boss_sidekick",  "e_z_boss_arc_white", "e_z_boss_arc_black", "e_z_boss_arc_ai",
        "e_z_boss_dino1",    "e_z_boss_dino2",     "e_z_boss_dino3",    "e_z_boss_dino4",     "e_z_boss_dino5",
        "e_z_boss_dinorobo", "e_z_boss_uman1",     "e_z_boss_uman2",    "e_z_boss_uman3",     "e_z_boss_blonde1",
        "e_z_boss_blonde2"};
    // No frame is run in this test, so it sees each boss as creation left it.
    battle_scene s("boss_kinds", 10, false);
    const platform::object_type* idle = s.e.types.find("cha_e_gen_idle");
    const platform::object_type* atk = s.e.types.find("cha_e_gen_atk");
    for (const char* kind : bosses) {
        SCOPED_TRACE(kind);
        battle::unit& u = s.enemy(kind, -100, -100, 10);
        ASSERT_NE(u.my_obj_idle, idle) << "its own idle object";
        // Deriving from the generic idle lets code that looks for the generic type find the boss
        // as well.
        EXPECT_TRUE(u.my_obj_idle->is_a(idle));
        EXPECT_FALSE(u.pat_list.empty());
        for (const std::string& p : u.pat_list) EXPECT_NE(battle::patterns(s.e).find(p), nullptr) << p;
        ASSERT_TRUE(u.pat_state.has_value()) << "its own choice at creation";
        EXPECT_EQ(*u.pat_state, 0);
        EXPECT_GE(u.pat_form_pos, 0);
        EXPECT_LE(u.pat_form_pos, 5);
        EXPECT_NE(std::find(u.pat_list.begin(), u.pat_list.end(), u.pat_scr), u.pat_list.end());
        // A boss has either a pair of attacks or a single one. With a pair, my_obj_atk is not used
        // for these checks and may still be the generic type.
        const bool two = u.my_obj_atk1 && u.my_obj_atk2;
        EXPECT_TRUE(two || u.my_obj_atk != atk) << "never the generic attack, which does not return";
        for (const platform::object_type* t : {u.my_obj_atk1, u.my_obj_atk2, two ? nullptr : u.my_obj_atk})
            if (t) { EXPECT_TRUE(t->is_a(atk)); }
    }
}

}  // namespace

namespace {

TEST(BossKinds, ABossSwitchedFromThePatrolToTheHopperHopsFirstThenPatrols) {
    battle_scene s("boss_switch", 10, false);
    battle::unit& u = s.enemy("e_a_boss_colonel", -100, -100, 10);
    s.frames(60);
    // The pattern after a return is drawn at random, about evenly between two, so 40 rounds make
    // missing the hopper all but impossible.
    for (int round = 0; round < 40; ++round) {
        battle::set_pattern(s.e, u, "e_pat_boss_hori");  // holding on the patrol when the attack comes
        // Written after set_pattern, so 3 is the state that stands when the wait for the attack
        // begins.
        u.pat_state = 3;
        const attack_seen a = next_attack(s, u);
        ASSERT_GE(a.length, 0);
        // The other pattern was drawn, so the boss is put back on the patrol and tried again.
        if (u.pat_scr != "e_pat_boss_evalerp") continue;
        // Where the boss stands on its return, before the first hop moves it.
        const double x = u.x;
        int hop_frames = 0;
        // State 8 is the hop and 9 the patrol. The value is tested for presence before it is read,
        // and 200 frames bound the wait.
        while (u.pat_state && *u.pat_state == 8 && hop_frames < 200) {
            // Speed stays 0 although x changes, so the hop moves the boss by setting its position.
            EXPECT_EQ(u.speed(), 0);
            s.frames(1);
            ++hop_frames;
        }
        ASSERT_EQ(*u.pat_state, 9) << "then it patrols";
        // The allowance is one step of the boss's own move speed below the full 96.
        EXPECT_GE(std::abs(u.x - x), 96 - u.stat_move_spd) << "after a hop toward the centre";
        // The hop must be spread over several frames, not be a jump in one.
        EXPECT_GT(hop_frames, 5);
        return;
    }
    FAIL() << "the hopper was never drawn";
}

}  // namespace
