#pragma once
// The headless driver: runs the real game from a script of timed input and dumps its state.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform {
class engine;
}

namespace replay {

struct script_event {
    uint64_t frame = 0;
    std::string verb;
    std::vector<std::string> args;
    int line = 0;
};

struct options {
    std::string save_dir;
    std::string data_dir;
    std::string cache_dir;  // the picture cache's folder; empty: pictures made every run
    uint64_t seed = 1;
    std::optional<uint64_t> frames;
    std::string script;
    std::string os = "desktop";
    bool network = false;
    bool video_a = false, video_b = false;
    std::optional<double> clock;
    std::string dump;
    std::vector<std::pair<uint64_t, std::string>> dump_at;
    std::vector<std::pair<uint64_t, std::string>> shot_at;
};

// Reads the command line; on failure returns false with a message.
bool parse_args(int argc, char** argv, options& out, std::string& error);
// Reads a script; on failure returns nothing and sets "line N: why".
std::optional<std::vector<script_event>> parse_script(const std::string& text, std::string& error);
// A run's events by frame, with the derived ones (a tap's release, a drag's moves).
std::multimap<uint64_t, script_event> expand(const std::vector<script_event>& events);
// Parses "YYYY-MM-DDTHH:MM:SS" into the saveable date-time number.
std::optional<double> parse_clock(const std::string& s);

// Sets an engine up as the replay runs it (save and data folders, fakes, seed).
void configure(platform::engine& e, const options& o);
// Applies the script events of one frame, before that frame runs.
void apply_event(platform::engine& e, const script_event& ev);
// One JSON object of the engine's state.
std::string dump_state(platform::engine& e);

// A whole run; returns the exit status (0 clean, 1 game failure, 2 bad arguments or script).
int run(const options& o);

}  // namespace replay
