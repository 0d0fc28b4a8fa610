// A crew of healers, missile crew and heroes from a crafted save: through the title, the map's
// first mission and team selection by taps, then the battle won by touching charged crew only,
// to the result screen and back to the map.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

#include "battle/ba_globals.hpp"
#include "battle/units/ba_text.hpp"
#include "battle/units/unit.hpp"
#include "campaign/world_map/wm_block.hpp"
#include "core/effects_shots.hpp"
#include "core/globals.hpp"
#include "core/popup.hpp"
#include "core/saving.hpp"
#include "crew/crew_records.hpp"
#include "scenarios/road.hpp"
#include "scenarios/taps.hpp"
#include "support/game.hpp"

using namespace test;

namespace {

// Kind and formation slot of each member (slots 0 to 20, seven across).
const std::vector<std::pair<const char*, int>> support_crew = {
    {"p_s_swolf", 10}, {"p_9_5", 9},      {"p_9_1", 11},  {"p_10_8", 3},    {"p_s_sis", 2},
    {"p_10_1", 4},     {"p_9_3", 17},     {"p_s_mp870", 16}, {"p_10_6", 18}, {"p_s_azaline", 8},
    {"p_10_9", 12},    {"p_s_zaza2", 5},  {"p_g_4", 1},   {"p_9_9", 15},
};

// The save: openings and the first mission's stories seen, the crew above in its rooms at level 4.
void support_crew_save(platform::engine& c) {
    // Marks the listed stories as seen, then walks the wanted crew by index. The first mission's
    // closing story, 01pla1_2, is left unmarked, so it still plays after the win and the end of
    // the test can tap through it.
    core::globals& gl = core::g(c);
    for (const char* k : {"0_start_1", "0tutwm_1", "0tutwm_1b", "01pla1_1", "0tutba_1"}) gl.story_map()[k] = 1;
    auto& list = gl.crew_data_map_list();
    for (std::size_t i = 0; i < support_crew.size(); ++i) {
        // The size is asked again on each pass because adding grows the list. A save that starts
        // with two members would have indexes 0 and 1 replaced and the rest added, and in both
        // cases list[i] has to exist by the time its slot is set.
        if (i < list.size())
            crew::cabin_replace_crew(c, static_cast<int>(i), support_crew[i].first, 4);
        else
            crew::cabin_add_new_crew(c, static_cast<int>(i), support_crew[i].first, 4);
        list[i]->formation_pos = support_crew[i].second;
    }
    // Set after the loop, so that the stored total matches the list with the added members in it.
    gl.p_data_map.cabin_total = static_cast<double>(list.size());
}

TEST(SupportCrewBattle, HealersMissileCrewAndHeroesWinTheFirstMissionByTouches) {
    shot_folder folder;
    scenario::road r("support_crew_battle", support_crew_save);
    core::globals& gl = core::g(r.e);
    // The helper asserts inside itself, which would return from the helper alone; this wrapper
    // stops the test as well.
    ASSERT_NO_FATAL_FAILURE(r.tap_map_cell_from_title(10, 16));
    r.frames(12);
    const platform::instance* popup = r.e.first("popup_msg_confirmation");
    ASSERT_NE(popup, nullptr);
    // The popup keeps its yes button as an instance id, so the button is looked up and tapped
    // where it stands instead of at a fixed point.
    const platform::instance* yes = r.e.get(popup->as<core::popup_msg_confirmation_data>().my_but_y);
    ASSERT_NE(yes, nullptr);
    r.tap(yes->x, yes->y);
    ASSERT_TRUE(r.until([&] { return r.e.scene() == "rm_select_cha"; }));
    r.frames(5);
    ASSERT_NO_FATAL_FAILURE(r.tap_first("but_select_cha_battle"));
    ASSERT_TRUE(r.until([&] { return r.e.scene() == "rm_ba"; }));
    EXPECT_EQ(gl.mi_code, "01pla1");
    r.frames(2);
    EXPECT_EQ(battle::ba(r.e).cha_inplay_list.size(), support_crew.size());

    // Each charged member is touched a little above its feet; nothing else is done.
    std::set<std::string> attacked;
    // A shot or text lives for many frames but is counted once, by its id. The type is tested
    // before the insert, so other instances never enter the set.
    std::set<platform::instance_id> seen;
    std::map<std::string, int> made;  // new shots and healing texts by type
    bool shot_taken = false;
    // At most 20000 rounds of two frames each, so a battle that never ends fails at the result
    // screen check below instead of hanging.
    for (int f = 0; f < 20000 && !r.e.any("ba_result_screen"); ++f) {
        platform::instance_id ready = platform::none;
        for (platform::instance_id id : r.e.snapshot(r.e.types.find("cha_player_parent"))) {
            const auto* u = r.e.find<battle::unit>(id);
            if (!u) continue;
            if (u->cha_state == battle::cha_state_attacking) attacked.insert(u->cha_prefix);
            // A later ready member overwrites an earlier one, so a round touches one unit at most;
            // the others keep their charge and are found again in later rounds.
            if (u->atk_rdy == 1 && u->bullet_left > 0 && u->cha_state == battle::cha_state_idle) ready = id;
        }
        for (platform::instance* i : r.e.all_instances()) {
            const std::string& t = i->type->name();
            // rfind with position 0 is a prefix test. Texts are split further by my_type, so a
            // text of type perks is counted under ba_text_perks, apart from other battle texts.
            if ((t.rfind("shot_", 0) == 0 || t == "ba_text" || t.rfind("shield_", 0) == 0) && seen.insert(i->id).second)
                made[t == "ba_text" ? "ba_text_" + i->as<battle::ba_text_data>().my_type : t] += 1;
        }
        if (const auto* u = r.e.find<battle::unit>(ready)) {
            r.e.push_pointer(platform::pointer_edge::press, u->x, u->y - 16);
            r.e.push_pointer(platform::pointer_edge::release, u->x, u->y - 16);
        }
        r.frames(2);
        // The counts only grow, so this picks the first round by which a perks text and at least
        // four shot_missle have been made, not one where all of them are still on the screen.
        if (!shot_taken && made["ba_text_perks"] > 0 && made["shot_missle"] > 3) {
            folder.take(r.e, "support_crew_battle");
            shot_taken = true;
        }
    }
    ASSERT_TRUE(r.e.any("ba_result_screen"));
    EXPECT_EQ(battle::ba(r.e).game_result, "win");
    for (const auto& [kind, slot] : support_crew) EXPECT_TRUE(attacked.contains(kind)) << kind << " never attacked";
    EXPECT_GT(made["ba_text_perks"], 0);
    // Indexing the map gives 0 for a type that was never made, so a missing kind fails under its
    // own name.
    for (const char* t : {"shot_missle", "shot_missle_follow", "shot_metal_ball", "shot_bullet_laser_fullscreen",
                          "shot_bullet_enemy", "shot_bullet_hadoken", "shield_azaline"})
        EXPECT_GT(made[t], 0) << t;
    EXPECT_TRUE(shot_taken);

    r.frames(120);
    ASSERT_NO_FATAL_FAILURE(r.tap_first("ba_result_but_exit"));
    ASSERT_TRUE(r.until([&] { return r.e.scene() == "rm_story"; }));
    // Each round taps the next button, or a neutral point to bring on the next line while there is
    // no button. An open notice takes precedence because the next button is held until it is
    // answered. Sixty rounds bound the wait.
    for (int k = 0; k < 60 && r.e.scene() == "rm_story"; ++k) {
        const platform::instance* b = r.e.first("sc_s_but_nex");
        if (const platform::instance* p = r.e.first("popup_msg_confirmation"))  // a reward notice
            b = r.e.get(p->as<core::popup_msg_confirmation_data>().my_but_y);
        r.tap(b ? b->x : 100, b ? b->y : 300);
        r.frames(17);
    }
    ASSERT_TRUE(r.until([&] { return r.e.scene() == "rm_wm"; }));
    EXPECT_EQ(gl.wmg_mi_state.get(10, 16).number(), 3);
}

}  // namespace
