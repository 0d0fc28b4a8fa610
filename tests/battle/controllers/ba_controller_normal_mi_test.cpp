// The normal-mission battle: the set-up by level and mission code, the team dispatch, the boss
// spawner, the end of the battle and the result screen 45 frames later.
#include <gtest/gtest.h>

#include <set>

#include "battle/controllers/normal_battle.hpp"
#include "battle/registries.hpp"
#include "enemies/patterns/framework.hpp"

using namespace test;

namespace {

// Checks the state straight after creation, then the state after one frame, when timer 2 has sent
// the first team in.
TEST(NormalBattle, LevelOneBuildsElevenEnemiesOfThemeAParkedAndFrozen) {
    normal_battle s("normal_l1", "01pla1", 1);
    battle::ba_normal_mi_data& c = s.c();
    EXPECT_EQ(c.my_mi_theme, "a");
    EXPECT_EQ(c.mi_e_type_list, (std::vector<std::string>{"e_a_1s", "e_a_r1s"}));
    EXPECT_TRUE(c.mi_e_type_shield_list.empty());
    EXPECT_TRUE(c.mi_e_type_other_list.empty());
    EXPECT_TRUE(c.boss_list.empty());
    EXPECT_EQ(c.enemy_total_num, 11);
    EXPECT_EQ(c.timer(5), -1) << "no hazards at level 1";
    ASSERT_EQ(s.b().enemy_inplay_list.size(), 11u);
    // -4 stands for no team here; a real team number replaces it at the first dispatch.
    EXPECT_EQ(c.current_active_team, -4);
    // The set sorts the team numbers, so its last element is the team made last, whatever the
    // order of the list.
    std::set<int> listed(c.e_team_list_list.begin(), c.e_team_list_list.end());
    size_t members = 0;
    const int last_made = *listed.rbegin();
    for (int t : c.e_team_list_list) {
        const auto team = s.team(t);
        members += team.size();
        // Teams come in twos or fours, but 11 units cannot be split that way, so the last team
        // made may hold an odd remainder.
        if (t != last_made) EXPECT_TRUE(team.size() == 2 || team.size() == 4);
        for (auto id : team) {
            battle::unit& u = s.unit(id);
            // Two kinds are in use, so the team number modulo 2 picks one: team 4 gets e_a_1s,
            // team 5 gets e_a_r1s.
            EXPECT_EQ(u.cha_prefix, t % 2 == 0 ? "e_a_1s" : "e_a_r1s") << "kinds rotate by team number";
            // The parking place: waiting units sit off screen, frozen and without a pattern state,
            // until their team is dispatched.
            EXPECT_EQ(u.x, -500);
            EXPECT_EQ(u.y, -500);
            EXPECT_TRUE(u.frozen());
            EXPECT_FALSE(u.pat_state.has_value());
            EXPECT_EQ(u.pat_scr, "e_pat_none");
            EXPECT_EQ(u.my_team_mem_list, t);
        }
    }
    EXPECT_EQ(members, 11u);
    EXPECT_EQ(c.timer(2), 1);
    EXPECT_TRUE(logged(s.e, "TOTAL ENEMY(enemy_total_num): 11"));
    EXPECT_TRUE(logged(s.e, "THEME (my_mi_theme): a"));

    s.frames(1);  // the first dispatch: the first listed team, one pattern for all
    const int first = c.e_team_list_list.front();
    EXPECT_EQ(c.current_active_team, first);
    std::set<std::string> patterns;
    const auto team = s.team(first);
    for (size_t i = 0; i < team.size(); ++i) {
        battle::unit& u = s.unit(team[i]);
        EXPECT_FALSE(u.frozen());
        // The position in the formation is the member's index in its team.
        EXPECT_EQ(u.pat_form_pos, static_cast<int>(i));
        ASSERT_TRUE(u.pat_state.has_value());
        EXPECT_EQ(*u.pat_state, 1) << "state 0 ran in the same frame's step";
        // Collected in a set so that a size of 1 proves the whole team shares one pattern.
        patterns.insert(u.pat_scr);
    }
    EXPECT_EQ(patterns.size(), 1u);
    for (int t : c.e_team_list_list)
        if (t != first)
            for (auto id : s.team(t)) EXPECT_TRUE(s.unit(id).frozen());
}

TEST(NormalBattle, KindListsByLevelAndTheBossTable) {
    // The expected counts for one mission. A null theme means the theme is not fixed by the case
    // and is not checked.
    struct row {
        const char* code;
        double lvl;
        const char* theme;
        size_t teams, shield, hazards;
        std::vector<std::string> bosses;
        double total;
    };
    // The last row has a code that merely begins like 07flt15 and expects no bosses.
    const row cases[] = {
        {"x", 38, nullptr, 0, 1, 0, {}, 60},
        {"07flt15", 15, "a", 3, 1, 3, {"e_a_boss_colonel", "e_a_boss_general"}, 29},
        {"planet_4", 4, "d", 2, 0, 1, {}, 15},
        {"din3", 12, "d", 3, 0, 1, {"e_z_boss_dino3"}, 25},  // theme d's "none" hazards dropped
        {"07flt15_not", 2, nullptr, 2, 0, 0, {}, 12},
    };
    for (const row& r : cases) {
        SCOPED_TRACE(r.code);
        normal_battle s(std::string("normal_kinds_") + r.code, r.code, r.lvl);
        battle::ba_normal_mi_data& c = s.c();
        if (r.theme) EXPECT_EQ(c.my_mi_theme, r.theme);
        const battle::theme_kinds& k = battle::kinds_of_theme(c.my_mi_theme);
        // The theme is open at this level, so the expected counts come from the registry entry of
        // whichever theme was taken, and the row's own counts are not used. Entries named "none"
        // do not count, and team kinds stop at 6.
        if (r.lvl == 38) {
            size_t teams = 0, hazards = 0;
            for (const auto& t : k.teams) teams += t != "none";
            for (const auto& t : k.hazards) hazards += t != "none";
            EXPECT_EQ(c.mi_e_type_list.size(), std::min<size_t>(teams, 6));
            EXPECT_EQ(c.mi_e_type_shield_list.size(), k.shield.front() == "none" ? 0u : 1u);
            EXPECT_EQ(c.mi_e_type_other_list.size(), hazards);
        } else {
            EXPECT_EQ(c.mi_e_type_list.size(), r.teams);
            EXPECT_EQ(c.mi_e_type_shield_list.size(), r.shield);
            EXPECT_EQ(c.mi_e_type_other_list.size(), r.hazards);
        }
        EXPECT_EQ(c.boss_list, r.bosses);
        EXPECT_EQ(c.enemy_total_num, r.total);
        // From level 6 on, a team may have up to six members.
        if (r.lvl >= 6) {
            for (int t : c.e_team_list_list) EXPECT_LE(s.team(t).size(), 6u);
        }
    }
}

// Some teams are swapped for shield units after the set-up. The swap must be whole, six for six,
// and must leave the total of 29 unchanged.
TEST(NormalBattle, ShieldTeamsKeepTheSizeOfTheTeamsTheyReplace) {
    normal_battle s("normal_shield", "07flt15", 15);
    battle::ba_normal_mi_data& c = s.c();
    int shield_teams = 0;
    size_t counted = 0;
    for (size_t pos = 0; pos < c.e_team_list_list.size(); ++pos) {
        const auto team = s.team(c.e_team_list_list[pos]);
        counted += team.size();
        const bool shield = s.unit(team.front()).cha_prefix == "e_a_shield";
        // Compares each member with the first one, so a team is either all shields or has none.
        for (auto id : team) EXPECT_EQ(s.unit(id).cha_prefix == "e_a_shield", shield);
        if (shield) {
            ++shield_teams;
            EXPECT_EQ(team.size(), 6u);
        }
    }
    EXPECT_GT(shield_teams, 0);
    // Had a replaced unit stayed in the enemy list, the list would be longer than the sum of the
    // teams.
    EXPECT_EQ(counted, s.b().enemy_inplay_list.size()) << "the replaced units are never counted";
    EXPECT_EQ(s.b().enemy_inplay_list.size(), 29u);
}

// Three teams A, B, C in list order: A, then B when A's first member parks, then A again if all
// of A are parked, otherwise C.
TEST(NormalBattle, DispatchTakesTheFirstParkedTeamOtherThanTheActiveOne) {
    // Both runs are the same up to B's exit; only whether the rest of A has parked differs.
    for (bool a_home : {true, false}) {
        SCOPED_TRACE(a_home ? "A all parked" : "A still leaving");
        normal_battle s(a_home ? "normal_abc_home" : "normal_abc_away", "x", 7);
        battle::ba_normal_mi_data& c = s.c();
        ASSERT_GE(c.e_team_list_list.size(), 3u);
        // Cut to three teams so that no fourth one can be chosen.
        c.e_team_list_list.resize(3);
        const int A = c.e_team_list_list[0], B = c.e_team_list_list[1], C = c.e_team_list_list[2];
        s.frames(1);
        ASSERT_EQ(c.current_active_team, A);
        // The first member parking is enough to set the dispatch timer to 1, so the next team
        // enters one frame later while the others may still be out.
        enemies::e_pat_ba_exit_rountine(s.e, s.unit(s.team(A)[0]));
        EXPECT_EQ(c.timer(2), 1);
        s.frames(1);
        ASSERT_EQ(c.current_active_team, B);
        if (a_home)
            for (auto id : s.team(A)) enemies::e_pat_ba_exit_rountine(s.e, s.unit(id));
        // B is the active team and is passed over. The search runs from the front of the list, so
        // A wins if it is fully parked, and C is next if not.
        enemies::e_pat_ba_exit_rountine(s.e, s.unit(s.team(B)[0]));
        s.frames(1);
        EXPECT_EQ(c.current_active_team, a_home ? A : C);
    }
}

TEST(NormalBattle, RetriesEveryThirtyFramesWithNoReadyTeamAndResendsTheLastTeam) {
    normal_battle s("normal_retry", "x", 7);
    battle::ba_normal_mi_data& c = s.c();
    // With two teams left there is no third one to fall back on, which is what forces the retry.
    c.e_team_list_list.resize(2);
    const int A = c.e_team_list_list[0], B = c.e_team_list_list[1];
    s.frames(1);
    enemies::e_pat_ba_exit_rountine(s.e, s.unit(s.team(A)[0]));
    s.frames(1);
    ASSERT_EQ(c.current_active_team, B);
    // B's first member leaves while the rest of A is still out: no team is ready.
    enemies::e_pat_ba_exit_rountine(s.e, s.unit(s.team(B)[0]));
    s.frames(1);
    EXPECT_EQ(c.current_active_team, B);
    // The failed dispatch sets its own timer again, 30 frames or one second at the normal frame
    // rate, and leaves B active.
    EXPECT_EQ(c.timer(2), 30);
    EXPECT_TRUE(logged(s.e, "remaining team: 2 >>>> no ready team, retrying in a sec"));

    // The last team left comes again only once all its members are parked.
    for (auto id : s.team(A)) s.kill(id);
    s.frames(1);
    // The death of A's last member takes the team off the list, so B is now both the active and
    // the only team.
    EXPECT_EQ(c.e_team_list_list, std::vector<int>{B});
    const auto b = s.team(B);
    // Parks everyone between the first member, who is already home, and the last.
    for (size_t i = 1; i + 1 < b.size(); ++i) enemies::e_pat_ba_exit_rountine(s.e, s.unit(b[i]));
    // Clears the running retry, so that the timer read below can only come from the exit that
    // follows.
    c.set_timer(2, 0);
    enemies::e_pat_ba_exit_rountine(s.e, s.unit(b[1]));
    EXPECT_EQ(c.timer(2), -1) << "not while a member is still out";
    enemies::e_pat_ba_exit_rountine(s.e, s.unit(b.back()));
    // The last member is home, so the exit starts a dispatch although B was the team sent last.
    EXPECT_EQ(c.timer(2), 1);
    s.frames(1);
    for (auto id : b) EXPECT_TRUE(s.unit(id).pat_state.has_value());
}

TEST(NormalBattle, TheLastDeathOfATeamRemovesItAndDispatchesTheNextFrame) {
    normal_battle s("normal_team_death", "01pla1", 1);
    battle::ba_normal_mi_data& c = s.c();
    s.frames(1);
    const int first = c.current_active_team;
    // Copied before the kills, because the team is taken apart as its members die.
    const auto members = s.team(first);
    for (auto id : members) s.kill(id);
    EXPECT_EQ(std::count(c.e_team_list_list.begin(), c.e_team_list_list.end(), first), 0);
    EXPECT_EQ(c.timer(2), 1);
    s.frames(1);
    EXPECT_NE(c.current_active_team, first);
    // With the dead team gone the others are all still parked, so the front of the list is next.
    EXPECT_EQ(c.current_active_team, c.e_team_list_list.front());
}

// The share is taken of enemy_total_num, which grows by one with each boss, so the limit moves:
// 0.7 x 29 = 20.3 at first, then 0.7 x 30 = 21.
TEST(NormalBattle, BossesComeOnceFewerThanSeventyPercentRemain) {
    normal_battle s("normal_boss", "07flt15", 15);
    battle::ba_normal_mi_data& c = s.c();
    s.frames(30);
    EXPECT_EQ(c.boss_list.size(), 2u) << "all enemies still in play";
    // A reference to the live list, so its size falls with each kill in the loop below.
    auto& inplay = s.b().enemy_inplay_list;
    // Leave 20 of 29 (below 20.3).
    while (inplay.size() > 20) s.kill(inplay.front());
    s.frames(30);
    EXPECT_EQ(c.boss_list.size(), 1u);
    EXPECT_EQ(c.enemy_total_num, 30);
    // The boss joins the enemy list, at its end: 20 left plus one makes 21.
    EXPECT_EQ(inplay.size(), 21u);
    EXPECT_EQ(s.unit(inplay.back()).cha_prefix, "e_a_boss_colonel");
    s.frames(30);  // 21 is not below 21
    EXPECT_EQ(c.boss_list.size(), 1u);
    // Killing from the front spares the boss at the back. It leaves 20, below 21, and the second
    // boss comes.
    s.kill(inplay.front());
    s.frames(30);
    EXPECT_TRUE(c.boss_list.empty());
    EXPECT_EQ(c.enemy_total_num, 31);
}

TEST(NormalBattle, AWinAndALossOpenTheResultScreenOnce45FramesLater) {
    for (bool win : {true, false}) {
        SCOPED_TRACE(win ? "win" : "loss");
        normal_battle s(win ? "normal_win" : "normal_loss", "01pla1", 1);
        s.frames(2);
        if (win)
            s.kill_all_enemies();
        else
            s.kill_all_crew();
        // A win shows two frames after the kills, a loss already after one.
        s.frames(win ? 2 : 1);
        EXPECT_EQ(core::g(s.e).game_over, 1);
        EXPECT_EQ(s.b().game_result, win ? "win" : "lost");
        EXPECT_TRUE(logged(s.e, win ? "GAME OVER: WIN" : "GAME OVER: LOST"));
        EXPECT_EQ(s.e.frame_rate, 10) << "the end in slow motion";
        s.frames(44);
        EXPECT_FALSE(s.e.any("ba_result_screen"));
        s.frames(1);
        EXPECT_EQ(s.e.count("ba_result_screen"), 1);
        EXPECT_EQ(s.e.count("cha_parent"), 0);
        // Asks for the result again, both directly and by firing timer 1 once more; neither may
        // open a second screen.
        battle::ba_show_result(s.e);
        s.c().set_timer(1, 1);
        s.frames(2);
        EXPECT_EQ(s.e.count("ba_result_screen"), 1);
    }
}

TEST(NormalBattle, ALossIsTestedFirst) {
    normal_battle s("normal_both", "01pla1", 1);
    s.frames(2);
    const auto enemies = s.b().enemy_inplay_list;
    // Emptying the list by hand puts the win and the loss up for decision in the same frame, and
    // the loss must be the one recorded.
    s.b().enemy_inplay_list.clear();
    s.kill_all_crew();
    s.frames(1);
    EXPECT_EQ(s.b().game_result, "lost");
}

}  // namespace

namespace {

// Left alone, the first battle cycles its teams: each pass ends parked and the next team enters.
TEST(NormalBattle, TeamsCycleThroughTheirPassesWhenNobodyFights) {
    normal_battle s("normal_cycle", "01pla1", 1);
    battle::ba_normal_mi_data& c = s.c();
    std::vector<int> sent;
    for (int f = 0; f < 2400; ++f) {
        s.frames(1);
        // Records a team only when it differs from the last one noted, so the list holds the
        // changes and not one entry per frame.
        if (sent.empty() || sent.back() != c.current_active_team) sent.push_back(c.current_active_team);
        for (auto id : s.b().enemy_inplay_list) {
            const battle::unit& u = s.unit(id);
            // Frozen goes with parked: a frozen unit that still had a pattern state would be stuck
            // in the middle of its pass.
            if (u.frozen()) ASSERT_FALSE(u.pat_state.has_value()) << "only parked units are frozen";
        }
    }
    EXPECT_GE(sent.size(), 4u);
    for (size_t i = 1; i < sent.size(); ++i)
        if (c.e_team_list_list.size() > 1) EXPECT_NE(sent[i], sent[i - 1]);
    // Nobody fires at the enemies, so passes alone must neither lose a unit nor end the battle.
    EXPECT_EQ(s.b().enemy_inplay_list.size(), 11u);
    EXPECT_EQ(core::g(s.e).game_over, 0);
}

}  // namespace

namespace {

// Hazards of the taken kinds fall from 100 px above the top on their own timer, count for
// nothing, and stop once the battle is decided.
TEST(NormalBattle, HazardsFallFromAboveOnTheirTimerOutsideEveryList) {
    normal_battle s("normal_hazards", "06bat12", 30);
    battle::ba_normal_mi_data& c = s.c();
    const std::vector<std::string> taken = {"e_z_asteroid", "e_a_turret", "e_a_hurdle", "e_z_mine_shot", "e_z_mine_emp"};
    ASSERT_EQ(c.mi_e_type_other_list, taken);
    // HP enough to outlast 4000 frames, since a lost battle would stop the hazards early.
    for (platform::instance_id id : s.b().cha_inplay_list) s.unit(id).max_hp = s.unit(id).current_hp = 1e9;
    // The first drop waits between 60 and 120 frames.
    EXPECT_GE(c.timer(5), 3 * 30 - 30);
    EXPECT_LE(c.timer(5), 5 * 30 - 30);
    // Seeded with the enemies already there, so that only later arrivals count as new.
    std::set<platform::instance_id> seen;
    for (platform::instance_id id : s.e.snapshot(s.e.types.find("cha_enemy_parent"))) seen.insert(id);
    std::vector<int> drops;
    std::set<std::string> kinds;
    // Checks and counts the hazards that appeared since the last call. Each id enters the seen set
    // even if it is then skipped, so no unit is looked at twice.
    auto new_hazards = [&] {
        int n = 0;
        for (platform::instance_id id : s.e.snapshot(s.e.types.find("cha_enemy_parent"))) {
            if (!seen.insert(id).second) continue;
            const battle::unit& u = s.unit(id);
            // Team members carry a team number, while hazards keep -4; bosses are told apart by
            // their name.
            if (u.cha_prefix.find("boss") != std::string::npos || u.my_team_mem_list != -4) continue;
            if (u.cha_prefix == "e_z_asteroid" && u.split_round < 2) continue;  // a fragment
            SCOPED_TRACE(u.cha_prefix);
            ++n;
            kinds.insert(u.cha_prefix);
            EXPECT_NE(std::find(taken.begin(), taken.end(), u.cha_prefix), taken.end());
            EXPECT_GE(u.x, 32);
            EXPECT_LE(u.x, 448);
            EXPECT_GE(u.y, -100);
            EXPECT_LE(u.y, -98);  // made this frame, moved once at most
            EXPECT_FALSE(battle::list_has(s.b().enemy_inplay_list, id));
            EXPECT_EQ(u.my_ba_controller, c.id);
        }
        return n;
    };
    for (int f = 1; f <= 4000; ++f) {
        s.frames(1);
        if (new_hazards() > 0) drops.push_back(f);
    }
    // Even the slowest schedule, 120 + 8 x 420 = 3480, puts the ninth drop within the 4000 frames.
    ASSERT_GE(drops.size(), 9u);
    EXPECT_LE(drops[0], 120);
    for (size_t i = 1; i < drops.size(); ++i) {
        // Later drops are 270 to 420 frames apart.
        EXPECT_GE(drops[i] - drops[i - 1], 10 * 30 - 30);
        EXPECT_LE(drops[i] - drops[i - 1], 15 * 30 - 30);
    }
    EXPECT_GE(kinds.size(), 3u);
    s.settle(true);
    EXPECT_EQ(c.timer(5), -1);
    // Longer than the longest gap of 420, so a timer still running would have dropped something by
    // now.
    s.frames(450);
    EXPECT_EQ(new_hazards(), 0) << "no hazard once the battle is decided";
}

}  // namespace
