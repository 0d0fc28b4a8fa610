#pragma once
// The game's fixed tables, as the start-up leaves them: the EXP table, the evolution tables,
// the base stats of every kind and the battle items. Each group is one cached map; the JSON
// keys are the names the game gives them. Reading from JSON is lenient: a missing or mistyped
// entry reads as 0, "" or empty, so a cache never throws.
#include <array>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace core {

// "dxreq.gms". Entry i of each list is level i (0 to 40).
struct c_exp_req_map {
    std::vector<double> c_exp_req_list;       // EXP from level i - 1 to level i
    std::vector<double> c_exp_req_accu_list;  // total EXP at which level i is reached
    bool operator==(const c_exp_req_map&) const = default;
};

// The minimum "stat_age" in days, then the minimum lifetime meals of feeds 0 to 9.
using evo_req_row = std::array<double, 11>;
// The kind evolved from and the kind evolved into.
using evo_tip_row = std::array<std::string, 2>;

// "devoreq.gms".
struct c_evo_map {
    // Source kind -> its targets, in the order the day cycle tries them.
    std::map<std::string, std::vector<std::string>> c_evo_tree_list_map;
    // Target kind -> what it needs.
    std::map<std::string, evo_req_row> c_evo_req_list_map;
    // Tip N is entry N - 1.
    std::vector<evo_tip_row> c_evo_tip_list_list;

    // Null when the kind has no list or no row.
    const std::vector<std::string>* find_tree(const std::string& cha_prefix) const;
    const evo_req_row* find_req(const std::string& cha_prefix) const;
    bool operator==(const c_evo_map&) const = default;
};

struct base_stat_record {
    std::string stat_name;
    double stat_img_spd = 0;
    double stat_rate = 0;
    double stat_hp_min = 0, stat_hp_max = 0;
    double stat_atk_min = 0, stat_atk_max = 0;
    double stat_def_min = 0, stat_def_max = 0;
    double stat_spd_min = 0, stat_spd_max = 0;
    double stat_crit = 0;
    double stat_atk_odd = 0;
    double stat_move_spd = 0;
    double stat_eva = 0;
    bool operator==(const base_stat_record&) const = default;
};

// "dat_c_s.gms": one record per kind under its `cha_prefix`, beside "cha_prefix_full_list".
struct base_stat_map {
    std::map<std::string, base_stat_record> records;
    // Every key in file order, one entry per line (a repeated key stands in it twice).
    std::vector<std::string> cha_prefix_full_list;

    const base_stat_record* find(const std::string& cha_prefix) const;  // null when missing
    bool operator==(const base_stat_map&) const = default;
};

struct item_record {
    std::string item_prefix;  // its letters give the category
    double item_efx = 0;      // percent
    double item_duration = 0; // seconds
    double item_price = 0;    // gold
    std::string item_desc, item_desc_cn, item_desc_zh;
    bool operator==(const item_record&) const = default;
};

// "dat_i_2.gms". The index is the item number and the frame of the item picture.
struct base_item_all_map {
    std::vector<item_record> base_item_map_list;
    bool operator==(const base_item_all_map&) const = default;
};

void to_json(nlohmann::json& j, const c_exp_req_map& m);
void from_json(const nlohmann::json& j, c_exp_req_map& m);
void to_json(nlohmann::json& j, const c_evo_map& m);
void from_json(const nlohmann::json& j, c_evo_map& m);
void to_json(nlohmann::json& j, const base_stat_record& r);
void from_json(const nlohmann::json& j, base_stat_record& r);
void to_json(nlohmann::json& j, const base_stat_map& m);
void from_json(const nlohmann::json& j, base_stat_map& m);
void to_json(nlohmann::json& j, const item_record& r);
void from_json(const nlohmann::json& j, item_record& r);
void to_json(nlohmann::json& j, const base_item_all_map& m);
void from_json(const nlohmann::json& j, base_item_all_map& m);

// The four tables of a run, in the engine's state (`engine::state<data_tables>()`). Filled by
// the start-up and only read afterwards.
struct data_tables {
    core::c_exp_req_map c_exp_req_map;
    core::c_evo_map c_evo_map;
    core::base_stat_map base_stat_map;
    core::base_item_all_map base_item_all_map;

    const std::vector<double>& c_exp_req_list() const { return c_exp_req_map.c_exp_req_list; }
    const std::vector<double>& c_exp_req_accu_list() const { return c_exp_req_map.c_exp_req_accu_list; }
    const std::map<std::string, std::vector<std::string>>& c_evo_tree_list_map() const {
        return c_evo_map.c_evo_tree_list_map;
    }
    const std::map<std::string, evo_req_row>& c_evo_req_list_map() const { return c_evo_map.c_evo_req_list_map; }
    const std::vector<evo_tip_row>& c_evo_tip_list_list() const { return c_evo_map.c_evo_tip_list_list; }
    const std::vector<std::string>& cha_prefix_full_list() const { return base_stat_map.cha_prefix_full_list; }
    const std::vector<item_record>& base_item_map_list() const { return base_item_all_map.base_item_map_list; }
};

}  // namespace core
