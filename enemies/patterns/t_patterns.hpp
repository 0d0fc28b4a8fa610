#pragma once
// The t_ team patterns, which the level-one shooters fly: a curve with a U-turn, two zigzags,
// a crossing X and a loop.
#include "battle/units/unit.hpp"
#include "enemies/patterns/framework.hpp"

namespace enemies {

void e_pat_t_curve_in_uturn(platform::engine& e, battle::unit& u);
void e_pat_t_top_zigzag(platform::engine& e, battle::unit& u);
void e_pat_t_hori_zigzag(platform::engine& e, battle::unit& u);
void e_pat_t_cross_x(platform::engine& e, battle::unit& u);
void e_pat_t_enter_circle(platform::engine& e, battle::unit& u);

// The zigzag down of four eased steps from an entry table (the t_ and d_ top zigzags);
// `await_first` waits for the drop's ease instead of a count before the first step.
void top_zigzag(platform::engine& e, battle::unit& u, const entry_table& rows, bool await_first);

// The direction of the vector (a, b) with y downward.
double screen_direction(double a, double b);

void install_t_patterns(platform::engine& e);

}  // namespace enemies
