#pragma once
// The particle facility: systems drawn at a depth among the instances, particle types (square
// particles with size, scale, colour and opacity over their life, speed, direction with wobble,
// orientation, blending, life in frames), and emitters that place particles in a rectangle, an
// ellipse or along a line, evenly or bunched toward the middle, in bursts or a stream each frame.
// Particles step once a frame after motion (headless too) and are drawn by their system.
//
// Sizes are in size units: size 1 is 64 pixels. Speeds are pixels a frame, angles degrees
// anticlockwise, life frames.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/canvas.hpp"
#include "platform/engine.hpp"
#include "platform/random.hpp"

namespace platform {

constexpr double particle_size_pixels = 64;  // pixels of size 1

struct particle_type {
    double size_min = 1, size_max = 1, size_change = 0;
    double xscale = 1, yscale = 1;
    // Colour over the life: one colour, from the first to the second, or first, middle, last.
    colour colours[3] = {colour::white(), colour::white(), colour::white()};
    int colour_stages = 1;
    double alpha[3] = {1, 1, 1};  // at birth, at mid-life, at death
    double speed_min = 0, speed_max = 0, speed_change = 0;
    double direction_min = 0, direction_max = 0, direction_change = 0;
    double direction_wobble = 0;  // each frame the direction moves by up to this much either way
    double orientation_min = 0, orientation_max = 0, orientation_change = 0;
    bool orientation_relative = false;  // the drawn angle adds the direction of motion
    bool additive = false;
    int life_min = 100, life_max = 100;

    void set_colour(colour c) { set_colours(c, c, c, 1); }
    void set_colours(colour a, colour b) { set_colours(a, b, b, 2); }
    void set_colours(colour a, colour b, colour c) { set_colours(a, b, c, 3); }

private:
    void set_colours(colour a, colour b, colour c, int stages) {
        colours[0] = a;
        colours[1] = b;
        colours[2] = c;
        colour_stages = stages;
    }
};

// A living particle: its own state, and what it took from its type at birth (changing or
// destroying the type later leaves it as it was made).
struct particle {
    double x = 0, y = 0;
    double size = 0, speed = 0, direction = 0, orientation = 0;
    int age = 0, life = 1;

    particle_type look;  // the type as it was at birth

    double angle() const { return orientation + (look.orientation_relative ? direction : 0); }
    double life_fraction() const { return life > 0 ? static_cast<double>(age) / life : 1; }
    colour colour_now() const;
    double alpha_now() const;
};

enum class emitter_shape { rectangle, ellipse, line };
enum class emitter_distribution { linear, gaussian };

class particle_world {
public:
    particle_world() = default;
    particle_world(const particle_world&) = delete;
    particle_world& operator=(const particle_world&) = delete;

    // ---- systems (ids from 0; -1 is none)
    int create_system(double depth = 0);
    // Removes the system, its particles and its emitters.
    void destroy_system(int sys);
    bool system_exists(int sys) const { return systems_.count(sys) > 0; }
    void set_depth(int sys, double depth);
    const std::vector<particle>& particles_of(int sys) const;  // empty for a missing system
    int count(int sys) const { return static_cast<int>(particles_of(sys).size()); }

    // ---- types
    int create_type(const particle_type& t = {});
    particle_type* type(int t);  // null when destroyed
    void destroy_type(int t);

    // ---- emitters
    int create_emitter(int sys);
    void destroy_emitter(int em);
    bool emitter_exists(int em) const { return emitters_.count(em) > 0; }
    void set_region(int em, double x1, double y1, double x2, double y2, emitter_shape shape,
                    emitter_distribution distribution);
    // Makes `count` particles of a type now.
    void burst(int em, int type, int count);
    // Makes `count` particles of a type every frame from now on (0 stops the stream).
    void stream(int em, int type, int count);

    // ---- running
    void step();  // streams emit, then every particle ages, moves and changes
    void draw(int sys, canvas& c) const;
    void set_seed(uint64_t seed) { rng_.set_seed(seed); }

private:
    struct system : depth_drawer {
        particle_world* world = nullptr;
        int id = -1;
        double depth = 0;
        std::vector<particle> parts;
        double draw_depth() const override { return depth; }
        void draw(engine& e, canvas& c) override { world->draw(id, c); }
    };
    struct emitter {
        int sys = -1;
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        emitter_shape shape = emitter_shape::rectangle;
        emitter_distribution distribution = emitter_distribution::linear;
        int stream_type = -1, stream_count = 0;
    };

    void emit(const emitter& em, const particle_type& t, int count);
    double spread(emitter_distribution d);  // -1 .. 1
    void step_particle(particle& p);

    friend particle_world& particles(engine& e);
    engine* engine_ = nullptr;
    std::map<int, std::unique_ptr<system>> systems_;
    std::map<int, std::unique_ptr<particle_type>> types_;
    std::map<int, emitter> emitters_;
    int next_system_ = 0, next_type_ = 0, next_emitter_ = 0;
    random rng_{0x9a271c1e5};
};

// The engine's particles, stepped after each frame's motion and drawn at their systems' depths.
particle_world& particles(engine& e);

}  // namespace platform
