// The asteroid field played as a player reaches it: from a crafted save whose asteroid cell
// beside home is ready, through the title, the map's cell and its offer, the field's story, team
// selection and the battle, won with the desktop's enemy damage key; the result pays a puzzle
// block, and the closing story leads back to the map with the cell cleared.
#include <gtest/gtest.h>

#include "battle/ba_globals.hpp"
#include "battle/controllers/ba_controller_asteroid.hpp"
#include "battle/result/ba_result_screen.hpp"
#include "campaign/world_map/wm_block.hpp"
#include "core/effects_shots.hpp"
#include "core/popup.hpp"
#include "scenarios/cabin_scenario.hpp"
#include "scenarios/replay_runs.hpp"

using namespace test;

namespace {

constexpr int cell_x = 12, cell_y = 17;  // "Asteroid Field", level 4, two cells right of home

// The first mission won, so the map takes taps beyond it; the field ready; seven of the crew in
// the formation's middle row.
void field_ready(platform::engine& c) {
    core::globals& gl = core::g(c);
    gl.wmg_mi_state.set(10, 16, 3);
    gl.p_data_map.total_cleared_block = 2;
    gl.special_mi_state_map()["01pla1"] = 1;
    for (const char* k : {"01pla1_1", "01pla1_2", "0tutba_1"}) gl.story_map()[k] = 1;
    gl.wmg_mi_state.set(cell_x, cell_y, 2);
    for (int i = 0; i < 7; ++i) gl.crew_data_map_list()[static_cast<size_t>(i)]->formation_pos = 7 + i;
}

struct field_road : cabin_scenario {
    field_road() : cabin_scenario("asteroid_road", field_ready) {}

    void tap(double x, double y) {
        e->push_pointer(platform::pointer_edge::press, x, y);
        e->push_pointer(platform::pointer_edge::release, x, y);
        frames(3);
    }
    bool until(const std::function<bool()>& done, int limit = 300) {
        for (int k = 0; k < limit && !done(); ++k) e->run_frame();
        return done();
    }
    const core::popup_msg_confirmation_data* popup() {
        platform::instance* p = e->first("popup_msg_confirmation");
        return p ? &p->as<core::popup_msg_confirmation_data>() : nullptr;
    }
    void answer_yes() {
        const auto* p = popup();
        ASSERT_NE(p, nullptr);
        const platform::instance* b = e->get(p->my_but_y);
        ASSERT_NE(b, nullptr);
        tap(b->x, b->y);
        frames(2);
    }
    // Taps a story's lines through until its scene ends.
    bool play_story() {
        const std::string scene = e->scene();
        for (int k = 0; k < 60 && e->scene() == scene; ++k) {
            const platform::instance* b = e->first("sc_s_but_nex");
            tap(b ? b->x : 100, b ? b->y : 300);
            frames(17);
        }
        return e->scene() != scene;
    }
};

TEST(AsteroidFieldScenario, TheMapsAsteroidCellWonWithTheDamageKeyPaysItsPuzzleBlock) {
    shot_folder folder;
    field_road r;
    core::globals& gl = r.gl();
    const size_t blocks = gl.puz_block_data_map_list().size();
    const double day = gl.p_data_map.calendar;

    ASSERT_TRUE(r.until([&] { return r.e->scene() == "rm_title_screen"; }));
    r.frames(10);
    r.tap(240, 547);  // play
    ASSERT_TRUE(r.until([&] { return r.e->scene() == "rm_wm"; }));
    r.frames(10);
    const auto* cell = r.e->find<campaign::wm_block>(campaign::wm_block_grid(*r.e).at(cell_x, cell_y));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->mi_code, "asteroid");
    r.tap(cell->x, cell->y);
    ASSERT_NE(r.popup(), nullptr);
    EXPECT_NE(r.popup()->my_text.find("Lv.4"), std::string::npos) << r.popup()->my_text;
    r.frames(12);
    ASSERT_NO_FATAL_FAILURE(r.answer_yes());

    // The field's opening story, then team selection with the crew in formation, then its battle button.
    ASSERT_EQ(r.e->scene(), "rm_story");
    EXPECT_EQ(gl.script_current, "asteroid_1");
    ASSERT_TRUE(r.play_story());
    ASSERT_TRUE(r.until([&] { return r.e->scene() == "rm_select_cha"; }));
    r.frames(5);
    const platform::instance* go = r.e->first("but_select_cha_battle");
    ASSERT_NE(go, nullptr);
    r.tap(go->x, go->y);
    ASSERT_TRUE(r.until([&] { return r.e->scene() == "rm_ba"; }));
    EXPECT_EQ(r.e->count("ba_controller_normal_mi"), 0);
    ASSERT_EQ(r.e->count("ba_controller_asteroid"), 1);
    const auto& field = r.e->first("ba_controller_asteroid")->as<battle::ba_asteroid_data>();
    EXPECT_EQ(field.enemy_total_num, 6);  // floor(5 + 0.1 ^ 1.5 × 35)

    // The damage key every 10 frames until the result screen opens.
    bool shot_taken = false;
    int f = 0;
    for (; f < 6000 && !r.e->any("ba_result_screen"); ++f) {
        if (f % 10 == 0 && field.enemy_added_num > 0) r.e->press_key("E");
        r.e->run_frame();
        if (!shot_taken && r.e->count("cha_e_z_asteroid_idle") >= 3) {
            folder.take(*r.e, "asteroid_field_battle");
            shot_taken = true;
        }
        if (field.enemy_added_num < field.enemy_total_num) ASSERT_EQ(gl.game_over, 0) << "frame " << f;
    }
    ASSERT_TRUE(r.e->any("ba_result_screen"));
    EXPECT_EQ(battle::ba(*r.e).game_result, "win");
    const auto& result = r.e->first("ba_result_screen")->as<battle::ba_result_data>();
    EXPECT_EQ(result.enemy_total_num, 6) << "it pays by the planned rocks";
    EXPECT_EQ(result.first_cleared, 1);
    EXPECT_EQ(result.gain_gold, 6);  // floor((1 + 4 / 40) × 6)
    EXPECT_EQ(gl.puz_block_data_map_list().size(), blocks + 1) << "the first clear pays a puzzle block";
    EXPECT_EQ(gl.p_data_map.calendar, day + 1);

    // The block's notice, then the exit, the closing story and the map with the cell cleared.
    ASSERT_TRUE(r.until([&] { return r.popup() != nullptr; }, 400));
    EXPECT_EQ(r.popup()->my_text, "New puzzle piece acquired.");
    r.frames(20);
    folder.take(*r.e, "asteroid_field_result");
    ASSERT_NO_FATAL_FAILURE(r.answer_yes());
    r.frames(60);
    const platform::instance* exit = r.e->first("ba_result_but_exit");
    ASSERT_NE(exit, nullptr);
    r.tap(exit->x, exit->y);
    ASSERT_TRUE(r.until([&] { return r.e->scene() == "rm_story"; }));
    EXPECT_EQ(gl.script_current, "asteroid_2");
    ASSERT_TRUE(r.play_story());
    ASSERT_TRUE(r.until([&] { return r.e->scene() == "rm_wm"; }));
    EXPECT_EQ(gl.wmg_mi_state.get(cell_x, cell_y).number(), 3);
    EXPECT_EQ(gl.puz_block_data_map_list().size(), blocks + 1);
}

// The same road as a replay script through the replay tool, from the same crafted save folder.
TEST(AsteroidFieldScenario, TheReplayOfTheFieldWonByKeyEndsOnTheMapWithTheBlockPaid) {
    save_folder dir("asteroid_replay");
    {
        platform::engine c;
        boot(c, game_options(dir.path));
        cabin_scenario::seen_tutorials(c);
        field_ready(c);
        core::save_all(c);
        c.run_frame();
    }
    std::string shots;
    if (const char* d = std::getenv("STARCREW_SHOTS")) shots = std::string(" --shot-at 400:") + d + "/asteroid_field_replay.png";
    auto d = scenario::run(dir, "asteroid_field_won_by_key", 1000, {150, 300, 850, 999}, shots);
    const size_t blocks = d[150].at("saves").at("pzd").at("puz_block_data_map_list").size();
    const scenario::json& battle = d[300];
    EXPECT_EQ(battle.at("scene"), "rm_ba");
    const auto field = scenario::of_type(battle, "ba_controller_asteroid");
    ASSERT_EQ(field.size(), 1u);
    EXPECT_EQ(field[0].at("fields").at("enemy_total_num"), 6);
    EXPECT_EQ(field[0].at("fields").at("my_mi_code"), "asteroid");

    const scenario::json& result = d[850];
    const auto screen = scenario::of_type(result, "ba_result_screen");
    ASSERT_EQ(screen.size(), 1u);
    EXPECT_EQ(scenario::of_type(result, "ba_controller_asteroid")[0].at("fields").at("game_result"), "win");
    EXPECT_EQ(scenario::of_type(result, "popup_msg_confirmation").size(), 1u) << "the block's notice";

    const scenario::json& map = d[999];
    EXPECT_EQ(map.at("scene"), "rm_wm");
    EXPECT_EQ(map.at("saves").at("pzd").at("puz_block_data_map_list").size(), blocks + 1);
}

}  // namespace
