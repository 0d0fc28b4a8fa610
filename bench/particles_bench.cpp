// The cost of a frame of particles: a battle's star field and a storm of hits, stepped and drawn
// (the drawing calls reach a canvas that draws nothing, so this is the facility's own cost).
#include <benchmark/benchmark.h>

#include "platform/particles.hpp"

namespace {

void bm_particles_frame(benchmark::State& state) {
    platform::particle_world w;
    const int front = w.create_system(), stars = w.create_system(15000);
    platform::particle_type star;
    star.size_min = 0.01;
    star.size_max = 0.05;
    star.speed_min = 0.03;
    star.speed_max = 0.5;
    star.direction_min = star.direction_max = 270;
    star.additive = true;
    star.life_min = star.life_max = 1 << 30;
    platform::particle_type debris;
    debris.size_min = 0.03;
    debris.size_max = 0.07;
    debris.size_change = 0.01;
    debris.alpha[2] = 0;
    debris.speed_min = 10;
    debris.speed_max = 40;
    debris.speed_change = -7;
    debris.direction_max = 359;
    debris.orientation_change = 10;
    debris.orientation_relative = true;
    debris.additive = true;
    debris.life_min = 5;
    debris.life_max = 15;
    const int se = w.create_emitter(stars), de = w.create_emitter(front);
    w.set_region(se, 0, 53, 480, 800, platform::emitter_shape::rectangle, platform::emitter_distribution::linear);
    w.burst(se, w.create_type(star), 300);
    const int d = w.create_type(debris);
    const int hits_per_frame = static_cast<int>(state.range(0));
    platform::canvas nothing;
    for (auto _ : state) {
        for (int k = 0; k < hits_per_frame; ++k) {
            w.set_region(de, 100 + 20 * k, 300, 160 + 20 * k, 360, platform::emitter_shape::ellipse,
                         platform::emitter_distribution::gaussian);
            w.burst(de, d, 30);
        }
        w.step();
        w.draw(stars, nothing);
        w.draw(front, nothing);
    }
    state.counters["particles"] = w.count(front) + w.count(stars);
}

}  // namespace

// Hits a frame: each bursts 30 debris that live 5 to 15 frames.
BENCHMARK(bm_particles_frame)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);
