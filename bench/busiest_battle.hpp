#pragma once
// The busiest battle frame: a level-40 battle of theme a with its shield teams flying, 21 crew
// firing (each touched again as soon as it is charged), every hazard kind of the theme falling and
// the general with its four fighters; or, not busy, the same battle idle (its teams flying, nobody
// firing, no boss, no hazard). Drawn, each frame goes to the software renderer.
#include <SDL.h>

#include <memory>
#include <string>

#include "bench_game.hpp"
#include "battle/ba_globals.hpp"
#include "battle/controllers/ba_controller_normal_mi.hpp"
#include "battle/units/add_cha.hpp"
#include "battle/units/cha_parent.hpp"
#include "core/globals.hpp"
#include "core/room_change.hpp"
#include "crew/crew_records.hpp"
#include "platform/engine.hpp"
#include "platform/sdl/screenshot.hpp"
#include "platform/sdl/sdl_canvas.hpp"

namespace bench {

struct level40_battle : bench::booted_game {
    bool busy;
    std::unique_ptr<platform::sdl::software_frame> frame;
    std::unique_ptr<platform::sdl::sdl_canvas> canvas;

    level40_battle(bool busy_, bool drawn) : booted_game(busy_ ? "busiest" : "idle"), busy(busy_) {
        auto& records = core::g(e).crew_data_map_list();
        while (records.size() < 21) crew::cabin_add_new_crew(e, static_cast<int>(records.size()), "p_1_3", 5);
        const char* kinds[] = {"p_1_3", "p_1_5", "p_1_7"};  // gunners
        for (int i = 0; i < 21; ++i) {
            records[i]->cha_prefix = kinds[i % 3];
            records[i]->formation_pos = i;
        }
        core::globals& gl = core::g(e);
        gl.mi_code = "12rui28";  // theme a
        gl.mi_lvl = 40;
        core::room_change_p(e, "rm_ba", -1);
        e.run_frame();
        auto& c = e.first("ba_controller_normal_mi")->as<battle::ba_normal_mi_data>();
        c.boss_list.clear();
        if (busy) {
            battle::unit& g = battle::add_cha(e, -100, -100, "e_a_boss_general", "enemy", 40, -4);
            battle::ba(e).enemy_inplay_list.push_back(g.id);
        } else {
            c.set_timer(5, 0);  // no hazards
        }
        for (int k = 0; k < 600; ++k) {  // teams on the field, the general in with its fighters
            keep_up();
            step();
        }
        if (drawn) {
            frame = std::make_unique<platform::sdl::software_frame>(480, 747);
            if (frame->ok()) {
                canvas = std::make_unique<platform::sdl::sdl_canvas>(frame->renderer(), e);
                e.set_canvas(canvas.get());
            }
        }
    }
    // Nobody falls, and the busy battle keeps every hazard kind falling.
    void keep_up() {
        int hazards = 0;
        for (platform::instance* i : e.all_instances()) {
            if (i->type->family() != std::string(battle::unit::family_name)) continue;
            auto& u = i->as<battle::unit>();
            if (u.current_hp < 1e11) u.max_hp = u.current_hp = 1e12;
            if (u.my_side == "enemy" && u.my_team_mem_list == -4 && u.cha_prefix.find("_boss_") == std::string::npos)
                ++hazards;
        }
        if (!busy || hazards >= 10) return;
        auto& c = e.first("ba_controller_normal_mi")->as<battle::ba_normal_mi_data>();
        for (const std::string& kind : c.mi_e_type_other_list)
            battle::add_cha(e, 32 + e.rng.irandom(416), -100, kind, "enemy", 40, -4);
    }
    // One frame; the busy crew touched again as soon as they are charged.
    void step() {
        if (busy)
            for (platform::instance_id id : battle::ba(e).cha_inplay_list) {
                auto* u = e.find<battle::unit>(id);
                if (u && u->type == u->my_obj_idle && u->atk_rdy == 1) {
                    u->atk_rdy = 0;
                    e.change_type(*u, u->my_obj_atk);
                }
            }
        if (canvas) canvas->begin_frame(e.view);
        e.run_frame();
        if (frame) SDL_RenderFlush(frame->renderer());
    }
};

}  // namespace bench
