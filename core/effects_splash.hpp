#pragma once
// One-shot animations that remove themselves when their animation ends: `splash_parent` (any
// picture, made by `efx_gfx`), the explosion at a unit's death with its smaller blasts, and the
// mushroom cloud.
#include "platform/engine.hpp"

namespace core {

class splash_parent : public platform::object_type {
public:
    void animation_end(platform::engine& e, platform::instance& self) const override;
};

// A `splash_parent` at (x, y) showing `sprite` with that depth, angle and scales.
platform::instance& efx_gfx(platform::engine& e, int sprite, double x, double y, double depth, double angle,
                            double xscale, double yscale);

struct explosion_top_data : platform::instance {
    static constexpr const char* family_name = "explosion_top";
    double frame_count = 0;  // frames since creation
};

// Scale 1.5 and a debris burst on creation; one smaller blast in each of its first three frames.
class explosion_top : public platform::typed<explosion_top_data> {
public:
    void create(platform::engine& e, platform::instance& self) const override;
    void step(platform::engine& e, platform::instance& self) const override;
    void animation_end(platform::engine& e, platform::instance& self) const override;
};

class explosion_top_sub : public splash_parent {
public:
    void create(platform::engine& e, platform::instance& self) const override;
};

// Its makers set its scale and animation rate.
class efx_explosion_mushroom : public splash_parent {
public:
    void create(platform::engine& e, platform::instance& self) const override;
};

void install_splash(platform::engine& e);

}  // namespace core
