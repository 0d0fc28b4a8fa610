// The busiest crew volley: 21 crew of the heaviest gunner and shield-maker kinds attacking in the
// same frame over 80 enemies and 150 enemy bullets, against the same field's ordinary frame
// (baseline) in the same run; and the same for the healers, missile crew, heroes and ghosts.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "crew_attack_field.hpp"

namespace {

void volley_frames(benchmark::State& state, const std::vector<std::string>& kinds) {
    bench::crew_attack_field b("volley", kinds);
    const bool volley = state.range(0) == 1;
    size_t made = 0;
    for (auto _ : state) {
        if (volley) b.attack_all();
        b.e.run_frame();
        state.PauseTiming();
        made = b.e.all_instances().size();
        b.reset();
        state.ResumeTiming();
    }
    state.SetLabel(volley ? "21 crew attack at once" : "the same field, no attack (baseline)");
    state.counters["instances"] = static_cast<double>(made);
}

void BM_CrewVolleyFrame(benchmark::State& state) {
    volley_frames(state, {"p_1_7", "p_1_8", "p_2_6", "p_1_5", "p_1_4", "p_2_5", "p_1_6"});
}
BENCHMARK(BM_CrewVolleyFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The same with the heaviest healers, missile crew, heroes and the row-and-column ghost.
void BM_SupportCrewVolleyFrame(benchmark::State& state) {
    volley_frames(state, {"p_10_9", "p_10_5", "p_9_9", "p_g_4", "p_10_10", "p_9_7", "p_s_swolf"});
}
BENCHMARK(BM_SupportCrewVolleyFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
