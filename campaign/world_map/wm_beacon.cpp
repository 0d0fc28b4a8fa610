/*
 * Marks the cell of the next main mission on the world map. wm_create_beacon removes the old
 * beacons, takes the first code of the main sequence that reads 0, looks for its cell in the code
 * grid and has beacon_on place an instance on that cell's block. Drawing then picks between the
 * beacon in its place and a pointer at the view's edge. wm_block_grid has to be filled first,
 * because a cell without a block gets no beacon.
 */
#include "campaign/world_map/wm_beacon.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <utility>

#include "campaign/world_map/map_reads.hpp"
#include "campaign/world_map/wm_block.hpp"
#include "campaign/world_map/world_map_data.hpp"
#include "core/globals.hpp"
#include "platform/grid.hpp"

namespace campaign {

namespace {

constexpr double scene_w = 480;

// The cell holding `code`: the leftmost one of the lowest row that holds it.
std::optional<std::pair<int, int>> cell_of(const platform::ds_grid& codes, const std::string& code) {
    // A later row replaces the find, while within a row the first x stays: a code at (3, 2), (1,
    // 5) and (4, 5) gives (1, 5).
    std::optional<std::pair<int, int>> found;
    for (int y = 0; y < codes.height(); ++y)
        for (int x = 0; x < codes.width(); ++x)
            if (codes.get(x, y).text() == code && (!found || y > found->second)) found = std::pair{x, y};
    return found;
}

void beacon_on(platform::engine& e, int gx, int gy) {
    const auto* b = e.find<wm_block>(wm_block_grid(e).at(gx, gy));
    if (!b) return;
    e.create("wm_beacon_next_mi", b->x, b->y).depth = 8999;
}

}  // namespace

void wm_beacon_next_mi::create(platform::engine& e, platform::instance& self) const {
    wm_dragable_parent::create(e, self);
    self.sprite_index = e.sprites.find("spr_beacon");
    self.image_xscale = self.image_yscale = 3;
    self.image_speed = 0.3;
    self.depth = 8999;
}

void wm_beacon_next_mi::draw(platform::engine& e, platform::instance& self, platform::canvas& c) const {
    const double top = e.view.view.y, bottom = e.view.view.y + e.view.view.h;
    if (!(self.x < 0 || self.x > scene_w || self.y < top || self.y > bottom)) {
        c.draw_sprite(self.sprite_index, self.image_index, self.x, self.y, self.image_xscale, self.image_yscale,
                      self.image_angle, self.image_blend, self.image_alpha);
        return;
    }
    const double scene_h = e.scene_definition() ? e.scene_definition()->height : 854;
    // The y difference is negated because screen y grows downward. A beacon straight above the
    // scene's centre gives 90 and is drawn at 180; one straight below gives 270 and is drawn at 0.
    double dir = std::atan2(-(self.y - scene_h / 2), self.x - scene_w / 2) * 180 / std::numbers::pi;
    if (dir < 0) dir += 360;
    c.draw_sprite(self.sprite_index, self.image_index, std::clamp(self.x, 0.0, scene_w),
                  std::clamp(self.y, top, bottom), 2, 2, std::fmod(dir + 90, 360), self.image_blend, 1);
}

void wm_create_beacon(platform::engine& e) {
    core::globals& gl = core::g(e);
    // This comes before the early returns, so no old beacon stays when there is no next mission to
    // show.
    e.with_each("wm_beacon_next_mi", [&e](platform::instance& i) { e.destroy(i); });
    std::string code = "none";
    for (const std::string& c : gl.main_mi_seq_list())
        if (mission_reads_0(e, c)) {
            code = c;
            break;
        }
    e.log("beacon:" + code);
    if (code == "none" || code == "14sunreb32" || code == "16sunra38") return;
    const std::optional<platform::ds_grid> codes = platform::ds_grid::from_text(gl.p_wm_map.wmg_mi_code);
    if (!codes) return;
    // The swap needs the story key to be present and 0; with a missing key the beacon stays on
    // 08spcsta18.
    if (code == "08spcsta18" && story_reads_0(e, "efield_1")) code = "09plaa19";
    // The guardians may be fought in any order, so whichever of the four codes came first, all
    // their uncleared cells get a beacon.
    if (code == "15rag1" || code == "15rag2" || code == "15rag3" || code == "15rag4") {
        for (int y = 0; y < codes->height(); ++y)
            for (int x = 0; x < codes->width(); ++x)
                if (codes->get(x, y).text().find("15rag") != std::string::npos &&
                    gl.wmg_mi_state.get(x, y).number() != mi_state_cleared)
                    beacon_on(e, x, y);
        return;
    }
    if (const auto cell = cell_of(*codes, code)) beacon_on(e, cell->first, cell->second);
}

void install_wm_beacon(platform::engine& e) {
    e.types.add<wm_beacon_next_mi>("wm_beacon_next_mi", "wm_dragable_parent");
}

}  // namespace campaign
