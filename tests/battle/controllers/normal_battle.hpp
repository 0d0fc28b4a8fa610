#pragma once
// A booted game in the battle of a mission, made by the scene router as a mission start makes
// it: the normal-mission controller with its teams, the crew of the new game in formation.
#include <functional>
#include <string>
#include <vector>

#include "battle/ba_globals.hpp"
#include "battle/controllers/ba_controller_normal_mi.hpp"
#include "battle/units/cha_parent.hpp"
#include "core/globals.hpp"
#include "core/room_change.hpp"
#include "support/game.hpp"

namespace test {

struct normal_battle {
    save_folder dir;
    platform::engine e;

    // `prepare` changes the game before the battle starts.
    normal_battle(const std::string& name, const std::string& code, double lvl,
                  const std::function<void(core::globals&)>& prepare = {}, double grid_x = -1, double grid_y = -1)
        : dir(name) {
        boot(e, game_options(dir.path));
        core::globals& gl = core::g(e);
        if (prepare) prepare(gl);
        gl.mi_code = code;
        gl.mi_lvl = lvl;
        gl.mi_grid_x = grid_x;
        gl.mi_grid_y = grid_y;
        core::room_change_p(e, "rm_ba", -1);
    }

    battle::ba_normal_mi_data& c() { return e.first("ba_controller_normal_mi")->as<battle::ba_normal_mi_data>(); }
    battle::ba_globals& b() { return battle::ba(e); }
    void frames(int n) { run_frames(e, n); }
    std::vector<platform::instance_id> team(int id) { return *b().team(id); }
    battle::unit& unit(platform::instance_id id) { return e.get(id)->as<battle::unit>(); }
    // Kills a unit through its damage handler.
    void kill(platform::instance_id id) {
        battle::unit* u = e.find<battle::unit>(id);
        if (!u) return;
        u->hit_value = 0;
        u->dmg_value = u->current_hp + 1000;
        u->type->user(e, *u, battle::user_damage);
    }
    void kill_all_enemies() {
        const auto list = b().enemy_inplay_list;
        for (auto id : list) kill(id);
    }
    void tap(double x, double y) {
        e.push_pointer(platform::pointer_edge::press, x, y);
        e.push_pointer(platform::pointer_edge::release, x, y);
    }
    // Wins (or loses) the battle and runs on to the frame after the result screen opens.
    void settle(bool win) {
        frames(2);
        if (win)
            kill_all_enemies();
        else
            kill_all_crew();
        frames(47);
    }
    void kill_all_crew() {
        const auto list = b().cha_inplay_list;
        for (auto id : list) kill(id);
    }
};

}  // namespace test
