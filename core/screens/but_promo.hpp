#pragma once
// The small buttons the result screen may show after a battle: the promotions of the studio's
// other games, and the like and rate buttons, each of which gives a ship-puzzle block the first
// time it is used. All are children of `but_promo_parent`, whose user handler 0 (run by the
// creator right after placing the button) makes it drop in from the top and glide to its place.
#include "platform/engine.hpp"

namespace core {

struct but_promo_data : platform::instance {
    static constexpr const char* family_name = "but_promo";
    bool gliding = false;
    std::string dump_fields() const override;
};

void install_promo_buttons(platform::engine& e);

}  // namespace core
