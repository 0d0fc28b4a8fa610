// The two heaviest frames of a normal battle against an ordinary battle frame of the same run:
// the frame in which the result screen opens with 21 crew (payout, 21 holders, their EXP and
// levels, the after-mission steps, the day, the saves at the frame's end) and a frame in which
// five crew die (each death saves). Saves go to the disk, as on a device. The counter
// `vs_battle_frame` is the measured frame's time over the mean ordinary frame's. STARCREW_BENCH_DIR
// puts the saves elsewhere (a memory file system leaves the logic alone).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

#include "bench_game.hpp"
#include "battle/ba_globals.hpp"
#include "battle/units/cha_parent.hpp"
#include "core/globals.hpp"
#include "core/room_change.hpp"
#include "crew/crew_records.hpp"
#include "platform/engine.hpp"

namespace {

using clock_type = std::chrono::steady_clock;

struct bench_battle : bench::booted_game {
    bench_battle() : booted_game("result", std::getenv("STARCREW_BENCH_DIR") ? std::getenv("STARCREW_BENCH_DIR") : "") {
        core::globals& gl = core::g(e);
        auto& list = gl.crew_data_map_list();
        while (list.size() < 21) crew::cabin_add_new_crew(e, static_cast<int>(list.size()), "p_1_1", 1);
        for (size_t i = 0; i < list.size(); ++i) list[i]->formation_pos = i < 21 ? static_cast<double>(i) : -4;
        gl.p_data_map.cabin_total = static_cast<double>(list.size());
    }

    // A fresh battle of level 10, 60 frames in.
    void start() {
        core::globals& gl = core::g(e);
        gl.mi_code = "bench";
        gl.mi_lvl = 10;
        for (auto& r : gl.crew_data_map_list()) r->injured = -4;
        core::room_change_p(e, "rm_ba", -1);
        for (int k = 0; k < 60; ++k) e.run_frame();
    }
    double ordinary_frames(int n) {
        const auto t0 = clock_type::now();
        for (int k = 0; k < n; ++k) e.run_frame();
        return std::chrono::duration<double>(clock_type::now() - t0).count() / n;
    }
    double timed_frame() {
        const auto t0 = clock_type::now();
        e.run_frame();
        return std::chrono::duration<double>(clock_type::now() - t0).count();
    }
};

// Hits five crew units for more than their HP in its timer.
struct crew_killer : platform::object_type {
    void timer(platform::engine& e, platform::instance&, int) const override {
        const auto crew = battle::ba(e).cha_inplay_list;
        for (size_t k = 0; k < crew.size() && k < 5; ++k)
            if (auto* u = e.find<battle::unit>(crew[k])) {
                u->dmg_value = u->current_hp + 1000;
                u->type->user(e, *u, battle::user_damage);
            }
    }
};

template <class Setup>
void measure(benchmark::State& state, bench_battle& g, Setup setup) {
    double measured = 0, base = 0;
    for (auto _ : state) {
        g.start();
        base += g.ordinary_frames(10);
        setup();
        const double t = g.timed_frame();
        measured += t;
        state.SetIterationTime(t);
    }
    state.counters["vs_battle_frame"] = base > 0 ? measured / base : 0;
}

void BM_ResultScreenCreationFrameWith21Crew(benchmark::State& state) {
    bench_battle g;
    measure(state, g, [&] {
        core::g(g.e).game_over = 1;
        battle::ba(g.e).game_result = "win";
        g.e.get(core::g(g.e).rm_controller)->set_timer(1, 1);
    });
}
BENCHMARK(BM_ResultScreenCreationFrameWith21Crew)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_FrameInWhichFiveCrewDie(benchmark::State& state) {
    bench_battle g;
    g.e.types.add<crew_killer>("bench_crew_killer", "");
    measure(state, g, [&] { g.e.create("bench_crew_killer", 0, 0).set_timer(0, 1); });
}
BENCHMARK(BM_FrameInWhichFiveCrewDie)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_OrdinaryBattleFrameWith21Crew(benchmark::State& state) {
    bench_battle g;
    g.start();
    for (auto _ : state) g.e.run_frame();
}
BENCHMARK(BM_OrdinaryBattleFrameWith21Crew)->Unit(benchmark::kMillisecond);

}  // namespace
