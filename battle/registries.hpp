#pragma once
// What the battle calls in the enemy forces and in its own later parts before they exist: the
// movement patterns by name, the parked-team query and the formation and item helpers. The
// enemies' installer registers its patterns here; an empty hook does nothing.
#include <functional>
#include <map>
#include <string>

#include "battle/units/unit.hpp"

namespace battle {

struct pattern_registry {
    std::map<std::string, pattern_fn> by_name;
    void add(const std::string& name, pattern_fn f) { by_name[name] = f; }
    pattern_fn find(const std::string& name) const {
        auto it = by_name.find(name);
        return it == by_name.end() ? nullptr : it->second;
    }
};

pattern_registry& patterns(platform::engine& e);

// The do-nothing pattern, registered under its name by the battle.
void e_pat_none(platform::engine& e, unit& u);

// Gives `u` the pattern registered under `name` (an unknown name runs nothing, logged once).
void set_pattern(platform::engine& e, unit& u, const std::string& name);
// Runs the unit's pattern once.
void run_pattern(platform::engine& e, unit& u);

// 0 for team -4 or a team that does not exist; otherwise 1 when every living member is parked
// (`pat_state` empty), an empty team included, else 0.
int e_check_team_move_complete(platform::engine& e, int team);

struct battle_links {
    // The item buttons of the battle (`ba_reload_item`), made by the battle controller.
    std::function<void(platform::engine&, platform::instance& controller)> ba_reload_item;
    // A move button `ba_but_move` at (x, y) with its move direction and depth.
    std::function<void(platform::engine&, double x, double y, double move_dir, double depth)> make_move_button;
    // One formation step: -1 left, 1 right (`ba_move_player_formation`).
    std::function<void(platform::engine&, double dir)> ba_move_player_formation;
};

battle_links& links(platform::engine& e);

}  // namespace battle
