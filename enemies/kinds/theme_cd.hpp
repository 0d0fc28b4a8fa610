#pragma once
// The kinds of themes c and d: five shooters, the bomber, the driller, the claw, the two suicide
// divers and the theme-d shield.
#include "platform/engine.hpp"

namespace enemies {

void install_theme_cd(platform::engine& e);

}  // namespace enemies
