/*
 * Sets up the backdrop, moves a dragged piece with the pointer, tests a drop and picks a text by
 * language, keeping no state of its own. A drag begins with the start call, goes on with a follow
 * call per step, and ends with the bin test.
 */
#include "crew/shops/shop_pieces.hpp"

#include "core/globals.hpp"

namespace crew {

void shop_drifting_backdrop(platform::engine& e, const std::string& sprite) {
    platform::background_layer& l = e.layer(0);
    l.sprite_name = sprite;
    l.sprite = e.sprites.find(sprite);
    l.htiled = l.vtiled = true;
    l.visible = true;
    l.hspeed = e.rng.choose({-1.0, 1.0});
    // Zero is not among the choices, so the backdrop always drifts diagonally, in one of four
    // directions.
    l.vspeed = e.rng.choose({-1.0, 1.0});
}

void shop_carrier_start(platform::engine& e, platform::instance& carrier, int sprite, double frame) {
    carrier.sprite_index = sprite;
    carrier.image_index = frame;
    carrier.image_speed = 0;
    carrier.image_xscale = carrier.image_yscale = 2;
    carrier.depth = 0;
    // Placed at once, so the piece does not wait for its first step to reach the pointer.
    shop_carrier_follow(e, carrier);
}

void shop_carrier_follow(platform::engine& e, platform::instance& carrier) {
    carrier.x = e.pointer_x();
    carrier.y = e.pointer_y();
}

bool shop_pointer_in(platform::engine& e, platform::instance_id bin) {
    const platform::instance* b = e.get(bin);
    // A bin that no longer exists counts as not hit.
    if (!b) return false;
    const platform::rect_d r = e.bbox(*b);
    const double px = e.pointer_x(), py = e.pointer_y();
    return px >= r.left && px <= r.right && py >= r.top && py <= r.bottom;
}

double shop_scene_h(platform::engine& e) { return e.scene_definition() ? e.scene_definition()->height : 854; }

const std::string& shop_text(platform::engine& e, const std::string& en, const std::string& cn, const std::string& zh) {
    const std::string& lang = core::g(e).r_language;
    // Returns one of the arguments by reference, so a caller passing string literals must copy the
    // result before its statement ends.
    return lang == "cn" ? cn : lang == "zh" ? zh : en;
}

}  // namespace crew
