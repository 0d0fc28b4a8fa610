/*
 * Keeps the pattern registry and the battle hooks as engine state, and resolves and runs unit
 * movement patterns by name.
 */
#include "battle/registries.hpp"

#include <set>

#include "battle/ba_globals.hpp"

namespace battle {

namespace {

struct unknown_patterns {
    std::set<std::string> logged;
};

}  // namespace

pattern_registry& patterns(platform::engine& e) { return e.state<pattern_registry>(); }
battle_links& links(platform::engine& e) { return e.state<battle_links>(); }

void e_pat_none(platform::engine&, unit&) {}

void set_pattern(platform::engine& e, unit& u, const std::string& name) {
    u.pat_scr = name;
    u.pat_fn = patterns(e).find(name);
    // insert reports whether the name was new, so each unknown name is logged once.
    if (!u.pat_fn && e.state<unknown_patterns>().logged.insert(name).second) e.log("[pattern] unknown " + name);
}

void run_pattern(platform::engine& e, unit& u) {
    // Retries the lookup, so a pattern registered after set_pattern still takes effect.
    if (!u.pat_fn) u.pat_fn = patterns(e).find(u.pat_scr);
    if (u.pat_fn) u.pat_fn(e, u);
}

int e_check_team_move_complete(platform::engine& e, int team) {
    if (team == -4) return 0;
    const std::vector<platform::instance_id>* members = ba(e).team(team);
    if (!members) return 0;
    for (platform::instance_id id : *members) {
        // Ids whose unit is gone do not hold the team back.
        const unit* u = e.find<unit>(id);
        if (u && u->pat_state) return 0;
    }
    return 1;
}

}  // namespace battle
