// The bosses with escorts drawn by the software renderer: each boss holding with its escorts
// around it, and in the middle of one attack of the boss or of an escort.
#include <gtest/gtest.h>

#include "core/effects_shots.hpp"
#include "enemies/kinds/boss_watch.hpp"

using namespace test;

namespace {

// One row makes one picture in a battle of its own. If `object` is empty, the watched kind is
// caught shooting without an attack object, and `into` is not read. The general's row gives no
// level and so runs at 28.
struct escort_shot {
    const char* boss;
    const char* watched;  // the kind whose attack is shown
    const char* object;   // its attack object
    int into;             // frames into the attack
    double lvl = 28;
};

// Matches on `cha_prefix`, since the type name changes when a unit goes from idle to attack. The
// family is tested first because `as<battle::unit>()` is meant only for units. Returns null when
// the kind is not in play.
battle::unit* first_of(platform::engine& e, const std::string& kind) {
    for (platform::instance* i : e.all_instances())
        if (i->type->family() == std::string(battle::unit::family_name) && i->as<battle::unit>().cha_prefix == kind)
            return &i->as<battle::unit>();
    return nullptr;
}

TEST(BossesEscortsScreenshot, EachBossWithItsEscortsAndAnAttack) {
    const escort_shot cases[] = {
        {"e_a_boss_general", "e_a_boss_general", "cha_e_a_boss_general_atk", 33},
        {"e_a_boss_emperor", "e_a_boss_emperor", "cha_e_a_boss_emperor_atk", 48, 20},
        {"e_a_boss_emperor", "e_a_boss_fighter", "", 0, 20},
        {"e_z_boss_droidsilver", "e_z_boss_droidsilver", "cha_e_z_boss_droidsilver_atk", 47, 20},
        {"e_z_boss_droidsilver", "e_z_boss_droidgold", "cha_e_z_boss_droidgold_atk", 8, 20},
        {"e_b_boss_oracle", "e_b_boss_oracle", "cha_e_b_boss_oracle_atk", 32, 24},
        {"e_b_boss_oracle", "e_b_boss_guard", "", 0, 24},
        {"e_z_boss_ra", "e_z_boss_ra", "cha_e_z_boss_ra_atk1", 33, 38},
        {"e_z_boss_ra", "e_z_boss_ra", "cha_e_z_boss_ra_atk2", 60, 38},
        {"e_z_boss_ra", "e_z_boss_guard", "cha_e_z_boss_guard_atk", 32, 38},
    };
    shot_folder folder;
    for (const escort_shot& c : cases) {
        // Skipping four characters drops "cha_", so "cha_e_z_boss_ra_atk1" is saved as
        // "e_z_boss_ra_atk1" and ra's two attacks get separate pictures.
        const std::string name = *c.object ? std::string(c.object + 4) : std::string(c.watched) + "_volley";
        SCOPED_TRACE(name);
        battle_scene s("escort_shot", c.lvl);
        for (platform::instance_id id : s.b().cha_inplay_list)
            if (auto* m = s.e.find<battle::unit>(id)) battle_scene::stats(*m, 1e9, 1, 1e6, 1);
        battle::unit& boss = s.enemy(c.boss, -100, -100, c.lvl);
        battle_scene::stats(boss, 100000, boss.stat_atk, boss.stat_def, c.lvl);
        // The boss's own odds stay at zero in the rows that watch an escort, so that the escort is
        // the one seen acting.
        boss.stat_atk_odd = 0;
        s.frames(150);
        battle::unit* u = first_of(s.e, c.watched);
        ASSERT_NE(u, nullptr);
        if (*c.object) {
            u->stat_atk_odd = 100;
            // The wait ends only on the wanted object: ra may start its other attack first, and
            // the loop then runs on past it. The cap of 5000 frames turns an attack that never
            // comes into a failure.
            for (int k = 0; k < 5000 && u->type->name() != c.object; ++k) {
                s.b().m_shot_rdy = 5;
                s.frames(1);
            }
            ASSERT_EQ(u->type->name(), c.object);
            s.frames(c.into);
        } else {  // the escorts shooting from their idle
            u->stat_atk_odd = 100;
            for (int k = 0; k < 40; ++k) {
                s.b().m_shot_rdy = 5;
                s.frames(1);
            }
        }
        const shot_pixels pic = folder.take(s.e, name);
        ASSERT_GT(pic.w, 0);
        // Over 30 pixels brighter than 200 must lie in the 60 by 60 square around the unit's
        // present position.
        EXPECT_GT(pic.count(u->x - 30, u->y - 30, u->x + 30, u->y + 30,
                            [](platform::colour col) { return brightness(col) > 200; }),
                  30)
            << "it stands out against the sky";
    }
}

}  // namespace
