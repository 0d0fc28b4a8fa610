/*
 * Creates, inserts, resets and copies crew records in one shared list, where a record's position
 * is also its room. Adding leaves saving to the caller, while a joining hero and a reset save at
 * once. Objects take their view through cha_plug_data: plain values are copied and go stale when
 * the record changes, but the record and its two lists are shared. An insertion moves later
 * records one place on, so an index kept from before it may name another member.
 */
#include "crew/crew_records.hpp"

#include <algorithm>

#include "core/data_tables.hpp"
#include "core/globals.hpp"
#include "core/saving.hpp"
#include "platform/engine.hpp"

namespace crew {

namespace {

// Entry i of a table list; a missing entry reads as 0 and is logged.
double table_entry(platform::engine& e, const std::vector<double>& list, double i, const char* what) {
    // The level is the index itself: level 1 reads entry 1.
    if (i >= 0 && i < static_cast<double>(list.size())) return list[static_cast<size_t>(i)];
    e.log(std::string("[crew] no ") + what + " entry for level " + std::to_string(static_cast<int>(i)));
    return 0;
}

bool valid_index(platform::engine& e, int index, const char* what) {
    const auto& list = core::g(e).crew_data_map_list();
    if (index >= 0 && index < static_cast<int>(list.size()) && list[static_cast<size_t>(index)]) return true;
    e.log(std::string("[") + what + "] no crew record " + std::to_string(index));
    return false;
}

}  // namespace

std::shared_ptr<core::crew_record> cabin_add_new_crew(platform::engine& e, int index,
                                                      const std::string& cha_prefix, double lvl) {
    auto& gl = core::g(e);
    auto& list = gl.crew_data_map_list();
    if (index < 0 || index > static_cast<int>(list.size())) {
        e.log("[cabin_add_new_crew] no room " + std::to_string(index));
        return nullptr;
    }
    gl.crew_unlocked_map()[cha_prefix] = 1;
    auto r = std::make_shared<core::crew_record>();
    r->cha_prefix = cha_prefix;
    r->stat_life = 100 + static_cast<double>(e.rng.irandom_range(0, 10));
    r->stat_lvl = lvl;
    // Starting at the total EXP of its level puts the record at the beginning of its EXP bar:
    // cha_plug_data subtracts the same entry and gets 0.
    r->stat_exp = table_entry(e, e.state<core::data_tables>().c_exp_req_accu_list(), lvl, "total EXP");
    r->cabin_stat_list = {70, 70, 70};
    list.insert(list.begin() + index, r);
    return r;
}

void cabin_insert_hero_crew(platform::engine& e, const std::string& cha_prefix) {
    auto& gl = core::g(e);
    const auto& list = gl.crew_data_map_list();
    // An empty slot ends the run of heroes too. With heroes in rooms 0 and 1 the new one goes to
    // room 2.
    const auto it = std::find_if(list.begin(), list.end(), [](const auto& r) {
        return !r || r->cha_prefix.find("p_s_") == std::string::npos;
    });
    if (it == list.end()) return;
    cabin_add_new_crew(e, static_cast<int>(it - list.begin()), cha_prefix, 1);
    gl.p_data_map.cabin_total += 1;
    core::save_all(e);
}

void cabin_replace_crew(platform::engine& e, int index, const std::string& cha_prefix, double lvl) {
    auto& gl = core::g(e);
    gl.crew_unlocked_map()[cha_prefix] = 1;
    if (!valid_index(e, index, "cabin_replace_crew")) return;
    core::crew_record& r = *gl.crew_data_map_list()[static_cast<size_t>(index)];
    r.cha_prefix = cha_prefix;
    r.formation_pos = -4;
    r.injured = -4;
    r.injured_record = 0;
    r.sick_record = 0;
    r.life_penalty_fac = 0;
    r.stat_age = 0;
    r.stat_life = 100;
    r.stat_lvl = lvl;
    r.stat_hp_cabin_offset = 0;
    r.stat_atk_cabin_offset = 0;
    r.stat_def_cabin_offset = 0;
    r.stat_exp = 0;
    r.cabin_notification.clear();
    r.cabin_current_feed = -4;
    // The same list objects, refilled: holders of the lists see the new values.
    r.cabin_stat_list.assign(3, 50);
    r.cabin_feed_list.assign(10, 0);
    core::save_all(e);
}

void cha_plug_data(platform::engine& e, cha_fields& self, int crew_i) {
    // A bad index leaves self as it was.
    if (!valid_index(e, crew_i, "cha_plug_data")) return;
    const std::shared_ptr<core::crew_record>& r = core::g(e).crew_data_map_list()[static_cast<size_t>(crew_i)];
    self.cha_data_map = r;
    self.cha_prefix = r->cha_prefix;
    self.formation_pos = r->formation_pos;
    self.injured = r->injured;
    self.injured_record = r->injured_record;
    self.sick_record = r->sick_record;
    self.life_penalty_fac = r->life_penalty_fac;
    self.stat_age = r->stat_age;
    self.stat_life = r->stat_life;
    self.stat_lvl = r->stat_lvl;
    self.stat_hp_cabin_offset = r->stat_hp_cabin_offset;
    self.stat_atk_cabin_offset = r->stat_atk_cabin_offset;
    self.stat_def_cabin_offset = r->stat_def_cabin_offset;
    self.stat_exp = r->stat_exp;
    // These pointers address the lists but share ownership of the whole record, so the record
    // lives as long as anyone holds one of its lists.
    self.cabin_stat_list = std::shared_ptr<std::vector<double>>(r, &r->cabin_stat_list);
    self.cabin_feed_list = std::shared_ptr<std::vector<double>>(r, &r->cabin_feed_list);
    self.cabin_notification = r->cabin_notification;
    self.cabin_current_feed = r->cabin_current_feed;

    // From level 40 the bar is full, and no entry for a next level is looked up.
    if (r->stat_lvl >= 40) {
        self.stat_exp_bar_scale = 1;
        return;
    }
    const auto& tables = e.state<core::data_tables>();
    const double reached = table_entry(e, tables.c_exp_req_accu_list(), r->stat_lvl, "total EXP");
    const double next = table_entry(e, tables.c_exp_req_list(), r->stat_lvl + 1, "next-level EXP");
    // With 100 EXP reached at this level and 50 needed for the next, 125 EXP fills 0.5 of the bar.
    // EXP under the level's total shows as 0.
    self.stat_exp_bar_scale = std::max(0.0, (r->stat_exp - reached) / next);
}

void new_crew_records(platform::engine& e) {
    // Each index equals the list's length at that moment, so each record is appended; this needs
    // the list to be empty at the start.
    for (int i = 0; i < 10; ++i) cabin_add_new_crew(e, i, i == 0 ? "p_s_tom" : i <= 5 ? "p_1_1" : "p_2_1", 1);
    // Team slots by room: the hero in 1, type 1 in 8 to 12, type 2 in 2 to 5.
    static constexpr double slots[10] = {1, 8, 9, 10, 11, 12, 2, 3, 4, 5};
    auto& list = core::g(e).crew_data_map_list();
    for (size_t i = 0; i < list.size() && i < 10; ++i) {
        core::crew_record& r = *list[i];
        r.formation_pos = slots[i];
        if (i == 0) continue;
        r.stat_age = 8;
        r.cabin_feed_list = {2, 2, 2, 0, 0, 0, 0, 0, 0, 0};
    }
    // This stat starts at 30, just outside the warning; a first day without meals takes 5 and
    // leaves 25, which lights the cabin's news mark.
    if (list.size() > 1) list[1]->cabin_stat_list[0] = 30;
}

}  // namespace crew
