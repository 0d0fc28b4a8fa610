#include "battle/install.hpp"

#include "battle/controllers/ba_controller_parent.hpp"
#include "battle/controllers/ba_test_skip_controller.hpp"
#include "battle/registries.hpp"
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
    install_ba_controller_parent(e);
    install_test_skip(e);
    patterns(e).add("e_pat_none", e_pat_none);
}

}  // namespace battle
