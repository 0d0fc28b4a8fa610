#pragma once
// A battle field for crew-attack benchmarks: 21 crew of the given kinds in formation, 80 enemies
// that do not die and 150 standing enemy bullets; `reset` puts the field back as it was before
// an attack, so that every measured frame starts from the same state.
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

namespace bench {

class crew_field_controller : public battle::ba_controller_parent {};

struct crew_attack_field : booted_game {
    std::vector<platform::instance_id> enemies;
    crew_attack_field(const std::string& name, const std::vector<std::string>& kinds) : booted_game(name) {
        e.types.add<crew_field_controller>("crew_field_controller", "ba_controller_parent");
        auto& records = core::g(e).crew_data_map_list();
        while (records.size() < 21) crew::cabin_add_new_crew(e, static_cast<int>(records.size()), "p_1_3", 5);
        for (int i = 0; i < 21; ++i) {
            records[i]->cha_prefix = kinds[i % kinds.size()];
            records[i]->formation_pos = i;
        }
        core::g(e).mi_lvl = 20;
        core::room_change_p(e, "rm_ba", -1);
        for (platform::instance* i : e.all_instances())
            if (!i->persistent) e.destroy(*i);
        e.create("crew_field_controller", 0, 0);
        platform::random r(11);
        const char* foes[] = {"e_a_1s", "e_a_r1s", "e_a_2s", "e_a_missle"};
        for (int k = 0; k < 80; ++k) {
            battle::unit& u = battle::add_cha(e, 20 + r.irandom(440), 80 + r.irandom(300), foes[k % 4], "enemy", 20, -4);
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
    // Back to the field before the attack: crew idle in place, 150 enemy bullets standing.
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
    // Every crew member starts its attack, as a touch on a charged member does.
    void attack_all() {
        for (platform::instance_id id : battle::ba(e).cha_inplay_list) {
            auto* u = e.find<battle::unit>(id);
            u->atk_rdy = 0;
            e.change_type(*u, u->my_obj_atk);
        }
    }
};

}  // namespace bench
