// The busiest battle frame (busiest_battle.hpp). Each iteration times one frame of it and, as the
// baseline in the same run, one idle frame of the same battle. Arg 0: simulation alone; arg 1:
// simulation and drawing by the software renderer. The counters give both as shares of the
// 33.3 ms frame.
#include <benchmark/benchmark.h>

#include <chrono>

#include "busiest_battle.hpp"

namespace {

constexpr double frame_budget = 1.0 / 30;

using bench::level40_battle;

double timed(level40_battle& b) {
    const auto t0 = std::chrono::steady_clock::now();
    b.step();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void BM_BusiestEscortBattleFrame(benchmark::State& state) {
    const bool drawn = state.range(0) == 1;
    level40_battle idle(false, drawn), busy(true, drawn);
    if (drawn && !busy.canvas) {
        state.SkipWithError("no software renderer");
        return;
    }
    double idle_s = 0, busy_s = 0;
    for (auto _ : state) {
        state.PauseTiming();
        idle.keep_up();
        busy.keep_up();
        state.ResumeTiming();
        idle_s += timed(idle);
        busy_s += timed(busy);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["busy_share"] = busy_s / n / frame_budget;
    state.counters["idle_share"] = idle_s / n / frame_budget;
    state.counters["busy_per_idle"] = idle_s > 0 ? busy_s / idle_s : 0;
    state.counters["busy_instances"] = static_cast<double>(busy.e.all_instances().size());
    state.counters["fighters"] = busy.e.count("cha_e_a_boss_fighter_idle");
    state.SetLabel(drawn ? "simulation and drawing" : "simulation");
}
BENCHMARK(BM_BusiestEscortBattleFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
