#pragma once
// The patterns a boss runs for as long as it lives: a level patrol, a roam inside a box that
// bounces off its walls, the same turning away from crew shots, eased hops between patrols and
// teleport hops between still holds, both hopping away from a crew shot under the boss. Every one
// enters from above the top edge and arms the attack tick when the boss starts to hold; none
// leaves or parks.
#include "battle/units/unit.hpp"

namespace enemies {

void e_pat_boss_hori(platform::engine& e, battle::unit& u);
void e_pat_boss_freeroam(platform::engine& e, battle::unit& u);
void e_pat_boss_evafreeroam(platform::engine& e, battle::unit& u);
void e_pat_boss_evalerp(platform::engine& e, battle::unit& u);
void e_pat_boss_evablink(platform::engine& e, battle::unit& u);

// The first shot object (lowest id) whose box overlaps the rectangle is the crew's, that is of
// another side than `u`.
bool crew_shot_in(platform::engine& e, const battle::unit& u, double x1, double y1, double x2, double y2);

void install_boss_patterns(platform::engine& e);

}  // namespace enemies
