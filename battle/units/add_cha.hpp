#pragma once
// The factory of every unit: its statistics from the stat rule (and the crew record for the
// crew), its pictures and state types found by name with their fallbacks, its starting fields.
#include <string>

#include "battle/units/unit.hpp"

namespace battle {

// Makes a unit of `kind` on `side` ("ally" or "enemy") at level `lvl`; `crew_i` is the crew
// record of an ally, -4 for enemies. The unit is in its idle type and has run user handler 0.
unit& add_cha(platform::engine& e, double x, double y, const std::string& kind, const std::string& side, double lvl,
              int crew_i);

// The four pictures "spr_cha_" + kind + "_idle", "_nobul", "_atk", "_died" (the last three
// fall back to the idle one).
void add_cha_set_spr_list(platform::engine& e, unit& u);
// The state types "cha_" + kind + "_idle", "_atk" ("_atk1", "_atk2"), "_died", or the side's
// generic ones.
void add_cha_set_obj_list(platform::engine& e, unit& u);

}  // namespace battle
