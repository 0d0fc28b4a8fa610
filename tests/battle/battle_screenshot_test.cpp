// A battle scene drawn by the software renderer: the new game's crew in formation, enemies, a
// shield of each kind, shots both ways, hits with their numbers and HP bars, and a dying enemy.
#include <gtest/gtest.h>

#include "battle/shots/shields.hpp"
#include "battle/battle_fixture.hpp"
#include "core/effects_shots.hpp"

using namespace test;
using battle::unit;

namespace {

TEST(BattleScreenshot, CrewEnemiesShieldsShotsAndHits) {
    shot_folder folder;
    battle_scene s("battle_shot");
    s.frames(40);  // the curtain is gone and the stars drift
    std::vector<unit*> foes;
    const char* kinds[] = {"e_a_1s", "e_a_r1s", "e_a_2s", "e_a_missle", "e_b_1s", "e_a_1s"};
    for (int k = 0; k < 6; ++k) {
        unit& u = s.enemy(kinds[k], 70 + k * 68, 170 + (k % 2) * 70);
        foes.push_back(&u);
    }
    // Shields over the crew's first row, one of each kind (the apple and the ring last).
    unit& maker = *s.crew(0);
    const char* shields[] = {"shield_shell", "shield_shell_black", "shield_diamond", "shield_shell_wing",
                             "shield_shell_spike", "shield_azaline"};
    for (int k = 0; k < 6; ++k) battle::cha_create_shield(s.e, maker, 60 + k * 72, 480, shields[k], 90);
    s.frames(1);
    // Crew bullets going up, enemy bullets coming down.
    for (int k = 0; k < 7; ++k) s.bullet(*s.crew(k), 48 + k * 64, 420 - (k % 3) * 40, 90, 9);
    for (int k = 0; k < 6; ++k) s.bullet(*foes[k], foes[k]->x, foes[k]->y + 40 + k * 9, 270, 8);
    s.frames(3);
    // Hits: a critical on one enemy, plain ones on two, a fatal one on the last.
    foes[1]->hit_value = 2;
    s.hit(*foes[1], 31);
    foes[2]->hit_value = 0;
    s.hit(*foes[2], 12);
    s.crew(3)->hit_value = 0;
    s.hit(*s.crew(3), 7);
    foes[5]->hit_value = 0;
    s.hit(*foes[5], foes[5]->current_hp);
    battle::cha_create_shield(s.e, maker, 240, 400, "shield_apple", 200);
    battle::cha_create_shield(s.e, maker, 400, 560, "shield_ring_expand", 90);
    s.frames(2);
    const shot_pixels px = folder.take(s.e, "battle_scene");
    ASSERT_GT(px.w, 0);
    // Crew in the formation rows and enemies up top: plenty of coloured pixels in both bands.
    auto coloured = [](platform::colour c) { return brightness(c) > 180; };
    EXPECT_GT(px.count(0, 500, 480, 620, coloured), 1500);
    EXPECT_GT(px.count(30, 130, 470, 260, coloured), 800);
    // The critical number in red above the second enemy, the green HP bars.
    EXPECT_GT(px.count(foes[1]->x - 60, foes[1]->y - 120, foes[1]->x + 60, foes[1]->y,
                       [](platform::colour c) { return c.r > 200 && c.g < 60 && c.b < 60; }),
              10);
    EXPECT_GT(px.count(0, 100, 480, 700, [](platform::colour c) { return c.g > 240 && c.r < 30 && c.b < 30; }), 30);
}

}  // namespace
