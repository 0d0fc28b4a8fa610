// A mission won by a formation of fire and laser crew, from a crafted save: the title's play
// button, the first mission's cell and its offer, team selection's battle button, then each
// charged member touched until the result screen shows the win; back on the map a day later.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "battle/ba_globals.hpp"
#include "battle/shots/shot_parent.hpp"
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

const char* const kinds[10] = {"p_7_10", "p_7_0", "p_7_3", "p_7_4", "p_7_7", "p_7_9", "p_8_2", "p_8_4", "p_8_7", "p_8_9"};

// A saved game whose ten crew are fire and laser kinds in the new game's formation slots, with
// the openings and the first mission's stories seen.
void craft(const std::string& dir) {
    platform::engine c;
    boot(c, game_options(dir));
    run_frames(c, 1);
    for (const char* k : {"0_start_1", "0tutwm_1", "0tutwm_1b", "01pla1_1", "0tutba_1", "01pla1_2"})
        core::g(c).story_map()[k] = 1;
    auto& list = core::g(c).crew_data_map_list();
    for (int i = 0; i < 10; ++i) {
        const double slot = list[static_cast<size_t>(i)]->formation_pos;
        crew::cabin_replace_crew(c, i, kinds[i], 1);
        list[static_cast<size_t>(i)]->formation_pos = slot;
    }
    core::save_all(c);
    run_frames(c, 1);
}

struct player {
    platform::engine& e;
    void tap(double x, double y) {
        e.push_pointer(platform::pointer_edge::press, x, y);
        e.push_pointer(platform::pointer_edge::release, x, y);
        run_frames(e, 3);
    }
    bool until(const std::function<bool()>& done, int limit = 300) {
        for (int k = 0; k < limit && !done(); ++k) e.run_frame();
        return done();
    }
    bool in(const char* scene) {
        return until([&] { return e.scene() == scene; });
    }
    void answer_yes() {
        platform::instance* p = e.first("popup_msg_confirmation");
        ASSERT_NE(p, nullptr);
        const platform::instance* b = e.get(p->as<core::popup_msg_confirmation_data>().my_but_y);
        ASSERT_NE(b, nullptr);
        tap(b->x, b->y);
        run_frames(e, 2);
    }
};

TEST(FireLaserCrewScenario, AFormationOfFireAndLaserCrewWinsTheFirstMissionByTouches) {
    save_folder dir("fire_laser_crew");
    craft(dir.path);
    platform::engine e;
    boot(e, game_options(dir.path));
    player p{e};
    ASSERT_TRUE(p.in("rm_title_screen"));
    run_frames(e, 10);
    p.tap(240, 547);  // play
    ASSERT_TRUE(p.in("rm_wm"));
    run_frames(e, 10);
    const auto* cell = e.find<campaign::wm_block>(campaign::wm_block_grid(e).at(10, 16));
    ASSERT_NE(cell, nullptr);
    p.tap(cell->x, cell->y);
    run_frames(e, 12);
    ASSERT_NO_FATAL_FAILURE(p.answer_yes());
    ASSERT_TRUE(p.in("rm_select_cha"));
    run_frames(e, 5);
    core::globals& gl = core::g(e);
    const double day = gl.p_data_map.calendar;
    p.tap(240, 723);  // battle
    ASSERT_TRUE(p.in("rm_ba"));

    // Touch whichever member is charged, two frames apart, as a player would.
    shot_folder folder;
    std::set<std::string> attacked, made;
    bool pictured = false;
    for (int f = 0; f < 20000 && !e.any("ba_result_screen"); ++f) {
        const battle::unit* ready = nullptr;
        for (platform::instance_id id : e.snapshot(e.types.find("cha_player_parent"))) {
            const auto* u = e.find<battle::unit>(id);
            if (u && u->atk_rdy == 1 && u->bullet_left > 0 && u->cha_state == battle::cha_state_idle) ready = u;
        }
        if (ready) {
            attacked.insert(ready->cha_prefix);
            e.push_pointer(platform::pointer_edge::press, ready->x, ready->y - 16);
            e.push_pointer(platform::pointer_edge::release, ready->x, ready->y - 16);
        }
        run_frames(e, 2);
        for (platform::instance* i : e.all_instances())
            if (std::string(i->type->family()) == battle::shot::family_name && i->as<battle::shot>().my_side == "ally")
                made.insert(i->type->name());
        if (!pictured && attacked.size() >= 6 && e.count("shot_flame") > 0) {
            folder.take(e, "fire_laser_crew_battle");
            pictured = true;
        }
    }
    ASSERT_TRUE(e.any("ba_result_screen"));
    EXPECT_EQ(battle::ba(e).game_result, "win");
    EXPECT_EQ(attacked.size(), 10u) << "every kind of the formation attacked";
    for (const char* k : {"shot_bullet_fire", "shot_bullet_fire_orbit", "shot_bullet_snow", "shot_flame",
                          "shot_bullet_laser", "shot_bullet_laser_bounce"})
        EXPECT_TRUE(made.count(k)) << k;

    run_frames(e, 120);
    const platform::instance* exit = e.first("ba_result_but_exit");
    ASSERT_NE(exit, nullptr);
    p.tap(exit->x, exit->y);
    ASSERT_TRUE(p.in("rm_wm"));
    EXPECT_EQ(gl.wmg_mi_state.get(10, 16).number(), 3);
    EXPECT_EQ(gl.p_data_map.calendar, day + 1);
}

}  // namespace
