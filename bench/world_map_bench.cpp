// The world map: building its scene (91 stars, 600 blocks, the ship, the beacon, the menu and
// the bar, about 700 objects) and one frame of a drag, each beside a baseline of the same run:
// creating as many plain objects, and a frame of the map standing still.
#include <benchmark/benchmark.h>

#include "bench_game.hpp"
#include "core/globals.hpp"
#include "core/room_change.hpp"
#include "core/saving.hpp"
#include "platform/engine.hpp"

namespace {

struct bench_map : bench::booted_game {
    bench_map() : booted_game("wm") {
        e.run_frame();
        core::globals& gl = core::g(e);
        for (const char* k : {"0_start_1", "0tutwm_1", "0tutwm_1b"}) gl.story_map()[k] = 1;
        gl.wmg_mi_state.set(9, 17, 3);  // the menu shows
        platform::scene_def empty;
        empty.name = "rm_bench_empty";
        e.add_scene(empty);
        if (!e.types.find("bench_plain")) e.types.add<platform::object_type>("bench_plain", "");
    }
    void go(const char* scene) {
        core::room_change_p(e, scene, -1);
        e.run_frame();
    }
};

void BM_BaselineCreate700PlainObjects(benchmark::State& state) {
    bench_map m;
    for (auto _ : state) {
        state.PauseTiming();
        m.go("rm_bench_empty");
        state.ResumeTiming();
        for (int k = 0; k < 700; ++k) m.e.create("bench_plain", k, k);
        m.go("rm_bench_empty");
    }
}
BENCHMARK(BM_BaselineCreate700PlainObjects)->Unit(benchmark::kMillisecond);

void BM_BuildWorldMapScene(benchmark::State& state) {
    bench_map m;
    size_t objects = 0;
    for (auto _ : state) {
        state.PauseTiming();
        m.go("rm_bench_empty");
        state.ResumeTiming();
        m.go("rm_wm");
        objects = m.e.all_instances().size();
    }
    state.counters["objects"] = static_cast<double>(objects);
}
BENCHMARK(BM_BuildWorldMapScene)->Unit(benchmark::kMillisecond);

void map_frames(benchmark::State& state, bool dragging) {
    bench_map m;
    m.go("rm_wm");
    m.e.push_pointer(platform::pointer_edge::press, 240, 500);
    if (!dragging) m.e.push_pointer(platform::pointer_edge::release, 240, 500);
    m.e.run_frame();
    m.e.run_frame();
    double x = 240;
    for (auto _ : state) {
        if (dragging) {
            x = x > 400 ? 100 : x + 7;
            m.e.move_pointer(x, 500 + (static_cast<int>(x) % 9));
        }
        m.e.run_frame();
    }
}

void BM_BaselineWorldMapStillFrame(benchmark::State& state) { map_frames(state, false); }
BENCHMARK(BM_BaselineWorldMapStillFrame)->Unit(benchmark::kMicrosecond);

void BM_WorldMapDragFrame(benchmark::State& state) { map_frames(state, true); }
BENCHMARK(BM_WorldMapDragFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
