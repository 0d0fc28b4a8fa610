#pragma once
// The team patterns of the second theme: geometric paths (b_1s), drop-hold-and-sweep
// formations (b_2s) and hops through the field by teleport blinks (b_b1s).
#include "battle/units/unit.hpp"

namespace enemies {

void e_pat_b_1s_2tri(platform::engine& e, battle::unit& u);
void e_pat_b_1s_zigzag_wide(platform::engine& e, battle::unit& u);
void e_pat_b_1s_cross_side(platform::engine& e, battle::unit& u);
void e_pat_b_2s_2tri(platform::engine& e, battle::unit& u);
void e_pat_b_2s_mid_diamond(platform::engine& e, battle::unit& u);
void e_pat_b_2s_cross(platform::engine& e, battle::unit& u);
void e_pat_b_b1s_scatter(platform::engine& e, battle::unit& u);
void e_pat_b_b1s_star(platform::engine& e, battle::unit& u);
void e_pat_b_b1s_2tri(platform::engine& e, battle::unit& u);

void install_theme_b_patterns(platform::engine& e);

}  // namespace enemies
