#pragma once
// The 2s team patterns: a V of pairs that slide across each other, an arrow that drops and
// drifts, and pairs that slide in from both sides.
#include "battle/units/unit.hpp"

namespace enemies {

void e_pat_2s_v(platform::engine& e, battle::unit& u);
void e_pat_2s_v_center(platform::engine& e, battle::unit& u);
void e_pat_2s_hori(platform::engine& e, battle::unit& u);

// After a hold: the slide of 256 in the sense of h, a second drifting hold of `second_hold`
// frames and the leave onward (states 8, 9, 10 and 7).
void slide_across(platform::engine& e, battle::unit& u, double second_hold);

void install_twos_patterns(platform::engine& e);

}  // namespace enemies
