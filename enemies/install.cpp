/*
 * Adds the enemies library to an engine by running one installer per group, the movement patterns
 * first and the enemy kinds after them. A new group takes effect here only once its installer is
 * called.
 */
#include "enemies/install.hpp"

#include "enemies/kinds/bosses_ac.hpp"
#include "enemies/kinds/bosses_z.hpp"
#include "enemies/kinds/bosses_escorts.hpp"
#include "enemies/kinds/hazards.hpp"
#include "enemies/kinds/hurdles.hpp"
#include "enemies/kinds/saber.hpp"
#include "enemies/kinds/theme_a.hpp"
#include "enemies/kinds/theme_cd.hpp"
#include "enemies/kinds/turrets.hpp"
#include "enemies/patterns/boss_patterns.hpp"
#include "enemies/patterns/missle_shield_patterns.hpp"
#include "enemies/patterns/rush_patterns.hpp"
#include "enemies/patterns/t_patterns.hpp"
#include "enemies/patterns/theme_b_patterns.hpp"
#include "enemies/patterns/theme_cd_patterns.hpp"
#include "enemies/patterns/twos_patterns.hpp"
#include "platform/engine.hpp"

namespace enemies {

void install(platform::engine& e) {
    install_t_patterns(e);
    install_rush_patterns(e);
    install_twos_patterns(e);
    install_missle_shield_patterns(e);
    install_theme_b_patterns(e);
    install_theme_cd_patterns(e);
    install_boss_patterns(e);
    install_theme_a(e);
    install_theme_b(e);
    install_turrets(e);
    install_saber(e);
    install_hurdles(e);
    install_theme_cd(e);
    install_hazards(e);
    // Boss kinds name their patterns by string, so renaming a pattern in its installer breaks the
    // link without a compile error.
    install_bosses_ac(e);
    install_bosses_z(e);
    install_bosses_escorts(e);
}

}  // namespace enemies
