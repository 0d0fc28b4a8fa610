/*
 * Supplies the shared behaviour of things that scroll with the map. Each copies the controller's
 * boundaries when created, and `wm_wrap` uses them to bring a position back onto the torus. The
 * ship and the tutorial hand add their own look.
 */
#include "campaign/world_map/wm_dragable.hpp"

#include <cmath>

#include "campaign/world_map/wm_controller.hpp"
#include "core/globals.hpp"

namespace campaign {

namespace {
constexpr int timer_bob = 0;
constexpr int bob_frames = 10;
}  // namespace

void wm_dragable_parent::create(platform::engine& e, platform::instance& self) const {
    auto& d = self.as<wm_dragable>();
    // Without a live controller the boundaries stay 0, and `wm_wrap` then returns coordinates
    // unchanged.
    if (const auto* c = e.find<wm_controller_data>(core::g(e).rm_controller);
        c && c->type && c->type->family() == std::string(wm_controller_data::family_name)) {
        d.loop_boundary_l = c->loop_boundary_l;
        d.loop_boundary_r = c->loop_boundary_r;
        d.loop_boundary_t = c->loop_boundary_t;
        d.loop_boundary_b = c->loop_boundary_b;
    }
}

void wm_my_ship::create(platform::engine& e, platform::instance& self) const {
    // The override replaces the parent's `create`, so the boundaries are copied only through this
    // call.
    wm_dragable_parent::create(e, self);
    self.sprite_index = e.sprites.find("spr_wm_my_ship");
    self.image_xscale = self.image_yscale = 2;
    self.image_speed = 0.3;
    self.depth = 9000;
    self.set_timer(timer_bob, 1);
}

void wm_my_ship::timer(platform::engine&, platform::instance& self, int k) const {
    if (k != timer_bob) return;
    auto& s = self.as<wm_my_ship_data>();
    // Flips between 1 and -1 every ten frames.
    s.y_offset = -s.y_offset;
    s.set_timer(timer_bob, bob_frames);
}

void wm_my_ship::draw(platform::engine&, platform::instance& self, platform::canvas& c) const {
    const auto& s = self.as<wm_my_ship_data>();
    // The bob is added only when drawing; x and y stay exactly on the cell.
    c.draw_sprite(s.sprite_index, s.image_index, s.x, s.y + s.y_offset, s.image_xscale, s.image_yscale,
                  s.image_angle, s.image_blend, 1);
}

void wm_hand_cursor::create(platform::engine& e, platform::instance& self) const {
    wm_dragable_parent::create(e, self);
    self.sprite_index = e.sprites.find("spr_hand_cursor");
    self.image_xscale = self.image_yscale = 3;
    self.image_speed = 0.1;
    self.depth = 8990;
}

wm_scene& wm_scene_state(platform::engine& e) { return e.state<wm_scene>(); }

double wm_wrap(double v, double lo, double hi) {
    const double period = hi - lo;
    if (period <= 0) return v;
    // Whole periods at once, so a move of any length lands inside.
    if (v > hi) v -= std::ceil((v - hi) / period) * period;
    if (v < lo) v += std::ceil((lo - v) / period) * period;
    return v;
}

void install_wm_dragable(platform::engine& e) {
    e.types.add<wm_dragable_parent>("wm_dragable_parent", "");
    // The parent name makes `wm_move` reach the ship and the hand.
    e.types.add<wm_my_ship>("wm_my_ship", "wm_dragable_parent");
    e.types.add<wm_hand_cursor>("wm_hand_cursor", "wm_dragable_parent");
}

}  // namespace campaign
