// The daily tax and the space-TV blimp, through the real game: a crafted save, the map opened
// at a set clock, taps through the engine's pointer.
#include <gtest/gtest.h>

#include "campaign/world_map/wm_fixture.hpp"
#include "core/effects_shots.hpp"
#include "campaign/world_map/wm_show_gold_reward.hpp"
#include "campaign/world_map/wm_space_tv.hpp"
#include "campaign/world_map/world_map_data.hpp"
#include "core/screens/rewarded_videos.hpp"
#include "platform/text_layout.hpp"
#include "tools/replay/replay.hpp"

using namespace test;

namespace {

// Crafts a save, boots a whole game on it, opens the map at a fixed time and then reads gold,
// popups and instances from the running engine. The constructor of tb_game does all of that, so
// the tax is already paid or refused and the blimp is already there or not when a test body
// begins. Later steps are taps and counted frames, since payments, label and drift advance with
// the frames. Clock texts are dereferenced without a check, so they must parse. Tests of saving
// boot a second engine on the same folder and look at what it loads.
double at(const char* t) { return *replay::parse_clock(t); }

// A map game booted from a crafted save with its own options, opened at `clock`.
struct tb_game {
    // The folder is declared before the engine, so it exists before the boot and is removed only
    // after the engine is destroyed.
    save_folder dir;
    platform::engine e;
    // Order matters here: the save is written first, then the options are made and changed, and
    // only then does the boot read both. An empty craft or opts is skipped.
    tb_game(const std::string& name, const craft_fn& craft, const char* clock,
            const std::function<void(replay::options&)>& opts = {})
        : dir(name) {
        craft_save(dir.path, [&](platform::engine& en, core::globals& gl) {
            // The openings are marked as seen before the test's own craft runs, so the craft has
            // the last word on any field both of them set.
            seen_openings(en, gl);
            if (craft) craft(en, gl);
        });
        replay::options o = game_options(dir.path);
        if (opts) opts(o);
        boot(e, o);
        run_frames(e, 1);
        // The clock is fixed before the map is entered, so a tax paid on opening is stamped with
        // exactly this time; the tests compare r_last_reward_datetime with it for equality.
        e.clock.fixed = at(clock);
        core::room_change_p(e, "rm_wm", -1);
        // Two frames are enough for the tax popup, its label and the blimp to exist; the tests
        // read them straight after construction.
        run_frames(e, 2);
    }
    core::globals& gl() { return core::g(e); }
    void frames(int n) { run_frames(e, n); }
    // Press and release go into separate frames, so one tap advances the game by two frames. Tests
    // that count frames have to include them.
    void tap(double x, double y) {
        e.push_pointer(platform::pointer_edge::press, x, y);
        e.run_frame();
        e.push_pointer(platform::pointer_edge::release, x, y);
        e.run_frame();
    }
    // Without a popup the text is empty, so comparing with "" checks that none is open.
    std::string popup_text() {
        platform::instance* p = e.first("popup_msg_confirmation");
        return p ? p->as<core::popup_msg_confirmation_data>().my_text : "";
    }
    platform::instance* popup() { return e.first("popup_msg_confirmation"); }
    // Finds the button through the ids kept in the popup's data. The asserts leave only this
    // function, not the calling test, so a test goes on after a failed answer.
    void answer(bool yes) {
        platform::instance* p = popup();
        ASSERT_NE(p, nullptr);
        const auto& d = p->as<core::popup_msg_confirmation_data>();
        const platform::instance* b = e.get(yes ? d.my_but_y : d.my_but_n);
        ASSERT_NE(b, nullptr);
        // The position is copied before the tap, because the tap runs frames in which the popup
        // and its buttons may be destroyed.
        const double x = b->x, y = b->y;
        tap(x, y);
        frames(2);
    }
    campaign::wm_space_tv_data* blimp() {
        // The lookup goes through the id in the scene state and gives null once the blimp is gone,
        // which is how the tests see that it has been used up.
        return e.find<campaign::wm_space_tv_data>(campaign::wm_scene_state(e).blimp);
    }
    // Brings the blimp over the map's middle, where the tests tap it.
    campaign::wm_space_tv_data& blimp_at(double x, double y) {
        campaign::wm_space_tv_data* b = blimp();
        // ASSERT_NE needs a function returning void, so this is an EXPECT. The save must therefore
        // bring a blimp for certain, and the returned reference holds only while that blimp lives.
        EXPECT_NE(b, nullptr);
        b->x = x;
        b->y = y;
        return *b;
    }
};

// Cells already cleared are passed over and do not use up the count, so the total becomes extra
// plus those cleared before. With 49 extra on a map 20 wide, rows 0 and 1 fill up and row 2 gets
// nine.
void clear_cells(core::globals& gl, int extra) {
    // Cells beyond the home cell, counted row by row from the top.
    int left = extra;
    for (int y = 0; y < gl.wmg_mi_state.height() && left > 0; ++y)
        for (int x = 0; x < gl.wmg_mi_state.width() && left > 0; ++x)
            if (gl.wmg_mi_state.get(x, y).number() != campaign::mi_state_cleared) {
                gl.wmg_mi_state.set(x, y, campaign::mi_state_cleared);
                --left;
            }
}

craft_fn blimp_save(double level, double counter) {
    // Captured by value, because the returned function runs after level and counter have gone out
    // of scope.
    return [=](platform::engine&, core::globals& gl) {
        gl.p_data_map.higest_mi_lvl = level;
        gl.p_data_map.r_blimps_counter = counter;
    };
}

}  // namespace

// The cases fit a difference between hours of the year, taken without its sign, that must exceed
// 20, with no payment when the year has gone back. New year shows it: only four hours pass, but
// the hour of the year falls from about 8758 to 2, so the tax is paid. Exactly 20 hours is not
// enough.
TEST(DailyTax, PaidOnlyAfterMoreThanTwentyHoursByTheHourOfTheYear) {
    struct tax_case {
        const char* name;
        const char* last;
        const char* now;
        bool paid;
    };
    const tax_case cases[] = {
        {"21 hours later", "2027-03-01T10:00:00", "2027-03-02T07:00:00", true},
        {"20 hours later", "2027-03-01T10:00:00", "2027-03-02T06:00:00", false},
        {"the same hour a year later", "2026-01-10T12:00:00", "2027-01-10T12:00:00", false},
        {"an hour after it a year later", "2026-01-10T12:00:00", "2027-01-10T13:00:00", false},
        {"over new year", "2026-12-31T22:00:00", "2027-01-01T02:00:00", true},
        {"set back into an earlier year", "2027-05-01T10:00:00", "2026-02-01T10:00:00", false},
        {"set back a day in the same year", "2027-03-02T10:00:00", "2027-03-01T10:00:00", true},
    };
    for (const tax_case& c : cases) {
        SCOPED_TRACE(c.name);
        const double last = at(c.last);
        tb_game g("tax_hours", [&](platform::engine&, core::globals& gl) { gl.p_data_map.r_last_reward_datetime = last; },
                  c.now);
        // A new save starts with 55 gold, and one cleared cell earns 10. The credit is already in
        // the gold while label and popup are still on screen.
        const double gold_before_label = 55;
        EXPECT_EQ(g.gl().p_data_map.gold, c.paid ? gold_before_label + 10 : gold_before_label);
        // A payment moves the stored time to now, so the next wait counts from it; a refusal
        // leaves the old time and the wait goes on.
        EXPECT_EQ(g.gl().p_data_map.r_last_reward_datetime, c.paid ? at(c.now) : last);
        EXPECT_EQ(g.e.count("wm_show_gold_reward"), c.paid ? 1 : 0);
        EXPECT_EQ(g.popup_text(), c.paid ? "-Daily Reward-#Tax Income: 10g" : "");
        EXPECT_EQ(plays_of(g.e, 66) > 0, c.paid);
        if (c.paid) EXPECT_EQ(g.gl().p_data_map.r_last_reward_amount, 10);
        else EXPECT_FALSE(g.gl().p_data_map.r_last_reward_amount.has_value());
    }
}

TEST(DailyTax, TheAmountGrowsWithTheClearedCellsAndIsCreditedOnceAndSaved) {
    // The amounts fit 10 plus half a gold for each cell after the first: 3 cells give 11, and 50
    // give 34.5, paid as 35.
    const std::pair<int, double> cases[] = {{1, 10}, {3, 11}, {50, 35}};
    for (const auto& [cells, amount] : cases) {
        SCOPED_TRACE(cells);
        tb_game g("tax_amount", [&](platform::engine&, core::globals& gl) {
            gl.p_data_map.r_last_reward_datetime = at("2027-03-01T10:00:00");
            // The home cell of a new save is already cleared, so one cell fewer is added.
            clear_cells(gl, cells - 1);
        }, "2027-03-02T07:00:00");
        // The craft changes only the grid, so this total has to come from counting its cells.
        EXPECT_EQ(g.gl().p_data_map.total_cleared_block, cells);
        EXPECT_EQ(g.gl().p_data_map.gold, 55 + amount);
        const std::string a = platform::format_number(amount);
        EXPECT_EQ(g.popup_text(), "-Daily Reward-#Tax Income: " + a + "g");
        // The popup's button closes it and pays nothing more.
        g.frames(5);
        g.answer(true);
        EXPECT_EQ(g.popup(), nullptr);
        EXPECT_EQ(g.gl().p_data_map.gold, 55 + amount);
        // Saved: a new game from the folder holds the tax and its time.
        platform::engine again;
        // Nothing here asks for a save, so the tax must have written itself. The second game never
        // enters the map and therefore cannot pay a tax of its own.
        boot(again, game_options(g.dir.path));
        run_frames(again, 1);
        EXPECT_EQ(core::g(again).p_data_map.gold, 55 + amount);
        EXPECT_EQ(core::g(again).p_data_map.r_last_reward_datetime, at("2027-03-02T07:00:00"));
    }
}

TEST(DailyTax, TheLabelRisesFastThenCreepsAndLeavesAfterFourSeconds) {
    tb_game g("tax_label", [](platform::engine&, core::globals& gl) {
        gl.p_data_map.r_last_reward_datetime = at("2027-03-01T10:00:00");
        // The language changes the whole popup text, including the line break marked by # in the
        // English one.
        gl.p_data_map.r_language = "cn";
    }, "2027-03-02T07:00:00");
    EXPECT_EQ(g.popup_text(), "每日税收：10g");
    platform::instance* p = g.popup();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->y, 427 - 125);
    platform::instance* l = g.e.first("wm_show_gold_reward");
    ASSERT_NE(l, nullptr);
    auto& label = l->as<campaign::wm_show_gold_reward_data>();
    EXPECT_EQ(label.txt, "10");
    EXPECT_LT(label.depth, g.e.first("wm_controller")->depth - 1000);
    const double y0 = label.y;
    EXPECT_LT(y0, 427 - 125) << "it rose already";
    // By now the fast rise is over and the label creeps at 0.2 a frame, so the next ten frames
    // move it up by 2.
    g.frames(20);
    EXPECT_DOUBLE_EQ(label.speed(), 0.2);
    EXPECT_EQ(label.image_speed, 0);
    EXPECT_EQ(label.image_index, 0);
    const double y1 = label.y;
    g.frames(10);
    EXPECT_NEAR(label.y, y1 - 2, 1e-9) << "it keeps rising slowly";
    // With the constructor's two frames this makes 127, past the label's life. The popup was never
    // answered, so the label leaves on its own, and its going does not touch the gold.
    g.frames(95);
    EXPECT_EQ(g.e.count("wm_show_gold_reward"), 0);
    EXPECT_EQ(g.gl().p_data_map.gold, 65);
}

TEST(DailyTax, NeverOnTheFirstVisitOfANewGame) {
    // tb_game would write a crafted save first; this test needs an empty folder, so that the game
    // starts as a new one with no earlier reward time.
    save_folder dir("tax_new_game");
    platform::engine e;
    replay::options o = game_options(dir.path);
    boot(e, o);
    run_frames(e, 1);
    e.clock.fixed = at("2027-06-01T10:00:00");
    core::room_change_p(e, "rm_wm", -1);
    run_frames(e, 3);
    EXPECT_EQ(e.count("wm_show_gold_reward"), 0);
    EXPECT_EQ(core::g(e).p_data_map.gold, 55);
}

TEST(Blimp, ItsRewardByTheHighestLevelWon) {
    // Levels 1 and 2 share the lowest reward, and the growth is not linear: going from 10 to 20
    // adds 27 gold, going from 20 to 40 adds 100.
    const std::pair<double, double> cases[] = {{1, 20}, {2, 20}, {10, 24}, {20, 51}, {38, 140}, {40, 151}};
    for (const auto& [level, reward] : cases) {
        SCOPED_TRACE(level);
        EXPECT_EQ(campaign::wm_space_tv_reward(level), reward);
    }
    tb_game g("blimp_reward", blimp_save(40, 51), "2026-12-26T10:00:00");
    ASSERT_NE(g.blimp(), nullptr);
    EXPECT_EQ(g.blimp()->reward_amount, 151);
}

TEST(Blimp, ComesByTheCounterOnlyPastTheFirstLevelAndDriftsBobbingOnTheTorus) {
    struct chance_case {
        double level, counter;
        int expected;  // of 8 visits
    };
    // These counters give the same outcome on all eight visits, so the result does not hang on
    // luck. Level 1 gets no blimp even with a counter that brings one at level 2.
    const chance_case cases[] = {{2, 0, 0}, {2, -2, 0}, {2, 51, 8}, {2, 60, 8}, {1, 51, 0}};
    for (const chance_case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " counter " << c.counter);
        tb_game g("blimp_chance", blimp_save(c.level, c.counter), "2026-12-26T10:00:00");
        int seen = 0;
        for (int k = 0; k < 8; ++k) {
            // The constructor has already made the first visit; each later one enters the same
            // room again.
            if (k > 0) {
                core::room_change_p(g.e, "rm_wm", -1);
                g.frames(2);
            }
            seen += g.e.count("wm_space_tv");
        }
        EXPECT_EQ(seen, c.expected);
    }
    tb_game g("blimp_drift", blimp_save(2, 51), "2026-12-26T10:00:00");
    campaign::wm_space_tv_data* b = g.blimp();
    ASSERT_NE(b, nullptr);
    EXPECT_GE(b->x, b->loop_boundary_l + 10);
    EXPECT_LE(b->x, b->loop_boundary_r - 10);
    EXPECT_EQ(b->depth, 8900);
    // Three short of the edge at speed 1, five frames carry it 2 past. The wrap keeps that
    // overshoot, so it lands at the left boundary plus 2 and not on the boundary itself.
    b->x = b->loop_boundary_r - 3;
    const double y0 = b->y, off = b->y_offset;
    g.frames(5);
    EXPECT_EQ(b->x, b->loop_boundary_l + 2) << "it wraps past the right edge";
    // The bobbing is kept in y_offset and y stays put; 15 frames after the first reading the
    // offset has the same size and the opposite sign.
    EXPECT_EQ(b->y, y0);
    g.frames(10);
    EXPECT_EQ(b->y_offset, -off);
}

TEST(Blimp, OnTheDesktopATapStopsItForGoodAndNeverReachesTheCellBelow) {
    tb_game g("blimp_desktop", blimp_save(20, 51), "2026-12-26T10:00:00");
    auto& b = g.blimp_at(270, 427);
    const double ship_x = g.gl().p_wm_map.my_ship_xx;
    // Counted before the tap, so that sounds played while the map opened do not matter.
    const int taps = plays_of(g.e, 6);
    g.tap(b.x, b.y);
    EXPECT_EQ(plays_of(g.e, 6), taps + 1);
    EXPECT_EQ(b.x_speed, 0);
    EXPECT_EQ(g.popup(), nullptr);
    // A long wait with no popup open, to show that no timer sets it moving again.
    g.frames(100);
    EXPECT_EQ(b.x_speed, 0);
    EXPECT_EQ(g.gl().p_wm_map.my_ship_xx, ship_x) << "the cell below kept still";
    EXPECT_EQ(g.gl().p_data_map.gold, 55);
}

TEST(Blimp, IgnoresTapsWhileTheMapReCentresOrAPopupIsOpen) {
    tb_game g("blimp_guard", blimp_save(20, 51), "2026-12-26T10:00:00");
    auto& b = g.blimp_at(300, 600);
    // The flag is set by hand to test this guard alone, and cleared again before the popup guard
    // has its turn. A speed still at 1 means the tap was ignored.
    campaign::wm_scene_state(g.e).moving_in_progress = 1;
    g.tap(b.x, b.y);
    EXPECT_EQ(b.x_speed, 1);
    campaign::wm_scene_state(g.e).moving_in_progress = 0;
    core::pop_notificaton(g.e, *g.e.first("wm_controller"), 240, 200, "yes", 1, 0, 0, "probe");
    g.frames(2);
    // The blimp has drifted on in the meantime, so its position is read again for the tap.
    g.tap(b.x, b.y);
    EXPECT_EQ(b.x_speed, 1);
}

TEST(Blimp, OnAPhoneYesShowsTheVideoAndPaysFifteenFramesAfterTheResume) {
    tb_game g("blimp_yes", blimp_save(38, 51), "2026-12-26T10:00:00", [](replay::options& o) {
        o.os = "android";
        o.network = true;
        o.video_a = true;
    });
    auto& b = g.blimp_at(300, 600);
    g.tap(b.x, b.y);
    EXPECT_EQ(b.x_speed, 0);
    EXPECT_EQ(g.popup_text(), "Watch a video for#140 gold?");
    EXPECT_EQ(g.popup()->y, 427);
    // The video service is already chosen when the offer opens, before the player answers.
    EXPECT_EQ(b.ad_type, core::video_service_a);
    g.frames(5);
    g.answer(true);
    // This instance stands for the playing video; while it exists the reward has to wait.
    ASSERT_NE(g.e.first("pause_controller_ads"), nullptr);
    g.frames(50);
    EXPECT_NE(g.blimp(), nullptr) << "nothing is paid while the video plays";
    g.e.push_pointer(platform::pointer_edge::press, 30, 300);
    g.e.push_pointer(platform::pointer_edge::release, 30, 300);
    g.frames(2);
    ASSERT_EQ(g.e.first("pause_controller_ads"), nullptr);
    // Read once the video is gone, as the start of the count. The loop below stops on the frame
    // the blimp vanishes, or after 30 frames, so a missing payment fails the test and does not
    // hang it.
    const uint64_t resumed = g.e.frame();
    while (g.blimp() && g.e.frame() < resumed + 30) g.e.run_frame();
    EXPECT_EQ(g.e.frame(), resumed + 15);
    EXPECT_EQ(g.blimp(), nullptr);
    EXPECT_EQ(g.gl().p_data_map.gold, 55 + 140);
    // The counter drops to a value that brings no blimp on the next visits, as the chance cases
    // above show for -2.
    EXPECT_EQ(g.gl().p_data_map.r_blimps_counter, -2);
    platform::instance* l = g.e.first("wm_show_gold_reward");
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->as<campaign::wm_show_gold_reward_data>().txt, "140");
}

TEST(Blimp, OfflineOrWithoutAVideoItRefusesAndDriftsOnAfterTheButton) {
    struct refusal_case {
        const char* name;
        bool network, video_a, video_b;
        const char* text;
        double y;
    };
    // Being offline is reported first, even with both videos ready. The two refusals also differ
    // in height: 302 for the lost connection, 427 for the missing video.
    const refusal_case cases[] = {
        {"offline", false, true, true, "Couldn't connect#to server :(", 427 - 125},
        {"no video", true, false, false, "Video not ready.#Pls try again later.", 427},
    };
    for (const refusal_case& c : cases) {
        SCOPED_TRACE(c.name);
        tb_game g("blimp_refusal", blimp_save(20, 51), "2026-12-26T10:00:00", [&](replay::options& o) {
            o.os = "android";
            o.network = c.network;
            o.video_a = c.video_a;
            o.video_b = c.video_b;
        });
        auto& b = g.blimp_at(300, 600);
        g.tap(b.x, b.y);
        EXPECT_EQ(g.popup_text(), c.text);
        EXPECT_EQ(g.popup()->y, c.y);
        const double x = b.x;
        g.frames(10);
        EXPECT_EQ(b.x, x) << "it stands still while its popup is open";
        g.answer(false);
        EXPECT_EQ(b.x_speed, 1);
        g.frames(10);
        EXPECT_GT(b.x, x);
        EXPECT_EQ(g.gl().p_data_map.gold, 55);
        // A refusal costs nothing: the counter keeps its value, so the blimp can still come on a
        // later visit.
        EXPECT_EQ(g.gl().p_data_map.r_blimps_counter, 51);
    }
}

TEST(Blimp, AGoldRewardStillToComeWhenTheMapEndsIsPaidWithoutALabel) {
    tb_game g("blimp_scene_end", blimp_save(10, 51), "2026-12-26T10:00:00", [](replay::options& o) {
        o.os = "android";
        o.network = true;
        o.video_a = true;
    });
    auto& b = g.blimp_at(300, 600);
    g.tap(b.x, b.y);
    g.frames(5);
    g.answer(true);
    g.e.push_pointer(platform::pointer_edge::press, 30, 300);
    g.e.push_pointer(platform::pointer_edge::release, 30, 300);
    // Five frames are fewer than the 15 between resume and payment, so the reward is still pending
    // when the room changes.
    g.frames(5);
    core::room_change_p(g.e, "rm_select_cha", -1);
    g.frames(3);
    EXPECT_EQ(g.e.scene(), "rm_select_cha");
    EXPECT_EQ(g.gl().p_data_map.gold, 55 + 24);
    EXPECT_EQ(g.gl().p_data_map.r_blimps_counter, -2);
    platform::engine again;
    // The payment made while leaving must reach the file too, so a second game loads it from the
    // folder.
    boot(again, game_options(g.dir.path));
    run_frames(again, 1);
    EXPECT_EQ(core::g(again).p_data_map.gold, 55 + 24);
}

TEST(TaxBlimpScreenshot, TheTaxPopupWithItsLabelThenTheBlimpOverTheMap) {
    shot_folder folder;
    tb_game g("tax_blimp_shot", [](platform::engine& e, core::globals& gl) {
        gl.story_map()["0tutwm_1b"] = 1;
        // A patch of five by five cells: the 13 within two steps of the start are cleared and the
        // 12 towards the corners are ready. Thirteen cleared cells give the 16 gold expected
        // below, 10 plus 12 halves.
        for (int y = 15; y < 20; ++y)
            for (int x = 8; x < 13; ++x) set_cell(gl, x, y, std::abs(x - 10) + std::abs(y - 17) <= 2 ? 3 : 2);
        gl.p_data_map.r_last_reward_datetime = at("2027-03-01T10:00:00");
        // blimp_save returns a function, which is called on the spot to add its fields to this
        // craft.
        blimp_save(20, 51)(e, gl);
        gl.p_data_map.gold = 1840;
    }, "2027-03-02T07:00:00");
    g.blimp_at(150, 560);
    g.frames(30);
    const shot_pixels px = folder.take(g.e, "wm_tax_popup");
    ASSERT_GT(px.w, 0);
    EXPECT_EQ(g.popup_text(), "-Daily Reward-#Tax Income: 16g");
    g.answer(true);
    g.frames(8);
    ASSERT_NE(g.e.first("wm_show_gold_reward"), nullptr) << "the label outlives the popup";
    const shot_pixels px2 = folder.take(g.e, "wm_blimp_and_label");
    ASSERT_GT(px2.w, 0);
}
