/*
 * Turns a kind's base stat row and a level into the fighting values of one character. The base
 * values are grown by level first; crew kinds then go through cabin factors, puzzle percentages
 * and flat offsets, in that order, and bosses get their larger HP pool last. The order matters,
 * since a flat offset added earlier would be multiplied too.
 */
#include "crew/stat_derivation.hpp"

#include <cmath>

#include "core/data_tables.hpp"
#include "core/globals.hpp"
#include "platform/engine.hpp"

namespace crew {

namespace {

// Entry i of a list; a missing entry reads as 0.
double entry(const std::vector<double>* list, size_t i) { return list && i < list->size() ? (*list)[i] : 0; }

}  // namespace

// The match is anywhere in the key, not just at its start, so an enemy key must not contain "p_"
// or it would take the crew bonuses.
bool is_crew_kind(const std::string& cha_prefix) { return cha_prefix.find("p_") != std::string::npos; }
bool is_boss_kind(const std::string& cha_prefix) { return cha_prefix.find("boss") != std::string::npos; }

void cha_plug_stat(platform::engine& e, cha_fields& self, const std::string& cha_prefix, double lvl,
                   double hp_offset, double atk_offset, double def_offset) {
    self.cha_prefix = cha_prefix;
    self.stat_lvl = lvl;
    self.stat_hp_cabin_offset = hp_offset;
    self.stat_atk_cabin_offset = atk_offset;
    self.stat_def_cabin_offset = def_offset;

    const core::base_stat_record* row = e.state<core::data_tables>().base_stat_map.find(cha_prefix);
    if (!row) {
        e.log("[scr_cha_plug_stat] cha not found:" + cha_prefix);
        return;
    }

    // Level 40 gives 1, the row's maximum. With a rate of 1, level 20 gives 0.5, so a range of 100
    // to 300 yields 200; levels above 40 go past the maximum.
    const double f = std::pow(lvl / 40, row->stat_rate);
    auto grow = [f](double lo, double hi) { return lo + (hi - lo) * f; };
    self.stat_hp = grow(row->stat_hp_min, row->stat_hp_max);
    self.max_hp = self.current_hp = self.stat_hp;
    self.stat_atk = grow(row->stat_atk_min, row->stat_atk_max);
    self.stat_def = grow(row->stat_def_min, row->stat_def_max);
    self.stat_spd = grow(row->stat_spd_min, row->stat_spd_max);
    self.stat_crit = row->stat_crit;
    self.stat_name = row->stat_name;

    if (is_crew_kind(cha_prefix)) {
        // Cabin stats: 100 gives the full value, 0 half. [0] ATK, [1] HP, [2] DEF.
        const std::vector<double>* cabin = self.cabin_stat_list.get();
        // Only logged: the missing entries read as 0 below, which halves the stats concerned.
        if (!cabin || cabin->size() < 3) e.log("[scr_cha_plug_stat] no cabin stats:" + cha_prefix);
        // A cabin value of 50 gives 50 / 200 + 0.5 = 0.75.
        self.stat_hp *= entry(cabin, 1) / 200 + 0.5;
        self.stat_atk *= entry(cabin, 0) / 200 + 0.5;
        self.stat_def *= entry(cabin, 2) / 200 + 0.5;
        // Ship-puzzle percentages: HP, ATK, DEF, SPD, CRIT.
        const std::vector<double>* bonus = &core::g(e).puz_base_bonus_total_list();
        // A bonus of 10 multiplies by 1.1, on top of the cabin factor.
        self.stat_hp *= 1 + entry(bonus, 0) / 100;
        self.stat_atk *= 1 + entry(bonus, 1) / 100;
        self.stat_def *= 1 + entry(bonus, 2) / 100;
        self.stat_spd *= 1 + entry(bonus, 3) / 100;
        self.stat_crit *= 1 + entry(bonus, 4) / 100;
        // Feeding offsets, unscaled.
        self.stat_hp += hp_offset;
        self.stat_atk += atk_offset;
        self.stat_def += def_offset;
        // Set again because `stat_hp` has changed since the first assignment.
        self.max_hp = self.current_hp = self.stat_hp;
    }

    self.stat_atk_odd = row->stat_atk_odd;
    self.stat_move_spd = row->stat_move_spd;
    self.stat_img_spd = row->stat_img_spd;
    self.stat_eva = row->stat_eva;
    self.bonus_stat_atk = self.bonus_stat_def = self.bonus_stat_spd = 0;

    // The pool is 2.5 times `stat_hp` at level 20 and 3 times at level 40, while `stat_hp` itself
    // stays as it was.
    if (is_boss_kind(cha_prefix)) self.max_hp = self.current_hp = self.stat_hp * (2 + lvl / 40);
}

}  // namespace crew
