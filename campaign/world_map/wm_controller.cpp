/*
 * Builds the world map when its scene opens, then scrolls it by pointer drag until the scene ends.
 * Creation runs in a fixed order: the controller publishes its id, loads the field grids and sets
 * the loop boundaries, and only then makes the blocks, ship and beacon that depend on them. A
 * press anchors the drag, each step turns the pointer's travel into a `wm_move`, and a release
 * stops it. Block ids, the ship and the highlight pulse sit in the engine-held `wm_scene`, which
 * other map objects read too, so the end of the scene has to reset it.
 */
#include "campaign/world_map/wm_controller.hpp"

#include <nlohmann/json.hpp>

#include "core/scene_backdrop.hpp"
#include "campaign/world_map/map_reads.hpp"
#include "campaign/world_map/wm_beacon.hpp"
#include "campaign/world_map/wm_block.hpp"
#include "campaign/world_map/wm_but_round.hpp"
#include "campaign/world_map/wm_daily_tax.hpp"
#include "campaign/world_map/wm_dragable.hpp"
#include "campaign/world_map/wm_space_tv.hpp"
#include "core/globals.hpp"
#include "core/hooks.hpp"
#include "core/input_guard.hpp"
#include "core/progress_rates.hpp"
#include "core/room_change.hpp"
#include "core/rounding.hpp"
#include "core/saving.hpp"
#include "core/screens/wm_star.hpp"

namespace campaign {

namespace {

// The block handler that `place_ship` runs on the ship's cell.
constexpr int user_no = 8;
constexpr double cell = 64;
// Map pixels scrolled for each pixel of pointer travel.
constexpr double drag_factor = 1.5;

// Falls back to 480 by 854 when the engine has no scene definition.
double room_width(platform::engine& e) { return e.scene_definition() ? e.scene_definition()->width : 480; }
double room_height(platform::engine& e) { return e.scene_definition() ? e.scene_definition()->height : 854; }

// A block exactly on a margin still counts as inside.
bool inside_margins(const wm_block& b) {
    return !(b.x > b.view_margin_xmax || b.x < b.view_margin_xmin || b.y > b.view_margin_ymax ||
             b.y < b.view_margin_ymin);
}

void make_stars(platform::engine& e) {
    // Only whole 64-pixel tiles count: a 480 by 854 scene gives 7 columns and 13 rows, so 91
    // stars. Star 8 then falls in column 1, row 1, at (104, 96) before its shift of up to 16
    // pixels each way.
    const int c = static_cast<int>(room_width(e)) / 64, r = static_cast<int>(room_height(e)) / 64;
    const int pictures[4] = {e.sprites.find("spr_star_1"), e.sprites.find("spr_star_2"), e.sprites.find("spr_star_3"),
                             e.sprites.find("spr_star_4")};
    const platform::colour colours[6] = {platform::colour::white(), {0, 255, 255},  {255, 125, 125},
                                         {255, 228, 79},            {255, 253, 79}, {255, 166, 229}};
    for (int i = 0; i < c * r; ++i) {
        // Drawn into variables first, because C++ leaves the order of evaluating call arguments
        // open and x and y could otherwise swap their random numbers between compilers.
        const double a = static_cast<double>(e.rng.irandom_range(-16, 16));
        const double b = static_cast<double>(e.rng.irandom_range(-16, 16));
        platform::instance& s = e.create("wm_star", 40 + (i % c) * 64 + a, 32 + (i / c) * 64 + b);
        s.depth = 11000;
        s.sprite_index = pictures[e.rng.irandom_range(0, 3)];
        s.image_blend = colours[e.rng.irandom_range(0, 5)];
    }
}

void make_buttons(platform::engine& e) {
    core::globals& gl = core::g(e);
    const platform::view_rect& v = e.view.view;
    const char* types[6] = {"select", "cabin", "gacha", "item", "puzzle", "dnatip"};
    // Ids are kept rather than references, so the second loop can look each button up again and
    // pass over one that is gone.
    std::vector<platform::instance_id> made;
    for (int k = 0; k < 6; ++k) {
        // The row runs from x = 48 to x = 368 in steps of 64.
        auto& b = e.create("wm_but_round", 48 + 64 * k, v.y + v.h - 130).as<wm_but_round_data>();
        b.my_type = types[k];
        made.push_back(b.id);
        // This test has to come before the end of `create`, where showing the same tutorial sets
        // the key to 1.
        if (k == 1 && story_reads_0(e, "0tutwm_1b")) gl.but_cursor_cabin = 1;
    }
    // Handler 0 runs in a second pass, when all six buttons exist and each has its `my_type`.
    for (platform::instance_id id : made)
        if (platform::instance* b = e.get(id)) b->type->user(e, *b, 0);
}

void make_blocks(platform::engine& e, wm_controller_data& c) {
    wm_scene& sc = wm_scene_state(e);
    const int w = static_cast<int>(c.wmg_grid_w), h = static_cast<int>(c.wmg_grid_h);
    // Filled with `none` at full size first, so a cell whose block is not made yet reads as `none`
    // and not out of range.
    sc.wm_block_list.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), platform::none);
    for (int n = 0; n < w * h; ++n) {
        // Row-major order: with a width of 5, n = 13 is column 3, row 2, and its block starts at
        // (192, 128). `place_ship` scrolls the blocks to their real place later.
        const int gx = n % w, gy = n / w;
        auto& b = e.create("wm_block", gx * cell, gy * cell).as<wm_block>();
        sc.wm_block_list[static_cast<std::size_t>(n)] = b.id;
        wm_block_grid(e).set(gx, gy, b.id);
        b.my_n = n;
        b.my_grid_x = gx;
        b.my_grid_y = gy;
        b.wmg_grid_w = w;
        b.wmg_grid_h = h;
        b.my_wm_controller = c.id;
        // Handler 0 comes last, after the block is in both lookups and has its indices, grid size
        // and controller id.
        b.type->user(e, b, 0);
    }
}

// Puts the ship on its cell, centres the map there and sends the ship back from a cell that
// is not cleared; then every block shows exactly while it lies inside its margins.
void place_ship(platform::engine& e) {
    core::globals& gl = core::g(e);
    wm_scene& sc = wm_scene_state(e);
    // The saved ship position is a cell, not pixels; this turns it into the id of the block on
    // that cell.
    const platform::instance_id ship_cell =
        wm_block_grid(e).at(static_cast<int>(gl.p_wm_map.my_ship_xx), static_cast<int>(gl.p_wm_map.my_ship_yy));
    for (platform::instance_id id : sc.wm_block_list) {
        auto* b = e.find<wm_block>(id);
        if (!b) continue;
        b->visible = inside_margins(*b);
        if (id != ship_cell) continue;
        // The ship takes the block's position before the scroll, so the same offset then carries
        // both and they stay aligned.
        if (platform::instance* ship = e.get(sc.my_ship)) {
            ship->x = b->x;
            ship->y = b->y;
        }
        // The offset that brings the block to the middle: in a 480 by 854 scene a block at (192,
        // 128) needs (48, 299) to reach (240, 427).
        wm_move(e, room_width(e) / 2 - b->x, room_height(e) / 2 - b->y);
        b->type->user(e, *b, user_no);
    }
    for (platform::instance_id id : sc.wm_block_list)
        if (auto* b = e.find<wm_block>(id)) b->visible = inside_margins(*b);
}

// Starts a tutorial over the map once; true when it did.
bool overlay_once(platform::engine& e, const std::string& key) {
    core::globals& gl = core::g(e);
    if (const auto& show = core::core_hooks(e).show_story_overlay) show(e, key, 0, room_height(e) / 2 - 100, 1000);
    // Marked and saved at once, so the key no longer reads 0 on the next visit. This happens even
    // when no overlay hook is set.
    gl.story_map()[key] = 1;
    core::save_all(e);
    return true;
}

}  // namespace

std::string wm_controller_data::dump_fields() const {
    return nlohmann::json{{"start_drag", start_drag}, {"x_move", x_move}, {"y_move", y_move},
                          {"loop_boundary_l", loop_boundary_l}, {"loop_boundary_r", loop_boundary_r},
                          {"loop_boundary_t", loop_boundary_t}, {"loop_boundary_b", loop_boundary_b}}
        .dump();
}

void wm_controller::create(platform::engine& e, platform::instance& self) const {
    auto& c = self.as<wm_controller_data>();
    core::globals& gl = core::g(e);
    wm_scene& sc = wm_scene_state(e);
    const platform::view_rect& v = e.view.view;
    // 1, 2. The cleared count, and no mission under way.
    core::update_domination_rate(e);
    const double cleared = gl.p_data_map.total_cleared_block;
    c.visible = false;
    // Published before any map object is made: `wm_dragable_parent::create` finds the controller
    // through this id and copies its boundaries.
    gl.rm_controller = c.id;
    gl.mi_grid_x = gl.mi_grid_y = gl.mi_n = gl.mi_lvl = -1;
    gl.mi_code = "";
    gl.script_current = "";
    // 3. The gold and turn bar, and the pause button.
    e.create("ui_counter_gold", 0, v.y);
    // The pause button is made only where its type is registered.
    if (e.types.find("but_pause")) e.create("but_pause", 454, v.y + 43).depth = 5000;
    // 4. The menu, once two cells are cleared.
    if (cleared > 1) make_buttons(e);
    // 5. The stars.
    make_stars(e);
    // 6. The grids and the torus.
    sc.wm_block_list.clear();
    sc.moving_in_progress = 0;
    c.wmg_grid_w = gl.wmg_mi_state.width();
    c.wmg_grid_h = gl.wmg_mi_state.height();
    wm_block_grid(e).resize(static_cast<int>(c.wmg_grid_w), static_cast<int>(c.wmg_grid_h));
    // Uses the size of `wmg_mi_state`, and comes before the blocks so that the cell data is in
    // place when their handlers run.
    wm_wmg_create_all_grid(e, c);
    sc.fade_count = 1;
    c.fade_speed = -0.03;
    // The torus is centred on the scene, 32 being half a cell. Ten columns in a scene 480 wide
    // give -80 to 560, a period of 640 or exactly ten cells. These four values must be set before
    // the blocks, since each object copies them only once.
    c.loop_boundary_l = room_width(e) / 2 - c.wmg_grid_w * 32;
    c.loop_boundary_r = room_width(e) / 2 + c.wmg_grid_w * 32;
    c.loop_boundary_t = room_height(e) / 2 - c.wmg_grid_h * 32;
    c.loop_boundary_b = room_height(e) / 2 + c.wmg_grid_h * 32;
    // 7, 8. The blocks and the ship.
    make_blocks(e, c);
    // This position is provisional; `place_ship` moves the ship to its cell.
    platform::instance& ship = e.create("wm_my_ship", c.x, c.y);
    ship.depth = 9000;
    sc.my_ship = ship.id;
    // 9, 10. The ship's cell in the middle, and the beacon.
    place_ship(e);
    wm_create_beacon(e);
    // 11. A new game's first visit goes to the opening story.
    if (story_reads_0(e, "0_start_1")) {
        gl.script_current = "0_start_1";
        // Marked and saved before the room change, so coming back to the map does not start the
        // story again. The early return also leaves the blimp, the tax and the tutorials to a
        // later visit.
        gl.story_map()["0_start_1"] = 1;
        core::save_all(e);
        core::room_change_p(e, "rm_story", -1);
        return;
    }
    // 12. Maybe the blimp, then the daily tax.
    wm_maybe_make_blimp(e);
    wm_daily_tax(e, self);
    // 13, 14. The map's tutorials, one a visit.
    if (story_reads_0(e, "0tutwm_1"))
        overlay_once(e, "0tutwm_1");
    else if (story_reads_0(e, "0tutwm_1b") && cleared >= 2)
        overlay_once(e, "0tutwm_1b");
}

void wm_controller::step(platform::engine& e, platform::instance& self) const {
    auto& c = self.as<wm_controller_data>();
    wm_scene& sc = wm_scene_state(e);
    sc.fade_count += c.fade_speed;
    // The speed flips after the value has passed a limit, so `fade_count` can lie slightly outside
    // 0 to 1. From 1 it falls by 0.03 a step, reaches -0.02 on step 34 and then climbs.
    if (sc.fade_count > 1 || sc.fade_count < 0) c.fade_speed = -c.fade_speed;
    if (c.start_drag != 1) return;
    const double px = e.pointer_x(), py = e.pointer_y();
    // Travel since the last step, not since the press: 10 pixels of pointer movement scroll the
    // map by 15.
    c.x_move = drag_factor * (px - c.mx_ori);
    c.y_move = drag_factor * (py - c.my_ori);
    wm_move(e, c.x_move, c.y_move);
    // The anchor follows the pointer; left at the press point, it would add the same distance
    // again on every step.
    c.mx_ori = px;
    c.my_ori = py;
}

void wm_controller::global_press(platform::engine& e, platform::instance& self) const {
    if (core::input_blocked(e)) return;
    auto& c = self.as<wm_controller_data>();
    c.start_drag = 1;
    // Anchoring at the press point keeps the map from jumping on the first step of a drag.
    c.mx_ori = e.pointer_x();
    c.my_ori = e.pointer_y();
    c.x_move = c.y_move = 0;
}

void wm_controller::global_release(platform::engine&, platform::instance& self) const {
    // There is no input guard here, so a drag still ends if input became blocked after it began.
    self.as<wm_controller_data>().start_drag = 0;
}

void wm_controller::scene_end(platform::engine& e, platform::instance& self) const {
    auto& c = self.as<wm_controller_data>();
    wm_scene& sc = wm_scene_state(e);
    // `wm_scene` belongs to the engine and outlives this controller, so ids left here would point
    // at objects of a closed scene.
    sc.wm_block_list.clear();
    sc.wm_block_list.shrink_to_fit();
    sc.moving_in_progress = 0;
    sc.my_ship = sc.blimp = platform::none;
    wm_block_grid(e).resize(0, 0);
    wm_wmg_destroy_all_grid(c);
}

void wm_move(platform::engine& e, double dx, double dy) {
    // Rounded once for the whole map, so blocks, ship and beacon shift by the same whole number
    // and keep their spacing.
    const double mx = core::round_whole(dx), my = core::round_whole(dy);
    // 1. The map objects, wrapping on the torus.
    e.with_each("wm_dragable_parent", [mx, my](platform::instance& i) {
        auto& d = i.as<wm_dragable>();
        d.x = wm_wrap(d.x + mx, d.loop_boundary_l, d.loop_boundary_r);
        d.y = wm_wrap(d.y + my, d.loop_boundary_t, d.loop_boundary_b);
    });
    // 2. Blocks show only inside their margins.
    e.with_each("wm_block", [](platform::instance& i) { i.visible = inside_margins(i.as<wm_block>()); });
    // 3. The stars, at a third, wrapping on the scene.
    const double sx = core::round_whole(dx / 3), sy = core::round_whole(dy / 3);
    const double w = room_width(e), h = room_height(e);
    e.with_each("wm_star", [sx, sy, w, h](platform::instance& i) {
        i.x = wm_wrap(i.x + sx, 0, w);
        i.y = wm_wrap(i.y + sy, 0, h);
    });
    // 4. An open popup stays beside its block.
    if (core::popup_exists(e))
        e.with_each("popup_msg_parent", [mx, my](platform::instance& i) {
            // Popups shift without wrapping, unlike the block they belong to.
            i.x += mx;
            i.y += my;
        });
    // 5. The backdrop, at a quarter.
    platform::background_layer& bg = e.layer(0);
    bg.x += core::round_whole(dx / 4);
    bg.y += core::round_whole(dy / 4);
}

void install_wm_controller(platform::engine& e) {
    e.types.add<wm_controller>("wm_controller", "");
    // The map's backdrop: a tile that scrolls without end.
    core::set_scene_backdrop(e, "rm_wm", "spr_bg_map");
}

}  // namespace campaign
