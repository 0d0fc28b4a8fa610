#pragma once
// The world map's block family: one block object per cell, the grid that finds a cell's block,
// and the two searches by which the ship is sent back to a cleared cell.
#include <vector>

#include "platform/instance.hpp"

namespace platform {
class engine;
}

namespace campaign {

struct wm_block : platform::instance {
    static constexpr const char* family_name = "wm_block";
    double my_n = 0;  // gy × W + gx
    double my_grid_x = 0, my_grid_y = 0;
    double wmg_grid_w = 0, wmg_grid_h = 0;
    double my_block_state = 0;  // the display `mi_state`
};

// `wm_block_grid`: the block of every cell, filled by the world-map controller.
struct block_grid {
    int width = 0, height = 0;
    std::vector<platform::instance_id> ids;  // row by row

    // Every cell without a block.
    void resize(int w, int h);
    // The cell's block; none outside the grid.
    platform::instance_id at(int gx, int gy) const;
    void set(int gx, int gy, platform::instance_id id);
};
block_grid& wm_block_grid(platform::engine& e);

// What the searches return when no block matches.
inline constexpr platform::instance_id wm_no_block = -1;

// Run as a block: the first of the four neighbour blocks of (gx, gy), left, right, up, down
// (wrapping over the block's `wmg_grid_w` × `wmg_grid_h`), whose `my_block_state` is `state`.
platform::instance_id wm_adjacent_find_state(platform::engine& e, const wm_block& self, int gx, int gy,
                                             double state);
// The first cleared block of the ring around the sun, in the order (12, 13), (12, 14),
// (15, 13), (15, 14), (13, 12), (14, 12), (13, 15), (14, 15).
platform::instance_id wm_custom_find_state_sun(platform::engine& e);

}  // namespace campaign
