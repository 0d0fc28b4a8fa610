#pragma once
// What the later subsystems lend the game core: filled by their installers, called by the core.
// An empty hook does nothing.
#include <functional>
#include <string>

namespace platform {
class engine;
}

namespace core {

struct hooks {
    // Builds a new world map from the shipped world-map files into `p_wm_map` and
    // `wmg_mi_state`, saves "wmg.gms", then gives the start cells their states in memory.
    std::function<void(platform::engine&)> new_world_map;
    // Adds the new game's crew records to `crew_data_map_list` (the unlocked map is made first).
    std::function<void(platform::engine&)> new_crew_records;
    // Posts the three scores to the leaderboards.
    std::function<void(platform::engine&)> post_highscore;
    // Starts the story `key` as an overlay at (x, y) with the given depth (the story screens fill it).
    std::function<void(platform::engine&, const std::string& key, double x, double y, double depth)>
        show_story_overlay;
    // Clears the mission globals after a mission ends or is quit.
    std::function<void(platform::engine&)> after_mission_reset;
    // The life penalty of crew record `crew_i` (does not save).
    std::function<void(platform::engine&, int crew_i)> life_penalty;
    // Gives one ship-puzzle block of a reward shape and saves the puzzle file.
    std::function<void(platform::engine&)> puzzle_block_reward;
    // Gives one ship-puzzle block of a random shape and saves the puzzle file.
    std::function<void(platform::engine&)> puzzle_block_random;
    // Every unit of a side ("ally" or "enemy") within the scene takes `amount` through its
    // damage handler (the desktop debug keys).
    std::function<void(platform::engine&, const std::string& side, double amount)> debug_damage;
};

hooks& core_hooks(platform::engine& e);

}  // namespace core
