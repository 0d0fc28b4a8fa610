#pragma once
// The world-map screen's controller: it builds the scene (bar, pause, menu, stars, the blocks of
// every cell, the ship, the beacon), sends a new game to its opening story, adds the blimp and
// pays the daily tax, shows the map's tutorials, pulses the ready highlight and scrolls the wrapping map by drag.
#include "campaign/world_map/wm_field_grids.hpp"
#include "platform/engine.hpp"

namespace campaign {

struct wm_controller_data : platform::instance, wm_field_grids {
    static constexpr const char* family_name = "wm_controller";
    double wmg_grid_w = 0, wmg_grid_h = 0;
    double loop_boundary_l = 0, loop_boundary_r = 0, loop_boundary_t = 0, loop_boundary_b = 0;
    double start_drag = 0;
    double mx_ori = 0, my_ori = 0;
    double x_move = 0, y_move = 0;
    double fade_speed = -0.03;
    std::string dump_fields() const override;
};

class wm_controller : public platform::typed<wm_controller_data> {
public:
    void create(platform::engine& e, platform::instance& self) const override;
    void step(platform::engine& e, platform::instance& self) const override;
    void global_press(platform::engine& e, platform::instance& self) const override;
    void global_release(platform::engine& e, platform::instance& self) const override;
    void scene_end(platform::engine& e, platform::instance& self) const override;
};

// Scrolls everything on the map by (dx, dy): the map objects by the offset, the stars by a
// third, the backdrop by a quarter, each rounded; open popups move with the map.
void wm_move(platform::engine& e, double dx, double dy);

void install_wm_controller(platform::engine& e);

}  // namespace campaign
