#include "battle/install.hpp"

#include "battle/controllers/ba_controller_parent.hpp"
#include "battle/controllers/ba_test_skip_controller.hpp"
#include "battle/crew_attacks/gunners_shield_makers.hpp"
#include "battle/registries.hpp"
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
#include "platform/engine.hpp"

namespace battle {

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
    install_gunners_shield_makers(e);
    install_ba_controller_parent(e);
    install_test_skip(e);
    patterns(e).add("e_pat_none", e_pat_none);
}

}  // namespace battle
