#pragma once
// A booted game in the battle of a mission of a chosen theme, made by the scene router with the
// normal-mission controller as a mission start makes it.
#include <memory>
#include <string>

#include "battle/controllers/normal_battle.hpp"

namespace test {

// The first seed whose theme draw at level `lvl` gives `theme`; null when none of 200 does.
inline std::unique_ptr<platform::engine> themed_battle(save_folder& dir, const std::string& theme, double lvl) {
    for (uint64_t seed = 1; seed < 200; ++seed) {
        auto e = std::make_unique<platform::engine>();
        boot(*e, game_options(dir.path));
        core::globals& gl = core::g(*e);
        gl.mi_code = "test";
        gl.mi_lvl = lvl;
        e->rng.set_seed(seed);
        core::room_change_p(*e, "rm_ba", -1);
        if (e->first("ba_controller_normal_mi")->as<battle::ba_normal_mi_data>().my_mi_theme == theme) return e;
    }
    return nullptr;
}

// Keeps every crew unit in play from falling.
inline void crew_never_falls(platform::engine& e) {
    for (platform::instance_id id : battle::ba(e).cha_inplay_list)
        if (auto* u = e.find<battle::unit>(id)) u->current_hp = u->max_hp = 1e9;
}

}  // namespace test
