// Crew records: the new-game roster, inserting heroes, resetting rooms and copying a record
// into an object, through the real game.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "core/data_tables.hpp"
#include "core/globals.hpp"
#include "core/saving.hpp"
#include "crew/crew_records.hpp"
#include "platform/protected_file.hpp"
#include "support/game.hpp"

using namespace test;

namespace {

// The saves the rules asked for (save_all calls); the files are written once a frame.
long saves(platform::engine& e) { return static_cast<long>(core::save_all_calls(e)); }

// Meals counted per feed, ten feeds in all: two each of the first three and none of the rest.
// Every starting member except the first has this history.
const std::vector<double> two_meals{2, 2, 2, 0, 0, 0, 0, 0, 0, 0};

TEST(NewGame, TenRecordsWithTheirSlotsAgesMealsAndCabinStats) {
    save_folder dir("roster");
    platform::engine e;
    boot(e, game_options(dir.path));
    struct row {
        const char* kind;
        double slot, age;
        std::vector<double> meals, cabin;
    };
    const std::vector<double> zero(10, 0);
    // The rows follow room order, while the second column is the team slot, which does not: rooms
    // 1 to 5 hold slots 8 to 12 and rooms 6 to 9 hold slots 2 to 5. Room 1 is also the only one
    // whose first cabin stat starts at 30 and not 70.
    const row expected[10] = {
        {"p_s_tom", 1, 0, zero, {70, 70, 70}},     {"p_1_1", 8, 8, two_meals, {30, 70, 70}},
        {"p_1_1", 9, 8, two_meals, {70, 70, 70}},  {"p_1_1", 10, 8, two_meals, {70, 70, 70}},
        {"p_1_1", 11, 8, two_meals, {70, 70, 70}}, {"p_1_1", 12, 8, two_meals, {70, 70, 70}},
        {"p_2_1", 2, 8, two_meals, {70, 70, 70}},  {"p_2_1", 3, 8, two_meals, {70, 70, 70}},
        {"p_2_1", 4, 8, two_meals, {70, 70, 70}},  {"p_2_1", 5, 8, two_meals, {70, 70, 70}},
    };
    const auto& list = core::g(e).crew_data_map_list();
    ASSERT_EQ(list.size(), 10u);
    // A level 1 member starts with the accumulated EXP of level 1, not with 0, which puts its EXP
    // bar exactly at the start of the level.
    const double exp_at_1 = e.state<core::data_tables>().c_exp_req_accu_list().at(1);
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        const core::crew_record& r = *list[i];
        EXPECT_EQ(r.cha_prefix, expected[i].kind);
        EXPECT_EQ(r.formation_pos, expected[i].slot);
        EXPECT_EQ(r.stat_age, expected[i].age);
        EXPECT_EQ(r.cabin_feed_list, expected[i].meals);
        EXPECT_EQ(r.cabin_stat_list, expected[i].cabin);
        EXPECT_EQ(r.stat_lvl, 1);
        EXPECT_EQ(r.stat_exp, exp_at_1);
        // The starting life is drawn at random, so the test can only pin its range, 100 to 110,
        // and that it is a whole number.
        EXPECT_GE(r.stat_life, 100);
        EXPECT_LE(r.stat_life, 110);
        EXPECT_EQ(r.stat_life, std::floor(r.stat_life));
        EXPECT_EQ(r.injured, -4);
        EXPECT_EQ(r.cabin_current_feed, -4);
        EXPECT_EQ(r.cabin_notification, "");
        EXPECT_EQ(r.life_penalty_fac, 0);
    }
    EXPECT_EQ(core::g(e).p_data_map.cabin_total, 10);
    // Only the three starting kinds are discovered.
    for (const auto& [kind, seen] : core::g(e).crew_unlocked_map()) {
        // Every other kind must be present with 0, so a kind wrongly marked as seen fails here
        // under its own name.
        const bool starting = kind == "p_s_tom" || kind == "p_1_1" || kind == "p_2_1";
        EXPECT_EQ(seen, starting ? 1 : 0) << kind;
    }
    // The saved crew file holds the same roster.
    auto j = platform::protected_read(dir.file("pcd.gms"), {});
    ASSERT_TRUE(j);
    ASSERT_EQ((*j)["crew_data_map_list"].size(), 10u);
    // Room 1's odd stat of 30 is the value to look for in the file, since a roster saved with
    // default stats would show 70.
    EXPECT_EQ((*j)["crew_data_map_list"][1]["cabin_stat_list"][0], 30);
    EXPECT_EQ((*j)["crew_unlocked_map"]["p_2_1"], 1);
}

TEST(NewGame, ALaterStartKeepsTheRosterAndDrawsNoNewLives) {
    save_folder dir("roster_again");
    std::vector<double> lives;
    {
        // The first engine lives in its own block and is gone before the second boots from the
        // same folder, so the lives can only be carried over by the save files. Newly drawn ones
        // would almost surely differ in at least one of the ten records.
        platform::engine e;
        boot(e, game_options(dir.path));
        for (const auto& r : core::g(e).crew_data_map_list()) lives.push_back(r->stat_life);
    }
    platform::engine e;
    boot(e, game_options(dir.path));
    std::vector<double> again;
    for (const auto& r : core::g(e).crew_data_map_list()) again.push_back(r->stat_life);
    EXPECT_EQ(again, lives);
}

TEST(CrewRecords, AHeroJoinsBeforeTheFirstNonHeroAndLaterRecordsMoveOneRoomOn) {
    save_folder dir("hero");
    platform::engine e;
    boot(e, game_options(dir.path));
    auto& list = core::g(e).crew_data_map_list();
    // Copies the list of shared pointers, not the records, so the comparisons below test identity:
    // a record rebuilt with equal values would fail them.
    const auto before = list;  // the same record objects
    const long saved = saves(e);
    crew::cabin_insert_hero_crew(e, "p_s_swolf");
    ASSERT_EQ(list.size(), 11u);
    EXPECT_EQ(list[0], before[0]);
    // Room 0 already holds a hero, so the first non-hero is at index 1 and the new hero goes
    // there.
    EXPECT_EQ(list[1]->cha_prefix, "p_s_swolf");
    EXPECT_EQ(list[1]->stat_lvl, 1);
    // The hero arrives with formation_pos -4, outside the team, and takes no slot from the members
    // it pushes along.
    EXPECT_EQ(list[1]->formation_pos, -4);
    for (size_t i = 1; i < before.size(); ++i) EXPECT_EQ(list[i + 1], before[i]) << i;
    EXPECT_EQ(list[2]->formation_pos, 8);  // the slot moved with its member
    EXPECT_EQ(core::g(e).p_data_map.cabin_total, 11);
    EXPECT_EQ(core::g(e).crew_unlocked_map()["p_s_swolf"], 1);
    EXPECT_EQ(saves(e), saved + 1);
    // The insert only asks for a save; the files are written when a frame runs, so reading them
    // before this would show the old roster.
    e.run_frame();
    auto pdm = platform::protected_read(dir.file("pdm.gms"), {});
    auto pcd = platform::protected_read(dir.file("pcd.gms"), {});
    ASSERT_TRUE(pdm && pcd);
    EXPECT_EQ((*pdm)["cabin_total"], 11);
    EXPECT_EQ((*pcd)["crew_data_map_list"][1]["cha_prefix"], "p_s_swolf");

    // A second hero lines up behind the first.
    crew::cabin_insert_hero_crew(e, "p_s_sis");
    // With heroes at 0 and 1 the first non-hero is now at index 2. Heroes therefore stay together
    // at the front in the order they joined, and the old room 1 has moved on twice.
    EXPECT_EQ(list[1]->cha_prefix, "p_s_swolf");
    EXPECT_EQ(list[2]->cha_prefix, "p_s_sis");
    EXPECT_EQ(list[3], before[1]);
}

TEST(CrewRecords, AHeroFindsNoRoomWhenEveryRecordIsAHero) {
    save_folder dir("heroes_only");
    platform::engine e;
    boot(e, game_options(dir.path));
    auto& list = core::g(e).crew_data_map_list();
    // Cuts the roster to the hero in room 0 and one other, which the next line turns into a hero,
    // leaving no non-hero to insert before. cabin_total is not touched by this and stays 10.
    list.resize(2);
    list[1]->cha_prefix = "p_s_sis";
    const long saved = saves(e);
    crew::cabin_insert_hero_crew(e, "p_s_swolf");
    EXPECT_EQ(list.size(), 2u);
    EXPECT_EQ(core::g(e).p_data_map.cabin_total, 10);
    EXPECT_EQ(saves(e), saved);
    // A refused hero must leave no trace: no record, no count, no save, and no mark as discovered
    // either.
    EXPECT_NE(core::g(e).crew_unlocked_map()["p_s_swolf"], 1);
}

TEST(CrewRecords, AddingAppendsAtTheEndInsertsInsideAndRefusesBeyond) {
    save_folder dir("add");
    platform::engine e;
    boot(e, game_options(dir.path));
    auto& list = core::g(e).crew_data_map_list();
    const long saved = saves(e);
    // Index 10 equals the size of the list, the last position allowed, so the record is appended.
    // The returned pointer is the one stored in the list.
    auto room = crew::cabin_add_new_crew(e, 10, "p_0_none", 0);
    ASSERT_EQ(list.size(), 11u);
    EXPECT_EQ(list[10], room);
    EXPECT_EQ(room->stat_lvl, 0);
    EXPECT_EQ(room->stat_exp, 0);
    EXPECT_EQ(room->cabin_stat_list, (std::vector<double>{70, 70, 70}));
    // Remembers the record now at 3 so that its move to 4 can be checked by identity after the
    // insert.
    const auto third = list[3];
    auto mid = crew::cabin_add_new_crew(e, 3, "p_3_1", 5);
    EXPECT_EQ(list[3], mid);
    EXPECT_EQ(list[4], third);
    EXPECT_EQ(mid->stat_exp, e.state<core::data_tables>().c_exp_req_accu_list().at(5));
    EXPECT_EQ(core::g(e).crew_unlocked_map()["p_3_1"], 1);
    // Neither saves nor counts the room.
    EXPECT_EQ(saves(e), saved);
    EXPECT_EQ(core::g(e).p_data_map.cabin_total, 10);
    // The list has 12 records, so index 20 would leave a gap; the call returns null and changes
    // nothing.
    EXPECT_EQ(crew::cabin_add_new_crew(e, 20, "p_3_1", 1), nullptr);
    EXPECT_EQ(list.size(), 12u);
}

TEST(CrewRecords, ReplacingKeepsTheRecordAndItsListsAndMarksTheKind) {
    save_folder dir("replace");
    platform::engine e;
    boot(e, game_options(dir.path));
    auto& list = core::g(e).crew_data_map_list();
    core::crew_record& r = *list[1];
    // These fields are set to values a reset must clear, otherwise the comparison with a fresh
    // record would pass for fields that had never changed.
    r.injured = 1;
    r.injured_record = 3;
    r.stat_hp_cabin_offset = 12;
    r.cabin_notification = "Evolved";
    r.cabin_current_feed = 4;
    crew::cha_fields holder;
    // The holder is filled before the replacement and not refreshed afterwards, so what it shows
    // later can only come through the shared record.
    crew::cha_plug_data(e, holder, 1);
    const auto record = list[1];
    const long saved = saves(e);
    crew::cabin_replace_crew(e, 1, "p_0_none", 0);
    EXPECT_EQ(list[1], record);
    EXPECT_EQ(holder.cha_data_map->cha_prefix, "p_0_none");
    // A replaced room starts at 50 in each cabin stat, whereas cabin_add_new_crew gives a new one
    // 70.
    EXPECT_EQ(*holder.cabin_stat_list, (std::vector<double>{50, 50, 50}));
    EXPECT_EQ(*holder.cabin_feed_list, std::vector<double>(10, 0));
    // The reset has to write into the existing lists. Swapping in new ones would leave objects
    // that already hold them, such as this holder, reading stale stats.
    EXPECT_EQ(holder.cabin_stat_list.get(), &r.cabin_stat_list);
    const core::crew_record fresh;
    EXPECT_EQ(nlohmann::json(r), nlohmann::json(fresh));  // every key as a reset record
    EXPECT_EQ(core::g(e).crew_unlocked_map()["p_0_none"], 1);
    EXPECT_EQ(saves(e), saved + 1);

    crew::cabin_replace_crew(e, 1, "p_4_egg", 1);
    EXPECT_EQ(r.cha_prefix, "p_4_egg");
    EXPECT_EQ(r.stat_lvl, 1);
    // An egg is level 1 with 0 EXP, below the accumulated EXP of that level, unlike the level 1
    // members of the starting roster.
    EXPECT_EQ(r.stat_exp, 0);
}

TEST(CrewRecords, PluggedDataSharesTheRecordAndItsLists) {
    save_folder dir("plug");
    platform::engine e;
    boot(e, game_options(dir.path));
    crew::cha_fields holder;
    // The kind, slot, age and life are read from the holder's own fields, while the two lists are
    // reached through pointers into the record, so writing to them changes the record.
    crew::cha_plug_data(e, holder, 6);
    const auto& r = core::g(e).crew_data_map_list()[6];
    EXPECT_EQ(holder.cha_data_map, r);
    EXPECT_EQ(holder.cha_prefix, "p_2_1");
    EXPECT_EQ(holder.formation_pos, 2);
    EXPECT_EQ(holder.stat_age, 8);
    EXPECT_EQ(holder.stat_life, r->stat_life);
    (*holder.cabin_feed_list)[4] += 1;
    (*holder.cabin_stat_list)[2] = 99;
    EXPECT_EQ(r->cabin_feed_list[4], 1);
    EXPECT_EQ(r->cabin_stat_list[2], 99);
    // The lists outlive a record that left the list.
    core::g(e).crew_data_map_list().erase(core::g(e).crew_data_map_list().begin() + 6);
    // The holder shares ownership, so erasing the record from the roster does not free the list it
    // still reads.
    EXPECT_EQ((*holder.cabin_stat_list)[2], 99);
}

// The share is the EXP gained since the level was reached, divided by what the next level asks:
// (exp - accumulated[lvl]) / required[lvl + 1]. At level 20, a quarter of the requirement for
// level 21 on top of the accumulated sum gives 0.25.
TEST(CrewRecords, ExpBarShare) {
    save_folder dir("expbar");
    platform::engine e;
    boot(e, game_options(dir.path));
    const auto& t = e.state<core::data_tables>();
    const double accu1 = t.c_exp_req_accu_list().at(1), next1 = t.c_exp_req_list().at(2);
    const double accu20 = t.c_exp_req_accu_list().at(20), next20 = t.c_exp_req_list().at(21);
    struct row {
        double lvl, exp, share;
    } cases[] = {
        {1, 0, 0},                          // an egg just placed: never negative
        {1, accu1, 0},                      // level just reached
        {1, accu1 + next1 / 2, 0.5},        // half way
        {1, accu1 + 2 * next1, 2},          // not capped above
        {20, accu20 + next20 / 4, 0.25},
        {0, 0, 0},                          // an empty room
        {40, 0, 1},                         // full at the top level whatever the EXP
        {40, 1e9, 1},
    };
    auto& r = *core::g(e).crew_data_map_list()[2];
    for (const row& c : cases) {
        r.stat_lvl = c.lvl;
        r.stat_exp = c.exp;
        // The share is worked out when the data is plugged in, so each case fills a new holder
        // after the record has been changed.
        crew::cha_fields holder;
        crew::cha_plug_data(e, holder, 2);
        EXPECT_DOUBLE_EQ(holder.stat_exp_bar_scale, c.share) << c.lvl << " " << c.exp;
    }
}

}  // namespace
