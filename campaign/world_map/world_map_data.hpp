#pragma once
// The world map's data: building a new map from the shipped world-map files, the cell states,
// the wrapping neighbours of a cell, and the state update of a won mission.
#include <array>
#include <utility>

namespace platform {
class engine;
}

namespace campaign {

// `mi_state` values. Blocked is only ever a block's display state; it is never stored.
inline constexpr double mi_state_hidden = 0;
inline constexpr double mi_state_blocked = 1;
inline constexpr double mi_state_ready = 2;
inline constexpr double mi_state_cleared = 3;

// The four neighbours of (gx, gy) on a w × h torus, in the order left, right, up, down.
std::array<std::pair<int, int>, 4> wm_neighbours(int gx, int gy, int w, int h);

// The create branch of the start-up's world-map step: builds `p_wm_map` from "wm_grid.csv",
// "story_list.csv" and "main_mi_seq.csv", clears the start cell and readies the cell above it,
// then saves "wmg.gms" with those states in its state text.
void wm_wmg_create_map(platform::engine& e);

// Sets cell (gx, gy) to `state`; for the cleared state also readies each hidden neighbour.
// Saves "wmg.gms" alone, whose state text the next save_all refreshes.
void wm_update_wmg_state_adjacent(platform::engine& e, int gx, int gy, double state);

}  // namespace campaign
