/*
 * Sets up the whole battle on one engine by calling each subsystem's installer in a fixed order.
 * Units and their states come first, then the shots, the crew attacks, and last the controllers,
 * the result screen and the items. It ends by adding one enemy pattern and lending core a function
 * for debug damage.
 */
#include "battle/install.hpp"

#include "battle/controllers/ba_controller_asteroid.hpp"
#include "battle/controllers/ba_controller_normal_mi.hpp"
#include "battle/controllers/ba_controller_parent.hpp"
#include "battle/controllers/ba_test_skip_controller.hpp"
#include "battle/crew_attacks/fire_lasers.hpp"
#include "battle/crew_attacks/gunners_shield_makers.hpp"
#include "battle/crew_attacks/healers_missiles.hpp"
#include "battle/crew_attacks/heroes_ghosts.hpp"
#include "battle/crew_attacks/ice_electric.hpp"
#include "battle/crew_attacks/melee_bombers.hpp"
#include "battle/items/ba_items.hpp"
#include "battle/registries.hpp"
#include "battle/result/ba_result_screen.hpp"
#include "battle/shots/areas.hpp"
#include "battle/shots/bolts.hpp"
#include "battle/shots/bombs.hpp"
#include "battle/shots/bullets.hpp"
#include "battle/shots/clouds.hpp"
#include "battle/shots/lasers.hpp"
#include "battle/shots/mines.hpp"
#include "battle/shots/missiles.hpp"
#include "battle/shots/shields.hpp"
#include "battle/shots/shot_parent.hpp"
#include "battle/units/ba_text.hpp"
#include "battle/units/cha_parent.hpp"
#include "battle/units/crew_states.hpp"
#include "battle/units/enemy_states.hpp"
#include "battle/units/status_effects.hpp"
#include "core/hooks.hpp"
#include "platform/engine.hpp"

namespace battle {

namespace {

// The debug keys' damage: every enemy within the scene, or every crew unit, takes `amount`
// through its damage handler with its last critical flag.
void debug_damage(platform::engine& e, const std::string& side, double amount) {
    // Only the exact word "enemy" picks the enemies; another string, even a misspelt one, strikes
    // the crew.
    const bool enemy = side == "enemy";
    damage_every_unit(e, enemy ? "cha_enemy_parent" : "cha_player_parent", amount, enemy);
}

}  // namespace

void install(platform::engine& e) {
    install_cha_parent(e);
    install_crew_states(e);
    install_enemy_states(e);
    install_ba_text(e);
    install_status_effects(e);
    install_shot_parent(e);
    install_shields(e);
    install_bullets(e);
    install_lasers(e);
    install_missiles(e);
    install_areas(e);
    install_bombs(e);
    install_mines(e);
    install_bolts(e);
    install_clouds(e);
    install_ice_electric(e);
    install_gunners_shield_makers(e);
    install_fire_lasers(e);
    install_melee_bombers(e);
    install_healers_missiles(e);
    install_heroes_ghosts(e);
    install_ba_controller_parent(e);
    install_test_skip(e);
    install_ba_controller_normal_mi(e);
    install_ba_controller_asteroid(e);
    install_ba_result_screen(e);
    install_ba_items(e);
    // Added under the same name as its function, so code that asks the registry for a pattern by
    // that string finds it.
    patterns(e).add("e_pat_none", e_pat_none);
    // An assignment, so it replaces a handler set earlier. The function holds no state and gets
    // the engine with each call, so nothing here has to outlive install.
    core::core_hooks(e).debug_damage = debug_damage;
}

}  // namespace battle
