#pragma once
// The fields that `cha_plug_data` and `cha_plug_stat` give an object that shows or fields a
// character: battle units, cabin rooms and crew, result holders, team-selection holders. Their
// families derive their data struct from it beside platform::instance.
#include <memory>
#include <string>
#include <vector>

#include "core/saved_maps.hpp"

namespace crew {

struct cha_fields {
    // The crew record itself, and a copy of each of its keys (`cha_plug_data`).
    std::shared_ptr<core::crew_record> cha_data_map;
    std::string cha_prefix;
    double formation_pos = -4;
    double injured = -4;
    double injured_record = 0;
    double sick_record = 0;
    double life_penalty_fac = 0;
    double stat_age = 0;
    double stat_life = 0;
    double stat_lvl = 0;
    double stat_hp_cabin_offset = 0;
    double stat_atk_cabin_offset = 0;
    double stat_def_cabin_offset = 0;
    double stat_exp = 0;
    // The record's own two lists, not copies: writing through them changes the record.
    std::shared_ptr<std::vector<double>> cabin_stat_list;
    std::shared_ptr<std::vector<double>> cabin_feed_list;
    std::string cabin_notification;
    double cabin_current_feed = -4;
    double stat_exp_bar_scale = 0;  // the filled share of the EXP bar

    // Statistics (`cha_plug_stat`).
    std::string stat_name;
    double stat_hp = 0;
    double max_hp = 0, current_hp = 0;
    double stat_atk = 0, stat_def = 0, stat_spd = 0, stat_crit = 0;
    double stat_atk_odd = 0;
    double stat_move_spd = 0;
    double stat_img_spd = 0;
    double stat_eva = 0;
    double bonus_stat_atk = 0, bonus_stat_def = 0, bonus_stat_spd = 0;
};

}  // namespace crew
