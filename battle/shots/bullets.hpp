#pragma once
// The flying shots that end at their first hit: straight bullets (one class, a row per kind), the
// fire bullet, the segmented laser, the fire helix, the zigzag bolt, the splitting bullet and the
// shotgun pellet; and the sentry gun, a turret that fires bullets.
#include "battle/shots/shot_parent.hpp"

namespace battle {

struct straight_row {
    double speed = 12;
    double scale = 3;
};

// A "single" shot flying straight at its row's speed and scale, with its own picture.
class shot_straight : public shot_parent {
public:
    explicit shot_straight(straight_row r) : row_(r) {}
    void create(platform::engine& e, platform::instance& self) const override;

private:
    const straight_row row_;
};

// Opaque, trailing fire particles.
class shot_bullet_fire : public shot_straight {
public:
    using shot_straight::shot_straight;
    void step(platform::engine& e, platform::instance& self) const override;
};

// One frame after its creation it adds `total_pt` - 1 segments behind it, 16 px apart.
class shot_bullet_laser_pt : public shot_parent {
public:
    void create(platform::engine& e, platform::instance& self) const override;
    void timer(platform::engine& e, platform::instance& self, int k) const override;
};

// Circles a centre that travels along its direction.
class shot_bullet_fire_orbit : public shot_parent {
public:
    void create(platform::engine& e, platform::instance& self) const override;
    void step(platform::engine& e, platform::instance& self) const override;
};

// Up 70 px, across, up again, swinging 70 px either side of where it was made.
class shot_bullet_bolt_zigzag : public shot_parent {
public:
    void create(platform::engine& e, platform::instance& self) const override;
    void step(platform::engine& e, platform::instance& self) const override;
    void timer(platform::engine& e, platform::instance& self, int k) const override;
    void outside_view(platform::engine&, platform::instance&) const override {}
};

// 200 px from where it was made it throws two bullets sideways, `split_n` times 9 frames apart.
class shot_bullet_split : public shot_parent {
public:
    void create(platform::engine& e, platform::instance& self) const override;
    void step(platform::engine& e, platform::instance& self) const override;
    void timer(platform::engine& e, platform::instance& self, int k) const override;
};

// Fast at first, its speed divided by `decay_factor` every frame; gone at 3 or less.
class shot_bullet_shortgun : public shot_parent {
public:
    void create(platform::engine& e, platform::instance& self) const override;
    void step(platform::engine& e, platform::instance& self) const override;
};

// A turret: a bullet every 30 frames for 300 frames; it touches nothing.
class shot_sentry_gun : public shot_parent {
public:
    void create(platform::engine& e, platform::instance& self) const override;
    void timer(platform::engine& e, platform::instance& self, int k) const override;
    void animation_end(platform::engine& e, platform::instance& self) const override;
    std::vector<std::string> collides_with() const override { return {}; }
    void outside_view(platform::engine&, platform::instance&) const override {}
};

void install_bullets(platform::engine& e);

}  // namespace battle
