#include "campaign/world_map/wm_block.hpp"

#include "campaign/world_map/world_map_data.hpp"
#include "platform/engine.hpp"

namespace campaign {

namespace {

// The block at a cell, when it still exists.
const wm_block* block_at(platform::engine& e, int gx, int gy) {
    const platform::instance_id id = wm_block_grid(e).at(gx, gy);
    return id == platform::none ? nullptr : e.find<wm_block>(id);
}

}  // namespace

void block_grid::resize(int w, int h) {
    width = w > 0 ? w : 0;
    height = h > 0 ? h : 0;
    ids.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), platform::none);
}

platform::instance_id block_grid::at(int gx, int gy) const {
    if (gx < 0 || gy < 0 || gx >= width || gy >= height) return platform::none;
    return ids[static_cast<std::size_t>(gy) * static_cast<std::size_t>(width) + static_cast<std::size_t>(gx)];
}

void block_grid::set(int gx, int gy, platform::instance_id id) {
    if (gx < 0 || gy < 0 || gx >= width || gy >= height) return;
    ids[static_cast<std::size_t>(gy) * static_cast<std::size_t>(width) + static_cast<std::size_t>(gx)] = id;
}

block_grid& wm_block_grid(platform::engine& e) { return e.state<block_grid>(); }

platform::instance_id wm_adjacent_find_state(platform::engine& e, const wm_block& self, int gx, int gy,
                                             double state) {
    const int w = static_cast<int>(self.wmg_grid_w), h = static_cast<int>(self.wmg_grid_h);
    if (w <= 0 || h <= 0) return wm_no_block;
    for (const auto& [nx, ny] : wm_neighbours(gx, gy, w, h))
        if (const wm_block* b = block_at(e, nx, ny); b && b->my_block_state == state) return b->id;
    return wm_no_block;
}

platform::instance_id wm_custom_find_state_sun(platform::engine& e) {
    constexpr int ring[8][2] = {{12, 13}, {12, 14}, {15, 13}, {15, 14}, {13, 12}, {14, 12}, {13, 15}, {14, 15}};
    for (const auto& [x, y] : ring)
        if (const wm_block* b = block_at(e, x, y); b && b->my_block_state == mi_state_cleared) return b->id;
    return wm_no_block;
}

}  // namespace campaign
