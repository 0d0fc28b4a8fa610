#pragma once
// The rush team patterns, which the level-one rushers fly: a fast diagonal, a plunge and a
// sideways pass, each with an armed run.
#include "battle/units/unit.hpp"

namespace enemies {

void e_pat_rush_cross_x(platform::engine& e, battle::unit& u);
void e_pat_rush_topdown(platform::engine& e, battle::unit& u);
void e_pat_rush_hori(platform::engine& e, battle::unit& u);

void install_rush_patterns(platform::engine& e);

}  // namespace enemies
