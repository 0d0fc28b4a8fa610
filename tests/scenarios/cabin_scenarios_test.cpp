// The cabin from crafted save folders, through scripts of real taps and drags: the rooms' rows,
// the drag with its glide and clamp, a room opened and fed, the gold refusal, the feed-all row,
// an egg placed and a member fired through their popups, new rooms and their cost, heal-all on
// the desktop, and the tutorials one a visit.
#include <gtest/gtest.h>

#include <cmath>

#include "cabin_scenario.hpp"
#include "core/popup.hpp"
#include "crew/cabin/cabin_objects.hpp"
#include "crew/cabin_crew.hpp"
#include "crew/cabin_room.hpp"
#include "crew/sc_cabin_controller.hpp"

using namespace test;

namespace {

// Finds the controller through the id kept in the globals, so it is only usable after the cabin
// has been entered and built. The cast relies on that id belonging to the cabin's controller and
// not to another room's.
crew::sc_cabin_controller_data& controller(cabin_scenario& s) {
    return *static_cast<crew::sc_cabin_controller_data*>(s.e->get(s.gl().rm_controller));
}
// The bridge is the list's reference point: scrolling moves it, and rooms keep their offset from
// it. Its y is therefore read as the scroll position.
platform::instance& bridge(cabin_scenario& s) { return *s.e->get(controller(s).bridge); }
// Looks a room up by its own index, so callers don't depend on the order in which the engine lists
// instances.
crew::cabin_room_data& room(cabin_scenario& s, int i) {
    for (auto* r : s.all<crew::cabin_room_data>("cabin_cabin"))
        if (r->my_cabin_i == i) return *r;
    // A reference can't stand for "not found", so a missing room throws, which the test framework
    // reports as a failure.
    throw std::runtime_error("no room " + std::to_string(i));
}
// With no popup open a marker text comes back, so a comparison fails with a readable message.
std::string popup_text(cabin_scenario& s) {
    auto* p = static_cast<core::popup_msg_confirmation_data*>(s.e->first("popup_msg_confirmation"));
    return p ? p->my_text : "<none>";
}

// Checks the unscrolled layout of a new game's ten rooms, on which the bounds and positions in the
// later tests are built.
TEST(CabinScenario, TenRoomsStandTwoToARowBelowTheBridge) {
    // Reached through the map's cabin button, from a save with the first two cells cleared.
    cabin_scenario s("cabin_rows", [](platform::engine& c) { core::g(c).wmg_mi_state.set(10, 16, platform::value(3.0)); });
    ASSERT_NO_FATAL_FAILURE(s.enter_through_the_map());
    EXPECT_EQ(s.e->scene(), "rm_cabin");
    ASSERT_EQ(s.all("cabin_cabin").size(), 10u);
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(room(s, i).x, (i % 2) * 240);
        // Integer division gives the row. Room 9 is in row 4, so it stands at x 240 and y 273 +
        // 560 = 833.
        EXPECT_EQ(room(s, i).y, 273 + 140 * (i / 2));
        EXPECT_EQ(room(s, i).depth, 10000);
    }
    EXPECT_EQ(bridge(s).y, 53);
    // The starting position is also the upper bound, so the list can only be scrolled upward from
    // here.
    EXPECT_EQ(controller(s).bridge_y_max, 53);
    // The desktop view is 747 high: 53 - 220 - 6 x 140 + 747 - 20 - 250.
    EXPECT_EQ(controller(s).bridge_y_min, -530);
    EXPECT_EQ(s.e->count("ui_counter_gold"), 1);
    EXPECT_EQ(s.e->count("cabin_panel_crew"), 2);
    EXPECT_EQ(s.e->count("cabin_checkbox"), 0) << "no feed-all row below 12 rooms";
    EXPECT_EQ(s.e->count("cabin_but_feed_all"), 0);
    // 833 is the y of the last row, so this exit position goes down with that row when rooms are
    // added.
    EXPECT_EQ(s.e->first("cabin_but_exit_follow")->y, 833 + 180 + 90);
}

// The bridge's y is recorded after each frame, and the differences between neighbours are the
// steps the test examines. Frame k is stored at place k - 1, because the script's frames count
// from 1.
TEST(CabinScenario, ADragScrollsByTwiceThePointerAndGlidesToAStop) {
    cabin_scenario s("cabin_glide");
    s.enter();
    std::vector<double> ys;
    s.play("cabin_drag_glide", 60, [&](uint64_t) { ys.push_back(bridge(s).y); });
    // Frames 6 to 10 move the pointer 20 px up each: the list moves 40 px a frame.
    for (int k = 6; k <= 10; ++k) EXPECT_DOUBLE_EQ(ys[k - 1] - ys[k - 2], -40) << k;
    // After the release the steps shrink by 1.2 each frame until they stop.
    for (int k = 12; k <= 20; ++k) {
        // Each step is the one before it divided by 1.2: after a step of -40 come about -33.3 and
        // then -27.8.
        const double now = ys[k - 1] - ys[k - 2], before = ys[k - 2] - ys[k - 3];
        EXPECT_NEAR(now, before / 1.2, 1e-9) << k;
    }
    // Division alone would still leave a tiny step at frame 60, so exact equality shows that the
    // glide is cut off at some point.
    EXPECT_EQ(ys[59], ys[58]) << "stopped";
    // The five dragged frames account for 200 pixels, so the glide must have added more than 100
    // on its own.
    EXPECT_LT(ys[59], 53 - 200 - 100);
    // Every object of the list kept its distance to the bridge.
    for (auto* r : s.all<crew::cabin_room_data>("cabin_cabin")) EXPECT_DOUBLE_EQ(r->y - bridge(s).y, r->offset_y);
}

// The extremes are tracked over the frames, not just read at the end, so an overshoot that is
// corrected a frame later would still be caught.
TEST(CabinScenario, TheListIsHeldBetweenItsBounds) {
    cabin_scenario s("cabin_clamp");
    s.enter();
    double top_max = -1e9, low = 1e9;
    s.play("cabin_drag_clamp", 120, [&](uint64_t k) {
        // The highest position is taken from the first part of the script only, while the lowest
        // is taken over the whole run.
        if (k < 60) top_max = std::max(top_max, bridge(s).y);
        low = std::min(low, bridge(s).y);
    });
    EXPECT_EQ(top_max, 53);
    EXPECT_EQ(low, -530);
    EXPECT_EQ(bridge(s).y, -530);
    EXPECT_EQ(room(s, 9).y, -530 + 220 + 4 * 140);
    // A list held at its bound must also have stopped stepping, not keep pushing against it.
    EXPECT_EQ(controller(s).scroll.stepping, 0);
}

// The open room is inspected at frame 20, before the meal, and the effects of the feed after the
// script has ended. Room 0 is in the left column, so its buttons lie in the right one, from x 280
// to 440.
TEST(CabinScenario, RoomZeroOpensItsFeedsOverTheOtherColumnAndEats) {
    cabin_scenario s("cabin_feed", [](platform::engine& c) { core::g(c).p_data_map.gold = 5; });
    s.enter();
    std::vector<double> xs;
    s.play("cabin_open_feed", 45, [&](uint64_t k) {
        if (k != 20) return;
        EXPECT_EQ(room(s, 0).selected, 1);
        EXPECT_EQ(room(s, 0).depth, 9000);
        EXPECT_EQ(controller(s).selected_cabin, 0);
        for (auto* b : s.all<crew::cabin_but_feed_data>("cabin_but_feed")) {
            xs.push_back(b->x);
            // The two button rows are 40 and 80 pixels below the room's own y of 273.
            EXPECT_TRUE(b->y == 313 || b->y == 353) << b->y;
            EXPECT_EQ(b->image_index, b->feed_i + 1);
        }
        EXPECT_EQ(s.e->first("cabin_but_fire")->x, 360);
        EXPECT_EQ(s.e->first("cabin_but_fire")->image_alpha, 0.5) << "a hero cannot be fired";
        EXPECT_EQ(s.e->first("cabin_feed_notice")->x, 360);
    });
    // This also proves that the checks at frame 20 ran, since the list would otherwise be empty.
    ASSERT_EQ(xs.size(), 10u);
    EXPECT_EQ(*std::min_element(xs.begin(), xs.end()), 280);
    EXPECT_EQ(*std::max_element(xs.begin(), xs.end()), 440);
    // A feed costs one gold, so 5 becomes 4.
    EXPECT_EQ(s.gl().p_data_map.gold, 4);
    // 0 is a real choice here, the first feed. A member who hasn't eaten has -4, so testing for
    // zero would confuse the two.
    EXPECT_EQ(s.rec(0).cabin_current_feed, 0);
    EXPECT_EQ(plays_of(*s.e, crew::snd_meal), 1);
    EXPECT_EQ(room(s, 0).image_index, 2) << "feed 0: the member is hidden behind its meal";
    EXPECT_FALSE(s.e->get(room(s, 0).my_crew)->visible);
    for (auto* b : s.all("cabin_but_feed")) EXPECT_EQ(b->image_alpha, 0.3);
    EXPECT_GE(s.e->count("cabin_arrow"), 1);
    EXPECT_EQ(room(s, 0).selected, 1) << "a release inside the room keeps it open";
}

// Uses the same taps as the feeding test but stops at frame 43, while the refusal is still on
// screen. The stored feed stays at -4 and no meal sound plays.
TEST(CabinScenario, WithNoGoldAFeedIsRefusedAndTheMemberStaysHungry) {
    cabin_scenario s("cabin_no_gold", [](platform::engine& c) { core::g(c).p_data_map.gold = 0; });
    s.enter();
    s.play("cabin_open_feed", 43);
    EXPECT_EQ(popup_text(s), "Not enough gold :(");
    EXPECT_EQ(s.rec(0).cabin_current_feed, -4);
    EXPECT_EQ(s.gl().p_data_map.gold, 0);
    EXPECT_EQ(plays_of(*s.e, crew::snd_meal), 0);
}

// Twelve rooms are needed for the feed-all row to appear. The two added rooms are empty, so only
// ten members have a box and a button.
TEST(CabinScenario, FourGoldFourTickedAndOneFeedAllPressFeedsAllFour) {
    cabin_scenario s("cabin_feed_all", [](platform::engine& c) {
        cabin_scenario::rooms(c, 12);
        core::g(c).p_data_map.gold = 4;
    });
    s.enter();
    EXPECT_EQ(s.e->count("cabin_checkbox"), 10) << "every hungry member, the hero included";
    EXPECT_EQ(s.e->count("cabin_but_feed_all"), 10);
    s.play("cabin_feed_all_four", 75);
    EXPECT_EQ(s.gl().p_data_map.gold, 0);
    // The four ticked are rooms 0 to 3. The rest must be untouched, although they were hungry too.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(s.rec(i).cabin_current_feed, i < 4 ? 0 : -4) << i;
    EXPECT_EQ(plays_of(*s.e, crew::snd_meal), 1) << "one meal sound";
    EXPECT_EQ(s.e->count("cabin_checkbox"), 6) << "the fed members' boxes are gone";
}

// With four members ticked and gold for three, nobody is fed: the price is checked for the whole
// group, not paid member by member until the gold runs out.
TEST(CabinScenario, TheFeedAllRowRefusesShortGoldAndNobodyTicked) {
    struct refusal {
        double gold;
        const char* script;
        const char* text;
    } cases[] = {{3, "cabin_feed_all_four", "Not enough gold :("}};
    for (const refusal& c : cases) {
        SCOPED_TRACE(c.gold);
        cabin_scenario s("cabin_feed_all_short", [&](platform::engine& g) {
            cabin_scenario::rooms(g, 12);
            core::g(g).p_data_map.gold = c.gold;
        });
        s.enter();
        s.play(c.script, 72);
        EXPECT_EQ(popup_text(s), c.text);
        for (int i = 0; i < 10; ++i) EXPECT_EQ(s.rec(i).cabin_current_feed, -4) << i;
    }
}

// The hero's room is emptied in the save so that it offers its add button. The script then picks
// an egg and confirms, and the record, the egg stock and the room's new member are checked
// together.
TEST(CabinScenario, AnEggPlacedThroughRoomZerosPopupIsNeverLost) {
    cabin_scenario s("cabin_egg", [](platform::engine& c) { crew::cabin_replace_crew(c, 0, "p_0_none", 0); });
    s.enter();
    ASSERT_NE(s.e->get(room(s, 0).but_add_crew), nullptr);
    s.play("cabin_egg_room0", 25, [&](uint64_t k) {
        if (k == 8) EXPECT_EQ(s.e->count("cabin_but_egg"), 10);
        if (k == 15) EXPECT_EQ(popup_text(s), "Add crew?");
    });
    EXPECT_EQ(s.rec(0).cha_prefix, "p_1_egg");
    EXPECT_EQ(s.rec(0).stat_lvl, 1);
    EXPECT_EQ(s.gl().egg_num_list()[0], 0);
    EXPECT_EQ(plays_of(*s.e, crew::snd_egg), 1);
    // A room and the controller mark "nothing selected" differently: the room uses -1, the
    // controller -4, since 0 is a valid room index.
    EXPECT_EQ(room(s, 0).selected, -1);
    EXPECT_EQ(controller(s).selected_cabin, -4);
    EXPECT_EQ(s.e->count("cabin_but_egg"), 0);
    auto* m = static_cast<crew::cabin_crew_data*>(s.e->get(room(s, 0).my_crew));
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->cha_prefix, "p_1_egg");
    EXPECT_EQ(m->flag_no_stat_bar, 1) << "an egg stands still and cannot be tapped";
}

// Room 1 is used because the hero in room 0 can't be fired. Firing leaves the room in place with
// an empty record, and its add button returns.
TEST(CabinScenario, FiringAsksWithTheCautiousPopupAndEmptiesTheRoom) {
    cabin_scenario s("cabin_fire");
    s.enter();
    s.play("cabin_fire_room1", 25, [&](uint64_t k) {
        if (k != 15) return;
        auto* p = static_cast<core::popup_msg_confirmation_data*>(s.e->first("popup_msg_confirmation"));
        // Inside a lambda a failed assertion leaves only the lambda; the script and the checks
        // after it still run.
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->my_type, "yesno_cautious");
        EXPECT_EQ(p->my_text, "#Confirm fire crew?#(can't undo)");
        EXPECT_EQ(plays_of(*s.e, crew::snd_caution), 1);
    });
    EXPECT_EQ(s.rec(1).cha_prefix, "p_0_none");
    EXPECT_EQ(room(s, 1).selected, -1);
    EXPECT_EQ(s.e->get(room(s, 1).my_crew), nullptr);
    EXPECT_NE(s.e->get(room(s, 1).but_add_crew), nullptr);
}

// Each case starts from its own save, because the price depends on how many rooms exist when the
// cabin is built.
TEST(CabinScenario, NewRoomCostsFollowTheRunningSum) {
    struct cost_case {
        int rooms;
        double cost;
    } cases[] = {{10, 76}, {14, 113}, {30, 377}};
    for (const cost_case& c : cases) {
        SCOPED_TRACE(c.rooms);
        cabin_scenario s("cabin_cost", [&](platform::engine& g) { cabin_scenario::rooms(g, c.rooms); });
        s.enter();
        auto* b = static_cast<crew::cabin_but_new_room_data*>(s.e->first("cabin_but_new_room"));
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->build_cost, c.cost);
    }
}

TEST(CabinScenario, ANewRoomIsBoughtAndBlinksIntoTheEleventhPlace) {
    cabin_scenario s("cabin_build", [](platform::engine& c) { core::g(c).p_data_map.gold = 100; });
    s.enter();
    double exit_y = 0;
    // The exit's y is noted at frame 55, with the question open, so the later difference is due to
    // the new room alone.
    s.play("cabin_new_room", 62, [&](uint64_t k) {
        if (k == 55) {
            EXPECT_EQ(popup_text(s), "Build a new#cabin room?# #Cost:76g");
            EXPECT_EQ(plays_of(*s.e, crew::snd_offer), 1);
            exit_y = s.e->first("cabin_but_exit_follow")->y;
        }
    });
    // The price of 76 is taken from 100, leaving 24.
    EXPECT_EQ(s.gl().p_data_map.gold, 24);
    EXPECT_EQ(s.gl().p_data_map.cabin_total, 11);
    EXPECT_EQ(s.gl().crew_data_map_list().size(), 11u);
    EXPECT_EQ(plays_of(*s.e, crew::snd_room_built), 1);
    crew::cabin_room_data& r = room(s, 10);
    EXPECT_EQ(r.x, 0);
    // Index 10 is even, so the room starts a row of its own in the left column. It is compared
    // with room 8, one row up, because the list has been scrolled and fixed positions no longer
    // hold.
    EXPECT_EQ(r.y, room(s, 8).y + 140) << "a new row";
    EXPECT_GT(r.blink_counter, 0);
    EXPECT_EQ(s.e->first("cabin_but_exit_follow")->y, exit_y + 140) << "the footer moved down";
    // One more row lets the list scroll 140 further, to -670. An eleventh room also raises the
    // next price to 84.
    EXPECT_EQ(controller(s).bridge_y_min, -530 - 140);
    EXPECT_EQ(static_cast<crew::cabin_but_new_room_data*>(s.e->first("cabin_but_new_room"))->build_cost, 84);
}

// 75 is one short of the price of 76, which tests the limit exactly.
TEST(CabinScenario, TooLittleGoldForANewRoomIsRefusedWithTheCautionSound) {
    cabin_scenario s("cabin_build_short", [](platform::engine& c) { core::g(c).p_data_map.gold = 75; });
    s.enter();
    s.play("cabin_new_room", 56);
    EXPECT_EQ(popup_text(s), "Not enough#gold# #Cost:76g");
    EXPECT_EQ(plays_of(*s.e, crew::snd_caution), 1);
    EXPECT_EQ(s.gl().p_data_map.cabin_total, 10);
}

// The two affected members have different stored feeds, 99 and 100, and both must return to -4.
// The controller's id is kept from the first visit, so a change of id shows that the room was
// built again.
TEST(CabinScenario, HealAllOnTheDesktopHealsTenFramesLaterAndReentersTheCabin) {
    cabin_scenario s("cabin_heal", [](platform::engine& c) {
        core::g(c).crew_data_map_list()[3]->cabin_current_feed = 99;
        core::g(c).crew_data_map_list()[3]->cabin_stat_list = {0, 20, 60};
        core::g(c).crew_data_map_list()[6]->cabin_current_feed = 100;
    });
    s.enter();
    EXPECT_EQ(s.e->first("cabin_but_heal_all")->image_alpha, 1);
    const platform::instance_id first_visit = s.gl().rm_controller;
    s.play("cabin_heal_all", 65, [&](uint64_t k) {
        // Frames 59 and 60 enclose the moment of healing, so a delay one frame shorter or longer
        // fails.
        if (k == 59) EXPECT_EQ(s.rec(3).cabin_current_feed, 99) << "not before 10 frames";
        if (k == 59) EXPECT_EQ(s.gl().rm_controller, first_visit);
        if (k == 60) EXPECT_EQ(s.rec(3).cabin_current_feed, -4) << "10 frames after the press";
    });
    EXPECT_EQ(s.rec(3).cabin_current_feed, -4);
    EXPECT_EQ(s.rec(6).cabin_current_feed, -4);
    // Stats below 30 are raised to 30 and higher ones are kept: 0 and 20 become 30, while 60
    // stays.
    EXPECT_EQ(s.rec(3).cabin_stat_list, (std::vector<double>{30, 30, 60}));
    EXPECT_EQ(s.e->scene(), "rm_cabin");
    EXPECT_NE(s.gl().rm_controller, first_visit) << "the cabin was entered again through rm_reset";
    EXPECT_TRUE(logged(*s.e, "HEAL ALL"));
    EXPECT_EQ(s.e->first("cabin_but_heal_all")->image_alpha, 0.5) << "nobody left to heal";
}

// One game is entered again and again, and the story shown on each visit depends on what the
// earlier visits marked as seen.
TEST(CabinScenario, TheTutorialsShowOneAVisitInTheirOrder) {
    cabin_scenario s("cabin_tutorials", [](platform::engine& c) {
        core::globals& g = core::g(c);
        // The scenario marks these tutorials as seen before the craft runs, so they have to be
        // cleared again here.
        for (const char* k : {"0tutcab_1", "0tutcab_1c", "0tutcab_1b", "0tutcab_2"}) g.story_map()[k] = 0;
        g.special_mi_state_map()["01pla1"] = 1;
        int cleared = 0;
        for (int y = 0; y < g.wmg_mi_state.height() && cleared < 4; ++y)
            for (int x = 0; x < g.wmg_mi_state.width() && cleared < 4; ++x)
                if (g.wmg_mi_state.get(x, y).number() != 3) {
                    g.wmg_mi_state.set(x, y, 3);
                    ++cleared;
                }
        g.crew_data_map_list()[2]->cabin_current_feed = 99;
    });
    for (const char* key : {"0tutcab_1", "0tutcab_1c", "0tutcab_1b", "0tutcab_2", ""}) {
        SCOPED_TRACE(key);
        s.enter();
        EXPECT_EQ(s.e->count("sc_story_controller"), *key ? 1 : 0);
        if (*key) {
            EXPECT_EQ(s.gl().script_current, key);
            // Showing a tutorial marks it as seen at once, which is what lets the next visit move
            // on to the following one.
            EXPECT_EQ(s.gl().story_map()[key], 1);
            EXPECT_EQ(s.e->first("sc_story_controller")->y, 854 / 2 - 100);
        }
        // The cabin is left for the map between visits, and two frames run so that the change
        // takes effect before the next entry.
        core::room_change_p(*s.e, "rm_wm", -1);
        s.frames(2);
    }
}

}  // namespace
