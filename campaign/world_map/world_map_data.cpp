/*
 * Builds a fresh world map from three shipped lists and later moves it forward as missions are
 * won. Creation parses each grid cell into one grid per field, stores those grids as text in the
 * saved map, fills the progress maps with zeros and puts the ship on the start cell. The live cell
 * states sit in a separate grid in the globals, which both entry points change before they save
 * the same file.
 */
#include "campaign/world_map/world_map_data.hpp"

#include <string>

#include "campaign/world_map/wm_cell_record.hpp"
#include "campaign/world_map/wm_field_grids.hpp"
#include "core/globals.hpp"
#include "core/saving.hpp"
#include "core/tables_csv.hpp"
#include "platform/engine.hpp"

namespace campaign {

namespace {

// The second modulo is needed because % keeps the sign of its left side: wrap(-1, 8) is (-1 + 8) %
// 8 = 7, and wrap(8, 8) is 0. n must not be zero.
int wrap(int v, int n) { return ((v % n) + n) % n; }

// The returned function holds the engine by reference, so nothing may keep it longer than the
// engine lives.
platform::log_fn logger(platform::engine& e) {
    return [&e](const std::string& line) { e.log(line); };
}

// The records of a shipped list file, or none when it cannot be read (logged).
std::optional<core::csv_table> read_list(platform::engine& e, const char* name) {
    return core::csv_table::read(e.data_dir, name, 0, logger(e));
}

}  // namespace

std::array<std::pair<int, int>, 4> wm_neighbours(int gx, int gy, int w, int h) {
    return {{{wrap(gx - 1, w), gy}, {wrap(gx + 1, w), gy}, {gx, wrap(gy - 1, h)}, {gx, wrap(gy + 1, h)}}};
}

void wm_wmg_create_map(platform::engine& e) {
    core::globals& gl = core::g(e);
    core::p_wm_map& map = gl.p_wm_map;
    // Resetting first matters because main_mi_seq_list is only appended to below; old entries
    // would otherwise stay in front.
    map = core::p_wm_map{};
    map.dark_sun_alpha = -0.1;

    const platform::ds_grid csv = core::csv_to_ds_grid(e, "wm_grid.csv", ',');
    const int w = csv.width(), h = csv.height();
    wm_field_grids fields;
    // Each key pairs a grid member with a text member of the map, so this loop sizes all the field
    // grids and the one after the parse writes them out. A new field needs its own set call in
    // between.
    for (const wm_field_key& k : wm_field_keys) fields.*k.grid = platform::ds_grid(w, h, logger(e));
    gl.wmg_mi_state = platform::ds_grid(w, h, logger(e));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const wm_cell_record c = wm_cell_record::parse(csv.get(x, y).text());
            fields.wmg_name.set(x, y, c.name);
            fields.wmg_lvl.set(x, y, c.lvl);
            fields.wmg_mi_code.set(x, y, c.mi_code);
            fields.wmg_spr_name.set(x, y, c.spr_name);
            fields.wmg_color.set(x, y, c.color);
            fields.wmg_mi_du.set(x, y, c.mi_du);
            fields.wmg_req_mi.set(x, y, c.req_mi);
            fields.wmg_unlock_mi.set(x, y, c.unlock_mi);
            gl.wmg_mi_state.set(x, y, mi_state_hidden);
        }
    for (const wm_field_key& k : wm_field_keys) map.*k.text = (fields.*k.grid).to_text();

    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::string& code = fields.wmg_mi_code.get(x, y).text();
            // Cells holding the literal text "code" get no entry, and cells that share a code
            // share one entry.
            if (code != "code") map.special_mi_state_map[code] = 0;
        }
    map.special_mi_state_map["16sunra38"] = 0;

    // The first two columns joined by "_" form the key, so "a" and "b" give "a_b". An unreadable
    // list leaves its part empty and creation goes on.
    if (const auto list = read_list(e, "story_list.csv"))
        for (std::size_t i = 0; i < list->size(); ++i) map.story_map[list->text(i, 0) + "_" + list->text(i, 1)] = 0;
    if (const auto list = read_list(e, "main_mi_seq.csv"))
        for (std::size_t i = 0; i < list->size(); ++i) map.main_mi_seq_list.push_back(list->text(i, 0));

    // The flag ends both loops, so with several start cells the first in row order counts.
    bool found = false;
    for (int y = 0; y < h && !found; ++y)
        for (int x = 0; x < w && !found; ++x) {
            if (fields.wmg_mi_code.get(x, y).text() != "0_start") continue;
            found = true;
            e.log("wmg start found");
            map.my_ship_xx = x;
            map.my_ship_yy = y;
            gl.wmg_mi_state.set(x, y, mi_state_cleared);
            gl.wmg_mi_state.set(x, y - 1, mi_state_ready);  // not wrapped: the start is below the top row
        }
    if (!found) e.log("[wm_wmg_create_map] no \"0_start\" cell");

    // The state text holds the start cells from the first write on, so no file can hold a map
    // without a cell to play.
    map.wmg_mi_state = gl.wmg_mi_state.to_text();
    core::save_one(e, core::wm_save_file, std::string(core::wm_save_file) + " first created");
}

void wm_update_wmg_state_adjacent(platform::engine& e, int gx, int gy, double state) {
    platform::ds_grid& grid = core::g(e).wmg_mi_state;
    if (grid.inside(gx, gy)) {
        grid.set(gx, gy, state);
        // Neighbours wrap, so clearing x = 0 on a grid 10 wide also looks at x = 9. Those already
        // ready or cleared keep their state.
        if (state == mi_state_cleared)
            for (const auto& [nx, ny] : wm_neighbours(gx, gy, grid.width(), grid.height()))
                if (grid.get(nx, ny).number() == mi_state_hidden) grid.set(nx, ny, mi_state_ready);
    } else {
        e.log("[wm_update_wmg_state_adjacent] no cell (" + std::to_string(gx) + ", " + std::to_string(gy) + ")");
    }
    core::save_one(e, core::wm_save_file);
}

}  // namespace campaign
