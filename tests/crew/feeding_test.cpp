// The meal a cabin room gives its member: the feed table with its clamps, the ten steps in
// order with the gold and the save, the arrows over the bars, the bar scales with the unhappy
// face, and the stat panel's number formatting.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "cabin_fixture.hpp"
#include "crew/cabin_stat_arrow.hpp"
#include "crew/cabin_stat_view.hpp"
#include "crew/feeding.hpp"
#include "crew/stat_derivation.hpp"
#include "platform/protected_file.hpp"
#include "support/probe.hpp"

using namespace test;

namespace {

using Feeding = cabin_game;

// The three offsets are compared as one value. The defaulted equality is exact, which works
// because the offsets in these tests are whole numbers.
struct offsets {
    double hp, atk, def;
    bool operator==(const offsets&) const = default;
};

offsets offsets_of(const core::crew_record& r) {
    return {r.stat_hp_cabin_offset, r.stat_atk_cabin_offset, r.stat_def_cabin_offset};
}

// The rows give each feed's change by difference: feed 0 turns 50/50/50 into 45/90/50, so it adds
// -5, +40 and 0, plus 2 to the HP offset. Stats stay within 0 to 100. The HP offset stops at 200,
// so 199 + 2 gives 200, and the ATK and DEF offsets stop at 100.
TEST_F(Feeding, EachFeedMovesTheStatsAndOffsetsWithinTheirRanges) {
    struct meal_case {
        int feed;
        std::vector<double> stats;
        offsets before;
        std::vector<double> stats_after;
        offsets after;
    } cases[] = {
        {0, {50, 50, 50}, {0, 0, 0}, {45, 90, 50}, {2, 0, 0}},
        {1, {90, 50, 50}, {0, 0, 0}, {100, 50, 50}, {0, 1, 0}},  // clamped at 100
        {2, {50, 50, 50}, {0, 0, 0}, {45, 45, 70}, {0, 0, 1}},
        {3, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 1, 1}},         // clamped at 0
        {4, {50, 50, 90}, {0, 0, 0}, {55, 50, 100}, {2, 0, 0}},
        {5, {5, 5, 50}, {0, 0, 0}, {0, 0, 70}, {0, 0, 1}},
        {6, {50, 50, 50}, {0, 0, 0}, {65, 50, 45}, {0, 1, 0}},
        {7, {50, 50, 50}, {0, 0, 0}, {50, 50, 65}, {2, 0, 0}},
        {8, {50, 80, 50}, {0, 0, 0}, {45, 100, 45}, {2, 0, 0}},
        {9, {50, 50, 50}, {0, 0, 0}, {45, 45, 75}, {0, 0, 1}},
        {0, {50, 50, 50}, {200, 0, 0}, {45, 90, 50}, {200, 0, 0}},     // HP offset at its top
        {0, {50, 50, 50}, {199, 0, 0}, {45, 90, 50}, {200, 0, 0}},
        {1, {50, 50, 50}, {0, 100, 0}, {75, 50, 50}, {0, 100, 0}},     // ATK offset at its top
        {3, {50, 50, 50}, {0, 100, 100}, {45, 45, 45}, {0, 100, 100}},
    };
    // Gold is set once and not per case, so it has to cover every meal in the table.
    gl().p_data_map.gold = 1000;
    for (const meal_case& c : cases) {
        SCOPED_TRACE(testing::Message() << "feed " << c.feed << " offsets " << c.before.hp << "/" << c.before.atk);
        core::crew_record& r = put(1, "p_1_1", 10, 104);
        r.cabin_stat_list = c.stats;
        r.stat_hp_cabin_offset = c.before.hp;
        r.stat_atk_cabin_offset = c.before.atk;
        r.stat_def_cabin_offset = c.before.def;
        // The room is made after the record holds the case's values, so anything it takes from the
        // record at creation belongs to this case.
        crew::cabin_room_data& rm = room(1);
        crew::cabin_meal(e, rm, c.feed);
        EXPECT_EQ(r.cabin_stat_list, c.stats_after);
        EXPECT_EQ(offsets_of(r), c.after);
        // The member's id is read from the room, so the member goes first. Removing both lets the
        // next case start with a fresh pair.
        e.destroy(rm.my_crew);
        e.destroy(rm);
    }
}

// Feed 2 adds -5, -5 and +20, so the expected 25/65/90 follows from a starting 30/70/70. The later
// checks on bars, face and panel hold only if they are refreshed after the stats have moved.
TEST_F(Feeding, AMealRunsItsStepsInOrder) {
    core::crew_record& r = rec(1);  // the new game's "p_1_1" with ATK cabin stat 30
    r.life_penalty_fac = 0.1;
    gl().p_data_map.gold = 5;
    crew::cabin_room_data& rm = room(1);
    // A feed is selected beforehand so that the reset to -4 at the end can be seen.
    rm.tar_feed_i = 2;
    // Saves are counted as a difference, because setting up the game may already have made some.
    const long saved = saves();

    crew::cabin_meal(e, rm, 2);

    EXPECT_EQ(gl().p_data_map.gold, 4);
    EXPECT_EQ(r.life_penalty_fac, 0);  // not -0.15
    EXPECT_EQ(r.cabin_current_feed, 2);
    EXPECT_EQ(member(rm).cabin_current_feed, 2);
    EXPECT_EQ(r.cabin_feed_list, (std::vector<double>{2, 2, 3, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(r.cabin_stat_list, (std::vector<double>{25, 65, 90}));
    EXPECT_EQ(offsets_of(r), (offsets{0, 0, 1}));
    EXPECT_EQ(saves(), saved + 1);
    // What the frame's end writes holds the meal.
    e.run_frame();
    const auto pcd = platform::protected_read(dir.file("pcd.gms"), {});
    const auto pdm = platform::protected_read(dir.file("pdm.gms"), {});
    ASSERT_TRUE(pcd && pdm);
    EXPECT_EQ((*pcd)["crew_data_map_list"][1]["cabin_current_feed"], 2);
    // The JSON library compares integers and floating-point numbers by value, so these integer
    // literals match stats stored as doubles.
    EXPECT_EQ((*pcd)["crew_data_map_list"][1]["cabin_stat_list"], nlohmann::json::array({25, 65, 90}));
    EXPECT_EQ((*pdm)["gold"], 4);

    // The bars, the member's face, the copied record, the stats and the panel, all after the meal.
    EXPECT_DOUBLE_EQ(rm.cabin_bar_scale_1, 0.25);
    EXPECT_DOUBLE_EQ(rm.cabin_bar_scale_3, 0.9);
    // The first stat is now 25, below the limit of 30, so its warning frame is on and the member's
    // face changes with it.
    EXPECT_EQ(rm.c_bar_f_num_1, 1);
    EXPECT_EQ(member(rm).expression, 1);
    EXPECT_EQ(rm.cabin_current_feed, 2);
    EXPECT_EQ(rm.stat_def_cabin_offset, 1);
    // The expected stats are derived again from the record as the meal left it. A room still
    // holding stats from before the new DEF offset would differ if that offset counts at this
    // level.
    crew::cha_fields fresh;
    crew::cha_plug_data(e, fresh, 1);
    crew::cha_plug_stat(e, fresh, "p_1_1", r.stat_lvl, 0, 0, 1);
    EXPECT_DOUBLE_EQ(rm.stat_def, fresh.stat_def);
    EXPECT_DOUBLE_EQ(rm.stat_hp, fresh.stat_hp);
    EXPECT_EQ(rm.txt_stat_value.substr(0, 4), "1#8#");
    EXPECT_EQ(rm.tar_feed_i, -4);
}

TEST_F(Feeding, EveryMealLowersThePenaltyExponentByAQuarterDownToZero) {
    // Quarters are exact in binary, so plain equality is enough here. A value below 0.25 ends at
    // exactly 0.
    const std::pair<double, double> cases[] = {{0, 0}, {0.1, 0}, {0.25, 0}, {1, 0.75}, {3.5, 3.25}};
    gl().p_data_map.gold = 100;
    crew::cabin_room_data& rm = room(2);
    for (const auto& [before, after] : cases) {
        rec(2).life_penalty_fac = before;
        crew::cabin_meal(e, rm, 7);
        EXPECT_EQ(rec(2).life_penalty_fac, after) << before;
    }
}

// The bars sit 30, 70 and 110 to the right of the room's x, in the order of the stat list. A stat
// the feed leaves alone gets no arrow, so feed 0 shows two.
TEST_F(Feeding, AnOpenRoomShowsAnArrowOverEachBarTheFeedMoves) {
    struct arrow_case {
        int feed;
        std::vector<std::pair<double, std::string>> arrows;  // x offset from the room, type
    } cases[] = {
        {0, {{30, "down"}, {70, "up"}}},
        {1, {{30, "up"}}},  // even when the stat is already at 100
        {3, {{30, "down"}, {70, "down"}, {110, "down"}}},
        {7, {{110, "up"}}},
        {8, {{30, "down"}, {70, "up"}, {110, "down"}}},
    };
    gl().p_data_map.gold = 100;
    // The open room must be the one being fed, so this number matches the room made below.
    controller(3);
    for (const arrow_case& c : cases) {
        SCOPED_TRACE(c.feed);
        // The first stat starts at 100, so feed 1 cannot raise it. Its "up" arrow therefore comes
        // from the feed's own change and not from the difference in the stat.
        put(3, "p_1_1", 10, 104).cabin_stat_list = {100, 50, 50};
        crew::cabin_room_data& rm = room(3, 240, 640);
        crew::cabin_meal(e, rm, c.feed);
        std::vector<std::pair<double, std::string>> seen;
        e.with_each("cabin_arrow", [&](platform::instance& i) {
            const auto& a = i.as<crew::cabin_arrow_data>();
            EXPECT_EQ(a.y, 640 + 40);
            EXPECT_LT(a.depth, rm.depth);
            EXPECT_EQ(a.image_xscale, 2);
            EXPECT_EQ(a.sprite_index, e.sprites.find(a.my_type == "up" ? "spr_arrow_up" : "spr_arrow_down"));
            seen.push_back({a.x - 240, a.my_type});
            // Each arrow is removed once checked, so the next case collects only its own.
            e.destroy(i);
        });
        EXPECT_EQ(seen, c.arrows);
    }
    // A missing sprite is found as -1, and an arrow without a picture could then still match in
    // the loop. These two checks rule that out.
    EXPECT_NE(e.sprites.find("spr_arrow_up"), -1);
    EXPECT_NE(e.sprites.find("spr_arrow_down"), -1);
}

// Feed 3 moves all three bars, so either meal would leave arrows if the open room were not
// checked.
TEST_F(Feeding, NoArrowsWhileNoRoomIsOpen) {
    gl().p_data_map.gold = 100;
    crew::cabin_room_data& rm = room(3);
    crew::cabin_meal(e, rm, 3);  // no cabin controller at all
    controller(-4);
    crew::cabin_meal(e, rm, 3);  // the cabin's, with every room closed
    EXPECT_EQ(e.count("cabin_arrow"), 0);
}

// Each frame halves the distance to 1: 2 becomes 1.5, then 1.25, 1.125 and 1.0625. These values
// are exact in binary, so the list can be compared directly.
TEST(CabinArrow, StartsAtTwiceItsSizeAndShrinksHalfwayEachFrame) {
    platform::engine e;
    e.add_installer(crew::install_cabin_arrow);
    start_empty(e);
    const auto id = crew::make_cabin_arrow(e, 100, 100, "down", 5);
    auto* a = e.find<crew::cabin_arrow_data>(id);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->image_xscale, 2);
    std::vector<double> scales;
    for (int k = 0; k < 4; ++k) {
        e.run_frame();
        scales.push_back(a->image_yscale);
    }
    EXPECT_EQ(scales, (std::vector<double>{1.5, 1.25, 1.125, 1.0625}));
}

// A bar's scale is its stat divided by 100. The warning is strict: 29 sets it and 30 does not. One
// warned bar is enough to give the member expression 1.
TEST_F(Feeding, BarsScaleWithTheCabinStatsAndWarnBelowThirty) {
    struct bar_case {
        std::vector<double> stats;
        std::array<double, 3> scales, warn;
        double expression;
    } cases[] = {
        {{25, 80, 80}, {0.25, 0.8, 0.8}, {1, 0, 0}, 1},
        {{30, 30, 30}, {0.3, 0.3, 0.3}, {0, 0, 0}, 0},
        {{-5, 100, 29}, {-0.05, 1, 0.29}, {1, 0, 1}, 1},  // a sick member's -5 is not clamped
        {{100, 0, 50}, {1, 0, 0.5}, {0, 1, 0}, 1},
    };
    for (const bar_case& c : cases) {
        SCOPED_TRACE(c.stats[0]);
        put(4, "p_2_1", 10, 104).cabin_stat_list = c.stats;
        crew::cabin_room_data& rm = room(4);
        crew::cabin_plug_cabin_bar_scale(e, rm);
        EXPECT_DOUBLE_EQ(rm.cabin_bar_scale_1, c.scales[0]);
        EXPECT_DOUBLE_EQ(rm.cabin_bar_scale_2, c.scales[1]);
        EXPECT_DOUBLE_EQ(rm.cabin_bar_scale_3, c.scales[2]);
        EXPECT_EQ((std::array<double, 3>{rm.c_bar_f_num_1, rm.c_bar_f_num_2, rm.c_bar_f_num_3}), c.warn);
        EXPECT_EQ(member(rm).expression, c.expression);
    }
    // A room without a member sets only its bars.
    crew::cabin_room_data& bare = room(4);
    // The record still holds the last case's 100/0/50, so the second bar must warn even with no
    // member to change the face of.
    e.destroy(bare.my_crew);
    crew::cabin_plug_cabin_bar_scale(e, bare);
    EXPECT_EQ(bare.c_bar_f_num_2, 1);
}

// Only CRIT gets decimals, and only when it is not whole: 5 stays "5" and 5.5 becomes "5.50". The
// others are rounded, with halves going up (12.5 to 13, 280.5 to 281), and -0.3 shows as "0"
// without a sign. The closing "##" leaves the EXP row without a number, since a bar shows it.
TEST_F(Feeding, ThePanelShowsWholeNumbersBareAndOthersWithTwoDecimals) {
    struct text_case {
        const char* kind;
        double lvl, age, hp, atk, def, spd, crit;
        const char* value;
    } cases[] = {
        {"p_1_1", 5, 8, 255, 30.4, 12.5, 3.2, 5, "5#8#255#30#13#3#5##"},
        {"p_1_1", 40, 12, 280.5, 99.49, 0.4, 60, 5.5, "40#12#281#99#0#60#5.50##"},
        {"p_3_7", 12, 33, -0.3, 7, 7, 7, 1.2, "12#33#0#7#7#7#1.20##"},
        {"p_s_tom", 3, 20, 120, 15, 10, 4, 0.25, "3#--#120#15#10#4#0.25##"},  // a hero shows no age
        {"p_s_zaza2", 1, 0, 1, 1, 1, 1, 0, "1#--#1#1#1#1#0##"},
    };
    crew::cabin_room_data& rm = room(0);
    for (const text_case& c : cases) {
        SCOPED_TRACE(c.value);
        // The fields are set straight on the room, so this tests the formatting alone, without
        // deriving stats from a record.
        rm.cha_prefix = c.kind;
        rm.stat_lvl = c.lvl;
        rm.stat_age = c.age;
        rm.stat_hp = c.hp;
        rm.stat_atk = c.atk;
        rm.stat_def = c.def;
        rm.stat_spd = c.spd;
        rm.stat_crit = c.crit;
        rm.stat_exp_bar_scale = c.lvl / 40;
        crew::cabin_update_stat_txt(e, rm);
        EXPECT_EQ(rm.crew_exp_bar_scale, c.lvl / 40);
        EXPECT_EQ(rm.txt_stat_title, "Lv.#AGE#HP#ATK#DEF#SPD#CRIT#EXP");
        EXPECT_EQ(rm.txt_stat_value, c.value);
    }
}

TEST_F(Feeding, AFeedThatDoesNotExistChangesNothing) {
    gl().p_data_map.gold = 10;
    crew::cabin_room_data& rm = room(1);
    // This has to be a copy. A reference would follow the record and compare it with itself.
    const core::crew_record before = rec(1);
    // Feeds run from 0 to 9, so 10 is the first number past the end, and -4 is the value for no
    // feed chosen. Neither may take gold or touch the record.
    crew::cabin_meal(e, rm, 10);
    crew::cabin_meal(e, rm, -4);
    EXPECT_EQ(gl().p_data_map.gold, 10);
    EXPECT_EQ(rec(1).cabin_stat_list, before.cabin_stat_list);
    EXPECT_EQ(rec(1).cabin_current_feed, -4);
    EXPECT_TRUE(logged(e, "[cabin_meal] no feed 10"));
}

}  // namespace
