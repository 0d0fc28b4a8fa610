#pragma once
// The battle's particles: `part_controller` makes two systems (one behind the units for the star
// field), five particle types and four emitters, held in `particle_globals`, and frees them all
// when the battle scene ends. `efx_debris_part` bursts debris where a unit is hit.
#include "platform/engine.hpp"

namespace core {

// -1 is none.
struct particle_globals {
    int P_System = -1, P_System_star = -1;
    int part_emitter_debris = -1, part_emitter_star = -1, part_emitter_fire_trail = -1,
        part_emitter_fire_ball = -1;
    int part_debris1 = -1, part_debris2 = -1, part_star1 = -1, part_fire_trail = -1, part_fire_ball = -1;
    platform::instance_id owner = platform::none;  // the part_controller that made them
    bool watched = false;
};

particle_globals& part_globals(platform::engine& e);

class part_controller : public platform::object_type {
public:
    void create(platform::engine& e, platform::instance& self) const override;
    void destroy(platform::engine& e, platform::instance& self) const override;
    void scene_end(platform::engine& e, platform::instance& self) const override;
};

// Bursts 15 particles of each debris type around (x, y). Nothing happens without a part_controller.
void efx_debris_part(platform::engine& e, double x, double y);

void install_particles_controller(platform::engine& e);

}  // namespace core
