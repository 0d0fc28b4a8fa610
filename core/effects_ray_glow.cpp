/*
 * Turns a ray sprite in steps through timer 0, which sets itself again each time it fires and so
 * runs until the instance is destroyed.
 */
#include "core/effects_ray_glow.hpp"

#include <cmath>

namespace core {

void efx_ray_glow::create(platform::engine& e, platform::instance& self) const {
    auto& r = self.as<efx_ray_glow_data>();
    r.sprite_index = e.sprites.find("spr_efx_ray_glow");
    r.image_xscale = r.image_yscale = 2;
    r.image_alpha = 1;
    r.set_timer(0, r.rotation_speed);
}

// Angles are anticlockwise, so a clockwise turn subtracts.
void efx_ray_glow::timer(platform::engine& e, platform::instance& self, int k) const {
    if (k != 0) return;
    auto& r = self.as<efx_ray_glow_data>();
    // Adding 360 keeps the angle from going negative: 0 - 22.5 + 360 gives 337.5.
    r.image_angle = std::fmod(r.image_angle - r.rotation_angle + 360, 360);
    r.set_timer(0, r.rotation_speed);
}

void install_ray_glow(platform::engine& e) { e.types.add<efx_ray_glow>("efx_ray_glow", ""); }

}  // namespace core
