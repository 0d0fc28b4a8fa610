// A crew of ice and electric kinds fights the first mission from a crafted save: the title's play
// button, the mission's cell and its offer, team selection's battle button, and a battle in which
// every charged member is touched, to the result screen of a win.
#include <gtest/gtest.h>

#include <set>

#include "battle/ba_globals.hpp"
#include "battle/units/unit.hpp"
#include "campaign/world_map/wm_block.hpp"
#include "core/effects_shots.hpp"
#include "core/globals.hpp"
#include "core/popup.hpp"
#include "core/saving.hpp"
#include "crew/crew_records.hpp"
#include "support/game.hpp"

using namespace test;

namespace {

// Every attack kind of the two types, the old-age forms and first forms included.
const std::vector<std::string> ice_volt_crew = {"p_5_0", "p_5_1", "p_5_2", "p_5_3", "p_5_4", "p_5_5", "p_5_6",
                                                "p_5_7", "p_5_8", "p_5_9", "p_6_0", "p_6_1", "p_6_2", "p_6_3",
                                                "p_6_4", "p_6_5", "p_6_6", "p_6_7", "p_6_8", "p_6_9"};

struct ice_volt_game {
    save_folder dir{"ice_electric_scenario"};
    platform::engine e;

    // The save: openings and the first mission's stories seen, twenty rooms of the crew above,
    // each in the formation slot of its room, at level 3.
    ice_volt_game() {
        {
            platform::engine c;
            boot(c, game_options(dir.path));
            run_frames(c, 1);
            core::globals& gl = core::g(c);
            for (const char* k : {"0_start_1", "0tutwm_1", "0tutwm_1b", "01pla1_1", "0tutba_1"}) gl.story_map()[k] = 1;
            auto& list = gl.crew_data_map_list();
            for (int i = 0; i < static_cast<int>(ice_volt_crew.size()); ++i) {
                if (i < static_cast<int>(list.size()))
                    crew::cabin_replace_crew(c, i, ice_volt_crew[i], 3);
                else
                    crew::cabin_add_new_crew(c, i, ice_volt_crew[i], 3);
                list[i]->formation_pos = i;
            }
            gl.p_data_map.cabin_total = static_cast<double>(list.size());
            core::save_all(c);
            run_frames(c, 1);
        }
        boot(e, game_options(dir.path));
    }
    void frames(int n) { run_frames(e, n); }
    void tap(double x, double y) {
        e.push_pointer(platform::pointer_edge::press, x, y);
        e.push_pointer(platform::pointer_edge::release, x, y);
        frames(3);
    }
    bool until(const std::function<bool()>& done, int limit = 300) {
        for (int k = 0; k < limit && !done(); ++k) e.run_frame();
        return done();
    }
};

TEST(IceElectricScenario, AFormationOfIceAndElectricCrewWinsTheFirstMissionByTouches) {
    shot_folder folder;
    ice_volt_game g;
    core::globals& gl = core::g(g.e);
    ASSERT_TRUE(g.until([&] { return g.e.scene() == "rm_title_screen"; }));
    g.frames(10);
    g.tap(240, 547);  // play
    ASSERT_TRUE(g.until([&] { return g.e.scene() == "rm_wm"; }));
    g.frames(10);
    const auto* cell = g.e.find<campaign::wm_block>(campaign::wm_block_grid(g.e).at(10, 16));
    ASSERT_NE(cell, nullptr);
    g.tap(cell->x, cell->y);
    g.frames(12);
    platform::instance* offer = g.e.first("popup_msg_confirmation");
    ASSERT_NE(offer, nullptr);
    const platform::instance* yes = g.e.get(offer->as<core::popup_msg_confirmation_data>().my_but_y);
    ASSERT_NE(yes, nullptr);
    g.tap(yes->x, yes->y);
    ASSERT_TRUE(g.until([&] { return g.e.scene() == "rm_select_cha"; }));
    g.frames(5);
    g.tap(240, 723);  // battle
    ASSERT_TRUE(g.until([&] { return g.e.scene() == "rm_ba"; }));
    EXPECT_EQ(gl.mi_code, "01pla1");
    EXPECT_EQ(battle::ba(g.e).cha_inplay_list.size(), ice_volt_crew.size());

    std::set<std::string> attacked, statuses;
    std::set<platform::instance_id> seen_stats;
    int shots_taken = 0;
    for (int f = 0; f < 10000 && !g.e.any("ba_result_screen"); ++f) {
        for (platform::instance_id id : g.e.snapshot(g.e.types.find("cha_player_parent"))) {
            const auto* u = g.e.find<battle::unit>(id);
            if (!u) continue;
            if (u->cha_state == battle::cha_state_attacking) attacked.insert(u->cha_prefix);
            if (u->atk_rdy == 1 && u->bullet_left > 0 && u->cha_state == battle::cha_state_idle) {
                // The touch point sits in the member's picture, a little above its feet.
                g.e.push_pointer(platform::pointer_edge::press, u->x, u->y - 16);
                g.e.push_pointer(platform::pointer_edge::release, u->x, u->y - 16);
                break;
            }
        }
        for (platform::instance_id id : g.e.snapshot(g.e.types.find("stat_parent")))
            if (seen_stats.insert(id).second)
                if (const platform::instance* s = g.e.get(id); s && s->sprite_index >= 0)
                    statuses.insert(g.e.sprites.get(s->sprite_index)->name);
        g.frames(2);  // a press and its release take a frame each
        if (shots_taken < 2 && (f == 30 || f == 50)) {
            folder.take(g.e, "ice_electric_battle_" + std::to_string(f));
            ++shots_taken;
        }
    }
    ASSERT_TRUE(g.e.any("ba_result_screen"));
    EXPECT_EQ(battle::ba(g.e).game_result, "win");
    // Every kind of the formation attacked, and the ice lowered attack and defence on the way.
    for (const std::string& k : ice_volt_crew) EXPECT_TRUE(attacked.count(k)) << k;
    EXPECT_TRUE(statuses.count("spr_stat_atk_down"));
    EXPECT_TRUE(statuses.count("spr_stat_def_down"));
    g.frames(120);
    folder.take(g.e, "ice_electric_result");
}

}  // namespace
