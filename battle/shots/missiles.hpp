#pragma once
// Missiles: they start at speed 0 and gain 0.5 a frame up to `max_speed`; they do no damage
// themselves but explode on the first unit or missile of the other side they touch, and any shot
// of the other side shoots them down. The homing missile turns toward the nearest foe; the
// delayed bomb goes invisible at its first contact and leaves a row of explosions.
#include "battle/shots/shot_parent.hpp"

namespace battle {

class shot_missile_kind : public shot_destructible {
public:
    explicit shot_missile_kind(double max_speed) : max_speed_(max_speed) {}
    void create(platform::engine& e, platform::instance& self) const override;
    void step(platform::engine& e, platform::instance& self) const override;
    void collision(platform::engine& e, platform::instance& self, platform::instance& other) const override;

private:
    const double max_speed_;
};

// Drawn upright.
class shot_c_bomb : public shot_missile_kind {
public:
    using shot_missile_kind::shot_missile_kind;
    void user(platform::engine& e, platform::instance& self, int n) const override;
};

// Corrects its course toward the nearest foe 15 frames after its creation and every 5 after.
class shot_missle_follow : public shot_missile_kind {
public:
    using shot_missile_kind::shot_missile_kind;
    void create(platform::engine& e, platform::instance& self) const override;
    void timer(platform::engine& e, platform::instance& self, int k) const override;
};

class shot_bobathin : public shot_parent {
public:
    void create(platform::engine& e, platform::instance& self) const override;
    void timer(platform::engine& e, platform::instance& self, int k) const override;
    void collision(platform::engine& e, platform::instance& self, platform::instance& other) const override;
};

void install_missiles(platform::engine& e);

}  // namespace battle
