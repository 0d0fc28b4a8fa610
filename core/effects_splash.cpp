/*
 * Makes one-shot sprite effects that destroy themselves when their animation ends. A caller can
 * play a chosen sprite this way through efx_gfx, while the large explosion throws debris when
 * created and scatters smaller explosions around itself during its first steps.
 */
#include "core/effects_splash.hpp"

#include "core/particles_controller.hpp"

namespace core {

void splash_parent::animation_end(platform::engine& e, platform::instance& self) const { e.destroy(self); }

// The returned instance can be adjusted further, but it removes itself after one run of its
// animation, so the reference should not be stored.
platform::instance& efx_gfx(platform::engine& e, int sprite, double x, double y, double depth, double angle,
                            double xscale, double yscale) {
    platform::instance& s = e.create("splash_parent", x, y);
    s.sprite_index = sprite;
    s.depth = depth;
    s.image_angle = angle;
    s.image_xscale = xscale;
    s.image_yscale = yscale;
    return s;
}

void explosion_top::create(platform::engine& e, platform::instance& self) const {
    self.sprite_index = e.sprites.find("spr_explosion_top");
    self.image_xscale = self.image_yscale = 1.5;
    efx_debris_part(e, self.x, self.y);
}

void explosion_top::step(platform::engine& e, platform::instance& self) const {
    auto& ex = self.as<explosion_top_data>();
    ex.frame_count += 1;
    // The count is raised before the test, so steps 1, 2 and 3 each add one small explosion and
    // later steps add none.
    if (ex.frame_count > 3) return;
    const double dx = static_cast<double>(e.rng.irandom_range(-48, 48));
    const double dy = static_cast<double>(e.rng.irandom_range(-48, 48));
    platform::instance& sub = e.create("explosion_top_sub", ex.x + dx, ex.y + dy);
    sub.depth = ex.depth - 1;
    sub.image_angle = static_cast<double>(e.rng.irandom_range(0, 360));
    // One random value serves both axes, which varies the size from half to full without
    // distorting the picture.
    sub.image_xscale = sub.image_yscale = e.rng.random_range(0.5, 1);
}

void explosion_top::animation_end(platform::engine& e, platform::instance& self) const { e.destroy(self); }

void explosion_top_sub::create(platform::engine& e, platform::instance& self) const {
    self.sprite_index = e.sprites.find("spr_explosion_top_sub");
}

void efx_explosion_mushroom::create(platform::engine& e, platform::instance& self) const {
    self.sprite_index = e.sprites.find("spr_efx_explosion_mushroom");
}

void install_splash(platform::engine& e) {
    e.types.add<splash_parent>("splash_parent", "");
    e.types.add<explosion_top>("explosion_top", "splash_parent");
    e.types.add<explosion_top_sub>("explosion_top_sub", "splash_parent");
    e.types.add<efx_explosion_mushroom>("efx_explosion_mushroom", "splash_parent");
}

}  // namespace core
