#pragma once
// The automatic player: runs the real game from a save folder and plays it through its input
// path only (taps, holds, drags), deciding each frame from what is on the screen. It follows
// the main story: the beacon's mission (clearing a path of ready cells to it), the sun's
// missions, team selection with the strongest crew, the battles by touching charged crew.
// Deterministic for a seed. Its rules are its own; the game knows nothing of it.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace platform {
class engine;
}

namespace autoplay {

struct options {
    std::string save_dir;
    std::string data_dir;
    uint64_t seed = 1;
    std::optional<double> until_day;     // stop once the calendar reaches it
    std::string until_scene;             // stop on entering this scene
    std::string until_mission;           // stop once this mission code is won
    uint64_t max_frames = 3'000'000;     // a run that gets nowhere ends here
    std::string summary;                 // JSON summary file
    std::string dump;                    // the replay tool's dump at the end
    bool trace = false;                  // scene changes and results on stderr
    std::set<std::string> pass_over;     // main missions not played: the next one is sought instead
};

struct summary {
    std::map<std::string, int> won, lost;  // by mission code
    double days = 0, gold = 0;
    int deaths = 0;
    int eggs_bought = 0, fired = 0;  // eggs drawn at the egg machine, members fired for their rooms
    uint64_t frames = 0;
    // Why the run ended: "day", "scene", "mission", "final story", "frames", "failure", or "no crew"
    // (too few to field a team, no egg on the way and none to buy).
    std::string end;
    std::string to_json() const;
};

// Plays one game until a stop condition holds; fills `out`. Returns 0 when the run reached its
// goal, 1 when the game failed or the run got nowhere.
int play(platform::engine& e, const options& o, summary& out);

// Reads the command line; on failure returns false with a message.
bool parse_args(int argc, char** argv, options& out, std::string& error);

// A whole run from the command line's options: boots the game, plays, writes the summary and dump.
int run(const options& o);

}  // namespace autoplay
