/*
 * Gives types that do not override draw a default: the instance's sprite under its own transform,
 * or nothing for a negative sprite_index.
 */
#include "platform/object_type.hpp"

#include "platform/canvas.hpp"

namespace platform {

void object_type::draw(engine& e, instance& self, canvas& c) const {
    if (self.sprite_index < 0) return;
    c.draw_sprite(self.sprite_index, self.image_index, self.x, self.y, self.image_xscale,
                  self.image_yscale, self.image_angle, self.image_blend, self.image_alpha);
}

}  // namespace platform
