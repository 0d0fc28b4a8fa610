/*
 * Ties a one-shot glow to its unit: each step looks the unit up by id and copies its place, and
 * the glow goes when the animation ends or the unit does, whichever is first.
 */
#include "core/effects_stat_glow.hpp"

namespace core {

void efx_stat_glow::create(platform::engine& e, platform::instance& self) const {
    self.sprite_index = e.sprites.find("spr_efx_stat_glow");
    self.image_xscale = self.image_yscale = 1.5;
    self.image_speed = 0.5;
}

void efx_stat_glow::step(platform::engine& e, platform::instance& self) const {
    const platform::instance* unit = e.get(self.my_creator);
    if (!unit) {
        e.destroy(self);
        return;
    }
    self.x = unit->x;
    self.y = unit->y;
    self.depth = unit->depth - 1;
}

void efx_stat_glow::animation_end(platform::engine& e, platform::instance& self) const { e.destroy(self); }

void install_stat_glow(platform::engine& e) { e.types.add<efx_stat_glow>("efx_stat_glow", ""); }

}  // namespace core
