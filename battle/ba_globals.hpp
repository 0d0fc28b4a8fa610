#pragma once
// The battle's shared state, set up by the battle controller at the start of `rm_ba`. The
// core's `game_over` and `rm_controller` serve the battle too.
#include <map>
#include <string>
#include <vector>

#include "platform/engine.hpp"

namespace battle {

struct ba_globals {
    double move_spd = 4;  // pixels per formation step
    double move_spd_bonus = 0;
    double cha_num_start = 0;
    double formation_dir = 1;  // 1 facing right, -1 left
    std::vector<platform::instance_id> cha_inplay_list;    // crew units in play
    std::vector<platform::instance_id> enemy_inplay_list;  // enemies that count for the win
    double m_shot_max = 0, m_shot_rdy = 0;                 // the enemies' shared shot pool
    std::string game_result = "none";
    platform::instance_id result_screen = platform::none;  // made once per battle

    // Teams, owned by the battle and freed at its end; a team is a list of units held by id, and
    // a team that left the controller's list still answers for its members.
    std::map<int, std::vector<platform::instance_id>> teams;
    int next_team = 0;
    int new_team() {
        teams[next_team];
        return next_team++;
    }
    std::vector<platform::instance_id>* team(int id) {
        auto it = teams.find(id);
        return it == teams.end() ? nullptr : &it->second;
    }

    void reset() { *this = ba_globals{}; }
};

inline ba_globals& ba(platform::engine& e) { return e.state<ba_globals>(); }

// Removes every entry equal to `id`; false when there was none.
bool list_remove(std::vector<platform::instance_id>& list, platform::instance_id id);
bool list_has(const std::vector<platform::instance_id>& list, platform::instance_id id);

}  // namespace battle
