// The busiest battle frame: 21 crew, 80 enemies and 400 shots on the field, with the collision
// phase's grid broad phase and, as the baseline in the same run, with every pair tested.
#include <benchmark/benchmark.h>

#include "bench_game.hpp"
#include "battle/ba_globals.hpp"
#include "battle/controllers/ba_controller_parent.hpp"
#include "battle/shots/shot_parent.hpp"
#include "battle/units/add_cha.hpp"
#include "core/globals.hpp"
#include "core/room_change.hpp"
#include "crew/crew_records.hpp"
#include "platform/engine.hpp"

namespace {

// Adds nothing to its parent; the field needs a controller of its own once the room's is
// destroyed, and it also serves as the maker of the ally shots.
class bench_controller : public battle::ba_controller_parent {};

// A piercing bullet that stands still, so that the field stays as busy every frame.
struct bench_bullet : battle::shot_parent {
    void create(platform::engine& e, platform::instance& self) const override {
        // The parent's create runs first, so the picture, scale and shot type set below are not
        // overwritten by it.
        shot_parent::create(e, self);
        self.sprite_index = e.sprites.find("spr_shot_bullet");
        self.image_xscale = self.image_yscale = 2;
        self.as<battle::shot>().my_shot_type = "multiple";
    }
};

struct busy_battle : bench::booted_game {
    busy_battle() : booted_game("battle") {
        // Both types are created by name further down, so they have to be registered before that.
        e.types.add<bench_controller>("bench_controller", "ba_controller_parent");
        e.types.add<bench_bullet>("shot_bench_bullet", "shot_parent");
        auto& records = core::g(e).crew_data_map_list();
        while (records.size() < 21) crew::cabin_add_new_crew(e, static_cast<int>(records.size()), "p_1_3", 5);
        for (int i = 0; i < 21; ++i) records[i]->formation_pos = i;
        core::g(e).mi_lvl = 20;
        core::room_change_p(e, "rm_ba", -1);
        // Clears what the room made, its own controller included; the bench controller is created
        // only after this sweep, or it would go too.
        for (platform::instance* i : e.all_instances())
            if (!i->persistent) e.destroy(*i);
        auto& ctl = e.create("bench_controller", 0, 0);
        // A fixed seed gives both benchmark arguments the same field, so their times can be
        // compared.
        platform::random r(7);
        std::vector<battle::unit*> enemies;
        const char* kinds[] = {"e_a_1s", "e_a_r1s", "e_a_2s", "e_a_missle"};
        for (int k = 0; k < 80; ++k) {
            battle::unit& u = battle::add_cha(e, 20 + r.irandom(440), 80 + r.irandom(380), kinds[k % 4], "enemy", 20, -4);
            // HP this high keeps the enemies alive, and with them the load, through any number of
            // measured frames.
            u.max_hp = u.current_hp = 1e12;
            enemies.push_back(&u);
        }
        for (platform::instance_id id : battle::ba(e).cha_inplay_list) {
            auto* u = e.find<battle::unit>(id);
            u->max_hp = u->current_hp = 1e12;
            u->stat_spd = 0;
        }
        for (int k = 0; k < 400; ++k) {
            // Odd shots come from enemies and even ones from the controller, 200 each. As 80 is
            // even, an odd k picks only odd indexes: k = 81 takes enemies[1], so 40 enemies make
            // five shots each.
            platform::instance& maker = k % 2 ? static_cast<platform::instance&>(*enemies[k % 80]) : ctl;
            battle::shot* s = battle::cha_create_shot(e, maker, 10 + r.irandom(460), 60 + r.irandom(740),
                                                      "shot_bench_bullet", 90);
            s->my_side = k % 2 ? "enemy" : "ally";
        }
        for (int k = 0; k < 40; ++k) e.run_frame();  // the first hits and their texts are over
    }
};

void BM_BusiestBattleFrame(benchmark::State& state) {
    busy_battle b;
    // Set after the constructor, so its 40 warm-up frames run with the engine's own setting and
    // only the measured ones use the chosen mode.
    b.e.collision_broad_phase = state.range(0) == 1;
    for (auto _ : state) b.e.run_frame();
    state.SetLabel(state.range(0) == 1 ? "grid broad phase" : "every pair (baseline)");
    state.counters["instances"] = static_cast<double>(b.e.all_instances().size());
}
BENCHMARK(BM_BusiestBattleFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
