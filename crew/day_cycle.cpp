/*
 * Carries the crew through a day and the changes it brings. pass_a_day ages the record of each
 * occupied room, then hunger, sickness and injury run, and evolution, old age and death follow for
 * those not sick or laid up. The field cabin_current_feed links these steps: it holds the feed
 * eaten, or marks a hungry, sick or injured member. Records are changed in place and change kind
 * through cabin_evo_crew or cabin_replace_crew, which save as they go; the rest of the day's
 * changes rely on the save at the end.
 */
#include "crew/day_cycle.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string_view>

#include "core/data_tables.hpp"
#include "core/globals.hpp"
#include "core/saving.hpp"
#include "crew/crew_records.hpp"
#include "platform/engine.hpp"
#include "platform/text_layout.hpp"

namespace crew {

namespace {

// These share one field with the feed numbers 0 to 9, so a test for 99 or more catches the sick
// and the injured together.
constexpr double hungry = -4;
constexpr double sick = 99;
constexpr double laid_up = 100;  // injured
constexpr double not_in_formation = -4;

bool has(std::string_view kind, std::string_view part) { return kind.find(part) != std::string_view::npos; }

// A missing key is undefined, which is not 1.
bool is_one(const std::map<std::string, double>& m, const std::string& key) {
    const auto it = m.find(key);
    return it != m.end() && it->second == 1;
}

std::shared_ptr<core::crew_record> record_at(platform::engine& e, int crew_i, const char* what) {
    auto& list = core::g(e).crew_data_map_list();
    if (crew_i >= 0 && crew_i < static_cast<int>(list.size()) && list[static_cast<size_t>(crew_i)])
        return list[static_cast<size_t>(crew_i)];
    e.log(std::string("[") + what + "] no crew record " + std::to_string(crew_i));
    return nullptr;
}

// The three cabin stats ([0] ATK, [1] HP, [2] DEF), as far as the list holds them.
template <class F>
void for_each_cabin_stat(core::crew_record& r, F&& f) {
    const size_t n = std::min<size_t>(3, r.cabin_stat_list.size());
    for (size_t j = 0; j < n; ++j) f(r.cabin_stat_list[j]);
}

void set_cabin_stats(core::crew_record& r, double v) {
    for_each_cabin_stat(r, [v](double& s) { s = v; });
}

// Stats at or below 30 come back to 30.
void recover(core::crew_record& r) {
    r.cabin_current_feed = hungry;
    for_each_cabin_stat(r, [](double& s) { s = std::max(s, 30.0); });
}

// Hunger, sickness and injury of a member that is neither a ghost nor the grave.
void hunger_sickness_injury(platform::engine& e, int i, core::crew_record& r) {
    auto& gl = core::g(e);
    // A member that fell sick or was laid up on the last day recovers before new hunger can
    // strike, so a stay ends on the next day at the latest.
    if (r.cabin_current_feed >= sick) {
        recover(r);  // and nothing else on a recovery day
        return;
    }
    r.cabin_current_feed = hungry;
    for_each_cabin_stat(r, [&](double& s) {
        // A stat of 5 falls to 0 and makes the member sick; one of 34 falls to 29 and only lights
        // the news mark.
        s -= 5;
        if (s <= 0) {
            r.cabin_current_feed = sick;
            r.formation_pos = not_in_formation;
            r.sick_record += 1;  // once per stat that reached 0
        }
        if (s < 30) gl.but_note_cabin = 1;
    });
    // Injury comes after hunger, so its 100 replaces a 99 set just above, while the sickness stays
    // counted in sick_record.
    if (r.injured == 1) {
        gl.but_note_cabin = 1;
        r.injured = -4;
        r.cabin_current_feed = laid_up;
        r.formation_pos = not_in_formation;
        r.injured_record += 1;
    }
    // One penalty a day, even when several stats reached 0 or an injury came on top.
    if (r.cabin_current_feed >= sick) cabin_cha_life_penalty(e, i);
}

// A grave's one chance, the day after the death: it hatches into a ghost or vanishes.
void grave_day(platform::engine& e, int i, core::crew_record& r) {
    e.log("[pass_a_day] grave age " + platform::format_number(r.stat_age));
    double odds = 0;
    // The age is the dead member's own, grown by the day since. Age 60 leaves 1 draw in 100, 85
    // leaves 2, and 95 leaves 1 + 1 + 5 = 7.
    if (r.stat_age >= 50) odds += 1;
    if (r.stat_age > 80) odds += 1;
    if (r.stat_age > 90) odds += r.stat_age - 90;
    if (static_cast<double>(e.rng.irandom_range(0, 99)) < odds) {
        const auto pick = e.rng.irandom_range(0, 9);
        const char* ghost = pick == 2 ? "p_g_2" : pick == 3 ? "p_g_3" : pick == 4 ? "p_g_4" : "p_g_1";
        cabin_evo_crew(e, i, ghost);
        // The new ghost starts its own short life: with 15 days it vanishes on the day its age
        // becomes 16.
        r.stat_age = 0;
        r.stat_life = static_cast<double>(e.rng.irandom_range(15, 20));
        set_cabin_stats(r, 100);
    } else {
        cabin_replace_crew(e, i, "p_0_none", 0);
    }
}

// Evolution, old age, death and the grave, for a member that is not sick or injured today.
void later_life(platform::engine& e, int i, core::crew_record& r) {
    if (const auto target = cabin_check_evo(e, i)) cabin_evo_crew(e, i, *target);
    // With a life of 100 the old form comes at age 95. Kinds holding "_0" are left out so that a
    // member does not take it again each day.
    if (r.stat_life > 80 && r.stat_life - r.stat_age <= 5 && !has(r.cha_prefix, "_0")) cabin_evo_crew_to_old(e, i);

    // A copy, taken after evolution and before death: a reference would read the grave's kind at
    // the end and test a new grave on the day it was made.
    const std::string kind = r.cha_prefix;
    if (!has(kind, "p_s_") && r.stat_age > r.stat_life && kind != "p_g_egg") {
        if (has(kind, "p_g_")) {
            cabin_replace_crew(e, i, "p_0_none", 0);
        } else {
            cabin_evo_crew(e, i, "p_g_egg");
            r.formation_pos = not_in_formation;
            set_cabin_stats(r, 50);
        }
    }
    // A grave made today is tested from tomorrow on.
    if (kind == "p_g_egg") grave_day(e, i, r);
}

}  // namespace

void pass_a_day(platform::engine& e) {
    auto& gl = core::g(e);
    gl.p_data_map.calendar += 1;
    const auto& special = gl.special_mi_state_map();
    if (is_one(special, "13reb29") && !is_one(special, "16sunra38")) gl.p_wm_map.dark_sun_alpha += 0.1;

    // The list keeps its length through the day: rooms are emptied, never removed.
    const int n = static_cast<int>(gl.crew_data_map_list().size());
    for (int i = 0; i < n; ++i) {
        const std::shared_ptr<core::crew_record> held = record_at(e, i, "pass_a_day");
        if (!held) continue;
        core::crew_record& r = *held;
        r.cabin_notification.clear();
        if (r.cha_prefix == "p_0_none") continue;
        r.stat_age += 1;
        if (!has(r.cha_prefix, "p_g_")) hunger_sickness_injury(e, i, r);
        // Sickness or injury found today puts off evolution and death, but a member that recovered
        // today is marked hungry again and goes on here.
        if (r.cabin_current_feed < sick) later_life(e, i, r);
    }
    e.log("PASS A DAY");
    core::save_all(e);
}

void cabin_cha_life_penalty(platform::engine& e, int crew_i) {
    const auto r = record_at(e, crew_i, "cabin_cha_life_penalty");
    if (!r) return;
    // The loss grows fast: exponents 0, 1 and 2 cost 1, 4 and 16 days. Each meal takes 0.25 off
    // the exponent, so four meals undo the growth from one penalty.
    r->stat_life -= std::pow(4.0, r->life_penalty_fac);
    r->life_penalty_fac += 1;
    r->stat_hp_cabin_offset = std::clamp(r->stat_hp_cabin_offset - 3, 0.0, 200.0);
    r->stat_atk_cabin_offset = std::clamp(r->stat_atk_cabin_offset - 3, 0.0, 100.0);
    r->stat_def_cabin_offset = std::clamp(r->stat_def_cabin_offset - 3, 0.0, 100.0);
}

std::optional<std::string> cabin_check_evo(platform::engine& e, int crew_i) {
    const auto r = record_at(e, crew_i, "cabin_check_evo");
    if (!r) return std::nullopt;
    const core::c_evo_map& evo = e.state<core::data_tables>().c_evo_map;
    const std::vector<std::string>* targets = evo.find_tree(r->cha_prefix);
    if (!targets) return std::nullopt;
    for (const std::string& target : *targets) {
        const core::evo_req_row* row = evo.find_req(target);
        if (!row) {
            e.log("[cabin_check_evo] no requirement row for " + target);
            continue;  // counts as not met
        }
        // Entry 0 of the row is the age, entries 1 to 10 the meals of feeds 0 to 9; a count absent
        // from the list is taken as 0.
        bool met = r->stat_age >= (*row)[0];
        for (size_t j = 0; met && j < 10; ++j) {
            const double meals = j < r->cabin_feed_list.size() ? r->cabin_feed_list[j] : 0;
            met = meals >= (*row)[j + 1];
        }
        if (met) return target;
    }
    return std::nullopt;
}

void cabin_evo_crew(platform::engine& e, int crew_i, const std::string& new_kind) {
    const auto r = record_at(e, crew_i, "cabin_evo_crew");
    if (!r) return;
    auto& gl = core::g(e);
    e.svc.analytics_event("scr_cabin_evo_crew", new_kind);
    std::string notice = "Evolved";
    double& seen = gl.crew_unlocked_map()[new_kind];  // added when missing
    if (seen != 1) {
        notice = "NEW Type!";
        seen = 1;
    }
    if (new_kind == "p_g_egg") notice = "R.I.P";
    r->cha_prefix = new_kind;
    r->cabin_notification = notice;
    gl.but_note_cabin = 1;
    core::save_all(e);
}

void cabin_evo_crew_to_old(platform::engine& e, int crew_i) {
    const auto r = record_at(e, crew_i, "cabin_evo_crew_to_old");
    if (!r) return;
    // "p_1_" is not part of "p_10_3", so each type is told apart by its own prefix.
    for (int type = 1; type <= 10; ++type) {
        if (has(r->cha_prefix, "p_" + std::to_string(type) + "_")) {
            cabin_evo_crew(e, crew_i, "p_" + std::to_string(type) + "_0");
            return;
        }
    }
}

void cabin_heal_all(platform::engine& e) {
    for (const auto& r : core::g(e).crew_data_map_list()) {
        if (!r || r->cha_prefix == "p_0_none" || has(r->cha_prefix, "p_g_")) continue;
        // Healing gives back neither the lost life nor the place in the formation.
        if (r->cabin_current_feed >= sick) recover(*r);
    }
    e.log("HEAL ALL");
    core::save_all(e);
}

}  // namespace crew
