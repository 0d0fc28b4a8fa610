/*
 * Settles a mission as won without a battle. Creation arms timer 1, and that timer does the rest
 * in one go: result and gold, the first-clear reading, the optional win and reset hooks, the
 * calendar, the save, and last the room change.
 */
#include "battle/controllers/ba_test_skip_controller.hpp"

#include <nlohmann/json.hpp>

#include "battle/ba_globals.hpp"
#include "battle/hooks.hpp"
#include "core/globals.hpp"
#include "core/hooks.hpp"
#include "core/room_change.hpp"
#include "core/saving.hpp"

namespace battle {

namespace {
constexpr double ready = 2;
}  // namespace

int ba_mission_first_cleared(platform::engine& e) {
    core::globals& gl = core::g(e);
    const platform::ds_grid& state = gl.wmg_mi_state;
    const int gx = int(gl.mi_grid_x), gy = int(gl.mi_grid_y);
    // The inside test comes first, so a position off the grid falls through to the special
    // missions.
    if (state.inside(gx, gy) && state.get(gx, gy).number() == ready) return 1;
    const auto& m = gl.special_mi_state_map();
    const auto it = m.find(gl.mi_code);
    // A code absent from the map gives 0, as does one with a nonzero value.
    return it != m.end() && it->second == 0 ? 1 : 0;
}

std::string ba_test_skip_data::dump_fields() const {
    return nlohmann::json{{"first_cleared", first_cleared}, {"game_result", game_result}}.dump();
}

void ba_test_skip_controller::create(platform::engine& e, platform::instance& self) const { self.set_timer(1, 1); }

void ba_test_skip_controller::timer(platform::engine& e, platform::instance& self, int k) const {
    if (k != 1) return;
    auto& t = self.as<ba_test_skip_data>();
    core::globals& gl = core::g(e);
    t.game_result = ba(e).game_result = "win";
    gl.p_data_map.gold += 50;
    e.log(gl.mi_code + " cleared");
    // Read ahead of the win hook, which receives the value.
    t.first_cleared = ba_mission_first_cleared(e);
    if (auto& win = battle_hooks(e).after_mission_win) win(e, t, int(t.first_cleared));
    if (auto& reset = core::core_hooks(e).after_mission_reset) reset(e);
    gl.p_data_map.calendar += 1;
    // Saved after the gold, hooks and calendar so that their changes are included.
    core::save_all(e);
    core::room_change_p(e, gl.script_current.empty() ? "rm_wm" : "rm_story", -1);
}

void install_test_skip(platform::engine& e) {
    e.types.add<ba_test_skip_controller>("ba_test_skip_controller", "");
}

}  // namespace battle
