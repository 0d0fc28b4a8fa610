/*
 * Works out a hit's damage and critical flag from the shot's own stats, and doubles or halves a
 * striker's defence.
 */
#include "battle/units/damage.hpp"

#include <algorithm>

#include "core/rounding.hpp"

namespace battle {

double cal_dmg(const attack_values& shot, const crew::cha_fields& target) {
    const double defence = target.stat_def + target.bonus_stat_def;
    const double level_factor = std::max(0.1, 1 + (shot.stat_lvl - target.stat_lvl) / 10);
    // Rounding comes before `dmg_scale`, so a scale of 0.5 turns 19 into 9.5.
    const double dmg = core::round_whole((2 * shot.stat_atk + shot.bonus_stat_atk - defence) * level_factor);
    return std::max(1.0, dmg * shot.dmg_scale);
}

double cal_hit(platform::engine& e, const attack_values& shot) {
    return e.rng.random_range(0, 1.5) < shot.stat_crit ? 2 : 0;
}

void cha_atk_incr_def(crew::cha_fields& self) { self.stat_def *= 2; }
void cha_atk_decr_def(crew::cha_fields& self) { self.stat_def /= 2; }

}  // namespace battle
