/*
 * Makes each star twinkle by moving its alpha back and forth at its own random speed.
 */
#include "core/screens/wm_star.hpp"

namespace core {

void wm_star::create(platform::engine& e, platform::instance& self) const {
    // Negative, so a star begins by fading, by 0.01 to 0.05 a step.
    self.as<wm_star_data>().fade_speed = -double(e.rng.irandom_range(1, 5)) / 100;
}

void wm_star::step(platform::engine&, platform::instance& self) const {
    auto& s = self.as<wm_star_data>();
    self.image_alpha += s.fade_speed;
    if (self.image_alpha >= 1 || self.image_alpha <= 0) s.fade_speed = -s.fade_speed;
}

void install_wm_star(platform::engine& e) { e.types.add<wm_star>("wm_star", ""); }

}  // namespace core
