#pragma once
// The t_ team patterns, which the level-one shooters fly: a curve with a U-turn, two zigzags,
// a crossing X and a loop.
#include "battle/units/unit.hpp"

namespace enemies {

void e_pat_t_curve_in_uturn(platform::engine& e, battle::unit& u);
void e_pat_t_top_zigzag(platform::engine& e, battle::unit& u);
void e_pat_t_hori_zigzag(platform::engine& e, battle::unit& u);
void e_pat_t_cross_x(platform::engine& e, battle::unit& u);
void e_pat_t_enter_circle(platform::engine& e, battle::unit& u);

// The direction of the vector (a, b) with y downward.
double screen_direction(double a, double b);

void install_t_patterns(platform::engine& e);

}  // namespace enemies
