#pragma once
// Rewarded videos: the two persistent service objects, the show functions that put the video
// overlay up, and the offer every offering object runs (the blimp, the EXP+50% button, the
// heal-all button). The reward never depends on what a service reports: the offering object
// pays it on its timer 1, 15 frames after the yes, counted while it is not frozen.
#include <functional>
#include <string>

#include "platform/engine.hpp"

namespace core {

struct rewarded_video_a_data : platform::instance {
    static constexpr const char* family_name = "rewarded_video_a";
    std::string result;
    std::string error;  // "" at start, "-1" after a report that is not an error
    bool internet = false;
    std::string dump_fields() const override;
};

struct rewarded_video_b_data : platform::instance {
    static constexpr const char* family_name = "rewarded_video_b";
    std::string type;  // of the last report
    std::string dump_fields() const override;
};

inline constexpr const char* video_service_a = "rewarded_video_a_persistent";
inline constexpr const char* video_service_b = "rewarded_video_b_persistent";

// Shows a video of the first (second) service behind the video overlay when one is ready;
// otherwise does nothing.
void show_rewarded_video_a(platform::engine& e);
void show_rewarded_video_b(platform::engine& e);

// The offer's texts and where its offline notice stands (pixels above the scene centre).
struct rewarded_offer {
    std::string question_en, question_cn, question_zh;
    double offline_dy = 0;
};

enum class offer_outcome { desktop, offline, asked, not_ready };

// A tap on an offering object that passed its own guards: the tap sound, then (not on the
// desktop) the offline notice, the question for the first ready service (`ad_type` names it),
// or the "not ready" notice. The popups are owned by `self`.
offer_outcome rewarded_offer_tap(platform::engine& e, platform::instance& self, std::string& ad_type,
                                 const rewarded_offer& offer);
// The yes answer (user handler 7 of the offering object): shows the video of `ad_type`, then
// arms `self`'s timer 1 for 15 frames, which pays the reward.
void rewarded_offer_yes(platform::engine& e, platform::instance& self, const std::string& ad_type);
// Whether the reward is still to come.
inline bool rewarded_offer_pending(const platform::instance& self) { return self.timer(1) > 0; }
// For the offering object's scene-end handler: a reward still to come is paid now by `pay`
// (each offer pays its quiet form: no label, no sound), and the timer is stopped.
void rewarded_offer_scene_end(platform::instance& self, const std::function<void()>& pay);

void install_rewarded_videos(platform::engine& e);

}  // namespace core
