#pragma once
// The rays that turn behind a revealed prize; its maker removes it.
#include "platform/engine.hpp"

namespace core {

struct efx_ray_glow_data : platform::instance {
    static constexpr const char* family_name = "efx_ray_glow";
    double rotation_angle = 22.5;  // degrees clockwise per turn
    double rotation_speed = 5;     // frames between turns
};

class efx_ray_glow : public platform::typed<efx_ray_glow_data> {
public:
    void create(platform::engine& e, platform::instance& self) const override;
    void timer(platform::engine& e, platform::instance& self, int k) const override;
};

void install_ray_glow(platform::engine& e);

}  // namespace core
