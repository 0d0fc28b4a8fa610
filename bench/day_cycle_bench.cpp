// A day in the cabin, which runs inside one handler of the result screen: a quiet day (every
// member only ages and grows hungry) and a day on which every member evolves (each evolution
// saves at once), for 10 and 100 rooms; and one meal. Saves go to the disk, as on a device.
#include <benchmark/benchmark.h>

#include "bench_game.hpp"
#include "core/globals.hpp"
#include "crew/cabin_room.hpp"
#include "crew/crew_records.hpp"
#include "crew/day_cycle.hpp"
#include "crew/feeding.hpp"
#include "platform/engine.hpp"

namespace {

struct bench_game : bench::booted_game {
    explicit bench_game(int rooms) : booted_game("day") {
        auto& list = core::g(e).crew_data_map_list();
        while (static_cast<int>(list.size()) < rooms) crew::cabin_add_new_crew(e, static_cast<int>(list.size()), "p_1_1", 1);
        core::g(e).p_data_map.cabin_total = rooms;
    }

    // Every member a well "p_1_1" of 10 days with 70 in each cabin stat; `evolving` gives it the
    // meals of "p_1_2" as well.
    void reset(bool evolving) {
        for (auto& r : core::g(e).crew_data_map_list()) {
            r->cha_prefix = "p_1_1";
            r->stat_age = 11;
            r->stat_life = 104;
            r->cabin_current_feed = -4;
            r->cabin_stat_list = {70, 70, 70};
            r->cabin_feed_list = {0, evolving ? 4.0 : 0.0, 0, 0, 0, 0, 0, 0, 0, 0};
        }
    }
};

void run_days(benchmark::State& state, bool evolving) {
    bench_game g(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        g.reset(evolving);
        state.ResumeTiming();
        crew::pass_a_day(g.e);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_PassAQuietDay(benchmark::State& state) { run_days(state, false); }
BENCHMARK(BM_PassAQuietDay)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_PassADayOnWhichEveryMemberEvolves(benchmark::State& state) { run_days(state, true); }
BENCHMARK(BM_PassADayOnWhichEveryMemberEvolves)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

struct bench_room : platform::typed<crew::cabin_room_data> {};

void BM_Meal(benchmark::State& state) {
    bench_game g(10);
    g.e.types.add<bench_room>("bench_cabin_room", "");
    auto& room = g.e.create("bench_cabin_room", 0, 220).as<crew::cabin_room_data>();
    room.my_cabin_i = room.my_crew_i = 1;
    core::g(g.e).p_data_map.gold = 1e9;
    for (auto _ : state) {
        state.PauseTiming();
        g.reset(false);
        state.ResumeTiming();
        crew::cabin_meal(g.e, room, 4);
    }
}
BENCHMARK(BM_Meal)->Unit(benchmark::kMillisecond);

}  // namespace
