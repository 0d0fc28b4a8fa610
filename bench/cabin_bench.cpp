// The cabin screen: building it (entering the scene, which makes every room, member and control
// from the records) and one frame of dragging the list, for 10 rooms (the baseline of a new
// game) and 100 rooms (the full cabin). Compare the two sizes within one run.
#include <benchmark/benchmark.h>

#include "bench_game.hpp"
#include "core/globals.hpp"
#include "core/room_change.hpp"
#include "crew/crew_records.hpp"
#include "platform/engine.hpp"

namespace {

struct cabin_bench_game : bench::booted_game {
    explicit cabin_bench_game(int rooms) : booted_game("cabin") {
        core::globals& gl = core::g(e);
        for (const char* k : {"0tutcab_1", "0tutcab_1c", "0tutcab_1b", "0tutcab_2"}) gl.story_map()[k] = 1;
        auto& list = gl.crew_data_map_list();
        while (static_cast<int>(list.size()) < rooms) crew::cabin_add_new_crew(e, static_cast<int>(list.size()), "p_3_4", 8);
        gl.p_data_map.cabin_total = rooms;
        enter();
    }
    void enter() {
        core::room_change_p(e, "rm_cabin", -1);
        e.run_frame();
    }
};

void BM_cabin_build(benchmark::State& state) {
    cabin_bench_game g(static_cast<int>(state.range(0)));
    for (auto _ : state) g.enter();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_cabin_build)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_cabin_scroll_frame(benchmark::State& state) {
    cabin_bench_game g(static_cast<int>(state.range(0)));
    g.e.push_pointer(platform::pointer_edge::press, 240, 500);
    g.e.run_frame();
    double y = 500;
    for (auto _ : state) {
        y = y == 500 ? 490 : 500;  // to and fro, so the list never reaches a bound
        g.e.move_pointer(240, y);
        g.e.run_frame();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_cabin_scroll_frame)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
