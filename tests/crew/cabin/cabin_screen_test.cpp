// The cabin screen's rules through its real input: the scroll list's steps, rooms added row by
// row with the footer, the full cabin, the taps that must not open a room, the disabled
// controls, and heal-all's video offer on a phone with its payout at the scene's end.
#include <gtest/gtest.h>

#include "core/popup.hpp"
#include "crew/cabin/cabin_objects.hpp"
#include "crew/cabin_crew.hpp"
#include "crew/cabin_room.hpp"
#include "crew/sc_cabin_controller.hpp"
#include "crew/shared/scroll_list.hpp"
#include "scenarios/cabin_scenario.hpp"

using namespace test;

namespace {

// Looks the controller up by the id in the globals on every call, so a test that runs enter()
// again gets the one registered at that moment and not an earlier reference.
crew::sc_cabin_controller_data& controller(cabin_scenario& s) {
    return s.e->get(s.gl().rm_controller)->as<crew::sc_cabin_controller_data>();
}
crew::cabin_room_data& room(cabin_scenario& s, int i) {
    // Matches on my_cabin_i, so the order in which the engine lists the rooms does not matter. A
    // missing room throws, which fails the test with its number before a bad reference can be
    // used.
    for (auto* r : s.all<crew::cabin_room_data>("cabin_cabin"))
        if (r->my_cabin_i == i) return *r;
    throw std::runtime_error("no room " + std::to_string(i));
}
// Queues the press and the release before either frame runs. The two frames count towards any
// timing a caller measures from the tap, as the video test does.
void tap(cabin_scenario& s, double x, double y) {
    s.e->push_pointer(platform::pointer_edge::press, x, y);
    s.e->push_pointer(platform::pointer_edge::release, x, y);
    s.frames(2);
}
void tap_on(cabin_scenario& s, const platform::instance& i) {
    // Aims at the middle of the bounding box, since an object's x and y need not lie at its
    // centre.
    const platform::rect_d b = s.e->bbox(i);
    tap(s, (b.left + b.right) / 2, (b.top + b.bottom) / 2);
}

TEST(ScrollList, ADragFollowsTwiceThePointerAndTheGlideFadesBelowOnePixel) {
    platform::engine e;
    crew::scroll_list s;
    e.move_pointer(0, 500);
    ASSERT_TRUE(crew::scroll_list_press(e, s));
    // The pointer has not moved since the press, so the first step is 0. The next one sees 500 to
    // 490, which is -10 pixels and doubles to -20.
    EXPECT_EQ(crew::scroll_list_step(e, s), 0);
    e.move_pointer(30, 490);  // sideways movement is ignored
    EXPECT_EQ(crew::scroll_list_step(e, s), -20);
    crew::scroll_list_release(s);
    // v is a separate model of the glide, divided by 1.2 for each non-zero step. After 16
    // divisions 20 has shrunk to about 1.08, still above one pixel; a 17th would give about 0.90,
    // so that step must return 0 and end the loop.
    double v = -20, steps = 0;
    while (crew::scroll_list_step(e, s) != 0) {
        v /= 1.2;
        ++steps;
    }
    EXPECT_GT(std::abs(v), 1);
    EXPECT_LE(std::abs(v / 1.2), 1);
    EXPECT_EQ(steps, 16);
    EXPECT_EQ(s.stepping, 0);
    EXPECT_FALSE(crew::scroll_list_press(e, s, true)) << "refused by the screen";
    // An empty result means the value is already in range and needs no correction; outside the
    // range the nearer bound comes back.
    EXPECT_EQ(crew::scroll_list_clamp(5, 0, 10), std::nullopt);
    EXPECT_EQ(crew::scroll_list_clamp(-5, 0, 10), 0);
    EXPECT_EQ(crew::scroll_list_clamp(15, 0, 10), 10);
}

TEST(CabinNewRoomCost, TheRunningSumRoundedDown) {
    const double expected[] = {76, 84, 93, 103, 113, 125, 137, 149, 163, 177, 191};
    // The table starts at ten rooms, hence the index n - 10: with 12 rooms the price is
    // expected[2], 93.
    for (int n = 10; n <= 20; ++n) EXPECT_EQ(crew::cabin_new_room_cost(n), expected[n - 10]) << n;
    EXPECT_EQ(crew::cabin_new_room_cost(30), 377);
}

// Rooms stand two to a row, at x 0 and x 240, with rows 140 apart. Eleven rooms leave index 10
// alone on the left, so the next one only fills the gap, and the one after that must push the
// footer and the scroll limit by a row.
TEST(CabinRooms, TheTwelfthRoomFillsTheRowAndTheThirteenthStartsANewOne) {
    cabin_scenario s("cabin_rows_grow", [](platform::engine& c) { cabin_scenario::rooms(c, 11); });
    s.enter();
    // This pointer is kept while both rooms are added, so the later checks prove that the same
    // footer object stays or moves in place.
    const platform::instance* exit = s.e->first("cabin_but_exit_follow");
    const double exit_y = exit->y, y_min = controller(s).bridge_y_min;
    EXPECT_EQ(room(s, 10).x, 0);
    // User event 1 on the controller adds one room directly, without the button, its price or any
    // popup.
    controller(s).type->user(*s.e, controller(s), 1);
    EXPECT_EQ(room(s, 11).x, 240);
    EXPECT_EQ(room(s, 11).y, room(s, 10).y);
    EXPECT_EQ(exit->y, exit_y);
    EXPECT_EQ(controller(s).bridge_y_min, y_min);
    EXPECT_EQ(s.e->count("cabin_checkbox"), 0) << "the feed-all row waits for the next visit";
    controller(s).type->user(*s.e, controller(s), 1);
    EXPECT_EQ(room(s, 12).x, 0);
    EXPECT_EQ(room(s, 12).y, room(s, 10).y + 140);
    EXPECT_EQ(exit->y, exit_y + 140);
    // The footer's stored offset has to move along with its y, staying 53 less than it; here both
    // grow by the same 140.
    EXPECT_EQ(exit->as<crew::cabin_room_parent_data>().offset_y, exit_y + 140 - 53);
    // One more row makes the content 140 taller, so the lowest scroll position drops by the same
    // amount.
    EXPECT_EQ(controller(s).bridge_y_min, y_min - 140);
    EXPECT_EQ(s.gl().p_data_map.cabin_total, 13);
    EXPECT_EQ(room(s, 12).blink_counter, 10);
    s.enter();
    EXPECT_EQ(s.e->count("cabin_checkbox"), 10);
    EXPECT_EQ(s.e->count("cabin_but_feed_all"), 10);
}

TEST(CabinRooms, AtAHundredRoomsTheNewRoomButtonGoesAndHealAllIsCentred) {
    // Starts one room short of the limit, so a single added room crosses it. The layout is checked
    // right after that and again after enter(), because the live change and the fresh build must
    // agree.
    cabin_scenario s("cabin_hundred", [](platform::engine& c) { cabin_scenario::rooms(c, 99); });
    s.enter();
    ASSERT_NE(s.e->first("cabin_but_new_room"), nullptr);
    EXPECT_EQ(s.e->first("cabin_but_heal_all")->x, 380);
    controller(s).type->user(*s.e, controller(s), 1);
    EXPECT_EQ(s.e->first("cabin_but_new_room"), nullptr);
    EXPECT_EQ(s.e->first("cabin_but_heal_all")->x, 240);
    s.enter();
    EXPECT_EQ(s.e->count("cabin_cabin"), 100);
    EXPECT_EQ(s.e->first("cabin_but_new_room"), nullptr);
    EXPECT_EQ(s.e->first("cabin_but_heal_all")->x, 240);
}

TEST(CabinRooms, EggsAndGravesCannotBeTappedButASickMemberOpensDisabled) {
    // Four different rooms are prepared before the scene is built: two whose occupant must not
    // open, one sick member marked by a current feed of 99, and room 6, left as it was for the
    // later tap.
    cabin_scenario s("cabin_taps", [](platform::engine& c) {
        crew::cabin_replace_crew(c, 1, "p_2_egg", 1);
        crew::cabin_replace_crew(c, 2, "p_g_egg", 3);
        core::g(c).crew_data_map_list()[3]->cabin_current_feed = 99;
        core::g(c).egg_num_list()[1] = 0;
    });
    s.enter();
    for (int i : {1, 2}) {
        SCOPED_TRACE(i);
        tap_on(s, *s.e->get(room(s, i).my_crew));
        // A selected value of -1 means the room is closed, 1 that it is open on its member, and 2
        // that it is open on the egg choice of an empty room.
        EXPECT_EQ(room(s, i).selected, -1);
        EXPECT_EQ(room(s, i).flag_no_stat_bar, 1);
    }
    platform::instance* sick = s.e->get(room(s, 3).my_crew);
    // The sick member is not drawn, yet its bounding box still takes the tap that opens the room.
    EXPECT_FALSE(sick->visible);
    tap_on(s, *sick);
    EXPECT_EQ(room(s, 3).selected, 1);
    for (auto* b : s.all("cabin_but_feed")) EXPECT_LT(b->image_alpha, 1);
    EXPECT_LT(s.e->first("cabin_but_fire")->image_alpha, 1);
    // A disabled feed button ignores its tap.
    tap_on(s, *s.all("cabin_but_feed").front());
    EXPECT_EQ(s.rec(3).cabin_current_feed, 99);
    // A tap on another member while a room is open does nothing; a release outside closes it.
    tap_on(s, *s.e->get(room(s, 6).my_crew));
    EXPECT_EQ(room(s, 6).selected, -1);
    // The release has already been handled; one more frame is allowed before the room must read as
    // closed and its buttons and notices must be gone.
    s.frames(1);
    EXPECT_EQ(room(s, 3).selected, -1);
    EXPECT_EQ(s.e->count("cabin_but_feed"), 0);
    EXPECT_EQ(s.e->count("cabin_feed_notice"), 0);
}

TEST(CabinRooms, AHerosFireButtonIsDisabledAndAnEggKindWithNoneLeftIsToo) {
    cabin_scenario s("cabin_disabled", [](platform::engine& c) {
        crew::cabin_replace_crew(c, 5, "p_0_none", 0);
        // Only kind 0 has eggs left, so exactly one of the ten egg buttons should be at full
        // strength and the other nine at 0.3.
        core::g(c).egg_num_list() = {2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    });
    s.enter();
    tap_on(s, *s.e->get(room(s, 0).my_crew));
    ASSERT_EQ(room(s, 0).selected, 1);
    platform::instance* fire = s.e->first("cabin_but_fire");
    EXPECT_EQ(fire->image_alpha, 0.5);
    tap_on(s, *fire);
    // The faded look alone proves little, so the button is tapped as well: no popup may appear.
    EXPECT_FALSE(s.e->any("popup_msg_parent"));
    tap(s, 240, 700);  // outside room 0: it closes
    s.frames(1);
    tap_on(s, *s.e->get(room(s, 5).but_add_crew));
    ASSERT_EQ(room(s, 5).selected, 2);
    auto eggs = s.all<crew::cabin_but_egg_data>("cabin_but_egg");
    ASSERT_EQ(eggs.size(), 10u);
    for (auto* b : eggs) {
        EXPECT_EQ(b->my_egg_num, b->egg_i == 0 ? 2 : 0);
        EXPECT_EQ(b->image_alpha, b->egg_i == 0 ? 1 : 0.3);
        // The ten buttons sit in two rows, 40 and 90 below the top of the room, and between x 40
        // and 200.
        EXPECT_EQ(b->y == room(s, 5).y + 40 || b->y == room(s, 5).y + 90, true);
        EXPECT_GE(b->x, 40);
        EXPECT_LE(b->x, 200);
    }
    tap_on(s, *eggs[1]);
    EXPECT_FALSE(s.e->any("popup_msg_parent")) << "no eggs of that kind";
}

TEST(CabinHealAll, DisabledWithNobodyToHeal) {
    cabin_scenario s("cabin_heal_none");
    s.enter();
    platform::instance* b = s.e->first("cabin_but_heal_all");
    EXPECT_EQ(b->image_alpha, 0.5);
}

// One phone situation: the state of the network and of both videos going in, the popup text and
// chosen video coming out. An empty ad_type means that no video is offered.
struct phone_case {
    const char* name;
    bool network, video_a, video_b;
    const char* text;
    const char* ad_type;
};

TEST(CabinHealAll, OnAPhoneItOffersAVideoOrSaysWhyNot) {
    // The order of the checks shows in the rows: offline wins even with both videos ready, video a
    // is preferred when both are ready, and b is used only when a is not.
    const phone_case cases[] = {
        {"offline", false, true, true, "Couldn't connect#to server :(", ""},
        {"first", true, true, true, "Watch a video to#heal crew?", "rewarded_video_a_persistent"},
        {"second", true, false, true, "Watch a video to#heal crew?", "rewarded_video_b_persistent"},
        {"none", true, false, false, "Video not ready.#Pls try again later.", ""},
    };
    for (const phone_case& c : cases) {
        SCOPED_TRACE(c.name);
        // A current feed of 100 on record 2 gives heal-all somebody to heal; otherwise the button
        // would be disabled and the tap would open nothing.
        cabin_scenario s(std::string("cabin_heal_phone_") + c.name,
                         [](platform::engine& g) { core::g(g).crew_data_map_list()[2]->cabin_current_feed = 100; }, "android");
        s.e->svc.network = c.network;
        s.e->svc.video_a_ready = c.video_a;
        s.e->svc.video_b_ready = c.video_b;
        s.enter();
        auto& b = s.e->first("cabin_but_heal_all")->as<crew::cabin_but_heal_all_data>();
        // Lifts the cabin's contents by 600 pixels, in place of scrolling, so that the tap can
        // reach the heal-all button near the bottom.
        s.e->with_each("cabin_room_parent", [](platform::instance& o) { o.y -= 600; });
        tap_on(s, b);
        auto* p = static_cast<core::popup_msg_confirmation_data*>(s.e->first("popup_msg_confirmation"));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->my_text, c.text);
        // The popup is placed at 427, half of 854, whatever the shift of the list beneath it.
        EXPECT_EQ(p->y, 854 / 2);
        EXPECT_EQ(b.ad_type, c.ad_type);
        // Twenty frames is longer than the fifteen-frame delay of a real reward, so a payout
        // started by mistake would show up here.
        s.frames(20);
        EXPECT_EQ(s.rec(2).cabin_current_feed, 100) << "nothing is healed without a video";
    }
}

TEST(CabinHealAll, TheVideosRewardComesFifteenFramesAfterTheOverlayOrAtTheScenesEnd) {
    for (bool leave_early : {false, true}) {
        SCOPED_TRACE(leave_early);
        cabin_scenario s("cabin_heal_video",
                         [](platform::engine& g) { core::g(g).crew_data_map_list()[2]->cabin_current_feed = 100; }, "android");
        s.e->svc.network = true;
        s.e->svc.video_a_ready = true;
        s.enter();
        auto& b = s.e->first("cabin_but_heal_all")->as<crew::cabin_but_heal_all_data>();
        s.e->with_each("cabin_room_parent", [](platform::instance& o) { o.y -= 600; });
        tap_on(s, b);
        tap_on(s, *s.e->first("popup_msg_confirmation_but_y"));
        s.frames(1);
        ASSERT_TRUE(s.e->any("pause_controller_ads"));
        // Twice the reward's delay passes while the overlay is up, which shows that the countdown
        // does not run behind it.
        s.frames(30);
        EXPECT_EQ(s.rec(2).cabin_current_feed, 100) << "frozen behind the overlay";
        tap(s, 240, 400);  // the overlay goes
        if (leave_early) {
            // Together with the two frames of the tap this is five, well before the reward is due,
            // so only the scene change can have paid it.
            s.frames(3);
            core::room_change_p(*s.e, "rm_wm", -1);
            s.frames(1);
            EXPECT_EQ(s.rec(2).cabin_current_feed, -4) << "paid at the scene's end";
            EXPECT_EQ(s.e->scene(), "rm_wm");
            continue;
        }
        // The tap took 2 frames, so this makes 14 and the member is still unhealed; the next 4
        // reach 18 and pass the fifteenth, where the feed turns to -4.
        s.frames(12);
        EXPECT_EQ(s.rec(2).cabin_current_feed, 100);
        s.frames(4);
        EXPECT_EQ(s.rec(2).cabin_current_feed, -4);
        EXPECT_EQ(s.e->scene(), "rm_cabin");
    }
}

}  // namespace
