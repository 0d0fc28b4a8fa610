// The cost of the frame loop itself.
#include <benchmark/benchmark.h>

#include "platform/engine.hpp"

namespace {

struct busy : platform::object_type {
    void step(platform::engine&, platform::instance& self) const override { self.image_angle += 1; }
    void timer(platform::engine&, platform::instance& self, int k) const override { self.set_timer(k, 3 + k); }
};

// 1000 active instances, each with armed timers and a step handler, moving.
void BM_Frame1000Instances(benchmark::State& state) {
    platform::engine e;
    e.types.add("busy", std::make_unique<busy>());
    platform::scene_def s;
    s.name = "rm_bench";
    e.add_scene(s);
    e.start("rm_bench");
    for (int n = 0; n < 1000; ++n) {
        auto& i = e.create("busy", n % 480, n % 854);
        for (int k = 0; k < 4; ++k) i.set_timer(k, 1 + (n + k) % 5);
        i.motion_set(n % 360, 1);
    }
    for (auto _ : state) e.run_frame();
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_Frame1000Instances)->Unit(benchmark::kMicrosecond);

}  // namespace
