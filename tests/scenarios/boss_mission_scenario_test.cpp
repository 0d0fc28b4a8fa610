// A boss mission played from the map through its real input: the sector's offer, team selection,
// and the battle thinned by the damage key until its boss comes under the boss music and attacks.
#include <gtest/gtest.h>

#include "battle/ba_globals.hpp"
#include "battle/controllers/ba_controller_normal_mi.hpp"
#include "battle/units/unit.hpp"
#include "campaign/world_map/wm_fixture.hpp"
#include "core/effects_shots.hpp"
#include "scenario.hpp"

using namespace test;

// The script supplies the input; after it ends the test steps the battle frame by frame, first
// until the boss is in play and then until it attacks. Both waits have a frame limit, so a missing
// boss fails the test instead of hanging it.
TEST(BossMissionScenario, TheFleetsColonelComesOnceTheTeamsAreThinnedAndAttacks) {
    wm_game g("sc_boss_mission", [](platform::engine& e, core::globals& gl) {
        seen_openings(e, gl);
        gl.story_map()["03flt5_1"] = 1;
        set_cell(gl, 10, 15, 3);
        set_cell(gl, 10, 14, 2);
        gl.p_wm_map.my_ship_xx = 10;
        gl.p_wm_map.my_ship_yy = 15;
    });
    scenario_script s("boss_mission.script");
    s.run_to(g.e, 40);
    EXPECT_EQ(g.e.scene(), "rm_select_cha");
    s.run_to(g.e, 80);
    ASSERT_EQ(g.e.scene(), "rm_ba");
    EXPECT_EQ(g.gl().mi_code, "03flt5");
    EXPECT_EQ(g.gl().current_bgm, 26);
    s.run_all(g.e);

    battle::unit* boss = nullptr;
    for (int k = 0; k < 900 && !boss; ++k) {
        g.frames(1);
        // The list holds ids, so each is looked up again, and one that yields no unit is passed
        // over.
        for (platform::instance_id id : battle::ba(g.e).enemy_inplay_list)
            if (auto* u = g.e.find<battle::unit>(id); u && u->cha_prefix == "e_a_boss_colonel") boss = u;
    }
    ASSERT_NE(boss, nullptr);
    const auto& c = g.e.first("ba_controller_normal_mi")->as<battle::ba_normal_mi_data>();
    // The boss leaves the waiting list when it enters play.
    EXPECT_TRUE(c.boss_list.empty());
    // The id lets the second wait end early if the boss is gone, leaving the attack unseen.
    const platform::instance_id id = boss->id;
    bool attacked = false;
    for (int k = 0; k < 1500 && !attacked && g.e.exists(id); ++k) {
        g.frames(1);
        // An attack shows as a change of the instance's own type, under the same id.
        attacked = std::string(boss->type->name()) == "cha_e_a_boss_colonel_atk";
    }
    ASSERT_TRUE(attacked);
    g.frames(6);
    shot_folder folder;
    const shot_pixels px = folder.take(g.e, "boss_mission_colonel");
    ASSERT_GT(px.w, 0);
}
