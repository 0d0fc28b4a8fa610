// The cost of the sounds: every effect, and every music loop, rendered at the mixer's rate. The
// window's audio renders them on a worker thread at start-up; the headless audio never does.
#include <benchmark/benchmark.h>

#include "assets/sounds.hpp"

namespace {

void render_kind(benchmark::State& state, bool music) {
    const auto entries = assets::read_sounds(STARCREW_DATA_DIR, {});
    double seconds = 0;
    for (auto _ : state) {
        seconds = 0;
        for (const auto& e : entries) {
            if (e.music != music) continue;
            benchmark::DoNotOptimize(assets::render_sound(e, 44100).data());
            seconds += e.recipe.length;
        }
    }
    state.counters["sound_seconds"] = seconds;
}

void bm_render_all_effects(benchmark::State& state) { render_kind(state, false); }
void bm_render_all_music(benchmark::State& state) { render_kind(state, true); }

}  // namespace

BENCHMARK(bm_render_all_effects)->Unit(benchmark::kMillisecond);
BENCHMARK(bm_render_all_music)->Unit(benchmark::kMillisecond);
