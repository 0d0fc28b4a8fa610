// The result screen: the gains of a win and of a loss, the shares and levels of the crew, the
// count-up, the counters of the player, the day, the video offer and the exit.
#include <gtest/gtest.h>

#include <cmath>

#include "battle/controllers/normal_battle.hpp"
#include "battle/result/ba_result_holder.hpp"
#include "battle/result/ba_result_screen.hpp"
#include "battle/result/ba_result_tags.hpp"
#include "core/data_tables.hpp"

using namespace test;

namespace {

// Runs whole battles to a win or a loss and compares the gains on the result screen with what
// reached the player, the crew records and the mission state. A test shapes the globals in the
// setup lambda, copies the values it will compare, then calls settle, where true is a win and
// false a loss. The payment is complete once settle returns, so copies must be taken before it;
// later frames move the displayed counters and the panel. The screen is dereferenced unchecked
// here, so this needs a settled battle.
battle::ba_result_data& screen(normal_battle& s) { return s.e.first("ba_result_screen")->as<battle::ba_result_data>(); }

// Six crew placed, the hero first; the mission "test10" not won yet.
void six_crew(core::globals& gl) {
    // The first six records take places 0 to 5 and the others get -4, which keeps them out of the
    // crew: the win test expects no EXP for records from index 6 on. The shares below depend on
    // there being exactly six.
    auto& list = gl.crew_data_map_list();
    for (size_t i = 0; i < list.size(); ++i) list[i]->formation_pos = i < 6 ? static_cast<double>(i) : -4;
    gl.special_mi_state_map()["test10"] = 0;
}

// Traces one win in full. The bonuses are half the base gains: 28 gold brings 14 more and 690 EXP
// brings 345. Split over six members that is 690 / 6 = 115 and 345 / 6 = 57.5. The player receives
// both parts, 42 gold and 1035 team EXP.
TEST(ResultScreen, AWinAtLevelTenPaysItsExactGainsAndShares) {
    normal_battle s("result_win10", "test10", 10, six_crew);
    core::globals& gl = core::g(s.e);
    // Copied before the battle is settled, because the gains are checked as differences and the
    // starting EXP of the records is not fixed by this test.
    std::vector<double> exp_before;
    for (auto& r : gl.crew_data_map_list()) exp_before.push_back(r->stat_exp);
    const double gold = gl.p_data_map.gold, team_exp = gl.p_data_map.team_exp, day = gl.p_data_map.calendar;
    const double played = gl.p_data_map.r_game_played, won = gl.p_data_map.r_game_won;
    EXPECT_EQ(s.c().enemy_total_num, 23);
    s.settle(true);
    battle::ba_result_data& r = screen(s);
    EXPECT_EQ(r.first_cleared, 1);
    EXPECT_EQ(r.gain_gold, 28);
    EXPECT_EQ(r.gain_bonus_gold, 14);
    EXPECT_EQ(r.gain_exp_total, 690);
    EXPECT_EQ(r.gain_exp_plus_total, 345);
    EXPECT_EQ(r.gain_exp_individual, 115);
    EXPECT_EQ(r.gain_exp_plus_individual, 57.5);
    EXPECT_EQ(gl.p_data_map.gold, gold + 42);
    EXPECT_EQ(gl.p_data_map.team_exp, team_exp + 1035);
    EXPECT_EQ(gl.p_data_map.r_game_played, played + 1);
    EXPECT_EQ(gl.p_data_map.r_game_won, won + 1);
    // At least 10, not exactly 10, since the player data may already hold a higher level.
    EXPECT_GE(gl.p_data_map.higest_mi_lvl, 10);
    EXPECT_EQ(gl.p_data_map.calendar, day + 1);
    EXPECT_EQ(gl.special_mi_state_map()["test10"], 1);
    const auto& list = gl.crew_data_map_list();
    for (size_t i = 0; i < list.size(); ++i) {
        SCOPED_TRACE(list[i]->cha_prefix);
        const double gained = list[i]->stat_exp - exp_before[i];
        // A placed member gets 115 + 57.5 = 172.5. The record with the prefix p_s_tom gets half of
        // that, 86.25, which is also the amount looked for in the log below.
        EXPECT_EQ(gained, i >= 6 ? 0 : list[i]->cha_prefix == "p_s_tom" ? 86.25 : 172.5);
    }
    EXPECT_TRUE(logged(s.e, "test10 cleared"));
    EXPECT_TRUE(logged(s.e, "exp add amount:86.25"));
    ASSERT_GE(s.e.svc.analytics.size(), 1u);

    // The count-up: 28 by 1, 690 by 11, never past the gain; then the extra-EXP line.
    s.frames(30);
    EXPECT_LE(r.display_gain_gold, 28);
    // 690 is no multiple of 11: 62 steps reach 682 and the last step is cut to 8. The remainder
    // test therefore holds only while the count is still running, which the next check makes sure
    // of.
    EXPECT_EQ(std::fmod(r.display_gain_exp_total, 11), 0);
    EXPECT_LT(r.display_gain_exp_total, 690);
    s.frames(40);
    EXPECT_EQ(r.display_gain_gold, 28);
    EXPECT_EQ(r.display_gain_exp_total, 690);
    EXPECT_EQ(r.display_gain_bonus_gold, 14);
    ASSERT_TRUE(s.e.any("ba_result_show_exp_plus_perma"));
    EXPECT_EQ(s.e.first("ba_result_show_exp_plus_perma")->as<battle::ba_result_tag_data>().text, "+345");
    EXPECT_NEAR(r.y, 427 - 220, 1e-9) << "the panel has glided to its place";
    EXPECT_EQ(s.e.first("ba_result_but_exit")->y, r.y + 400);
}

// The same crew and mission as in the win, so the differences come from the outcome alone. Play
// count and calendar advance either way, while gold, team EXP and the mission's state of 0 stay as
// they were. The extra-EXP line still appears, with the text +0.
TEST(ResultScreen, ALossPaysNothingButCountsThePlayAndPassesTheDay) {
    normal_battle s("result_loss", "test10", 10, six_crew);
    core::globals& gl = core::g(s.e);
    const double gold = gl.p_data_map.gold, team_exp = gl.p_data_map.team_exp, day = gl.p_data_map.calendar;
    const double played = gl.p_data_map.r_game_played, blimps = gl.p_data_map.r_blimps_counter;
    s.settle(false);
    battle::ba_result_data& r = screen(s);
    // One sum covers the four gains, so a single amount paid on a loss shows up here.
    EXPECT_EQ(r.gain_gold + r.gain_exp_total + r.gain_bonus_gold + r.gain_exp_plus_total, 0);
    EXPECT_EQ(gl.p_data_map.gold, gold);
    EXPECT_EQ(gl.p_data_map.team_exp, team_exp);
    EXPECT_EQ(gl.p_data_map.r_game_played, played + 1);
    EXPECT_EQ(gl.p_data_map.r_blimps_counter, blimps + 1);
    EXPECT_EQ(gl.p_data_map.calendar, day + 1);
    EXPECT_EQ(gl.special_mi_state_map()["test10"], 0);
    s.frames(15);
    ASSERT_TRUE(s.e.any("ba_result_show_exp_plus_perma"));
    EXPECT_EQ(s.e.first("ba_result_show_exp_plus_perma")->as<battle::ba_result_tag_data>().text, "+0");
    EXPECT_GT(s.e.first("ba_result_show_exp_plus_perma")->y, 0) << "the line rides down with the panel";
}

// Feeds EXP straight into a hand-made holder, without settling a battle. The battle is there for
// the engine and the tables, and its crew is left unplaced. The table holds accumulated EXP: entry
// n is the total at which level n is reached, so a record at 0 that gains accu[3] goes from level
// 1 to 3 and reports two levels gained.
TEST(ResultScreen, LevelsRiseByTheTableNeverFallAndStopAtForty) {
    struct row {
        double lvl, exp, add;
        double want_lvl;
    };
    normal_battle s("result_levels", "x", 1, [](core::globals& gl) {
        for (auto& r : gl.crew_data_map_list()) r->formation_pos = -4;
    });
    const auto& accu = s.e.state<core::data_tables>().c_exp_req_accu_list();
    // The top-level case reads entry 40, so the table needs at least 41 entries before the cases
    // are built.
    ASSERT_GE(accu.size(), 41u);
    const row cases[] = {
        {1, 0, 1, 1},                              // a small gain never lowers the level
        {1, 0, accu[3] - 0, 3},                    // two levels at once
        {40, accu[40], 100000, 40},                // the top level keeps EXP, gains no level
        {5, accu[5], accu[6] - accu[5] - 0.5, 5},  // just short of the next level
    };
    // One record serves all the cases, so its level and EXP are set anew for each row; otherwise
    // the gain of one row would carry into the next.
    auto& rec = *core::g(s.e).crew_data_map_list()[1];
    for (const row& c : cases) {
        SCOPED_TRACE(c.lvl);
        rec.stat_lvl = c.lvl;
        rec.stat_exp = c.exp;
        auto& h = s.e.create("ba_result_cha_holder", 100, 100).as<battle::ba_result_holder_data>();
        // Record index and gain must both be in place before user event 0, which applies them at
        // once: the level and EXP are checked without a frame in between.
        h.my_crew_i = 1;
        h.gain_exp_individual = c.add;
        h.type->user(s.e, h, 0);
        EXPECT_EQ(rec.stat_lvl, c.want_lvl);
        EXPECT_EQ(rec.stat_exp, c.exp + c.add);
        EXPECT_EQ(h.levels_gained, c.want_lvl - c.lvl);
        // Read before any frame runs, while the timer still holds its full start value. The first
        // arrow comes when it expires and a second 10 frames later, so running t + 10 frames
        // covers both.
        const int t = h.timer(1);
        EXPECT_GE(t, 40);
        EXPECT_LE(t, 60);
        // Arrows of an earlier case may still be alive, so only the increase is compared. It is
        // capped at two because the window has room for no more.
        const int arrows = s.e.count("ba_result_arrow");
        s.frames(t + 10);
        EXPECT_EQ(s.e.count("ba_result_arrow") - arrows, std::min<int>(2, int(c.want_lvl - c.lvl)))
            << "one arrow, then the next 10 frames later";
        // Removed so that this holder cannot add arrows to the count of the next case.
        s.e.destroy(h);
    }
}

// Two battles differ only in the script name put in after the win. A name with a first character
// must lead to the story scene, one without to the map.
TEST(ResultScreen, TheExitLeadsToTheQueuedStoryOrTheMap) {
    for (const char* script : {"", "01pla1_2"}) {
        SCOPED_TRACE(script);
        normal_battle s(std::string("result_exit") + script, "01pla1", 1, [](core::globals& gl) {
            for (const char* k : {"0_start_1", "0tutwm_1", "0tutwm_1b"}) gl.story_map()[k] = 1;  // the map opens plain
        });
        s.settle(true);
        // Written after settle, so the exit has to follow the value held at this point and not one
        // from before the battle.
        core::g(s.e).script_current = script;
        s.frames(15);
        platform::instance* exit = s.e.first("ba_result_but_exit");
        ASSERT_NE(exit, nullptr);
        // The button rides with the panel, so the tap uses its position of this moment instead of
        // a fixed point.
        s.tap(exit->x, exit->y);
        s.frames(2);
        EXPECT_EQ(s.e.scene(), *script ? "rm_story" : "rm_wm");
    }
}

// With no wins counted beforehand, this victory is the first of the four. The platform name is set
// before settle because the offer already stands when settle returns.
TEST(ResultScreen, TheVideoOfferComesOnTheFirstOfFourWinsAndPaysHalfSharesAgain) {
    normal_battle s("result_offer", "test10", 10, [](core::globals& gl) {
        six_crew(gl);
        gl.p_data_map.higest_mi_lvl = 10;
        gl.p_data_map.r_game_won = 0;
    });
    s.e.svc.os = "android";
    core::globals& gl = core::g(s.e);
    s.settle(true);
    platform::instance* offer = s.e.first("ba_result_but_exp_plus");
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->y, screen(s).y + 400);
    // Taken after the win has been paid, so the difference below is the second payment alone: half
    // of the 115 share, 57.5.
    const double exp = gl.crew_data_map_list()[1]->stat_exp;
    // Calls the button's handler directly with the answer, so no dialog or video has to run in the
    // test.
    offer->type->user(s.e, *offer, 7);  // the yes answer
    EXPECT_EQ(offer->image_alpha, 0.5);
    s.frames(15);
    EXPECT_EQ(gl.crew_data_map_list()[1]->stat_exp, exp + 57.5);
    // One floating line for each of the six placed members.
    EXPECT_EQ(s.e.count("ba_result_show_exp_plus_float"), 6);
}

// The win count is 0 as in the offer test, so the count is not what holds the offer back here.
TEST(ResultScreen, BelowLevelFiveNoOfferNoPromotionNoScores) {
    normal_battle s("result_low", "01pla1", 1, [](core::globals& gl) { gl.p_data_map.r_game_won = 0; });
    // Counted before the win, so posts made while the battle was being set up do not matter, only
    // new ones.
    const auto posts = s.e.svc.leaderboard.size();
    s.settle(true);
    EXPECT_FALSE(s.e.any("ba_result_but_exp_plus"));
    EXPECT_FALSE(s.e.any("but_promo_parent"));
    EXPECT_EQ(s.e.svc.leaderboard.size(), posts);
}

}  // namespace
