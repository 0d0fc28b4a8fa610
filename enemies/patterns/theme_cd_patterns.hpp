#pragma once
// The team patterns of the third and fourth themes: slow glides from a hold, the drill patterns
// with their shake and dive, two zigzags and a wide climbing arc.
#include "battle/units/unit.hpp"

namespace enemies {

void e_pat_c_1s_v(platform::engine& e, battle::unit& u);
void e_pat_c_drill_v(platform::engine& e, battle::unit& u);
void e_pat_c_1s_top_down(platform::engine& e, battle::unit& u);
void e_pat_c_bomb_3x3(platform::engine& e, battle::unit& u);
void e_pat_c_drill_3x3(platform::engine& e, battle::unit& u);
void e_pat_c_bomb_3x3_back(platform::engine& e, battle::unit& u);
void e_pat_d_2s_top_zigzag(platform::engine& e, battle::unit& u);
void e_pat_d_2s_hori_zigzag(platform::engine& e, battle::unit& u);
void e_pat_d_r1s_2cricle(platform::engine& e, battle::unit& u);

void install_theme_cd_patterns(platform::engine& e);

}  // namespace enemies
