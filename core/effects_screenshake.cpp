/*
 * Shakes the view through a single controller that remembers where the view stood, offsets it each
 * step and puts it back when timer 0 fires. The controller's id is kept in the engine's state, so
 * a request during a shake updates the running one. A second controller would record an already
 * shaken view as its resting place.
 */
#include "core/effects_screenshake.hpp"

#include <nlohmann/json.hpp>

namespace core {

std::string efx_screenshake_controller_data::dump_fields() const {
    return nlohmann::json{{"shake_time", shake_time}, {"shake_x", shake_x}, {"shake_y", shake_y}}.dump();
}

void efx_screenshake_controller::create(platform::engine& e, platform::instance& self) const {
    auto& c = self.as<efx_screenshake_controller_data>();
    c.view_x = e.view.view.x;
    c.view_y = e.view.view.y;
    c.visible = false;
}

void efx_screenshake_controller::step(platform::engine& e, platform::instance& self) const {
    auto& c = self.as<efx_screenshake_controller_data>();
    // The sign flips before use, so an amplitude of 6 shows as -6 on the first step and +6 on the
    // next.
    c.shake_x = -c.shake_x;
    c.shake_y = -c.shake_y;
    // Set from the stored position, not added to the current one, so offsets cannot build up.
    e.view.view.x = c.view_x + c.shake_x;
    e.view.view.y = c.view_y + c.shake_y;
}

void efx_screenshake_controller::timer(platform::engine& e, platform::instance& self, int k) const {
    if (k != 0) return;
    auto& c = self.as<efx_screenshake_controller_data>();
    e.destroy(c);
    e.view.view.x = c.view_x;
    e.view.view.y = c.view_y;
}

void efx_screenshake(platform::engine& e, double amp_x, double amp_y, double frames,
                     const platform::instance* caller) {
    // The running controller is the one last made, frozen or not: a freeze never makes a second.
    platform::instance_id& current = e.state<screenshake_state>().efx_screenshake_current;
    platform::instance* found = e.get(current);
    if (!found) {
        found = &e.create("efx_screenshake_controller", caller ? caller->x : 0, caller ? caller->y : 0);
        current = found->id;
    }
    auto& c = found->as<efx_screenshake_controller_data>();
    c.shake_x = amp_x;
    c.shake_y = amp_y;
    // The duration only grows: asking for 10 frames during a shake of 30 restarts the timer at 30.
    if (c.shake_time < frames) c.shake_time = frames;
    c.set_timer(0, c.shake_time);
}

void install_screenshake(platform::engine& e) {
    e.types.add<efx_screenshake_controller>("efx_screenshake_controller", "");
}

}  // namespace core
