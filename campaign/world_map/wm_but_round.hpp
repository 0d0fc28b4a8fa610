#pragma once
// The world map's round menu buttons: team selection, cabin, egg machine, item shop, puzzle and
// tips, each with its disabled frame, its news mark and, for the cabin, the tutorial hand.
#include <string>

#include "platform/engine.hpp"

namespace campaign {

struct wm_but_round_data : platform::instance {
    static constexpr const char* family_name = "wm_but_round";
    std::string my_type = "none";  // "select", "cabin", "gacha", "item", "puzzle" or "dnatip"
    platform::instance_id my_notification = platform::none;
    platform::instance_id my_hand = platform::none;
    std::string dump_fields() const override;
};

class wm_but_round : public platform::typed<wm_but_round_data> {
public:
    void create(platform::engine& e, platform::instance& self) const override;
    void user(platform::engine& e, platform::instance& self, int n) const override;
    void press(platform::engine& e, platform::instance& self) const override;
};

void install_wm_but_round(platform::engine& e);

}  // namespace campaign
