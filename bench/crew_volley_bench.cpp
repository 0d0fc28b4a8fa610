// The busiest crew volley: 21 crew of the heaviest gunner and shield-maker kinds attacking in the
// same frame over 80 enemies and 150 enemy bullets, against the same field's ordinary frame
// (baseline) in the same run.
#include <benchmark/benchmark.h>

#include "crew_attack_field.hpp"

namespace {

void BM_CrewVolleyFrame(benchmark::State& state) {
    bench::crew_attack_field b("volley", {"p_1_7", "p_1_8", "p_2_6", "p_1_5", "p_1_4", "p_2_5", "p_1_6"});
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
BENCHMARK(BM_CrewVolleyFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
