#pragma once
// The glow that follows a unit while a boost acts on it. Its maker sets `my_creator` and the depth.
#include "platform/engine.hpp"

namespace core {

class efx_stat_glow : public platform::object_type {
public:
    void create(platform::engine& e, platform::instance& self) const override;
    void step(platform::engine& e, platform::instance& self) const override;
    void animation_end(platform::engine& e, platform::instance& self) const override;
};

void install_stat_glow(platform::engine& e);

}  // namespace core
