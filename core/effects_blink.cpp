/*
 * Plays a teleport with two short-lived copies of the unit's picture. The "to" copy squeezes away
 * and then starts the "in" copy, which grows at the target until it nearly matches the unit and
 * then sets the unit's final place. Copies hold the unit's id and look it up each step, so the
 * effect ends if the unit is gone.
 */
#include "core/effects_blink.hpp"

#include <cmath>

#include <nlohmann/json.hpp>

#include "core/sound.hpp"

namespace core {

namespace {

constexpr int blink_sound = 13;

void squeeze_away(platform::engine& e, efx_blink_in_out_data& b, platform::instance& unit) {
    b.image_xscale *= 0.3;
    b.image_yscale *= 1.2;
    b.y -= 2;
    // From scale 1 the width goes 0.3, 0.09, so the copy lasts two steps. The absolute value lets
    // mirrored units with a negative scale work too.
    if (std::fabs(b.image_xscale) > 0.1) return;
    if (b.blink_type == "to") efx_ba_blink_in_out(e, unit, "in", b.tar_x, b.tar_y);
    e.destroy(b);
}

void grow_in(platform::engine& e, efx_blink_in_out_data& b, platform::instance& unit) {
    // Each step halves the gap to the unit's scale: from 0.1 towards 1 it goes 0.55, 0.775,
    // 0.8875, 0.94375, and the fourth step passes the 0.9 limit below.
    b.image_xscale += (unit.image_xscale - b.image_xscale) / 2;
    b.image_yscale += (unit.image_yscale - b.image_yscale) / 2;
    b.y += (b.ystart - b.y) / 2;
    if (std::fabs(b.image_xscale) < std::fabs(unit.image_xscale) - 0.1) return;
    unit.image_alpha = 1;
    unit.x = b.x;
    unit.y = b.y;
    e.destroy(b);
}

}  // namespace

std::string efx_blink_in_out_data::dump_fields() const {
    return nlohmann::json{{"blink_type", blink_type}, {"my_creator", my_creator}}.dump();
}

void efx_blink_in_out::step(platform::engine& e, platform::instance& self) const {
    auto& b = self.as<efx_blink_in_out_data>();
    platform::instance* unit = e.get(b.my_creator);
    if (!unit) {
        e.destroy(b);
        return;
    }
    b.depth = unit->depth - 1;
    if (b.blink_type == "in")
        grow_in(e, b, *unit);
    else
        squeeze_away(e, b, *unit);
}

void efx_blink_in_out::draw(platform::engine& e, platform::instance& self, platform::canvas& c) const {
    c.white_flash(self.sprite_index, self.image_index, self.x, self.y, self.image_xscale, self.image_yscale,
                  self.image_angle, 1, self.image_alpha);
}

void efx_ba_blink_in_out(platform::engine& e, platform::instance& unit, const std::string& kind, double tx,
                         double ty) {
    // The unit moves before the copy is made, because the copy is created at the unit's position.
    if (kind == "in") {
        unit.x = tx;
        unit.y = ty;
    }
    auto& b = e.create("efx_blink_in_out", unit.x, unit.y).as<efx_blink_in_out_data>();
    b.blink_type = kind;
    b.my_creator = unit.id;
    b.tar_x = tx;
    b.tar_y = ty;
    b.sprite_index = unit.sprite_index;
    b.image_index = unit.image_index;
    b.image_speed = 0;
    b.image_angle = unit.image_angle;
    b.image_xscale = unit.image_xscale;
    b.image_yscale = unit.image_yscale;
    b.depth = unit.depth - 1;
    if (kind == "in") {
        b.image_xscale = 0.1;
        b.image_yscale = 3;
        b.y -= 10;
        // Played only for the second half, so a full teleport sounds once.
        sfx(e, blink_sound, 1);
    }
}

void install_blink(platform::engine& e) { e.types.add<efx_blink_in_out>("efx_blink_in_out", ""); }

}  // namespace core
