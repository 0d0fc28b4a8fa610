/*
 * Keeps two video services ready and runs the offer that pays for watching one. Two persistent
 * objects start the services, retry on timers and note what the services report. A tap on an offer
 * goes through rewarded_offer_tap, which chooses a service and asks the player; on yes, the caller
 * passes the chosen name to rewarded_offer_yes, which shows the video over the pause overlay and
 * starts the reward timer on the offer's own instance. If the scene ends while that timer runs,
 * rewarded_offer_scene_end pays at once.
 */
#include "core/screens/rewarded_videos.hpp"

#include <nlohmann/json.hpp>

#include "core/globals.hpp"
#include "core/popup.hpp"
#include "core/screens/screen_text.hpp"
#include "core/sound.hpp"
#include "platform/services.hpp"

namespace core {

namespace {

constexpr int tap_sound = 6;
constexpr int reward_timer = 1;
constexpr double reward_delay = 15;

class rewarded_video_a_persistent : public platform::typed<rewarded_video_a_data> {
public:
    void create(platform::engine& e, platform::instance& self) const override {
        auto& s = self.as<rewarded_video_a_data>();
        s.persistent = true;
        s.result = "";
        s.error = "";
        // One frame, so the first attempt to start the service comes almost at once and not after
        // two minutes.
        s.set_timer(1, 1);
        s.internet = e.svc.network;
    }
    // Initialises the service once it can, trying again every two minutes.
    void timer(platform::engine& e, platform::instance& self, int k) const override {
        if (k != 1) return;
        // The network state is read afresh at each try, so a player who comes online later still
        // gets the service.
        if (!e.svc.video_a_initialized() && e.svc.network) {
            const settings& st = e.state<settings>();
            if (e.svc.os == "android") e.svc.video_a_init(st.video_a_game_id_android, false);
            if (e.svc.os == "ios") e.svc.video_a_init(st.video_a_game_id_ios, false);
        }
        // Set again even after a success, so the check goes on for as long as the object lives. At
        // 60 frames a second the wait is 7200 frames.
        self.set_timer(1, 120 * e.frame_rate);
    }
    bool handles_service(const std::string& s) const override { return s == "video_a"; }
    // Keeps the latest report as readable text. A kind that is not listed leaves both result and
    // error as they were.
    void service(platform::engine& e, platform::instance& self, const platform::service_report& r) const override {
        auto& s = self.as<rewarded_video_a_data>();
        if (r.kind == "error") {
            s.result = "Did Error [" + r.kind + "] " + r.message;
            e.svc.message_box("", s.result);
        } else if (r.kind == "finish") {
            s.result = "Did Finish: " + r.message;
            s.error = "-1";
        } else if (r.kind == "start") {
            s.result = "Did Start";
            s.error = "-1";
        } else if (r.kind == "ready") {
            s.result = "Ready! :)  [" + r.placement + "]";
            s.error = "-1";
        }
    }
};

class rewarded_video_b_persistent : public platform::typed<rewarded_video_b_data> {
public:
    void create(platform::engine& e, platform::instance& self) const override {
        self.persistent = true;
        init(e);
        self.as<rewarded_video_b_data>().type = "";
        // The service was started just above, so the first check waits 60 seconds, or 3600 frames
        // at a rate of 60.
        self.set_timer(0, 60 * e.frame_rate);
    }
    // Initialises again every two minutes until a video is available.
    void timer(platform::engine& e, platform::instance& self, int k) const override {
        // Once a video is available the timer is not set again, which ends the retries for good.
        if (k != 0 || e.svc.video_b_available()) return;
        init(e);
        self.set_timer(0, 120 * e.frame_rate);
    }
    bool handles_service(const std::string& s) const override { return s == "video_b"; }
    // Pays nothing itself, even for a reward report: it logs the report and keeps its kind. In a
    // reward report, message holds the amount and placement the currency.
    void service(platform::engine& e, platform::instance& self, const platform::service_report& r) const override {
        if (r.kind == "reward")
            e.log("video reward: amount " + r.message + " currency " + r.placement);
        else
            e.log("video report " + r.kind + ": nothing awarded");
        self.as<rewarded_video_b_data>().type = r.kind;
    }

private:
    // iOS has its own app and zone ids; every other system gets the plain pair.
    // show_rewarded_video_b chooses the zone by the same test, so the two must stay in step.
    static void init(platform::engine& e) {
        const settings& st = e.state<settings>();
        const bool ios = e.svc.os == "ios";
        e.svc.video_b_init(ios ? st.video_b_app_id_ios : st.video_b_app_id,
                           ios ? st.video_b_zone_id_ios : st.video_b_zone_id);
    }
};

void overlay(platform::engine& e) { e.create("pause_controller_ads", 240, scene_height(e) / 2); }

}  // namespace

std::string rewarded_video_a_data::dump_fields() const {
    return nlohmann::json{{"result", result}, {"error", error}, {"internet", internet}}.dump();
}

std::string rewarded_video_b_data::dump_fields() const { return nlohmann::json{{"type", type}}.dump(); }

// Readiness is tested again because time passes between the question and the answer. Without a
// video there must be no overlay either, or the game would stop for nothing. The overlay comes
// first, so the game is already paused when the video starts.
void show_rewarded_video_a(platform::engine& e) {
    const std::string& placement = e.state<settings>().video_a_placement;
    if (!e.svc.video_a_is_ready(placement)) return;
    overlay(e);
    e.svc.video_a_show(placement);
}

void show_rewarded_video_b(platform::engine& e) {
    if (!e.svc.video_b_available()) return;
    overlay(e);
    const settings& st = e.state<settings>();
    e.svc.video_b_show(e.svc.os == "ios" ? st.video_b_zone_id_ios : st.video_b_zone_id);
}

// The checks run in a fixed order: desktop, network, service a, then service b. On the desktop no
// message appears and the caller decides what to do. The caller must keep ad_type until the player
// answers, since rewarded_offer_yes needs it.
offer_outcome rewarded_offer_tap(platform::engine& e, platform::instance& self, std::string& ad_type,
                                 const rewarded_offer& offer) {
    sfx(e, tap_sound, 1);
    if (e.svc.os == "desktop") return offer_outcome::desktop;
    const double centre = scene_height(e) / 2;
    if (!e.svc.network) {
        pop_notificaton(e, self, 240, centre - offer.offline_dy, "no", 1, 0, 0,
                        lang_text(e, "Couldn't connect#to server :(", "网路连接失败 ：（", "網路連接失敗 ：（"));
        return offer_outcome::offline;
    }
    // Cleared first, so that a service chosen at an earlier tap is not taken for an available one.
    ad_type = "";
    if (e.svc.video_a_is_ready(e.state<settings>().video_a_placement))
        ad_type = video_service_a;
    else if (e.svc.video_b_available())
        ad_type = video_service_b;
    if (!ad_type.empty()) {
        pop_notificaton(e, self, 240, centre, "yesno", 1, 0, 0,
                        lang_text(e, offer.question_en.c_str(), offer.question_cn.c_str(), offer.question_zh.c_str()));
        return offer_outcome::asked;
    }
    pop_notificaton(e, self, 240, centre, "no", 1, 0, 0,
                    lang_text(e, "Video not ready.#Pls try again later.", "暂无影片，#请稍后再试。",
                              "暫無影片，#請稍後再試。"));
    return offer_outcome::not_ready;
}

void rewarded_offer_yes(platform::engine& e, platform::instance& self, const std::string& ad_type) {
    if (ad_type == video_service_a) show_rewarded_video_a(e);
    if (ad_type == video_service_b) show_rewarded_video_b(e);
    // Timer 1 runs for 15 frames on the offer's own instance, so paying is left to that instance's
    // timer handler, or to the scene's end if that comes first.
    self.set_timer(reward_timer, reward_delay);
}

void rewarded_offer_scene_end(platform::instance& self, const std::function<void()>& pay) {
    if (!rewarded_offer_pending(self)) return;
    // The timer is cleared before paying, so the same reward cannot be paid again by the timer.
    self.set_timer(reward_timer, 0);
    pay();
}

// The names kept in ad_type are also the type names here, so one constant identifies both the
// service and its object.
void install_rewarded_videos(platform::engine& e) {
    e.types.add<rewarded_video_a_persistent>(video_service_a, "");
    e.types.add<rewarded_video_b_persistent>(video_service_b, "");
}

}  // namespace core
