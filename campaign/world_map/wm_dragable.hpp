#pragma once
// What moves with the world map and wraps on its torus: the family of `wm_dragable_parent`
// (blocks, the ship, the beacon, the tutorial hand), the ship itself, and the scene's globals.
#include <memory>
#include <vector>

#include "platform/engine.hpp"

namespace campaign {

struct wm_dragable : platform::instance {
    static constexpr const char* family_name = "wm_dragable";
    // The torus in scene pixels, copied from the controller at creation.
    double loop_boundary_l = 0, loop_boundary_r = 0, loop_boundary_t = 0, loop_boundary_b = 0;
};

// Copies the four loop boundaries of `rm_controller` at creation.
class wm_dragable_parent : public platform::typed<wm_dragable> {
public:
    void create(platform::engine& e, platform::instance& self) const override;
};

// A child type of the draggable parent whose instances use the data struct T, a struct
// derived from `wm_dragable`; the family stays the parent's.
template <class T>
class wm_dragable_typed : public wm_dragable_parent {
public:
    std::unique_ptr<platform::instance> make() const override { return std::make_unique<T>(); }
};

struct wm_my_ship_data : wm_dragable {
    static constexpr const char* family_name = "wm_my_ship";
    double y_offset = 1;  // the bob, drawn below or above its place
};

class wm_my_ship : public wm_dragable_typed<wm_my_ship_data> {
public:
    void create(platform::engine& e, platform::instance& self) const override;
    void timer(platform::engine& e, platform::instance& self, int k) const override;
    void draw(platform::engine& e, platform::instance& self, platform::canvas& c) const override;
};

// The tutorial hand on the first mission's cell.
class wm_hand_cursor : public wm_dragable_parent {
public:
    void create(platform::engine& e, platform::instance& self) const override;
};

// The world map's globals, set by its controller and reset when the map scene ends.
struct wm_scene {
    std::vector<platform::instance_id> wm_block_list;  // row-major: entry n is cell (n mod W, n div W)
    double moving_in_progress = 0;                      // 1 while the map re-centres on a tapped block
    double fade_count = 1;                              // the pulse of the ready highlight
    platform::instance_id my_ship = platform::none;
    platform::instance_id blimp = platform::none;
};
wm_scene& wm_scene_state(platform::engine& e);

// Moves a coordinate that left the interval [lo, hi] back in by whole periods.
double wm_wrap(double v, double lo, double hi);

void install_wm_dragable(platform::engine& e);

}  // namespace campaign
