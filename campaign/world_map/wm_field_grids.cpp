/*
 * Loads the map's saved grid texts into the controller and releases them again. One table of
 * member pointers drives both loops, so loading and freeing cover the same fields.
 */
#include "campaign/world_map/wm_field_grids.hpp"

#include "core/globals.hpp"
#include "platform/engine.hpp"

namespace campaign {

// A new field needs a member in both structs and a row here.
const std::array<wm_field_key, 8> wm_field_keys = {{
    {"wmg_name", &wm_field_grids::wmg_name, &core::p_wm_map::wmg_name},
    {"wmg_lvl", &wm_field_grids::wmg_lvl, &core::p_wm_map::wmg_lvl},
    {"wmg_mi_code", &wm_field_grids::wmg_mi_code, &core::p_wm_map::wmg_mi_code},
    {"wmg_spr_name", &wm_field_grids::wmg_spr_name, &core::p_wm_map::wmg_spr_name},
    {"wmg_color", &wm_field_grids::wmg_color, &core::p_wm_map::wmg_color},
    {"wmg_mi_du", &wm_field_grids::wmg_mi_du, &core::p_wm_map::wmg_mi_du},
    {"wmg_req_mi", &wm_field_grids::wmg_req_mi, &core::p_wm_map::wmg_req_mi},
    {"wmg_unlock_mi", &wm_field_grids::wmg_unlock_mi, &core::p_wm_map::wmg_unlock_mi},
}};

void wm_wmg_create_all_grid(platform::engine& e, wm_field_grids& self) {
    core::globals& gl = core::g(e);
    // Holds the engine by reference, so grids that keep this logger must not outlive it.
    const platform::log_fn log = [&e](const std::string& line) { e.log(line); };
    for (const wm_field_key& k : wm_field_keys) {
        platform::ds_grid& grid = self.*k.grid;
        // A blank grid comes first, so a failed read still leaves one of the right size.
        grid = platform::ds_grid(gl.wmg_mi_state.width(), gl.wmg_mi_state.height(), log);
        if (auto read = platform::ds_grid::from_text(gl.p_wm_map.*k.text)) {
            grid = std::move(*read);
            // The parsed grid was made without the logger, so it is attached after the move.
            grid.set_log(log);
        } else {
            e.log(std::string("[wm_wmg_create_all_grid] ") + k.name + ": damaged grid text");
        }
    }
}

void wm_wmg_destroy_all_grid(wm_field_grids& self) {
    for (const wm_field_key& k : wm_field_keys) self.*k.grid = platform::ds_grid(0, 0);
}

}  // namespace campaign
