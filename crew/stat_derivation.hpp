#pragma once
// The one rule by which every character gets its statistics: crew members wherever they are
// shown or fielded, and every enemy, hazard and boss in battle.
#include <string>

#include "crew/cha_fields.hpp"

namespace platform {
class engine;
}

namespace crew {

// Kinds: a crew kind's key contains "p_", a boss's "boss".
bool is_crew_kind(const std::string& cha_prefix);
bool is_boss_kind(const std::string& cha_prefix);

// Sets the statistics of `self` for kind `cha_prefix` at level `lvl` from its base stat row.
// Crew kinds also take their cabin stats (`self.cabin_stat_list`, set by `cha_plug_data`), the
// ship-puzzle bonuses and the three feeding offsets; bosses get a larger HP pool. A kind
// without a row is logged and keeps everything but the kind, level and offsets.
void cha_plug_stat(platform::engine& e, cha_fields& self, const std::string& cha_prefix, double lvl,
                   double hp_offset, double atk_offset, double def_offset);

}  // namespace crew
