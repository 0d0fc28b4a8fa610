#pragma once
// The falling turrets of themes a and b: they drift down 1 px a frame, fire one bullet on every
// attack tick (never parked: they fly no pattern) and leave once 100 px below the scene.
#include "battle/units/enemy_states.hpp"

namespace enemies {

class turret_idle : public battle::cha_e_gen_idle {
public:
    explicit turret_idle(bool aims) : aims_(aims) {}
    void create(platform::engine& e, platform::instance& self) const override;
    void timer(platform::engine& e, platform::instance& self, int k) const override;

private:
    const bool aims_;  // at a random point of the bottom edge, else straight down
};

inline constexpr int timer_leave_check = 2;
// True once the unit is more than 100 px below the scene's bottom edge.
bool below_the_scene(platform::engine& e, const battle::unit& u);
// The check every 5 frames of a falling hazard: once below the scene, the projectile it carries
// (when `with_shot`) and then the unit are destroyed; otherwise the check is re-armed.
void fall_check(platform::engine& e, battle::unit& u, bool with_shot);

void install_turrets(platform::engine& e);

}  // namespace enemies
