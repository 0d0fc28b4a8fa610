/*
 * Hands the engine the six installers, one for each layer, in the order assets, core, crew,
 * battle, enemies, campaign; a new layer takes its place in that order.
 */
#include "app/install.hpp"

#include "assets/install.hpp"
#include "battle/install.hpp"
#include "campaign/install.hpp"
#include "core/install.hpp"
#include "crew/install.hpp"
#include "enemies/install.hpp"
#include "platform/engine.hpp"

namespace app {

void install_game(platform::engine& e) {
    e.add_installer(assets::install);
    e.add_installer(core::install);
    e.add_installer(crew::install);
    e.add_installer(battle::install);
    e.add_installer(enemies::install);
    e.add_installer(campaign::install);
}

}  // namespace app
