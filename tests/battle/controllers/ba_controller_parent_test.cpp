// The battle controller base through the frame loop: the battle globals, the shot pool and its
// refill, the crew placed from their records, the backdrop, buttons, music, tilt and scene end.
#include <gtest/gtest.h>

#include <cmath>

#include "battle/registries.hpp"
#include "battle/battle_fixture.hpp"
#include "core/particles_controller.hpp"
#include "crew/crew_records.hpp"
#include "platform/particles.hpp"
#include "platform/audio.hpp"

using namespace test;
using battle::unit;

namespace {

// Everything checked here is in place once the scene is built, before the test runs a frame of its
// own.
TEST(BattleController, CreationSetsTheBattleGlobals) {
    battle_scene s("ba_globals", 7);
    core::globals& gl = core::g(s.e);
    EXPECT_EQ(gl.rm_controller, s.controller->id);
    EXPECT_EQ(gl.game_over, 0);
    EXPECT_EQ(s.b().game_result, "none");
    EXPECT_EQ(s.b().move_spd, 4);
    EXPECT_EQ(s.b().move_spd_bonus, 0);
    EXPECT_EQ(s.b().formation_dir, 1);
    EXPECT_EQ(s.controller->depth, 9000);
    EXPECT_EQ(s.controller->my_mi_lvl, 7);
    EXPECT_EQ(s.controller->my_mi_code, "test");
    EXPECT_TRUE(logged(s.e, "ROOM BA START"));
    EXPECT_EQ(s.count("part_controller"), 1);
    EXPECT_EQ(s.count("ba_bg_pla"), 1);
    EXPECT_EQ(s.count("ba_bg_ast"), 20);
    // Both backdrop kinds have a greater depth than the controller's 9000, with the rocks at 14000
    // in front of the planet at 14500.
    for (platform::instance* i : s.e.all_instances()) {
        const std::string& n = i->type->name();
        if (n == "ba_bg_ast" || n == "ba_bg_pla") {
            EXPECT_EQ(i->depth, n == "ba_bg_ast" ? 14000 : 14500);
        }
    }
    // One of the four battle pieces, looping, at priority 0.
    bool music = false;
    // The piece is picked from sounds 21 to 24, so the test accepts each of them but insists on
    // the priority and the loop.
    for (const auto& c : s.e.sound()->calls())
        if (c.call == "play" && c.sound >= 21 && c.sound <= 24) music = c.priority == 0 && c.loop == 1;
    EXPECT_TRUE(music);
    // The star field's first burst.
    const auto& pg = core::part_globals(s.e);
    EXPECT_EQ(platform::particles(s.e).count(pg.P_System_star), 104);
}

// Level 1: the pool is 1 or less, so no enemy may fire, until its 12th refill 180 frames in.
TEST(BattleController, LevelOneShotPoolReachesItsMaximumAtTheTwelfthRefill) {
    // Refills come every 15 frames and each is 0.008 larger than the one before, starting at 0.05.
    // Eleven of them add up to 0.99, still not above 1; the twelfth would make 1.128 and is held
    // at the maximum of 1.125.
    battle_scene s("pool_1", 1, false);
    EXPECT_EQ(s.b().m_shot_max, 1.125);
    EXPECT_EQ(s.b().m_shot_rdy, 0);
    unit& foe = s.enemy("e_a_1s", 240, 200);
    foe.stat_atk_odd = 100;  // always willing
    std::vector<double> first_ticks;
    for (int f = 1; f <= 180; ++f) {
        const double before = s.b().m_shot_rdy;
        s.frames(1);
        // Keeps the size of the first three refills only, and only in frames where the pool
        // changed.
        if (s.b().m_shot_rdy != before && first_ticks.size() < 3) first_ticks.push_back(s.b().m_shot_rdy - before);
        if (f < 180) {
            EXPECT_LE(s.b().m_shot_rdy, 1) << f;
            // Even with odds of 100 the answer is 0 as long as the pool is not above 1.
            EXPECT_EQ(battle::cha_enemy_shoot_odd(s.e, foe), 0) << f;
        }
    }
    ASSERT_EQ(first_ticks.size(), 3u);
    EXPECT_NEAR(first_ticks[0], 0.05, 1e-12);
    EXPECT_NEAR(first_ticks[1], 0.058, 1e-12);
    EXPECT_NEAR(first_ticks[2], 0.066, 1e-12);
    EXPECT_EQ(s.b().m_shot_rdy, 1.125);
    EXPECT_EQ(battle::cha_enemy_shoot_odd(s.e, foe), 1);
    // With the pool full, the unit's own odds decide, and odds of 0 give no shot.
    foe.stat_atk_odd = 0;
    EXPECT_EQ(battle::cha_enemy_shoot_odd(s.e, foe), 0);
    // The rate keeps growing while the pool is full, and stops at 4.
    s.frames(15 * 600);
    // Uncapped, 600 more refills would have brought the rate to about 4.9.
    EXPECT_NEAR(s.controller->m_shot_recharge_rate, 4, 1e-12);
}

TEST(BattleController, ShotPoolByMissionLevel) {
    struct pool_case {
        double lvl, max, rate;
    } cases[] = {{10, 2.25, 0.725}, {20, 3.5, 1.475}, {40, 6, 2.975}, {60, 6, 4.475}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lvl);
        battle_scene s("pool_lvl", c.lvl, false);
        EXPECT_DOUBLE_EQ(s.b().m_shot_max, c.max);
        EXPECT_DOUBLE_EQ(s.controller->m_shot_recharge_rate, c.rate);
        // Exactly one refill, so the pool equals the starting rate unless the maximum is lower.
        s.frames(15);
        EXPECT_DOUBLE_EQ(s.b().m_shot_rdy, std::min(c.max, c.rate));
    }
}

// The offset is 30 % of the placed crew, rounded down: 6 gives 1.8 and so 1, 21 gives 6.3 and so
// 6.
TEST(BattleController, CrewCountsAndTheFarthestSlot) {
    struct count_case {
        int placed;
        double offset;
    } cases[] = {{5, 1}, {6, 1}, {10, 3}, {21, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.placed);
        save_folder dir("crew_count");
        platform::engine e;
        boot(e, game_options(dir.path));
        auto& records = core::g(e).crew_data_map_list();
        while (records.size() < 21) crew::cabin_add_new_crew(e, static_cast<int>(records.size()), "p_1_1", 1);
        // Fills the slots from the last one backwards, record 0 in slot 20 and record 1 in slot
        // 19; the records left over get -4, which means not placed.
        for (int i = 0; i < static_cast<int>(records.size()); ++i) records[i]->formation_pos = i < c.placed ? 20 - i : -4;
        if (!e.types.find("ba_test_controller")) e.types.add<ba_test_controller>("ba_test_controller", "ba_controller_parent");
        core::g(e).mi_lvl = 1;
        core::room_change_p(e, "rm_ba", -1);
        // Entering the room has already made the mission's own controller and crew. They are
        // removed so that the counts come from the test controller alone.
        for (platform::instance* i : e.all_instances())
            if (!i->persistent) e.destroy(*i);
        auto& ctl = e.create("ba_test_controller", 0, 0).as<battle::ba_controller_data>();
        EXPECT_EQ(battle::ba(e).cha_num_start, c.placed);
        EXPECT_EQ(ctl.cha_num_offset, c.offset);
        // Record 0 stands in slot 20: column 6, row 2.
        const unit& first = *e.find<unit>(battle::ba(e).cha_inplay_list.front());
        // Rows have seven slots: 20 = 2 x 7 + 6, hence row 2 and column 6, both counted from 0.
        EXPECT_EQ(first.my_crew_i, 0);
        EXPECT_EQ(first.x, 432);
        EXPECT_EQ(first.y, 427 + 246);
    }
}

TEST(BattleController, PauseButtonOnlyWhenItExistsAndMoveButtonsThroughTheirLink) {
    save_folder dir("buttons");
    platform::engine e;
    boot(e, game_options(dir.path));
    // A bare probe type is enough when no pause button is registered, because the controller only
    // has to find the name.
    if (!e.types.find("but_pause")) add_probe(e, "but_pause");
    e.types.add<ba_test_controller>("ba_test_controller", "ba_controller_parent");
    std::vector<std::array<double, 4>> buttons;
    // Replaces the link with a recorder, so the test sees the arguments without needing real
    // buttons.
    battle::links(e).make_move_button = [&](platform::engine&, double x, double y, double dir, double depth) {
        buttons.push_back({x, y, dir, depth});
    };
    core::room_change_p(e, "rm_ba", -1);
    for (platform::instance* i : e.all_instances())
        if (!i->persistent) e.destroy(*i);
    buttons.clear();  // the mission's own controller made its buttons first
    e.create("ba_test_controller", 0, 0);
    platform::instance* pause = e.first("but_pause");
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(pause->x, 444);
    // Measured from the top of the view, unlike the move buttons, which have fixed heights.
    EXPECT_EQ(pause->y, e.view.view.y + 38);
    EXPECT_EQ(pause->depth, 5000);
    ASSERT_EQ(buttons.size(), 2u);
    // The right button comes first and steps the formation by 1, the left one by -1.
    EXPECT_EQ(buttons[0], (std::array<double, 4>{448, 427 + 288, 1, 5000}));
    EXPECT_EQ(buttons[1], (std::array<double, 4>{32, 427 + 288, -1, 5000}));
}

TEST(BattleController, TiltStepsTheFormationOnlyWithTheTiltControl) {
    battle_scene s("tilt", 1, false);
    std::vector<double> steps;
    // Records the direction of each step instead of moving the crew.
    battle::links(s.e).ba_move_player_formation = [&](platform::engine&, double dir) { steps.push_back(dir); };
    s.e.tilt = 0.5;
    s.frames(3);
    EXPECT_TRUE(steps.empty());  // "but" in a new game
    core::g(s.e).p_data_map.control_option = "tilt";
    s.frames(2);
    s.e.tilt = -0.3;
    s.frames(1);
    s.e.tilt = 0.04;
    s.frames(1);
    // One step per tilted frame, against the sign of the tilt: two frames at 0.5 give -1 twice,
    // -0.3 gives 1, and 0.04 is too slight to give a step.
    EXPECT_EQ(steps, (std::vector<double>{-1, -1, 1}));
    s.e.svc.os = "ios";  // the sign is flipped there
    s.e.tilt = 0.5;
    s.frames(1);
    EXPECT_EQ(steps.back(), 1);
}

TEST(BattleController, SceneEndReleasesTheListsAndStopsTheSound) {
    battle_scene s("ba_end");
    // Checked while the scene runs, so that the empty list below is known to come from leaving it.
    EXPECT_EQ(s.b().cha_inplay_list.size(), 10u);
    s.frames(2);
    core::room_change_p(s.e, "rm_wm", -1);
    s.frames(1);
    EXPECT_TRUE(s.b().cha_inplay_list.empty());
    EXPECT_TRUE(logged(s.e, "ROOM BA END"));
    bool stopped = false;
    // Searches the whole call record, so it does not matter what else was called around the stop.
    for (const auto& c : s.e.sound()->calls()) stopped = stopped || c.call == "stop_all";
    EXPECT_TRUE(stopped);
}

TEST(BattleController, DumpCarriesThePoolAndTheUnits) {
    battle_scene s("ba_dump");
    // One frame past the first refill at frame 15, so the dump shows a pool of 0.05 and not 0.
    s.frames(16);
    const std::string c = s.controller->dump_fields();
    EXPECT_NE(c.find("\"m_shot_rdy\":0.05"), std::string::npos) << c;
    EXPECT_NE(c.find("\"m_shot_max\":1.125"), std::string::npos);
    EXPECT_NE(c.find("\"game_over\":0"), std::string::npos);
    EXPECT_NE(c.find("\"game_result\":\"none\""), std::string::npos);
    const std::string u = s.crew(0)->dump_fields();
    EXPECT_NE(u.find("\"cha_state\":0"), std::string::npos) << u;
    // A crew member has no pattern, and the unset state must appear as null instead of being left
    // out.
    EXPECT_NE(u.find("\"pat_state\":null"), std::string::npos);
    EXPECT_NE(u.find("\"hp\":"), std::string::npos);
}

}  // namespace
