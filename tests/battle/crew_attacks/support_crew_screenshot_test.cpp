// The healers, the missile crew, every hero and the ghosts mid-attack over a battle, drawn by the
// software renderer (STARCREW_SHOTS names a folder to keep the pictures in).
#include <gtest/gtest.h>

#include "battle/crew_attacks/attack_scene.hpp"
#include "core/effects_shots.hpp"

using namespace test;
using battle::unit;

namespace {

struct attack_shot {
    const char* name;
    // Every slot listed in touched must also appear here. The loop below looks units up with
    // at[slot], which gives a null pointer for a slot that was never placed.
    std::vector<std::pair<int, const char*>> formation;  // slot and kind
    std::vector<int> touched;                            // slots, one every other frame
    int frames_after;                                    // after the last touch
};

TEST(CrewAttackScreenshot, HealersMissilesHeroesAndGhostsMidAttack) {
    const std::vector<std::pair<int, const char*>> mates = {{2, "p_1_1"}, {3, "p_2_1"}, {4, "p_3_1"}, {8, "p_4_1"},
                                                            {9, "p_5_2"}, {11, "p_6_3"}, {12, "p_7_1"}, {16, "p_8_1"},
                                                            {17, "p_10_1"}, {18, "p_1_4"}};
    // Fills the formation around the case's own crew. A mate is added only if its slot is free, so
    // the case's own unit wins a shared slot. The healers use slots 10, 2, 15, 19 and 5, which
    // drops the mate in slot 2 and leaves 5 + 9 = 14 units.
    const auto with_mates = [&](std::vector<std::pair<int, const char*>> own) {
        for (const auto& m : mates) {
            bool taken = false;
            for (const auto& o : own) taken = taken || o.first == m.first;
            if (!taken) own.push_back(m);
        }
        return own;
    };
    const attack_shot cases[] = {
        {"attack_healers",
         with_mates({{10, "p_9_5"}, {2, "p_9_3"}, {15, "p_9_6"}, {19, "p_9_9"}, {5, "p_9_8"}}),
         {10, 2, 15, 19, 5},
         3},
        {"attack_missiles",
         with_mates({{10, "p_10_8"}, {8, "p_10_5"}, {12, "p_10_6"}, {4, "p_10_9"}, {2, "p_10_7"}}),
         {10, 8, 12, 4, 2},
         14},
        {"attack_hero_tom", with_mates({{10, "p_s_tom"}}), {10}, 5},
        {"attack_hero_bobothin", with_mates({{10, "p_s_bobothin"}}), {10}, 10},
        {"attack_hero_swolf", with_mates({{10, "p_s_swolf"}}), {10}, 3},
        {"attack_hero_sis", with_mates({{10, "p_s_sis"}}), {10}, 32},
        {"attack_hero_azaline", with_mates({{10, "p_s_azaline"}}), {10}, 12},
        {"attack_hero_beatleman", with_mates({{10, "p_s_beatleman"}}), {10}, 30},
        {"attack_hero_mp870", with_mates({{10, "p_s_mp870"}}), {10}, 38},
        {"attack_hero_zaza1", with_mates({{10, "p_s_zaza1"}}), {10}, 6},
        {"attack_hero_zaza2", with_mates({{10, "p_s_zaza2"}}), {10}, 12},
        {"attack_hero_zaza3", with_mates({{10, "p_s_zaza3"}}), {10}, 18},
        {"attack_hero_zaza4", with_mates({{10, "p_s_zaza4"}}), {10}, 33},
        {"attack_ghosts", with_mates({{10, "p_g_2"}, {3, "p_g_3"}, {15, "p_g_4"}, {6, "p_g_1"}}), {10, 6, 3, 15}, 12},
    };
    for (const attack_shot& c : cases) {
        SCOPED_TRACE(c.name);
        shot_folder folder;
        // A new scene for each case, so no unit or shot carries over into the next picture.
        crew_scene a(c.name);
        std::map<int, unit*> at;
        for (const auto& [slot, kind] : c.formation) at[slot] = &a.place(slot, kind, 40);
        const char* foes[] = {"e_a_1s", "e_a_r1s", "e_a_2s", "e_b_1s", "e_a_1s", "e_a_missle"};
        // Six enemies in a zigzag: x runs from 70 to 410 in steps of 68, y alternates between 170
        // and 230.
        for (int k = 0; k < 6; ++k)
            battle_scene::stats(a.sc.s.enemy(foes[k], 70 + k * 68, 170 + (k % 2) * 60), 100000, 1, 0, 1);
        a.sc.s.frames(40);
        for (int slot : c.touched) {
            a.touch(*at[slot]);
            // Checked before the release frame, so the touch alone must have started the attack.
            EXPECT_EQ(at[slot]->cha_state, battle::cha_state_attacking) << "slot " << slot;
            a.sc.s.frames(1);  // the release
        }
        // Counted on top of the last release frame: with 3, the last unit touched is 4 frames past
        // its touch, and those touched earlier are further on.
        a.sc.s.frames(c.frames_after);
        const shot_pixels px = folder.take(a.sc.s.e, c.name);
        // Only proves that a picture was taken, not what it shows. A failure here ends the test,
        // so the remaining cases are not drawn.
        ASSERT_GT(px.w, 0);
    }
}

}  // namespace
