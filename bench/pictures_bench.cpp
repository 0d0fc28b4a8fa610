// Start-up cost of the pictures: the whole sprite manifest generated into a fresh bank.
#include <benchmark/benchmark.h>

#include "assets/pictures.hpp"

static void bm_load_all_pictures(benchmark::State& state) {
    int count = 0;
    for (auto _ : state) {
        platform::sprite_bank bank;
        count = assets::load_pictures(bank, STARCREW_DATA_DIR, nullptr);
        benchmark::DoNotOptimize(bank.size());
    }
    state.counters["pictures"] = count;
}
BENCHMARK(bm_load_all_pictures)->Unit(benchmark::kMillisecond);
