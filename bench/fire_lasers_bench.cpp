// 21 fire and laser crew of the heaviest kinds (helix fans, four-ball flames, fire volleys,
// bouncing-laser fans, wide segmented lasers) attacking in the same frame over 80 enemies and
// 150 enemy bullets, simulation only. Each iteration times the same number of frames of the idle
// field and of the attack, so the ratio comes from the same run: the touch frame alone, and the
// whole attack until every member is back in its place.
#include <benchmark/benchmark.h>

#include <chrono>

#include "crew_attack_field.hpp"

namespace {

double run_frames(platform::engine& e, int frames) {
    const auto t0 = std::chrono::steady_clock::now();
    for (int f = 0; f < frames; ++f) e.run_frame();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void BM_FireLaserCrewAttack(benchmark::State& state) {
    bench::crew_attack_field b("fire_lasers", {"p_7_10", "p_7_9", "p_8_9", "p_7_5", "p_8_8", "p_7_7", "p_7_8"});
    const int frames = static_cast<int>(state.range(0));
    double idle = 0, attack = 0;
    size_t peak = 0;
    for (auto _ : state) {
        idle += run_frames(b.e, frames);
        b.reset();
        b.attack_all();
        const double t = run_frames(b.e, frames);
        attack += t;
        state.SetIterationTime(t);
        for (platform::instance_id id : battle::ba(b.e).cha_inplay_list)
            if (frames > 1 && b.e.find<battle::unit>(id)->cha_state != battle::cha_state_idle)
                state.SkipWithError("a member is not back");
        peak = std::max(peak, b.e.all_instances().size());
        b.reset();
    }
    state.SetLabel(frames == 1 ? "the touch frame" : "the whole attack, touch to return");
    state.counters["frames"] = frames;
    state.counters["x_idle"] = idle > 0 ? attack / idle : 0;
    state.counters["instances_after"] = static_cast<double>(peak);
}
BENCHMARK(BM_FireLaserCrewAttack)->Arg(1)->Arg(60)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
