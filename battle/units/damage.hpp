#pragma once
// The damage rule and the critical roll that every shot's hit goes through.
#include "crew/cha_fields.hpp"
#include "platform/engine.hpp"

namespace battle {

// What a hit carries from its maker (copied when the shot was made).
struct attack_values {
    double stat_lvl = 0, stat_atk = 0, stat_crit = 0, bonus_stat_atk = 0;
    double dmg_scale = 1;
};

// (2 ATK + bonus - (DEF + bonus)) × the level factor (at least 0.1), rounded, × dmg_scale, at least 1.
double cal_dmg(const attack_values& shot, const crew::cha_fields& target);
// 2 when a random real in [0, 1.5) is below the shot's crit, else 0.
double cal_hit(platform::engine& e, const attack_values& shot);

// The melee attackers' doubled defence while they strike, and its end.
void cha_atk_incr_def(crew::cha_fields& self);
void cha_atk_decr_def(crew::cha_fields& self);

}  // namespace battle
