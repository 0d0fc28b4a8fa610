/*
 * Builds two particle systems, one for the stars and one for debris and fire, and keeps their ids
 * in a state shared across the engine. The controller that made them is their owner: they are
 * freed when it is destroyed, when its scene ends or when it vanishes unannounced, and a newer
 * controller replaces them. `efx_debris_part` works through the same ids, so it needs a living
 * controller to have any effect.
 */
#include "core/particles_controller.hpp"

#include "platform/particles.hpp"

namespace core {

namespace {

using platform::colour;
using platform::particle_type;

constexpr double star_depth = 15000;

// The two debris types differ in top speed, braking and spin. A piece starting at 40 and losing 7
// a frame is spent after six frames; one starting at 35 and losing 4, after nine.
particle_type debris(double speed_max, double speed_change, double turn) {
    particle_type t;
    t.size_min = 0.03;
    t.size_max = 0.07;
    t.size_change = 0.01;
    t.set_colour(colour::white());
    t.alpha[0] = 1;
    t.alpha[1] = 1;
    t.alpha[2] = 0;
    t.speed_min = 10;
    t.speed_max = speed_max;
    t.speed_change = speed_change;
    t.direction_min = 0;
    t.direction_max = 359;
    t.orientation_relative = true;
    t.orientation_change = turn;
    t.additive = true;
    t.life_min = 5;
    t.life_max = 15;
    return t;
}

// Even the slowest star, at 0.03 px a frame, drifts 840 px down in its 28000 frames of life.
particle_type star() {
    particle_type t;
    t.size_min = 0.01;
    t.size_max = 0.05;
    t.set_colour(colour::white());
    t.speed_min = 0.03;
    t.speed_max = 0.5;
    t.direction_min = t.direction_max = 270;
    t.additive = true;
    t.life_min = t.life_max = 28000;
    return t;
}

particle_type fire_trail() {
    particle_type t;
    t.size_min = 0.08;
    t.size_max = 0.13;
    t.size_change = -0.02;
    t.set_colours(colour{251, 241, 191}, colour{189, 43, 19});
    t.life_min = 3;
    t.life_max = 6;
    return t;
}

// Flames shoot up and brake hard: at 5 less a frame, a start of 15 to 20 is used up in three or
// four frames.
particle_type fire_ball() {
    particle_type t;
    t.size_min = 0.16;
    t.size_max = 0.32;
    t.size_change = -0.04;
    t.set_colours(colour{251, 241, 191}, colour{243, 188, 37}, colour{189, 43, 19});
    t.speed_min = 15;
    t.speed_max = 20;
    t.speed_change = -5;
    t.direction_min = t.direction_max = 90;
    t.direction_wobble = 10;
    t.life_min = 3;
    t.life_max = 12;
    return t;
}

// Ids below zero are skipped and each freed id goes back to -1, so a repeated call frees nothing
// twice. Emitters go before the systems they were created in.
void free_all(platform::engine& e) {
    particle_globals& pg = part_globals(e);
    platform::particle_world& w = platform::particles(e);
    for (int* em : {&pg.part_emitter_debris, &pg.part_emitter_star, &pg.part_emitter_fire_trail,
                    &pg.part_emitter_fire_ball}) {
        if (*em >= 0) w.destroy_emitter(*em);
        *em = -1;
    }
    for (int* t : {&pg.part_debris1, &pg.part_debris2, &pg.part_star1, &pg.part_fire_trail, &pg.part_fire_ball}) {
        if (*t >= 0) w.destroy_type(*t);
        *t = -1;
    }
    for (int* s : {&pg.P_System, &pg.P_System_star}) {
        if (*s >= 0) w.destroy_system(*s);
        *s = -1;
    }
    pg.owner = platform::none;
}

}  // namespace

particle_globals& part_globals(platform::engine& e) { return e.state<particle_globals>(); }

void part_controller::create(platform::engine& e, platform::instance& self) const {
    particle_globals& pg = part_globals(e);
    free_all(e);  // a second controller replaces the first one's particles
    // Has to follow `free_all`, which clears the owner.
    pg.owner = self.id;
    self.visible = false;
    platform::particle_world& w = platform::particles(e);
    pg.P_System = w.create_system();
    pg.P_System_star = w.create_system();
    w.set_depth(pg.P_System_star, star_depth);
    pg.part_emitter_debris = w.create_emitter(pg.P_System);
    pg.part_debris1 = w.create_type(debris(40, -7, 10));
    pg.part_debris2 = w.create_type(debris(35, -4, 25));
    pg.part_emitter_star = w.create_emitter(pg.P_System_star);
    pg.part_star1 = w.create_type(star());
    pg.part_emitter_fire_trail = w.create_emitter(pg.P_System);
    pg.part_fire_trail = w.create_type(fire_trail());
    pg.part_emitter_fire_ball = w.create_emitter(pg.P_System);
    pg.part_fire_ball = w.create_type(fire_ball());
    // A controller that vanishes frozen hears no scene end; its particles go with it all the same.
    if (!pg.watched) {
        // The flag outlives the controllers and `free_all` leaves it set, so one hook serves them
        // all instead of one more being added by each.
        pg.watched = true;
        e.add_frame_hook([](platform::engine& eng) {
            const particle_globals& p = part_globals(eng);
            if (p.owner != platform::none && !eng.exists(p.owner)) free_all(eng);
        });
    }
}

void part_controller::destroy(platform::engine& e, platform::instance& self) const {
    // A controller that has been replaced no longer owns the particles, and its end must leave its
    // successor's alone.
    if (part_globals(e).owner == self.id) free_all(e);
}

void part_controller::scene_end(platform::engine& e, platform::instance& self) const {
    if (part_globals(e).owner == self.id) free_all(e);
}

void efx_debris_part(platform::engine& e, double x, double y) {
    const particle_globals& pg = part_globals(e);
    platform::particle_world& w = platform::particles(e);
    // With no living controller the emitter is gone, and the burst is dropped silently.
    if (!w.emitter_exists(pg.part_emitter_debris)) return;
    // All callers share this one emitter, so it is moved around the point before each use.
    w.set_region(pg.part_emitter_debris, x - 30, y - 30, x + 30, y + 30, platform::emitter_shape::ellipse,
                 platform::emitter_distribution::gaussian);
    for (const int t : {pg.part_debris1, pg.part_debris2}) {
        // The stretch is written to the shared type, not to single pieces, and is drawn anew for
        // both types at each call.
        if (particle_type* type = w.type(t)) {
            type->xscale = e.rng.random_range(0.5, 1);
            type->yscale = e.rng.random_range(0.5, 1);
        }
        w.burst(pg.part_emitter_debris, t, 15);
    }
}

void install_particles_controller(platform::engine& e) { e.types.add<part_controller>("part_controller", ""); }

}  // namespace core
