// Rewarded videos: an offering object (a probe that uses the shared offer, as the blimp, the
// EXP+50% button and the heal-all button will) through the real input path, the video overlay,
// the reward 15 frames after the resume, the notices, and the two service objects' reports.
#include <gtest/gtest.h>

#include "core/input_guard.hpp"
#include "core/popup.hpp"
#include "core/room_change.hpp"
#include "core/screens/rewarded_videos.hpp"
#include "screens_fixture.hpp"

using namespace test;

namespace {

// Plays a rewarded video offer from the tap to the payment, and checks what the two video service
// objects make of the reports they get. The probe hands its events to the shared offer code: a
// press asks the question, user event 7 brings the yes, timer 1 pays, and the end of the scene
// pays what is still owed. The tests choose the system, the network and the ready videos before
// the game starts, tap the probe and its popup, and then read the outcomes, the popups and the
// frames at which rewards came.
constexpr double offer_x = 240, offer_y = 700;

// The probe's handlers hold a pointer to this object and write into it: one outcome for each tap
// that reached the offer, and for each reward the frame it was paid in. It must therefore stay in
// place as long as the engine runs.
struct offer_scene : screen_run {
    std::string ad_type;
    std::vector<uint64_t> rewards;
    std::vector<core::offer_outcome> outcomes;
    platform::instance_id offer = platform::none;

    // The options go in through the base class, so they already hold when the services start.
    offer_scene(const std::string& dir, const std::string& os, bool network, bool video_a, bool video_b)
        : screen_run(dir, [&](replay::options& o) {
              o.os = os;
              o.network = network;
              o.video_a = video_a;
              o.video_b = video_b;
          }) {
        // The sprite comes before the probe, because the probe looks it up by name when it is
        // created.
        add_box_picture(e, "spr_offer_probe", 64, 32, 32, 16);
        auto& p = add_probe(e, "offer_probe");
        p.on_create = [](platform::engine& en, platform::instance& self) {
            self.sprite_index = en.sprites.find("spr_offer_probe");
        };
        p.on_press = [this](platform::engine& en, platform::instance& self) {
            // A press while a popup is open is left to the popup, so answering a question cannot
            // ask it a second time.
            if (core::popup_exists(en)) return;
            const core::rewarded_offer question{"Watch a video for#EXP+50% ?", "观看影片#EXP+50%？", "觀看影片#EXP+50%？", 125};
            // The call fills in ad_type with the service it chose, and the yes handler passes the
            // same string back, so it has to outlive the question.
            outcomes.push_back(core::rewarded_offer_tap(en, self, ad_type, question));
        };
        p.on_user = [this](platform::engine& en, platform::instance& self, int n) {
            if (n == 7) core::rewarded_offer_yes(en, self, ad_type);
        };
        // No handler here starts this timer; the shared offer code does, so the recorded frame
        // shows when it chose to pay.
        p.on_timer = [this](platform::engine& en, platform::instance&, int k) {
            if (k == 1) rewards.push_back(en.frame());
        };
        // The offer code decides whether a reward is still owed and runs the callback only then.
        p.on_scene_end = [this](platform::engine& en, platform::instance& self) {
            core::rewarded_offer_scene_end(self, [&] { rewards.push_back(en.frame()); });
        };
        platform::scene_def sd;
        sd.name = "rm_offer_test";
        e.add_scene(sd);
        core::room_change_p(e, "rm_offer_test", -1);
        frames(3);
        // Created once the scene change is through, so that it belongs to the test scene. Only the
        // id is kept, and the instance is looked up anew each time.
        offer = e.create("offer_probe", offer_x, offer_y).id;
        frames(20);
    }
    // Null when the offer has no popup open. The offer itself must still exist, as its instance is
    // used unchecked.
    core::popup_msg_confirmation_data* popup() {
        return e.find<core::popup_msg_confirmation_data>(e.get(offer)->popup_msg);
    }
};

TEST(RewardedOffer, YesShowsTheOverlayThatFreezesAllAndTheRewardComesFifteenFramesAfterTheResume) {
    save_folder dir("offer_yes");
    offer_scene g(dir.path, "android", true, true, true);
    EXPECT_TRUE(g.e.svc.video_a_initialized()) << "the first service starts on a phone with a network";
    g.tap_and_settle(offer_x, offer_y, 0);
    ASSERT_EQ(g.outcomes.size(), 1u);
    EXPECT_EQ(g.outcomes[0], core::offer_outcome::asked);
    EXPECT_EQ(g.ad_type, core::video_service_a) << "the first service is used when both are ready";
    EXPECT_EQ(g.plays(6), 1);
    auto* q = g.popup();
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->my_type, "yesno");
    EXPECT_EQ(q->my_text, "Watch a video for#EXP+50% ?");
    EXPECT_EQ(q->y, 427);

    g.tap(q->x - 35, q->y + 135);
    g.frames(3);  // press, release, answer
    platform::instance* overlay = g.first("pause_controller_ads");
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->x, 240);
    EXPECT_EQ(overlay->y, 427);
    EXPECT_EQ(g.gl().gamepaused, 1);
    // The freeze also holds the offer's timer, which is why no reward comes during the 100 frames
    // of waiting below.
    EXPECT_TRUE(g.e.get(g.offer)->frozen());
    for (platform::instance* i : g.e.all_instances())
        if (i != overlay) EXPECT_TRUE(i->frozen()) << i->type->name();
    ASSERT_FALSE(g.e.svc.videos.empty());
    EXPECT_EQ(g.e.svc.videos.back().call, "show_a");
    EXPECT_EQ(g.e.svc.videos.back().a, "rewardedVideo");
    // Nothing moves, however long the player waits.
    g.frames(100);
    EXPECT_TRUE(g.rewards.empty());

    // A press and a release far from the overlay's centre: a tap elsewhere on the screen resumes
    // the game too.
    g.e.push_pointer(platform::pointer_edge::press, 30, 300);
    g.e.push_pointer(platform::pointer_edge::release, 30, 300);
    g.frames(2);
    // The fifteen frames count from here. The loop below runs to frame 20, so a second payment
    // just after the first would show as well.
    const uint64_t resumed = g.e.frame();
    EXPECT_EQ(g.first("pause_controller_ads"), nullptr);
    EXPECT_EQ(g.gl().gamepaused, 0);
    while (g.e.frame() < resumed + 20) g.e.run_frame();
    ASSERT_EQ(g.rewards.size(), 1u);
    EXPECT_EQ(g.rewards[0], resumed + 15);
    // The service's reports waited for the thaw, then were kept.
    const auto& a = g.first(core::video_service_a)->as<core::rewarded_video_a_data>();
    EXPECT_EQ(a.result, "Did Finish: completed");
    EXPECT_EQ(a.error, "-1");
}

TEST(RewardedOffer, TheNoticesWhenNoVideoIsReadyOfflineAndOnTheDesktop) {
    struct notice_case {
        const char* name;
        const char* os;
        bool network, video_a, video_b;
        core::offer_outcome outcome;
        const char* kind;  // "" for no popup
        const char* text;
        double y;
        const char* ad_type;
    };
    // Offline has both videos ready, which shows that a missing network outweighs them, and its
    // notice stands 125 higher than the others. The desktop has a network and both videos and
    // still opens no popup.
    const notice_case cases[] = {
        {"not ready", "android", true, false, false, core::offer_outcome::not_ready, "no",
         "Video not ready.#Pls try again later.", 427, ""},
        {"offline", "android", false, true, true, core::offer_outcome::offline, "no", "Couldn't connect#to server :(",
         427 - 125, ""},
        {"second service only", "ios", true, false, true, core::offer_outcome::asked, "yesno",
         "Watch a video for#EXP+50% ?", 427, core::video_service_b},
        {"desktop", "desktop", true, true, true, core::offer_outcome::desktop, "", "", 0, ""},
    };
    for (const notice_case& c : cases) {
        SCOPED_TRACE(c.name);
        save_folder dir("offer_notice");
        offer_scene g(dir.path, c.os, c.network, c.video_a, c.video_b);
        g.tap_and_settle(offer_x, offer_y, 0);
        ASSERT_EQ(g.outcomes.size(), 1u);
        EXPECT_EQ(g.outcomes[0], c.outcome);
        EXPECT_EQ(g.plays(6), 1) << "every tap sounds first";
        // A service is chosen only when the question is really asked; after a notice, or on the
        // desktop, the string stays empty.
        EXPECT_EQ(g.ad_type, c.ad_type);
        auto* p = g.popup();
        // An empty kind means that no popup may open, so the checks on its contents are skipped.
        if (!*c.kind) {
            EXPECT_EQ(p, nullptr);
            continue;
        }
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->my_type, c.kind);
        EXPECT_EQ(p->my_text, c.text);
        EXPECT_EQ(p->y, c.y);
        EXPECT_EQ(p->bg_dim, 1);
    }
}

TEST(RewardedOffer, AVideoGoneBeforeTheYesShowsNothingAndStillPaysFifteenFramesLater) {
    save_folder dir("offer_gone");
    offer_scene g(dir.path, "android", true, true, false);
    g.tap_and_settle(offer_x, offer_y, 0);
    auto* q = g.popup();
    ASSERT_NE(q, nullptr);
    // Withdrawn between the question and the answer, so the yes finds nothing to show.
    g.e.svc.video_a_ready = false;
    g.tap(q->x - 35, q->y + 135);
    g.frames(3);
    // No overlay opens, so nothing is frozen and the fifteen frames run from the answer itself.
    const uint64_t answered = g.e.frame();
    EXPECT_EQ(g.first("pause_controller_ads"), nullptr);
    g.frames(20);
    ASSERT_EQ(g.rewards.size(), 1u);
    EXPECT_EQ(g.rewards[0], answered + 15);
}

TEST(RewardedOffer, ARewardStillToComeIsPaidOnceWhenTheSceneEnds) {
    save_folder dir("offer_scene_end");
    offer_scene g(dir.path, "android", true, true, false);
    g.tap_and_settle(offer_x, offer_y, 0);
    auto* q = g.popup();
    ASSERT_NE(q, nullptr);
    g.tap(q->x - 35, q->y + 135);
    g.frames(3);
    g.tap_and_settle(30, 300, 3);  // resume, then leave before the 15 frames are up
    EXPECT_TRUE(g.rewards.empty());
    core::room_change_p(g.e, "rm_title_screen", -1);
    // One frame is enough for the old scene to end, and with it the reward is paid early.
    g.frames(1);
    ASSERT_EQ(g.rewards.size(), 1u);
    // Well past the fifteen frames, so a timer that still ran after the early payment would add a
    // second entry.
    g.frames(30);
    EXPECT_EQ(g.rewards.size(), 1u);
}

TEST(RewardedOffer, ALanguageGivesTheNoticesTheirOwnTexts) {
    struct lang_case {
        const char* lang;
        bool network;
        const char* text;
    };
    // No video is ready in any case, so the network alone decides which notice comes: without it
    // the connection text, with it the one about no video.
    const lang_case cases[] = {{"cn", false, "网路连接失败 ：（"}, {"zh", false, "網路連接失敗 ：（"},
                               {"cn", true, "暂无影片，#请稍后再试。"}, {"zh", true, "暫無影片，#請稍後再試。"}};
    for (const lang_case& c : cases) {
        SCOPED_TRACE(std::string(c.lang) + (c.network ? " online" : " offline"));
        save_folder dir("offer_lang");
        offer_scene g(dir.path, "android", c.network, false, false);
        // Changed after the game has started, so the notice has to pick its language at the tap.
        g.gl().r_language = c.lang;
        g.tap_and_settle(offer_x, offer_y, 0);
        ASSERT_NE(g.popup(), nullptr);
        EXPECT_EQ(g.popup()->my_text, c.text);
    }
}

TEST(RewardedVideoServices, KeepWhatTheyReportAndShowTheFirstServiceErrorsToThePlayer) {
    save_folder dir("video_services");
    offer_scene g(dir.path, "android", true, true, true);
    platform::instance* a = g.first(core::video_service_a);
    platform::instance* b = g.first(core::video_service_b);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(a->persistent);
    EXPECT_TRUE(b->persistent);
    EXPECT_TRUE(a->as<core::rewarded_video_a_data>().internet);
    // Two minutes at 30 frames a second are 3600 frames; the 30 taken off allow for those that
    // have run since the timer was set.
    EXPECT_GT(a->timer(1), 120 * 30 - 30) << "the first service retries every two minutes";
    struct report_case {
        platform::service_report r;
        std::string result, error;
    };
    // The error report puts its text into result, and error stays at -1 in all three cases.
    const report_case reports[] = {
        {{"video_a", "ready", "rewardedVideo", ""}, "Ready! :)  [rewardedVideo]", "-1"},
        {{"video_a", "start", "rewardedVideo", ""}, "Did Start", "-1"},
        {{"video_a", "error", "rewardedVideo", "no fill"}, "Did Error [error] no fill", "-1"},
    };
    for (const report_case& c : reports) {
        // A report waits in the list until the next frame hands it to its service object, hence
        // the single frame before the checks.
        g.e.svc.reports.push_back(c.r);
        g.frames(1);
        EXPECT_EQ(a->as<core::rewarded_video_a_data>().result, c.result);
        EXPECT_EQ(a->as<core::rewarded_video_a_data>().error, c.error);
    }
    // Three reports have gone in, but only the error opens a message box.
    ASSERT_EQ(g.e.svc.message_boxes.size(), 1u);
    EXPECT_EQ(g.e.svc.message_boxes[0].second, "Did Error [error] no fill");
    // For the second service the third field is the currency and the fourth the amount, as the log
    // line shows.
    g.e.svc.reports.push_back({"video_b", "reward", "coins", "5"});
    g.frames(1);
    EXPECT_EQ(b->as<core::rewarded_video_b_data>().type, "reward");
    EXPECT_TRUE(logged(g.e, "video reward: amount 5 currency coins"));
}

TEST(RewardedVideoServices, TheFirstServiceStartsOnlyOnAPhoneWithANetwork) {
    struct start_case {
        const char* os;
        bool network, started;
        const char* id;
    };
    // The expected id differs by system; it is left empty where the service must not start.
    const start_case cases[] = {{"android", true, true, "starcrew-video-a-android"},
                                {"ios", true, true, "starcrew-video-a-ios"},
                                {"android", false, false, ""},
                                {"desktop", true, false, ""}};
    for (const start_case& c : cases) {
        SCOPED_TRACE(std::string(c.os) + (c.network ? " online" : " offline"));
        save_folder dir("video_start");
        screen_run g(dir.path, [&](replay::options& o) {
            o.os = c.os;
            o.network = c.network;
        });
        g.frames(2);
        EXPECT_EQ(g.e.svc.video_a_initialized(), c.started);
        // Stays false if init_a was never called, so the same check covers the cases that must not
        // start; where it was called, the id and the live mode must both match.
        bool found = false;
        for (const auto& v : g.e.svc.videos)
            if (v.call == "init_a") found = v.a == c.id && v.b == "live";
        EXPECT_EQ(found, c.started);
    }
}

}  // namespace
