#pragma once
// The device and the outside services. Desktop builds and tests use local stand-ins: nothing is
// ever sent anywhere; what would be sent is recorded (and, on the desktop, written to a log file).
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// An asynchronous report of a rewarded-video service, delivered after the input phase.
struct service_report {
    std::string service;  // "video_a" or "video_b"
    std::string kind;     // "ready", "start", "finish", "error", "reward"
    std::string placement;
    std::string message;
};

struct recorded_event {
    uint64_t frame = 0;
    std::string call;  // "start", "screen_view", "event", "post", "sign_in", "show"
    std::string a, b;
    double value = 0;
};

class services {
public:
    // Device facts.
    std::string os = "desktop";  // "desktop", "ios", "android"
    bool network = false;
    // Rewarded videos: whether each service has a video ready.
    bool video_a_ready = false;
    bool video_b_ready = false;
    bool leaderboard_signed_in = false;

    // Analytics.
    void analytics_start(const std::string& tracking_id);
    void screen_view(const std::string& name);
    void analytics_event(const std::string& category, const std::string& label);
    // Leaderboards. A sign-in completes as the next frame begins: signed in when the network is
    // there, failed otherwise. A post made while a sign-in is pending is held, the latest per
    // board, and sent when it succeeds (dropped when it fails); a post made while signed out
    // with no sign-in pending goes nowhere. A score is posted as its whole part.
    bool leaderboard_available() const { return network; }
    void leaderboard_sign_in();
    bool leaderboard_sign_in_pending() const { return sign_in_pending_; }
    void leaderboard_post(const std::string& board, double score);
    void leaderboard_show();
    // Rewarded videos: the first service has placements, the second zones.
    void video_a_init(const std::string& game_id, bool test_mode);
    bool video_a_initialized() const { return video_a_init_; }
    bool video_a_is_ready(const std::string& placement) const;
    void video_a_show(const std::string& placement);
    void video_b_init(const std::string& app_id, const std::string& zone_id);
    bool video_b_available() const { return video_b_ready; }
    void video_b_show(const std::string& zone);

    void open_url(const std::string& url);
    void message_box(const std::string& title, const std::string& text);

    // What happened, for tests and dumps.
    std::vector<recorded_event> analytics;
    std::vector<recorded_event> leaderboard;
    std::vector<recorded_event> videos;
    std::vector<std::string> urls;
    std::vector<std::pair<std::string, std::string>> message_boxes;

    // Reports waiting for delivery, in order.
    std::deque<service_report> reports;

    // Run by the engine as each frame begins: records carry the frame number, and a pending
    // sign-in completes.
    void begin_frame(uint64_t f);
    uint64_t frame = 0;
    // The desktop writes what it would send to this file (empty: no file).
    std::string log_path;
    // The window build shows message boxes and opens addresses through these.
    void (*show_message_box)(const std::string& title, const std::string& text) = nullptr;
    void (*open_address)(const std::string& url) = nullptr;

private:
    void write_log(const recorded_event& ev, const char* what);
    bool video_a_init_ = false;
    bool video_b_init_ = false;
    bool sign_in_pending_ = false;
    std::vector<std::pair<std::string, double>> held_posts_;  // board, score; one per board
};

}  // namespace platform
