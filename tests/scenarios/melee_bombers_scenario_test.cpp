// A formation of melee fighters and bombers from a crafted save: the title, the map's first
// mission, team selection and the battle, won by touching charged crew, every kind attacking.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "battle/ba_globals.hpp"
#include "campaign/world_map/wm_block.hpp"
#include "core/effects_shots.hpp"
#include "core/globals.hpp"
#include "scenarios/road.hpp"

namespace {

// Rooms 1 to 9 hold these kinds in their team slots; the hero stays in the cabin.
const char* const team[] = {"p_3_1", "p_3_6", "p_3_10", "p_4_1", "p_4_7", "p_3_4", "p_4_9", "p_4_11", "p_4_2"};

void melee_and_bombers(platform::engine& c) {
    core::globals& gl = core::g(c);
    for (const char* k : {"0_start_1", "0tutwm_1", "0tutwm_1b", "01pla1_1", "0tutba_1"}) gl.story_map()[k] = 1;
    auto& list = gl.crew_data_map_list();
    list[0]->formation_pos = -4;
    for (size_t i = 0; i < std::size(team); ++i) list[i + 1]->cha_prefix = team[i];
}

TEST(MeleeBombersScenario, AFormationOfTypesThreeAndFourWinsTheFirstMissionByTouches) {
    test::shot_folder folder;
    scenario::road r("melee_bombers_road", melee_and_bombers);
    core::globals& gl = core::g(r.e);
    ASSERT_NO_FATAL_FAILURE(r.tap_map_cell_from_title(10, 16));
    ASSERT_FALSE(r.popup_text().empty());
    r.frames(12);
    r.answer(true);
    ASSERT_TRUE(r.until([&] { return r.e.scene() == "rm_select_cha"; }));
    r.frames(5);
    r.tap(240, 723);  // battle
    ASSERT_TRUE(r.until([&] { return r.e.scene() == "rm_ba"; }));
    EXPECT_EQ(gl.mi_code, "01pla1");

    r.frames(5);
    std::map<std::string, int> attacks;  // started, by kind
    std::map<platform::instance_id, int> last_state;
    for (platform::instance_id id : battle::ba(r.e).cha_inplay_list)
        if (const auto* u = r.e.find<battle::unit>(id)) attacks[u->cha_prefix] = 0;
    EXPECT_EQ(attacks.size(), std::size(team));
    std::set<std::string> pictured;
    r.touch_charged_crew_until_result(20000, [&](int) {
        for (platform::instance_id id : r.e.snapshot(r.e.types.find("cha_player_parent"))) {
            const auto* u = r.e.find<battle::unit>(id);
            if (!u || u->my_side != "ally") continue;
            if (u->cha_state == battle::cha_state_attacking && last_state[id] != battle::cha_state_attacking)
                attacks[u->cha_prefix] += 1;
            last_state[id] = u->cha_state;
        }
        // One picture of the battle once both families have been at it.
        if (pictured.empty() && attacks["p_3_6"] > 0 && attacks["p_4_7"] > 0 && r.e.any("shot_bomb")) {
            folder.take(r.e, "melee_bombers_battle");
            pictured.insert("battle");
        }
    });
    ASSERT_TRUE(r.e.any("ba_result_screen"));
    EXPECT_EQ(battle::ba(r.e).game_result, "win");
    for (const auto& [kind, n] : attacks) EXPECT_GT(n, 0) << kind;
    r.frames(120);
    folder.take(r.e, "melee_bombers_result");
}

}  // namespace
