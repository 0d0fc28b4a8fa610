/*
 * Converts the cached tables to and from JSON and looks up rows by kind. Reading goes through
 * small helpers that turn a missing or mistyped value into 0, "" or an empty list, so the
 * from_json functions fill their structs without checking each field. The price is that a key
 * spelled differently in a to_json and its from_json raises no error and simply reads as a
 * default, so both must change together.
 */
#include "core/data_tables.hpp"

#include <nlohmann/json.hpp>

namespace core {

namespace {

using nlohmann::json;

constexpr const char* full_list_key = "cha_prefix_full_list";

// Nothing is converted between types: 5 reads as 5.0, but the text "5" reads as 0.
double number_of(const json& j) { return j.is_number() ? j.get<double>() : 0.0; }
std::string text_of(const json& j) { return j.is_string() ? j.get<std::string>() : std::string(); }

// The entry under `key` of an object, or null.
const json& entry(const json& j, const char* key) {
    // Static, so the returned reference stays valid after the call. A null fails every type test
    // in the helpers, which is how a missing key ends up as a default.
    static const json null;
    if (!j.is_object()) return null;
    const auto it = j.find(key);
    return it == j.end() ? null : *it;
}

double number_at(const json& j, const char* key) { return number_of(entry(j, key)); }
std::string text_at(const json& j, const char* key) { return text_of(entry(j, key)); }

// A bad element becomes 0 instead of being dropped, so later ones keep their index: [10, "x", 30]
// gives 10, 0, 30. The EXP lists depend on this, as their index is the level.
std::vector<double> numbers_of(const json& j) {
    std::vector<double> out;
    if (j.is_array())
        for (const auto& v : j) out.push_back(number_of(v));
    return out;
}

// Elements that are not text become "" and keep their place in the list.
std::vector<std::string> texts_of(const json& j) {
    std::vector<std::string> out;
    if (j.is_array())
        for (const auto& v : j) out.push_back(text_of(v));
    return out;
}

// Takes at most N elements. A shorter array leaves the rest at their defaults, so [3, 5] read as
// 11 numbers gives 3, 5 and nine zeros; a longer one is cut off.
template <class T, std::size_t N, class F>
std::array<T, N> fixed_of(const json& j, F&& convert) {
    std::array<T, N> out{};
    if (j.is_array())
        for (std::size_t i = 0; i < N && i < j.size(); ++i) out[i] = convert(j[i]);
    return out;
}

}  // namespace

// The pointer leads into the map itself, so it must not be kept across a reload of the table,
// which empties the map first.
const std::vector<std::string>* c_evo_map::find_tree(const std::string& cha_prefix) const {
    const auto it = c_evo_tree_list_map.find(cha_prefix);
    return it == c_evo_tree_list_map.end() ? nullptr : &it->second;
}

const evo_req_row* c_evo_map::find_req(const std::string& cha_prefix) const {
    const auto it = c_evo_req_list_map.find(cha_prefix);
    return it == c_evo_req_list_map.end() ? nullptr : &it->second;
}

const base_stat_record* base_stat_map::find(const std::string& cha_prefix) const {
    const auto it = records.find(cha_prefix);
    return it == records.end() ? nullptr : &it->second;
}

void to_json(json& j, const c_exp_req_map& m) {
    j = json{{"c_exp_req_list", m.c_exp_req_list}, {"c_exp_req_accu_list", m.c_exp_req_accu_list}};
}

void from_json(const json& j, c_exp_req_map& m) {
    m.c_exp_req_list = numbers_of(entry(j, "c_exp_req_list"));
    m.c_exp_req_accu_list = numbers_of(entry(j, "c_exp_req_accu_list"));
}

void to_json(json& j, const c_evo_map& m) {
    // Starting from explicit objects and an array makes empty tables come out as {} and [] instead
    // of null.
    json trees = json::object(), reqs = json::object(), tips = json::array();
    for (const auto& [k, v] : m.c_evo_tree_list_map) trees[k] = v;
    for (const auto& [k, v] : m.c_evo_req_list_map) reqs[k] = v;
    for (const auto& t : m.c_evo_tip_list_list) tips.push_back(t);
    j = json{{"c_evo_tree_list_map", trees}, {"c_evo_req_list_map", reqs}, {"c_evo_tip_list_list", tips}};
}

void from_json(const json& j, c_evo_map& m) {
    // Emptied first because the tips are appended and the maps are filled key by key; a reused
    // struct would otherwise mix old and new entries.
    m = {};
    const json& trees = entry(j, "c_evo_tree_list_map");
    if (trees.is_object())
        for (const auto& [k, v] : trees.items()) m.c_evo_tree_list_map[k] = texts_of(v);
    const json& reqs = entry(j, "c_evo_req_list_map");
    // Rows are forced to 11 numbers, so a short row ends in minimums of 0.
    if (reqs.is_object())
        for (const auto& [k, v] : reqs.items()) m.c_evo_req_list_map[k] = fixed_of<double, 11>(v, number_of);
    const json& tips = entry(j, "c_evo_tip_list_list");
    if (tips.is_array())
        for (const auto& t : tips) m.c_evo_tip_list_list.push_back(fixed_of<std::string, 2>(t, text_of));
}

void to_json(json& j, const base_stat_record& r) {
    j = json{{"stat_name", r.stat_name},         {"stat_img_spd", r.stat_img_spd},
             {"stat_rate", r.stat_rate},         {"stat_hp_min", r.stat_hp_min},
             {"stat_hp_max", r.stat_hp_max},     {"stat_atk_min", r.stat_atk_min},
             {"stat_atk_max", r.stat_atk_max},   {"stat_def_min", r.stat_def_min},
             {"stat_def_max", r.stat_def_max},   {"stat_spd_min", r.stat_spd_min},
             {"stat_spd_max", r.stat_spd_max},   {"stat_crit", r.stat_crit},
             {"stat_atk_odd", r.stat_atk_odd},   {"stat_move_spd", r.stat_move_spd},
             {"stat_eva", r.stat_eva}};
}

// Each field is read on its own, so one bad entry costs only that field.
void from_json(const json& j, base_stat_record& r) {
    r.stat_name = text_at(j, "stat_name");
    r.stat_img_spd = number_at(j, "stat_img_spd");
    r.stat_rate = number_at(j, "stat_rate");
    r.stat_hp_min = number_at(j, "stat_hp_min");
    r.stat_hp_max = number_at(j, "stat_hp_max");
    r.stat_atk_min = number_at(j, "stat_atk_min");
    r.stat_atk_max = number_at(j, "stat_atk_max");
    r.stat_def_min = number_at(j, "stat_def_min");
    r.stat_def_max = number_at(j, "stat_def_max");
    r.stat_spd_min = number_at(j, "stat_spd_min");
    r.stat_spd_max = number_at(j, "stat_spd_max");
    r.stat_crit = number_at(j, "stat_crit");
    r.stat_atk_odd = number_at(j, "stat_atk_odd");
    r.stat_move_spd = number_at(j, "stat_move_spd");
    r.stat_eva = number_at(j, "stat_eva");
}

void to_json(json& j, const base_stat_map& m) {
    j = json::object();
    for (const auto& [k, r] : m.records) j[k] = r;
    // The list shares one object with the records and is written last, so no kind may use this key
    // as its prefix: its record would be overwritten. The list is also what keeps the file order,
    // since JSON objects here sort their keys.
    j[full_list_key] = m.cha_prefix_full_list;
}

void from_json(const json& j, base_stat_map& m) {
    m = {};
    if (!j.is_object()) return;
    for (const auto& [k, v] : j.items()) {
        // The reserved key is split off before the rest is treated as kinds. An entry that is not
        // an object is skipped, not stored as a record of zeros, so find returns null for it.
        if (k == full_list_key)
            m.cha_prefix_full_list = texts_of(v);
        else if (v.is_object())
            m.records[k] = v.get<base_stat_record>();
    }
}

void to_json(json& j, const item_record& r) {
    j = json{{"item_prefix", r.item_prefix},   {"item_efx", r.item_efx},
             {"item_duration", r.item_duration}, {"item_price", r.item_price},
             {"item_desc", r.item_desc},       {"item_desc_cn", r.item_desc_cn},
             {"item_desc_zh", r.item_desc_zh}};
}

void from_json(const json& j, item_record& r) {
    r.item_prefix = text_at(j, "item_prefix");
    r.item_efx = number_at(j, "item_efx");
    r.item_duration = number_at(j, "item_duration");
    r.item_price = number_at(j, "item_price");
    r.item_desc = text_at(j, "item_desc");
    r.item_desc_cn = text_at(j, "item_desc_cn");
    r.item_desc_zh = text_at(j, "item_desc_zh");
}

void to_json(json& j, const base_item_all_map& m) { j = json{{"base_item_map_list", m.base_item_map_list}}; }

void from_json(const json& j, base_item_all_map& m) {
    m = {};
    const json& list = entry(j, "base_item_map_list");
    // An entry that is not an object still adds a blank item. Skipping it would shift the number
    // of every item after it.
    if (list.is_array())
        for (const auto& r : list) m.base_item_map_list.push_back(r.get<item_record>());
}

}  // namespace core
