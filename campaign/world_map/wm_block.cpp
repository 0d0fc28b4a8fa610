/*
 * Runs a world-map cell from set-up to the answer given in its popup. User event 0 fills the block
 * from the controller's grids and applies the mission rules, so the grid position and controller
 * id have to be set before it. A tap stores the ship's new cell, starts one timer that scrolls the
 * map and one that moves the ship, and opens a popup. User event 7 passes the mission to the
 * globals and changes room; event 8 sends the ship back to a cleared cell. Blocks reach one
 * another through the shared block_grid.
 */
#include "campaign/world_map/wm_block.hpp"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "campaign/world_map/map_reads.hpp"
#include "campaign/world_map/wm_controller.hpp"
#include "campaign/world_map/world_map_data.hpp"
#include "core/globals.hpp"
#include "core/input_guard.hpp"
#include "core/popup.hpp"
#include "core/room_change.hpp"
#include "core/saving.hpp"
#include "core/sound.hpp"
#include "platform/engine.hpp"
#include "platform/text_layout.hpp"
#include "core/rounding.hpp"

namespace campaign {

namespace {

constexpr int user_setup = 0;
constexpr int user_yes = 7;
constexpr int user_no = 8;
constexpr int timer_recentre = 4;
constexpr int timer_glide = 5;
constexpr int tap_sound = 5;
constexpr double tap_tolerance = 4;  // pixels the block may have moved between press and release
constexpr int tutorial_x = 10, tutorial_y = 16;

// The block at a cell, when it still exists.
const wm_block* block_at(platform::engine& e, int gx, int gy) {
    const platform::instance_id id = wm_block_grid(e).at(gx, gy);
    return id == platform::none ? nullptr : e.find<wm_block>(id);
}

wm_controller_data* controller_of(platform::engine& e, const wm_block& b) {
    platform::instance* c = e.get(b.my_wm_controller);
    // The family is compared before the cast, so an id that belongs to another kind of instance
    // gives null, just like a missing one.
    if (!c || !c->type || c->type->family() != std::string(wm_controller_data::family_name)) return nullptr;
    return &c->as<wm_controller_data>();
}

// With codes that hold 0 or 1 the sum is the number of missions won, and a missing code adds 0.
double sum_of(platform::engine& e, std::initializer_list<const char*> codes) {
    double s = 0;
    for (const char* c : codes) s += map_value_or_0(core::g(e).special_mi_state_map(), c);
    return s;
}

// The state and level are kept, so the cell can still be played as an ordinary mission. spr_obj is
// kept too, but draw tests spr_name and so leaves the picture out.
void make_generic(wm_block& b) {
    b.mi_code = "code";
    b.spr_name = "spr_none";
    b.color = "none";
    b.mi_du = "du_perma";
    b.req_mi = "req_none";
    b.unlock_mi = "unlock_none";
}

// Shows (1) or hides (0) the beacons and the tutorial hand.
void set_markers_alpha(platform::engine& e, double alpha) {
    // A type that is not registered is skipped.
    for (const char* t : {"wm_beacon_next_mi", "wm_hand_cursor"})
        if (e.types.find(t)) e.with_each(t, [alpha](platform::instance& i) { i.image_alpha = alpha; });
}

const char* pick(const std::string& lang, const char* en, const char* cn, const char* zh) {
    if (lang == "cn") return cn;
    if (lang == "zh") return zh;
    return en;
}

// The order of the rules matters, since later ones read the code, duration and state that earlier
// ones have changed. The sun, the shut energy field and the dino robot return early and skip the
// rest. Changes go to the block's own copy; the stored state grid is not written.
void setup(platform::engine& e, wm_block& b) {
    core::globals& gl = core::g(e);
    const int gx = static_cast<int>(b.my_grid_x), gy = static_cast<int>(b.my_grid_y);
    // 1. The cell's sub-fields and its stored state.
    if (const wm_controller_data* c = controller_of(e, b)) {
        b.text = c->wmg_name.get(gx, gy).text();
        b.lvl = c->wmg_lvl.get(gx, gy).number();
        b.mi_code = c->wmg_mi_code.get(gx, gy).text();
        b.spr_name = c->wmg_spr_name.get(gx, gy).text();
        b.color = c->wmg_color.get(gx, gy).text();
        b.mi_du = c->wmg_mi_du.get(gx, gy).text();
        b.req_mi = c->wmg_req_mi.get(gx, gy).text();
        b.unlock_mi = c->wmg_unlock_mi.get(gx, gy).text();
    }
    // The state comes from the globals rather than the controller, so it is read even when the
    // controller was not found.
    b.my_block_state = gl.wmg_mi_state.get(gx, gy).number();
    // 2, 3. The sun and the cell's picture.
    if (b.mi_code == "14sunreb32") {
        b.is_sun = 1;
        b.dark_sun_alpha = gl.p_wm_map.dark_sun_alpha;
    }
    if (b.spr_name != "spr_none") b.spr_obj = e.sprites.find(b.spr_name);
    // The sun's picture spans its four cells, so its cell is drawn over the other three.
    if (b.is_sun == 1 && b.spr_name == "spr_wm_sun") b.depth -= 1;
    // 4. The sun turns into the last mission once the four guardians are won.
    if (b.is_sun == 1) {
        // tap shows the new level and answer_yes passes on the new code, so the same cell offers
        // 16sunra38 at level 38 from here on. With three guardians won the sum is 3 and nothing
        // changes.
        if (sum_of(e, {"15rag1", "15rag2", "15rag3", "15rag4"}) == 4) {
            b.lvl = 38;
            b.mi_code = "16sunra38";
        }
        return;
    }
    // 5. The energy field is shut once its story was queued, until the station is won.
    if (b.mi_code == "efield" && !mission_won(e, "08spcsta18") && story_reads_1(e, "efield_1")) {
        // The code and picture stay, so the field is still visible, but a tap on it is refused.
        b.my_block_state = mi_state_blocked;
        return;
    }
    // 6. The dino robot waits for the five dinosaurs, and plays once.
    if (b.mi_code == "dinrob") {
        // Four dinosaurs won give 4 < 5, so the cell looks like an ordinary one. It does so again
        // after the robot is beaten.
        if (sum_of(e, {"din1", "din2", "din3", "din4", "din5"}) < 5 || mission_won(e, "dinrob")) make_generic(b);
        return;
    }
    // 7. A required mission not yet won.
    if (b.req_mi != "req_none" && !mission_won(e, b.req_mi)) {
        // A one-time mission is disguised as an ordinary cell until its requirement is won, while
        // a lasting one stays visible and turns from ready to blocked. Hidden and cleared states
        // are left alone. make_generic also sets mi_du to "du_perma", so rule 8 does not apply to
        // the cell afterwards.
        if (b.mi_du == "du_1time")
            make_generic(b);
        else if (b.my_block_state == mi_state_ready)
            b.my_block_state = mi_state_blocked;
    }
    // 8. A one-time mission already won.
    if (b.mi_du == "du_1time" && mission_won(e, b.mi_code)) make_generic(b);
    // 9. A cleared cell replays as a generic mission; asteroid fields and tips keep their codes.
    if (b.my_block_state == mi_state_cleared && b.mi_code != "asteroid" &&
        b.mi_code.find("dnatip") == std::string::npos)
        b.mi_code = "code";
    // 10. A cleared asteroid field shows its rocks, tumbling from a random frame.
    if (b.mi_code == "asteroid") {
        if (b.my_block_state == mi_state_cleared) {
            b.spr_obj = e.sprites.find("spr_wm_asteroid_cleared");
            b.cell_frame_speed = 0.1;
        }
        // A field that is not cleared gets a random frame too, but its speed stays 0, so it rests
        // on that frame.
        b.cell_frame = static_cast<double>(e.rng.irandom_range(0, 3));
    }
    // 11. The tutorial hand on the first mission's cell.
    if (gl.p_data_map.total_cleared_block == 1 && gx == tutorial_x && gy == tutorial_y)
        e.create("wm_hand_cursor", b.x, b.y);
}

void open_popup(platform::engine& e, wm_block& b, const std::string& kind, const std::string& text) {
    core::sfx(e, tap_sound, 2);
    core::pop_notificaton(e, b, b.x, b.y - 204, kind, 0, 1, 1, text);
}

// The checks at the top return without any effect. From set_markers_alpha on, the ship is sent to
// this cell whatever the popup will say, so a refused tap moves it as well; user event 8 later
// takes it back.
void tap(platform::engine& e, wm_block& b) {
    core::globals& gl = core::g(e);
    wm_scene& sc = wm_scene_state(e);
    const int gx = static_cast<int>(b.my_grid_x), gy = static_cast<int>(b.my_grid_y);
    // While just one block is cleared, the tutorial cell is the one cell that reacts.
    if (gl.p_data_map.total_cleared_block == 1 && !(gx == tutorial_x && gy == tutorial_y)) return;
    if (core::input_blocked(e) || sc.moving_in_progress == 1) return;
    // Dragging the map moves the blocks, so a block that has shifted between press and release
    // means a drag. Pressed at x = 100, a release at 104 still counts as a tap and one at 105 does
    // not.
    if (std::abs(b.x - b.x_mouse_pressed) > tap_tolerance || std::abs(b.y - b.y_mouse_pressed) > tap_tolerance)
        return;
    // Other states, such as hidden, give no reaction at all, not even a refusal.
    if (b.my_block_state != mi_state_blocked && b.my_block_state != mi_state_ready &&
        b.my_block_state != mi_state_cleared)
        return;
    // Where the blimp covers the cell, the tap is not taken by the block.
    if (const platform::instance* blimp = e.get(sc.blimp); blimp && e.overlaps(*blimp, b)) return;

    set_markers_alpha(e, 0);
    b.set_timer(timer_recentre, 1);
    // The stored position is a grid cell, not pixels; glide moves the visible ship there over the
    // following timer ticks.
    gl.p_wm_map.my_ship_xx = b.my_grid_x;
    gl.p_wm_map.my_ship_yy = b.my_grid_y;
    b.set_timer(timer_glide, 1);

    const std::string& lang = gl.r_language;
    // The sun has refusals of its own, checked before the block state: A until 13reb29 is won, B
    // between 14sunreb32 and the fourth guardian, C once 16sunra38 is won. With 14sunreb32 and two
    // guardians won, 2 < 4 gives B; with all four the code falls through to the ordinary offers.
    if (b.is_sun == 1) {
        const double guardians = sum_of(e, {"15rag1", "15rag2", "15rag3", "15rag4"});
        if (!mission_won(e, "13reb29")) {
            open_popup(e, b, "no", wm_refusal_text(lang, 'A'));
            return;
        }
        if (mission_won(e, "14sunreb32") && !mission_won(e, "16sunra38") && guardians < 4) {
            open_popup(e, b, "no", wm_refusal_text(lang, 'B'));
            return;
        }
        if (mission_won(e, "16sunra38")) {
            open_popup(e, b, "no", wm_refusal_text(lang, 'C'));
            return;
        }
    }
    // The state decides first, then the level gap. With higest_mi_lvl at 12, a ready cell of level
    // 17 gives 5 and the cautious offer, while level 16 gives 4 and the normal one.
    if (b.my_block_state == mi_state_blocked) {
        open_popup(e, b, "no", wm_refusal_text(lang, 'D'));
    } else if (b.my_block_state == mi_state_cleared) {
        open_popup(e, b, "yesno", wm_offer_text(lang, "replay", b.lvl));
    } else if (b.lvl - gl.p_data_map.higest_mi_lvl >= 5) {
        open_popup(e, b, "yesno_cautious", wm_offer_text(lang, "cautious", b.lvl));
    } else {
        open_popup(e, b, "yesno", wm_offer_text(lang, "normal", b.lvl));
    }
}

// The block's fields are passed on as set-up left them, so most cleared cells arrive with the code
// "code" and start no story.
void answer_yes(platform::engine& e, wm_block& b) {
    core::globals& gl = core::g(e);
    gl.mi_grid_x = b.my_grid_x;
    gl.mi_grid_y = b.my_grid_y;
    gl.mi_n = b.my_n;
    gl.mi_lvl = b.lvl;
    gl.mi_code = b.mi_code;
    e.log("[wm_block] mission: mi_grid_x " + platform::format_number(gl.mi_grid_x) + ", mi_grid_y " +
          platform::format_number(gl.mi_grid_y) + ", mi_n " + platform::format_number(gl.mi_n) + ", mi_lvl " +
          platform::format_number(gl.mi_lvl) + ", mi_code " + gl.mi_code);
    if (gl.mi_code != "code") {
        // The four guardians share the key "15rag_1", so their story is queued once, whichever is
        // fought first. Another code gets its own key: "dinrob" becomes "dinrob_1".
        const std::string key = gl.mi_code.find("15rag") != std::string::npos ? "15rag_1" : gl.mi_code + "_1";
        // A key that is missing or already 1 queues nothing. The 1 is written before save_all, so
        // the save already holds the story as queued.
        if (story_reads_0(e, key)) {
            gl.script_current = key;
            gl.story_map()[key] = 1;
            core::save_all(e);
        }
    }
    // The test is on the script itself, so one that was set before this call also leads to the
    // story room. A waiting story goes ahead of the debug skip.
    if (!gl.script_current.empty())
        core::room_change_p(e, "rm_story", -1);
    else if (gl.debug_skip_ba == 1)
        core::room_change_p(e, "rm_ba_test_skip", -1);
    else
        core::room_change_p(e, "rm_select_cha", -1);
}

// Does one step of scrolling the tapped block to the middle of the scene, then sets its own timer
// again. Both distances are measured afresh each time, so the steps shrink as the block gets
// closer.
void recentre(platform::engine& e, wm_block& b) {
    wm_scene& sc = wm_scene_state(e);
    // While this is 1, tap and the round buttons ignore input.
    sc.moving_in_progress = 1;
    const platform::scene_def* s = e.scene_definition();
    const double w = s ? s->width : 480, h = s ? s->height : 854;
    double dx = w / 2 - b.x, dy = h / 2 - b.y;
    // The timer chain ends here, and this is where the scroll lifts the input lock, so both
    // distances must reach exactly 0.
    if (dx == 0 && dy == 0) {
        sc.moving_in_progress = 0;
        return;
    }
    // Steps are whole pixels, and the last 2 or less are moved in one go, because dividing them
    // further could floor a step to 0 and stall. With a divisor of 2, a distance of 5 goes in
    // steps of 2, 1 and 2.
    if (std::abs(dx) > 2) dx = std::floor(dx / b.map_spd_fac);
    if (std::abs(dy) > 2) dy = std::floor(dy / b.map_spd_fac);
    wm_move(e, dx, dy);
    b.set_timer(timer_recentre, 1);
}

// The shorter way from a to b on a loop of `period` (the two may lie on either side of the seam).
double torus_delta(double a, double b, double period) {
    // On a loop of 640, going from 600 to 40 gives -560, which becomes 80: onward across the seam
    // instead of all the way back.
    double d = b - a;
    // A period of 0 would keep the loops below from ending, so the plain difference is used.
    if (period <= 0) return d;
    while (d > period / 2) d -= period;
    while (d < -period / 2) d += period;
    return d;
}

// Moves the ship one step toward the block that owns the timer. The block's position is read again
// on each tick, so the ship follows it while recentre scrolls the map.
void glide(platform::engine& e, wm_block& b) {
    auto* ship = e.find<wm_my_ship_data>(wm_scene_state(e).my_ship);
    if (!ship) return;
    const double ddx = torus_delta(ship->x, b.x, b.loop_boundary_r - b.loop_boundary_l);
    const double ddy = torus_delta(ship->y, b.y, b.loop_boundary_b - b.loop_boundary_t);
    // With a divisor of 2 the ship covers half of what is left: 80 pixels away, it moves 40, then
    // 20, then 10.
    ship->x += ddx / b.map_spd_fac;
    ship->y += ddy / b.map_spd_fac;
    // Taking the absolute value first keeps the scale's size and sets just its sign, so repeated
    // ticks do not flip the ship back and forth.
    ship->image_xscale = ddx < 0 ? -std::abs(ship->image_xscale) : std::abs(ship->image_xscale);
    // Dividing brings the ship ever closer without a clean end, so the last half pixel is a jump.
    // The jump also gives a ship that crossed the seam the block's own coordinates.
    if (std::abs(ddx) < 0.5 && std::abs(ddy) < 0.5) {
        ship->x = b.x;
        ship->y = b.y;
        return;
    }
    b.set_timer(timer_glide, 1);
}

}  // namespace

std::string wm_block::dump_fields() const {
    return nlohmann::json{{"my_grid_x", my_grid_x},   {"my_grid_y", my_grid_y}, {"my_block_state", my_block_state},
                          {"mi_code", mi_code},       {"lvl", lvl},             {"spr_name", spr_name},
                          {"is_sun", is_sun}}
        .dump();
}

void wm_block_type::create(platform::engine& e, platform::instance& self) const {
    wm_dragable_parent::create(e, self);
    auto& b = self.as<wm_block>();
    b.sprite_index = e.sprites.find("spr_wm_block");
    b.image_xscale = b.image_yscale = 2;
    b.image_speed = 0;
    b.depth = 10100;
    b.x_mouse_pressed = b.x;
    b.y_mouse_pressed = b.y;
    const platform::view_rect& v = e.view.view;
    b.view_margin_xmin = v.x - 32;
    b.view_margin_xmax = v.x + v.w + 32;
    b.view_margin_ymin = v.y - 32;
    b.view_margin_ymax = v.y + v.h + 32;
}

void wm_block_type::user(platform::engine& e, platform::instance& self, int n) const {
    auto& b = self.as<wm_block>();
    if (n == user_setup) {
        setup(e, b);
    } else if (n == user_yes) {
        answer_yes(e, b);
    } else if (n == user_no) {
        // On a cleared cell the ship may stay. From any other state it has to go back, since tap
        // has already sent it here.
        if (b.my_block_state != mi_state_cleared) wm_push_ship_to_clared_block(e, b);
        set_markers_alpha(e, 1);
    }
}

void wm_block_type::press(platform::engine&, platform::instance& self) const {
    auto& b = self.as<wm_block>();
    // Despite the field names, this is the block's position and not the pointer's; tap compares it
    // with the position at release.
    b.x_mouse_pressed = b.x;
    b.y_mouse_pressed = b.y;
}

void wm_block_type::release(platform::engine& e, platform::instance& self) const { tap(e, self.as<wm_block>()); }

void wm_block_type::timer(platform::engine& e, platform::instance& self, int k) const {
    if (k == timer_recentre) recentre(e, self.as<wm_block>());
    if (k == timer_glide) glide(e, self.as<wm_block>());
}

void wm_block_type::step(platform::engine&, platform::instance& self) const {
    auto& b = self.as<wm_block>();
    b.cell_frame += b.cell_frame_speed;
}

// Draws from back to front: the tile, then the cell's picture or its cover, then the highlight for
// ready or blocked.
void wm_block_type::draw(platform::engine& e, platform::instance& self, platform::canvas& c) const {
    const auto& b = self.as<wm_block>();
    const double sx = b.image_xscale, sy = b.image_yscale;
    c.draw_sprite(b.sprite_index, b.image_index, b.x, b.y, sx, sy, 0, b.image_blend, b.image_alpha);
    // A sun cell returns before the highlights, so it shows no ready or blocked mark even when a
    // tap would be refused.
    if (b.is_sun == 1) {
        if (b.spr_name == "spr_wm_sun") {
            c.draw_sprite(b.spr_obj, b.image_index, b.x, b.y, sx, sy);
            if (b.dark_sun_alpha > 0)
                c.draw_sprite(e.sprites.find("spr_wm_sun_dark"), b.image_index, b.x, b.y, sx, sy, 0,
                              platform::colour::white(), std::min(1.0, b.dark_sun_alpha));
        }
        return;
    }
    // The cover takes the place of the picture, so a hidden cell does not give away what it holds.
    if (b.my_block_state == mi_state_hidden) {
        c.draw_sprite(e.sprites.find("spr_wm_block_hide"), b.image_index, b.x, b.y, sx, sy);
    } else if (b.spr_name != "spr_none") {
        c.draw_sprite(b.spr_obj, b.cell_frame, b.x, b.y, sx, sy);
    }
    // Ready cells share the scene's fade_count and so fade in step, clamped to a valid opacity. A
    // blocked cell uses its own fade_count.
    if (b.my_block_state == mi_state_ready)
        c.draw_sprite(e.sprites.find("spr_wm_block_ready"), b.image_index, b.x, b.y, sx, sy, 0,
                      platform::colour::white(), std::clamp(wm_scene_state(e).fade_count, 0.0, 1.0));
    else if (b.my_block_state == mi_state_blocked)
        c.draw_sprite(e.sprites.find("spr_wm_block_ready_red"), b.image_index, b.x, b.y, sx, sy, 0,
                      platform::colour::white(), b.fade_count);
}

// Negative sizes become 0, and every id is wiped, so blocks have to be entered after this call.
void block_grid::resize(int w, int h) {
    width = w > 0 ? w : 0;
    height = h > 0 ? h : 0;
    ids.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), platform::none);
}

platform::instance_id block_grid::at(int gx, int gy) const {
    if (gx < 0 || gy < 0 || gx >= width || gy >= height) return platform::none;
    // Cells lie row by row: in a grid 28 wide, (3, 2) is at 2 × 28 + 3 = 59.
    return ids[static_cast<std::size_t>(gy) * static_cast<std::size_t>(width) + static_cast<std::size_t>(gx)];
}

// A cell outside the grid is ignored without notice.
void block_grid::set(int gx, int gy, platform::instance_id id) {
    if (gx < 0 || gy < 0 || gx >= width || gy >= height) return;
    ids[static_cast<std::size_t>(gy) * static_cast<std::size_t>(width) + static_cast<std::size_t>(gx)] = id;
}

block_grid& wm_block_grid(platform::engine& e) { return e.state<block_grid>(); }

platform::instance_id wm_adjacent_find_state(platform::engine& e, const wm_block& self, int gx, int gy,
                                             double state) {
    const int w = static_cast<int>(self.wmg_grid_w), h = static_cast<int>(self.wmg_grid_h);
    // A block whose grid size was not set has nothing to wrap over, so the search finds nothing.
    if (w <= 0 || h <= 0) return wm_no_block;
    for (const auto& [nx, ny] : wm_neighbours(gx, gy, w, h))
        if (const wm_block* b = block_at(e, nx, ny); b && b->my_block_state == state) return b->id;
    return wm_no_block;
}

platform::instance_id wm_custom_find_state_sun(platform::engine& e) {
    // These cells share an edge with the square from (13, 13) to (14, 14); the corners are left
    // out. One cell of that square touches just two of them, so the neighbour search alone could
    // miss a cleared one.
    constexpr int ring[8][2] = {{12, 13}, {12, 14}, {15, 13}, {15, 14}, {13, 12}, {14, 12}, {13, 15}, {14, 15}};
    for (const auto& [x, y] : ring)
        if (const wm_block* b = block_at(e, x, y); b && b->my_block_state == mi_state_cleared) return b->id;
    return wm_no_block;
}

void wm_push_ship_to_clared_block(platform::engine& e, wm_block& self) {
    platform::instance_id target = wm_adjacent_find_state(e, self, static_cast<int>(self.my_grid_x),
                                                          static_cast<int>(self.my_grid_y), mi_state_cleared);
    // The ring is the fallback for any block, not just the sun, so the ship may be sent far from
    // the tapped cell.
    if (target == wm_no_block) target = wm_custom_find_state_sun(e);
    auto* t = target == wm_no_block ? nullptr : e.find<wm_block>(target);
    if (!t) return;  // nowhere to go: the ship stays on the tapped cell
    core::globals& gl = core::g(e);
    // The stored cell and the glide have to change together. The timer is set on the target
    // because glide pulls the ship toward the block whose timer runs.
    gl.p_wm_map.my_ship_xx = t->my_grid_x;
    gl.p_wm_map.my_ship_yy = t->my_grid_y;
    t->set_timer(timer_glide, 1);
}

std::string wm_refusal_text(const std::string& lang, char which) {
    switch (which) {
        case 'A':
            return pick(lang, "Too HOT!#Can't go there.", "不行！#太热了！", "不行！#太燙了！");
        case 'B':
            return pick(lang, "We have to beat#all the guardians first!", "我们需要先#把守卫击败！",
                        "我們需要先#把守衛擊敗！");
        case 'C':
            return pick(lang, "Back to normal.#Too hot to visit.", "不行！#太热了！", "不行！#太燙了！");
        // 'D' ends up here, as does any letter without a case of its own.
        default:
            return pick(lang, "Sir, can't do.#We should head to the#beacon location.",
                        "抱歉无法执行，#我们应该先往红色指標前进。", "抱歉無法執行，#我們應該先往紅色指標前進。");
    }
}

std::string wm_offer_text(const std::string& lang, const std::string& kind, double lvl) {
    const std::string n = platform::format_number(core::round_whole(lvl));
    if (kind == "replay")
        return pick(lang, "---Cleared---##Enemy Lv.", "---Cleared---##敌人等级：", "---Cleared---##敵人等級：") + n +
               pick(lang, "#Replay mission?", "#再次执行？", "#再次執行？");
    if (kind == "cautious")
        return pick(lang, "#Enemy Lv.", "#敌人等级：", "#敵人等級：") + n + pick(lang, "#Commence?", "#执行？", "#執行？");
    // Any kind other than "replay" and "cautious" gets this text; tap passes "normal".
    return pick(lang, "[ Unexplored ]##Enemy Lv.", "[ 未探索 ]##敌人等级：", "[ 未探索 ]##敵人等級：") + n +
           pick(lang, "#Commence?", "#执行？", "#執行？");
}

void install_wm_block(platform::engine& e) { e.types.add<wm_block_type>("wm_block", "wm_dragable_parent"); }

}  // namespace campaign
