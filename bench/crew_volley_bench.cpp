// The busiest crew volley: 21 crew of the heaviest gunner and shield-maker kinds attacking in the
// same frame over 80 enemies and 150 enemy bullets, against the same field's ordinary frame
// (baseline) in the same run; and the same for the healers, missile crew, heroes and ghosts.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench_game.hpp"
#include "battle/ba_globals.hpp"
#include "battle/controllers/ba_controller_parent.hpp"
#include "battle/shots/shot_parent.hpp"
#include "battle/units/add_cha.hpp"
#include "battle/units/cha_parent.hpp"
#include "core/globals.hpp"
#include "core/room_change.hpp"
#include "crew/crew_records.hpp"
#include "platform/engine.hpp"

namespace {

class volley_controller : public battle::ba_controller_parent {};

struct volley_battle : bench::booted_game {
    std::vector<platform::instance_id> enemies;
    explicit volley_battle(std::vector<std::string> heavy = {"p_1_7", "p_1_8", "p_2_6", "p_1_5", "p_1_4", "p_2_5",
                                                             "p_1_6"})
        : booted_game("volley") {
        e.types.add<volley_controller>("volley_controller", "ba_controller_parent");
        auto& records = core::g(e).crew_data_map_list();
        while (records.size() < 21) crew::cabin_add_new_crew(e, static_cast<int>(records.size()), "p_1_3", 5);
        for (int i = 0; i < 21; ++i) {
            records[i]->cha_prefix = heavy[i % heavy.size()];
            records[i]->formation_pos = i;
        }
        core::g(e).mi_lvl = 20;
        core::room_change_p(e, "rm_ba", -1);
        for (platform::instance* i : e.all_instances())
            if (!i->persistent) e.destroy(*i);
        e.create("volley_controller", 0, 0);
        platform::random r(11);
        const char* kinds[] = {"e_a_1s", "e_a_r1s", "e_a_2s", "e_a_missle"};
        for (int k = 0; k < 80; ++k) {
            battle::unit& u = battle::add_cha(e, 20 + r.irandom(440), 80 + r.irandom(300), kinds[k % 4], "enemy", 20, -4);
            u.max_hp = u.current_hp = 1e12;
            enemies.push_back(u.id);
        }
        for (platform::instance_id id : battle::ba(e).cha_inplay_list) {
            auto* u = e.find<battle::unit>(id);
            u->max_hp = u->current_hp = 1e12;
            u->stat_spd = 0;
        }
        reset();
    }
    // Back to the field before the volley: crew idle in place, 150 enemy bullets standing.
    void reset() {
        for (platform::instance* i : e.all_instances()) {
            const std::string fam = i->type->family();
            if (fam == battle::shot::family_name || i->type->is_a(e.types.find("shield_parent")) ||
                i->type->is_a(e.types.find("splash_parent")) || i->type->name() == "ba_text")
                e.destroy(*i);
        }
        for (platform::instance_id id : battle::ba(e).cha_inplay_list) {
            auto* u = e.find<battle::unit>(id);
            battle::cha_cancel_action_alarm(*u);
            u->x = u->formation_x;
            u->y = u->formation_y;
            u->move_lerp_complete = 1;
            u->bullet_left = 1;
            if (u->type != u->my_obj_idle) e.change_type(*u, u->my_obj_idle);
        }
        e.run_frame();  // frees what was destroyed
        platform::random r(5);
        for (int k = 0; k < 150; ++k) {
            auto* foe = e.find<battle::unit>(enemies[k % enemies.size()]);
            battle::shot* s = battle::cha_create_shot(e, *foe, 10 + r.irandom(460), 300 + r.irandom(200),
                                                      "shot_bullet_enemy", 270);
            s->set_speed(0);
            s->my_shot_type = "multiple";
        }
        e.run_frame();
    }
};

void volley_frames(benchmark::State& state, volley_battle& b) {
    const bool volley = state.range(0) == 1;
    size_t made = 0;
    for (auto _ : state) {
        if (volley)
            for (platform::instance_id id : battle::ba(b.e).cha_inplay_list) {
                auto* u = b.e.find<battle::unit>(id);
                u->atk_rdy = 0;
                b.e.change_type(*u, u->my_obj_atk);
            }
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
    volley_battle b;
    volley_frames(state, b);
}
BENCHMARK(BM_CrewVolleyFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The same with the heaviest healers, missile crew, heroes and the row-and-column ghost.
void BM_SupportCrewVolleyFrame(benchmark::State& state) {
    volley_battle b({"p_10_9", "p_10_5", "p_9_9", "p_g_4", "p_10_10", "p_9_7", "p_s_swolf"});
    volley_frames(state, b);
}
BENCHMARK(BM_SupportCrewVolleyFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
