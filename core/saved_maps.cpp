/*
 * Converts the saved maps and their records to and from JSON. The JSON library finds these
 * `to_json` and `from_json` overloads by argument type, so nested records, lists and optional
 * values go through the same functions. Reading goes field by field through `take`, which leaves a
 * field alone when its value does not fit. Because of that, the caller must pass in a structure
 * that already holds the wanted defaults.
 */
#include "core/saved_maps.hpp"

#include <nlohmann/json.hpp>

namespace core {

namespace {

using nlohmann::json;

// Reads j[key] into v when it is there and of a fitting kind; otherwise v keeps its value.
template <class T>
void take(const json& j, const char* key, T& v) {
    if (!j.is_object()) return;
    auto it = j.find(key);
    if (it == j.end()) return;
    try {
        // The conversion finishes before the assignment, so a failure leaves `v` whole. One
        // unfitting number in a list therefore keeps the entire previous list, not part of the new
        // one.
        v = it->template get<T>();
    } catch (const json::exception&) {
    }
}

// Chosen for optional fields. Here a missing key clears the value instead of keeping it, so that a
// default such as `patch_1` = 1 does not hide that the file lacked the key. A value of the wrong
// kind still leaves the field as it was.
template <class T>
void take(const json& j, const char* key, std::optional<T>& v) {
    if (!j.is_object()) return;
    auto it = j.find(key);
    if (it == j.end()) {
        v.reset();
        return;
    }
    try {
        v = it->template get<T>();
    } catch (const json::exception&) {
    }
}

}  // namespace

// The member's name is also the JSON key, so renaming a member makes existing saves lose that
// value. Both macros expect the structure to be called `m`, and TAKE also needs `j`.
#define FIELD(name) {#name, m.name}
#define TAKE(name) take(j, #name, m.name)

void to_json(json& j, const p_data_map& m) {
    // Keys in the order a new game adds them.
    j = json::object();
    j["r_language"] = m.r_language;
    j["control_option"] = m.control_option;
    j["gold"] = m.gold;
    j["total_cleared_block"] = m.total_cleared_block;
    j["domination_rate"] = m.domination_rate;
    j["crew_discovery"] = m.crew_discovery;
    j["team_exp"] = m.team_exp;
    j["calendar"] = m.calendar;
    j["higest_mi_lvl"] = m.higest_mi_lvl;
    j["cabin_total"] = m.cabin_total;
    j["r_game_played"] = m.r_game_played;
    j["r_blimps_counter"] = m.r_blimps_counter;
    j["r_game_won"] = m.r_game_won;
    j["r_clicked_rate"] = m.r_clicked_rate;
    j["r_clicked_like"] = m.r_clicked_like;
    j["r_last_reward_datetime"] = m.r_last_reward_datetime;
    j["vol_sfx"] = m.vol_sfx;
    j["vol_bgm"] = m.vol_bgm;
    j["egg_num_list"] = m.egg_num_list;
    j["egg_unlocked_list"] = m.egg_unlocked_list;
    j["feed_unlocked_list"] = m.feed_unlocked_list;
    j["inventory_item_list"] = m.inventory_item_list;
    j["dnatip_unlocked_list"] = m.dnatip_unlocked_list;
    // Left out while unset, so that it is still unset after the next load.
    if (m.r_last_reward_amount) j["r_last_reward_amount"] = *m.r_last_reward_amount;
}

// A field added to the structure needs a line here and one in `to_json`; with only one of them it
// would not survive a save and a load.
void from_json(const json& j, p_data_map& m) {
    TAKE(r_language);
    TAKE(control_option);
    TAKE(gold);
    TAKE(total_cleared_block);
    TAKE(domination_rate);
    TAKE(crew_discovery);
    TAKE(team_exp);
    TAKE(calendar);
    TAKE(higest_mi_lvl);
    TAKE(cabin_total);
    TAKE(r_game_played);
    TAKE(r_blimps_counter);
    TAKE(r_game_won);
    TAKE(r_clicked_rate);
    TAKE(r_clicked_like);
    TAKE(r_last_reward_datetime);
    TAKE(vol_sfx);
    TAKE(vol_bgm);
    TAKE(egg_num_list);
    TAKE(egg_unlocked_list);
    TAKE(feed_unlocked_list);
    TAKE(inventory_item_list);
    TAKE(dnatip_unlocked_list);
    TAKE(r_last_reward_amount);
}

void to_json(json& j, const crew_record& m) {
    // A braced list made up entirely of pairs that start with a string becomes a JSON object, not
    // an array.
    j = json{FIELD(cha_prefix),
             FIELD(formation_pos),
             FIELD(injured),
             FIELD(injured_record),
             FIELD(sick_record),
             FIELD(life_penalty_fac),
             FIELD(stat_age),
             FIELD(stat_life),
             FIELD(stat_lvl),
             FIELD(stat_hp_cabin_offset),
             FIELD(stat_atk_cabin_offset),
             FIELD(stat_def_cabin_offset),
             FIELD(stat_exp),
             FIELD(cabin_notification),
             FIELD(cabin_current_feed),
             FIELD(cabin_stat_list),
             FIELD(cabin_feed_list)};
}

// Lists take the length found in the file: a `cabin_stat_list` with two numbers loads as two and
// is not padded to three.
void from_json(const json& j, crew_record& m) {
    TAKE(cha_prefix);
    TAKE(formation_pos);
    TAKE(injured);
    TAKE(injured_record);
    TAKE(sick_record);
    TAKE(life_penalty_fac);
    TAKE(stat_age);
    TAKE(stat_life);
    TAKE(stat_lvl);
    TAKE(stat_hp_cabin_offset);
    TAKE(stat_atk_cabin_offset);
    TAKE(stat_def_cabin_offset);
    TAKE(stat_exp);
    TAKE(cabin_notification);
    TAKE(cabin_current_feed);
    TAKE(cabin_stat_list);
    TAKE(cabin_feed_list);
}

void to_json(json& j, const p_cha_map& m) {
    json list = json::array();
    // A null entry is written as a default record, so the members after it keep their positions in
    // the list.
    for (const auto& r : m.crew_data_map_list) list.push_back(r ? json(*r) : json(crew_record{}));
    j = json{{"crew_data_map_list", list}, FIELD(crew_unlocked_map)};
}

void from_json(const json& j, p_cha_map& m) {
    TAKE(crew_unlocked_map);
    // Unlike the other fields, the list does not keep its old contents: a file without it, or with
    // something other than an array there, leaves it empty.
    m.crew_data_map_list.clear();
    if (!j.is_object() || !j.contains("crew_data_map_list") || !j["crew_data_map_list"].is_array()) return;
    for (const auto& r : j["crew_data_map_list"]) {
        // Each entry gets its own new record, so the pointers loaded here are not null. An entry
        // that is not an object still yields a default record and holds its place.
        auto rec = std::make_shared<crew_record>();
        from_json(r, *rec);
        m.crew_data_map_list.push_back(rec);
    }
}

void to_json(json& j, const puzzle_block_record& m) {
    j = json{FIELD(block_shape), FIELD(block_angle),   FIELD(block_type),
             FIELD(base_mounted_i), FIELD(base_gx), FIELD(base_gy), FIELD(to_be_deleted)};
}

// An entry that is not an object leaves the block at its defaults, with `base_mounted_i` and both
// base coordinates at -4.
void from_json(const json& j, puzzle_block_record& m) {
    TAKE(block_shape);
    TAKE(block_angle);
    TAKE(block_type);
    TAKE(base_mounted_i);
    TAKE(base_gx);
    TAKE(base_gy);
    TAKE(to_be_deleted);
}

void to_json(json& j, const p_puzzle_map& m) {
    j = json{FIELD(base_unlocked),
             FIELD(puz_block_history_list),
             FIELD(puz_block_data_map_list),
             FIELD(puz_base_data_list_list),
             FIELD(puz_base_solved_state_list),
             FIELD(puz_base_bonus_list_list),
             FIELD(puz_base_bonus_total_list)};
    // Absence has a meaning of its own here, so an unset value must not be written as null or 0.
    if (m.patch_1) j["patch_1"] = *m.patch_1;
}

void from_json(const json& j, p_puzzle_map& m) {
    TAKE(base_unlocked);
    // Uses the overload for optional values, so a save without the key ends up unset even though a
    // new structure starts at 1.
    TAKE(patch_1);
    TAKE(puz_block_history_list);
    // Each element passes through the block record's `from_json`, so a block with missing keys
    // still loads, with defaults in the gaps.
    TAKE(puz_block_data_map_list);
    TAKE(puz_base_data_list_list);
    TAKE(puz_base_solved_state_list);
    TAKE(puz_base_bonus_list_list);
    TAKE(puz_base_bonus_total_list);
}

void to_json(json& j, const p_wm_map& m) {
    j = json{FIELD(wmg_name),       FIELD(wmg_lvl),        FIELD(wmg_mi_code),          FIELD(wmg_spr_name),
             FIELD(wmg_color),      FIELD(wmg_mi_du),      FIELD(wmg_req_mi),           FIELD(wmg_unlock_mi),
             FIELD(wmg_mi_state),   FIELD(special_mi_state_map), FIELD(story_map), FIELD(main_mi_seq_list),
             FIELD(my_ship_xx),     FIELD(my_ship_yy),     FIELD(dark_sun_alpha)};
}

// The grids are taken as plain text and not parsed here, so a malformed one is not noticed at this
// point; the loading code checks the state grid on its own.
void from_json(const json& j, p_wm_map& m) {
    TAKE(wmg_name);
    TAKE(wmg_lvl);
    TAKE(wmg_mi_code);
    TAKE(wmg_spr_name);
    TAKE(wmg_color);
    TAKE(wmg_mi_du);
    TAKE(wmg_req_mi);
    TAKE(wmg_unlock_mi);
    TAKE(wmg_mi_state);
    TAKE(special_mi_state_map);
    TAKE(story_map);
    TAKE(main_mi_seq_list);
    TAKE(my_ship_xx);
    TAKE(my_ship_yy);
    TAKE(dark_sun_alpha);
}

#undef FIELD
#undef TAKE

}  // namespace core
