#pragma once
// The world map's block family: one block object per cell, the grid that finds a cell's block,
// and the two searches by which the ship is sent back to a cleared cell. A block sets itself up
// from its cell, draws its state, and answers a tap with a refusal or an offer.
#include <string>
#include <vector>

#include "campaign/world_map/wm_dragable.hpp"
#include "platform/instance.hpp"

namespace platform {
class engine;
}

namespace campaign {

struct wm_block : wm_dragable {
    static constexpr const char* family_name = "wm_block";
    double my_n = 0;  // gy × W + gx
    double my_grid_x = 0, my_grid_y = 0;
    double wmg_grid_w = 0, wmg_grid_h = 0;
    double my_block_state = 0;  // the display `mi_state`
    platform::instance_id my_wm_controller = platform::none;

    // Copied from the cell at set-up, then changed by the set-up rules.
    std::string text, mi_code, spr_name, color, mi_du, req_mi, unlock_mi;
    double lvl = 0;
    double is_sun = 0;
    double dark_sun_alpha = 0;
    int spr_obj = -1;           // the cell's picture; -1 while none
    double cell_frame = 0;      // the frame the cell's picture is drawn at
    double cell_frame_speed = 0;
    double map_spd_fac = 2;     // divisor of the glide and the re-centring
    double fade_count = 1;      // opacity of the blocked highlight
    double x_mouse_pressed = 0, y_mouse_pressed = 0;
    double view_margin_xmin = 0, view_margin_xmax = 0, view_margin_ymin = 0, view_margin_ymax = 0;

    std::string dump_fields() const override;
};

class wm_block_type : public wm_dragable_typed<wm_block> {
public:
    void create(platform::engine& e, platform::instance& self) const override;
    void user(platform::engine& e, platform::instance& self, int n) const override;
    void press(platform::engine& e, platform::instance& self) const override;
    void release(platform::engine& e, platform::instance& self) const override;
    void timer(platform::engine& e, platform::instance& self, int k) const override;
    void step(platform::engine& e, platform::instance& self) const override;
    void draw(platform::engine& e, platform::instance& self, platform::canvas& c) const override;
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

// Run as a block: sends the ship to the first cleared neighbour, else to the first cleared cell
// of the sun ring; with neither, the ship stays where it is.
void wm_push_ship_to_clared_block(platform::engine& e, wm_block& self);

// The texts of the tap's popups in the player's language; `lvl` is shown whole.
std::string wm_refusal_text(const std::string& lang, char which);
std::string wm_offer_text(const std::string& lang, const std::string& kind, double lvl);

void install_wm_block(platform::engine& e);

}  // namespace campaign
