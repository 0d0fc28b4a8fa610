#pragma once
// What the later subsystems lend the game core: filled by their installers, called by the core.
// An empty hook does nothing.
#include <functional>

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
};

hooks& core_hooks(platform::engine& e);

}  // namespace core
