// The asteroid field at level 40 with every rock its 40 planned asteroids can become (280: 40 whole,
// 80 halves, 160 quarters) over 21 crew and seven shields, as one frame; the baseline in the same
// run is the same battle frame without a rock. A second pair times the frame in which every rock
// that touches the crew or a shield strikes and splits, against the same field's first frame
// with rocks that only pass.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench_game.hpp"
#include "battle/ba_globals.hpp"
#include "battle/controllers/ba_controller_asteroid.hpp"
#include "battle/shots/shields.hpp"
#include "battle/units/add_cha.hpp"
#include "core/globals.hpp"
#include "core/room_change.hpp"
#include "crew/crew_records.hpp"
#include "platform/engine.hpp"

namespace {

constexpr int whole = 40, halves = 80, quarters = 160;

struct field : bench::booted_game {
    std::vector<platform::instance_id> crew;
    field() : booted_game("asteroid_field") {
        auto& records = core::g(e).crew_data_map_list();
        while (records.size() < 21) crew::cabin_add_new_crew(e, static_cast<int>(records.size()), "p_1_3", 5);
        for (int i = 0; i < 21; ++i) records[i]->formation_pos = i;
        core::g(e).mi_code = "asteroid";
        core::g(e).mi_lvl = 40;
        core::room_change_p(e, "rm_ba", -1);
        auto& c = e.first("ba_controller_asteroid")->as<battle::ba_asteroid_data>();
        c.enemy_added_num = c.enemy_total_num;  // the field holds only the rocks put here
        crew = battle::ba(e).cha_inplay_list;
        for (platform::instance_id id : crew) {
            auto* u = e.find<battle::unit>(id);
            u->max_hp = u->current_hp = 1e12;
        }
        for (int k = 0; k < 7; ++k) {
            battle::unit& s = battle::cha_create_shield(e, *e.find<battle::unit>(crew[k]), 48 + k * 64, 500, "shield_shell", 90);
            s.max_hp = s.current_hp = 1e12;
        }
        for (int k = 0; k < 40; ++k) e.run_frame();
    }
    // 280 rocks spread over the field down to the crew. `striking` ones strike what they touch;
    // the others fly apart a hair faster than they cruise, so they touch and pass every frame.
    void rocks(bool striking) {
        platform::random r(11);
        auto rock = [&](double scale) {
            battle::unit& a = battle::add_cha(e, 20 + r.irandom(440), 60 + r.irandom(640), "e_z_asteroid", "enemy", 40, -4);
            a.image_xscale = a.image_yscale = scale;
            a.my_norm_speed = 0;
            a.set_speed(striking ? 0 : 1e-9);
        };
        for (int k = 0; k < whole; ++k) rock(2);
        for (int k = 0; k < halves; ++k) rock(1.4);
        for (int k = 0; k < quarters; ++k) rock(0.98);
    }
};

void BM_AsteroidFieldFrame(benchmark::State& state) {
    field f;
    if (state.range(0) == 1) f.rocks(false);
    f.e.run_frame();
    for (auto _ : state) f.e.run_frame();
    state.SetLabel(state.range(0) == 1 ? "280 rocks over the crew and shields" : "no rock (baseline)");
    state.counters["rocks"] = f.e.count("cha_e_z_asteroid_idle");
}
BENCHMARK(BM_AsteroidFieldFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_AsteroidFieldStrikeFrame(benchmark::State& state) {
    using clock_type = std::chrono::steady_clock;
    const bool strike = state.range(0) == 1;
    double strikes = 0;
    for (auto _ : state) {
        field f;
        f.rocks(strike);
        const auto t0 = clock_type::now();
        f.e.run_frame();
        state.SetIterationTime(std::chrono::duration<double>(clock_type::now() - t0).count());
        strikes = f.e.count("shot_invi_single_center");
    }
    state.SetLabel(strike ? "every touching rock strikes and splits" : "the same field, no strike (baseline)");
    state.counters["strike_areas"] = strikes;
}
BENCHMARK(BM_AsteroidFieldStrikeFrame)->Arg(0)->Arg(1)->UseManualTime()->Iterations(10)->Unit(benchmark::kMicrosecond);

}  // namespace
