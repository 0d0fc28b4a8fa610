// Five thousand days on a full cabin: random meals before each battle, random deaths in it, now and
// then a heal-all, and an egg in every room that empties. Every record stays valid all along.
// STARCREW_SOAK_DAYS runs it longer (the soak: scripts/soak.sh).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>

#include "cabin_fixture.hpp"
#include "core/data_tables.hpp"
#include "crew/day_cycle.hpp"
#include "crew/feeding.hpp"

using namespace test;

namespace {

using DayCycleLongRun = cabin_game;

bool has(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }
bool empty_room(const std::string& k) { return k == "p_0_none"; }
bool whole(double v) { return v == std::floor(v); }

// What one room went through, for the record checks.
struct seen {
    int sick_days = 0, injured_days = 0, minus_five = 0, evolutions = 0, old_forms = 0, graves = 0, ghosts = 0,
        ghost_deaths = 0, eggs_placed = 0, eggs_hatched = 0, meals = 0, heal_alls = 0;
    std::set<std::string> kinds;
};

// Every key of a record after the day, within the ranges the rules allow.
void check_record(platform::engine& e, const core::crew_record& r, const std::string& kind_before) {
    const std::string& k = r.cha_prefix;
    EXPECT_NE(e.state<core::data_tables>().base_stat_map.find(k), nullptr) << k;
    const bool ghost = has(k, "p_g_") && k != "p_g_egg";
    const bool grave = k == "p_g_egg";
    const bool empty = k == "p_0_none";

    ASSERT_EQ(r.cabin_stat_list.size(), 3u);
    ASSERT_EQ(r.cabin_feed_list.size(), 10u);
    const bool laid_up = r.cabin_current_feed == 99 || r.cabin_current_feed == 100;
    EXPECT_TRUE(r.cabin_current_feed == -4 || laid_up) << r.cabin_current_feed;  // nobody has eaten yet
    for (double s : r.cabin_stat_list) {
        EXPECT_GE(s, laid_up ? -5 : 0) << k;  // -5 only until the member recovers
        EXPECT_LE(s, 100);
        EXPECT_EQ(std::fmod(s, 5), 0) << s;
    }
    for (double m : r.cabin_feed_list) {
        EXPECT_GE(m, 0);
        EXPECT_TRUE(whole(m));
    }
    EXPECT_GE(r.stat_hp_cabin_offset, 0);
    EXPECT_LE(r.stat_hp_cabin_offset, 200);
    EXPECT_GE(r.stat_atk_cabin_offset, 0);
    EXPECT_LE(r.stat_atk_cabin_offset, 100);
    EXPECT_GE(r.stat_def_cabin_offset, 0);
    EXPECT_LE(r.stat_def_cabin_offset, 100);
    EXPECT_GE(r.life_penalty_fac, 0);
    EXPECT_EQ(std::fmod(r.life_penalty_fac, 0.25), 0) << r.life_penalty_fac;
    EXPECT_GE(r.stat_age, 0);
    EXPECT_TRUE(whole(r.stat_age));
    EXPECT_TRUE(std::isfinite(r.stat_life));
    EXPECT_LE(r.stat_life, 110);
    EXPECT_TRUE(r.stat_lvl == 1 || (empty && r.stat_lvl == 0)) << r.stat_lvl;
    EXPECT_TRUE(r.injured == -4 || r.injured == 1);
    EXPECT_TRUE(r.formation_pos == -4 || (r.formation_pos >= 0 && r.formation_pos <= 20)) << r.formation_pos;
    if (laid_up || grave) {
        EXPECT_EQ(r.formation_pos, -4) << k;
    }
    const auto& n = r.cabin_notification;
    EXPECT_TRUE(n == "" || n == "Evolved" || n == "NEW Type!" || n == "R.I.P") << n;
    EXPECT_EQ(n == "R.I.P", grave && kind_before != "p_g_egg") << k;

    if (ghost) {
        EXPECT_GE(r.stat_life, 15);
        EXPECT_LE(r.stat_life, 20);
        EXPECT_LE(r.stat_age, r.stat_life);
        EXPECT_EQ(r.cabin_current_feed, -4);
    }
    // Past its life a member has died, unless it was laid up today or is a hero.
    if (!ghost && !grave && !empty && !laid_up && !has(k, "p_s_")) {
        EXPECT_LE(r.stat_age, r.stat_life) << k;
    }
    // A grave has one day; a member that turned old stays old.
    if (kind_before == "p_g_egg") {
        EXPECT_TRUE(ghost || empty) << k;
    }
    if (has(kind_before, "_0") && !empty_room(kind_before)) {
        EXPECT_TRUE(k == kind_before || grave) << k;
    }
    if (has(kind_before, "p_s_")) {
        EXPECT_EQ(k, kind_before);
    }
}

TEST_F(DayCycleLongRun, FiveThousandDaysKeepEveryRecordValid) {
    platform::random dice(20260807);
    gl().p_data_map.gold = 1e9;
    // The day reads only the sun's keys of the world map; without its cell grids each of the
    // run's 30,000 saves costs half as much.
    gl().p_wm_map = core::p_wm_map{};
    gl().wmg_mi_state = platform::ds_grid(1, 1);
    auto& list = records();
    const auto identity = list;  // the same record objects, in the same rooms, all along
    std::vector<crew::cabin_room_data*> rooms;
    for (int i = 0; i < 10; ++i) rooms.push_back(&room(i, (i % 2) * 240, 220 + (i / 2) * 140));
    seen s;
    const char* soak = std::getenv("STARCREW_SOAK_DAYS");
    const int days = std::max(5000, soak ? std::atoi(soak) : 0);

    for (int day = 0; day < days; ++day) {
        // In the cabin: most hungry members eat a random feed; sometimes everyone is healed.
        for (int i = 0; i < 10; ++i) {
            const core::crew_record& r = rec(i);
            const std::string& k = r.cha_prefix;
            if (k == "p_0_none" || has(k, "egg") || has(k, "p_g_") || r.cabin_current_feed != -4) continue;
            if (dice.irandom_range(0, 9) < 6) {
                crew::cha_plug_data(e, *rooms[i], i);
                crew::cabin_meal(e, *rooms[i], static_cast<int>(dice.irandom_range(0, 9)));
                ++s.meals;
            }
        }
        if (dice.irandom_range(0, 49) == 0) {
            crew::cabin_heal_all(e);
            ++s.heal_alls;
        }
        // The battle: the well members form a team, and some of them die in it (never the ghosts).
        for (int i = 0; i < 10; ++i) {
            core::crew_record& r = rec(i);
            const std::string& k = r.cha_prefix;
            const bool can_fight = k != "p_0_none" && !has(k, "egg") && r.cabin_current_feed < 99;
            r.formation_pos = can_fight && dice.irandom_range(0, 1) == 0 ? static_cast<double>(i) : -4;
            if (r.formation_pos != -4 && !has(k, "p_g_") && dice.irandom_range(0, 9) == 0) r.injured = 1;
        }

        std::vector<std::string> before;
        for (const auto& r : list) before.push_back(r->cha_prefix);
        crew::pass_a_day(e);

        ASSERT_EQ(list.size(), 10u);
        ASSERT_EQ(gl().p_data_map.cabin_total, 10);
        ASSERT_EQ(list, identity);
        for (int i = 0; i < 10; ++i) {
            SCOPED_TRACE(testing::Message() << "day " << day << " room " << i);
            const core::crew_record& r = rec(i);
            check_record(e, r, before[static_cast<size_t>(i)]);
            if (HasFailure()) return;
            const std::string& k = r.cha_prefix;
            s.kinds.insert(k);
            if (r.cabin_current_feed == 99) ++s.sick_days;
            if (r.cabin_current_feed == 100) ++s.injured_days;
            for (double v : r.cabin_stat_list) s.minus_five += v == -5;
            if (r.cabin_notification == "Evolved" || r.cabin_notification == "NEW Type!") ++s.evolutions;
            if (has(k, "_0") && !empty_room(k) && k != before[i]) ++s.old_forms;
            if (k == "p_g_egg" && before[i] != k) ++s.graves;
            if (has(k, "p_g_") && k != "p_g_egg" && before[i] == "p_g_egg") ++s.ghosts;
            if (has(before[i], "p_g_") && before[i] != "p_g_egg" && k == "p_0_none") ++s.ghost_deaths;
            if (has(before[i], "_egg") && before[i] != "p_g_egg" && !has(k, "_egg")) ++s.eggs_hatched;
        }
        // Every room that emptied gets an egg again, as the cabin places one.
        for (int i = 0; i < 10; ++i) {
            if (rec(i).cha_prefix != "p_0_none") continue;
            crew::cabin_replace_crew(e, i, "p_" + std::to_string(dice.irandom_range(1, 10)) + "_egg", 1);
            ++s.eggs_placed;
        }
    }

    // The run went through every part of a life.
    EXPECT_EQ(rec(0).cha_prefix, "p_s_tom");  // the hero outlives them all
    EXPECT_GT(s.minus_five, 0);
    EXPECT_GT(s.sick_days, 100);
    EXPECT_GT(s.injured_days, 100);
    EXPECT_GT(s.evolutions, 100);
    EXPECT_GT(s.old_forms, 10);
    EXPECT_GT(s.graves, 100);
    EXPECT_GT(s.ghosts, 5);
    EXPECT_GT(s.ghost_deaths, 5);
    EXPECT_GT(s.eggs_placed, 100);
    EXPECT_GT(s.eggs_hatched, s.eggs_placed / 2);
    EXPECT_GT(s.kinds.size(), 60u);
    std::cout << "days " << days << ", meals " << s.meals << ", sick days " << s.sick_days << ", injured days " << s.injured_days
              << ", stats at -5 " << s.minus_five << ", evolutions " << s.evolutions << ", old forms " << s.old_forms
              << ", graves " << s.graves << ", ghosts " << s.ghosts << " (" << s.ghost_deaths << " gone), eggs "
              << s.eggs_placed << " (" << s.eggs_hatched << " hatched), heal-alls " << s.heal_alls << ", kinds " << s.kinds.size() << "\n";
}

}  // namespace
