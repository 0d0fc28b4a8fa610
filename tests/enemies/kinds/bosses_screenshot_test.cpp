// Each boss in a battle drawn by the software renderer: holding on its pattern, and in the middle
// of its attack with its projectiles on the way.
#include <gtest/gtest.h>

#include "core/effects_shots.hpp"
#include "enemies/kinds/boss_watch.hpp"

using namespace test;

namespace {

// A row without `object` accepts whichever attack the boss starts first. Kinds with two attacks
// have one row for each.
struct boss_shot {
    const char* kind;
    int into;                      // frames into the attack for the second picture
    const char* object = nullptr;  // that attack object (a boss with two)
};

// Each row gets a fresh battle, so nothing from one boss shows up in another's pictures. A failed
// ASSERT leaves this function, and the rows after it are not drawn.
void shoot_bosses(const std::vector<boss_shot>& bosses, double lvl) {
    shot_folder folder;
    for (const boss_shot& c : bosses) {
        SCOPED_TRACE(c.kind);
        battle_scene s(std::string("boss_shot_") + c.kind, lvl);
        for (platform::instance_id id : s.b().cha_inplay_list)
            if (auto* m = s.e.find<battle::unit>(id)) battle_scene::stats(*m, 1e9, 1, 1e6, 1);
        battle::unit& u = s.enemy(c.kind, -100, -100, lvl);
        // Only the HP is raised, to 100000; attack and defence are passed back as they were, so
        // the boss lives through the wait but keeps its strength.
        battle_scene::stats(u, 100000, u.stat_atk, u.stat_def, lvl);
        s.frames(90);
        const shot_pixels hold = folder.take(s.e, std::string(c.kind) + "_hold");
        ASSERT_GT(hold.w, 0);
        u.stat_atk_odd = 100;
        // The test comes before the step, so `into` counts from the frame on which the attack was
        // first seen. Where an object is named, the boss's other attack is waited out.
        for (int k = 0; k < 5000; ++k) {
            if (attacking(u) && (!c.object || u.type->name() == c.object)) break;
            s.b().m_shot_rdy = 5;
            s.frames(1);
        }
        ASSERT_TRUE(attacking(u));
        s.frames(c.into);
        // `substr(4)` cuts "cha_", so the two attacks of one boss are saved under different names,
        // while rows without an object use the kind with "_attack".
        const std::string name = c.object ? std::string(c.object).substr(4) : std::string(c.kind) + "_attack";
        const shot_pixels atk = folder.take(s.e, name);
        ASSERT_GT(atk.w, 0);
        // The boss stands out against the sky where it is.
        EXPECT_GT(atk.count(u.x - 40, u.y - 40, u.x + 40, u.y + 40,
                            [](platform::colour col) { return brightness(col) > 200; }),
                  60);
    }
}

// These bosses are drawn at level 20, each with the first attack it starts. The frame numbers
// differ because each attack has its projectiles on the way at a different time.
TEST(BossesScreenshot, ThemesAAndC) {
    shoot_bosses({{"e_a_boss_bobofat", 8},
                  {"e_a_boss_bobothin", 8},
                  {"e_a_boss_2s", 6},
                  {"e_a_boss_colonel", 6},
                  {"e_c_boss_sis", 40},
                  {"e_c_boss_leader", 30},
                  {"e_c_boss_sidekick", 25}},
                 20);
}

// The dinorobo and both blondes appear twice, once per attack object, and each of their rows waits
// for its own.
TEST(BossesScreenshot, ThemeZ) {
    shoot_bosses({{"e_z_boss_arc_white", 6},
                  {"e_z_boss_arc_black", 6},
                  {"e_z_boss_arc_ai", 22},
                  {"e_z_boss_dino1", 45},
                  {"e_z_boss_dino2", 36},
                  {"e_z_boss_dino3", 36},
                  {"e_z_boss_dino4", 24},
                  {"e_z_boss_dino5", 24},
                  {"e_z_boss_dinorobo", 34, "cha_e_z_boss_dinorobo_atk1"},
                  {"e_z_boss_dinorobo", 24, "cha_e_z_boss_dinorobo_atk2"},
                  {"e_z_boss_uman1", 26},
                  {"e_z_boss_uman2", 26},
                  {"e_z_boss_uman3", 26},
                  {"e_z_boss_blonde1", 24, "cha_e_z_boss_blonde1_atk1"},
                  {"e_z_boss_blonde1", 27, "cha_e_z_boss_blonde1_atk2"},
                  {"e_z_boss_blonde2", 24, "cha_e_z_boss_blonde2_atk1"},
                  {"e_z_boss_blonde2", 34, "cha_e_z_boss_blonde2_atk2"}},
                 20);
}

}  // namespace
