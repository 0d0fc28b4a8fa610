#pragma once
// The eight per-field cell grids of the world map, as fields of the object that loaded them
// (the world-map controller). Each is W × H, one sub-field of every cell; `wmg_lvl` holds
// numbers, the others texts.
#include <array>
#include <string>

#include "core/saved_maps.hpp"
#include "platform/grid.hpp"

namespace platform {
class engine;
}

namespace campaign {

struct wm_field_grids {
    platform::ds_grid wmg_name, wmg_lvl, wmg_mi_code, wmg_spr_name, wmg_color, wmg_mi_du, wmg_req_mi,
        wmg_unlock_mi;
};

// Each field grid beside the key of `p_wm_map` that keeps it as grid text, in sub-field order.
struct wm_field_key {
    const char* name;
    platform::ds_grid wm_field_grids::*grid;
    std::string core::p_wm_map::*text;
};
extern const std::array<wm_field_key, 8> wm_field_keys;

// Makes the caller's eight grids, each the size of `wmg_mi_state`, and fills each from the
// grid text under its key in `p_wm_map`. A damaged text leaves its grid all 0, with a log line.
void wm_wmg_create_all_grid(platform::engine& e, wm_field_grids& self);
// Frees the caller's eight grids.
void wm_wmg_destroy_all_grid(wm_field_grids& self);

}  // namespace campaign
