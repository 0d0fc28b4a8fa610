#pragma once
// The missle team patterns, which mostly come up from below the sides, and the shield
// formations, which take their team out of the rotation and hold until destroyed.
#include "battle/units/unit.hpp"

namespace enemies {

void e_pat_missle_topdown_zigzag(platform::engine& e, battle::unit& u);
void e_pat_missle_2side(platform::engine& e, battle::unit& u);
void e_pat_missle_rec(platform::engine& e, battle::unit& u);
void e_pat_shield_hori_line(platform::engine& e, battle::unit& u);
void e_pat_shield_centre(platform::engine& e, battle::unit& u);
void e_pat_shield_2rec(platform::engine& e, battle::unit& u);

void install_missle_shield_patterns(platform::engine& e);

}  // namespace enemies
