#pragma once
// The twinkling star of the world map and the title screen. Its creator sets its picture,
// colour and depth.
#include "platform/engine.hpp"

namespace core {

struct wm_star_data : platform::instance {
    static constexpr const char* family_name = "wm_star";
    double fade_speed = 0;
};

class wm_star : public platform::typed<wm_star_data> {
public:
    void create(platform::engine& e, platform::instance& self) const override;
    void step(platform::engine& e, platform::instance& self) const override;
};

void install_wm_star(platform::engine& e);

}  // namespace core
