/*
 * Keeps local records of calls meant for analytics, leaderboard and video services, stamped with
 * the current frame, and appends the analytics and leaderboard ones to a log. A leaderboard
 * sign-in spans two calls: the request marks it pending, and the next begin_frame settles it from
 * the network flag and releases or drops the held scores. Video calls answer through the reports
 * queue, so a caller learns the outcome later and not from a return value.
 */
#include "platform/services.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>

namespace platform {

// The log is opened in append mode for one line and closed on return, so the line is on file even
// if the game stops right after. A log that cannot be opened is passed over silently. Empty texts
// and a zero value are left out of the line.
void services::write_log(const recorded_event& ev, const char* what) {
    if (log_path.empty()) return;
    std::ofstream out(log_path, std::ios::app);
    if (!out) return;
    out << "frame " << ev.frame << " " << what << " " << ev.call;
    if (!ev.a.empty()) out << " \"" << ev.a << "\"";
    if (!ev.b.empty()) out << " \"" << ev.b << "\"";
    if (ev.value != 0) out << " " << ev.value;
    out << " (kept here, not sent)\n";
}

void services::analytics_start(const std::string& tracking_id) {
    recorded_event ev{frame, "start", tracking_id, "", 0};
    analytics.push_back(ev);
    write_log(ev, "analytics");
}

void services::screen_view(const std::string& name) {
    recorded_event ev{frame, "screen_view", name, "", 0};
    analytics.push_back(ev);
    write_log(ev, "analytics");
}

void services::analytics_event(const std::string& category, const std::string& label) {
    recorded_event ev{frame, "event", category, label, 0};
    analytics.push_back(ev);
    write_log(ev, "analytics");
}

void services::leaderboard_sign_in() {
    recorded_event ev{frame, "sign_in", "", "", 0};
    leaderboard.push_back(ev);
    write_log(ev, "leaderboard");
    // Asking again while signed in is recorded, but leaves nothing pending for begin_frame.
    if (!leaderboard_signed_in) sign_in_pending_ = true;
}

// The frame number is set first because the held posts sent below are stamped with it, not with
// the frame they were made in.
void services::begin_frame(const uint64_t f) {
    frame = f;
    if (!sign_in_pending_) return;
    sign_in_pending_ = false;
    std::vector<std::pair<std::string, double>> held = std::move(held_posts_);
    held_posts_.clear();
    if (!network) return;  // the sign-in failed: what waited for it is dropped
    // Must be set before the loop: the pending flag is already down, so leaderboard_post would
    // otherwise drop each held score.
    leaderboard_signed_in = true;
    for (const auto& [board, score] : held) leaderboard_post(board, score);
}

void services::leaderboard_post(const std::string& board, double score) {
    score = std::floor(score);  // the boards take whole numbers
    if (!leaderboard_signed_in) {
        if (!sign_in_pending_) return;
        // The latest score wins even when it is lower: 500 and then 300 for one board sends 300.
        const auto same = std::find_if(held_posts_.begin(), held_posts_.end(),
                                       [&](const auto& p) { return p.first == board; });
        if (same != held_posts_.end())
            same->second = score;
        else
            held_posts_.emplace_back(board, score);
        return;
    }
    recorded_event ev{frame, "post", board, "", score};
    leaderboard.push_back(ev);
    write_log(ev, "leaderboard");
}

void services::leaderboard_show() {
    recorded_event ev{frame, "show", "", "", 0};
    leaderboard.push_back(ev);
    write_log(ev, "leaderboard");
}

void services::video_a_init(const std::string& game_id, bool test_mode) {
    video_a_init_ = true;
    videos.push_back({frame, "init_a", game_id, test_mode ? "test" : "live", 0});
}

bool services::video_a_is_ready(const std::string& placement) const {
    return video_a_init_ && network && video_a_ready;
}

// The request is recorded whether or not a video can run. What follows in the queue is either one
// error, or a start and then a finish.
void services::video_a_show(const std::string& placement) {
    videos.push_back({frame, "show_a", placement, "", 0});
    if (!video_a_is_ready(placement)) {
        reports.push_back({"video_a", "error", placement, "not ready"});
        return;
    }
    // The stand-in plays nothing: it reports a start and a finish at once.
    reports.push_back({"video_a", "start", placement, ""});
    reports.push_back({"video_a", "finish", placement, "completed"});
}

void services::video_b_init(const std::string& app_id, const std::string& zone_id) {
    video_b_init_ = true;
    videos.push_back({frame, "init_b", app_id, zone_id, 0});
}

void services::video_b_show(const std::string& zone) {
    videos.push_back({frame, "show_b", zone, "", 0});
    // With no video or no network no report is queued, unlike video_a_show, which queues an error.
    if (!video_b_ready || !network) return;
    reports.push_back({"video_b", "reward", zone, ""});
}

void services::open_url(const std::string& url) {
    urls.push_back(url);
    if (open_address) open_address(url);
}

void services::message_box(const std::string& title, const std::string& text) {
    message_boxes.emplace_back(title, text);
    if (show_message_box) show_message_box(title, text);
}

}  // namespace platform
