#pragma once
// What the egg machine and the item shop share: the drifting backdrop, the dragged piece that
// follows the finger, and the bin it may be dropped into.
#include <string>

#include "platform/engine.hpp"

namespace crew {

// The scene's tiled backdrop, drifting one pixel a frame each way, the ways chosen at random.
void shop_drifting_backdrop(platform::engine& e, const std::string& sprite);
// A dragged piece: at the pointer, drawn still at scale 2 above everything.
void shop_carrier_start(platform::engine& e, platform::instance& carrier, int sprite, double frame);
void shop_carrier_follow(platform::engine& e, platform::instance& carrier);
// Whether the pointer lies in the bounding box of `bin`.
bool shop_pointer_in(platform::engine& e, platform::instance_id bin);
double shop_scene_h(platform::engine& e);
// A text of three languages by the player's ("en" for any other value).
const std::string& shop_text(platform::engine& e, const std::string& en, const std::string& cn, const std::string& zh);

}  // namespace crew
