#pragma once
// The four saved maps of the player's progress, as typed structures. Their JSON keys are the
// keys the game gives them. Reading is lenient: a key missing from a file keeps the value a new
// structure has, so a loaded map is trusted whole and never throws.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace core {

// "pdm.gms": gold, calendar, progress counters, settings and the player's lists.
struct p_data_map {
    std::string r_language = "en";
    std::string control_option = "but";
    double gold = 55;
    double total_cleared_block = 0;
    double domination_rate = 0;
    double crew_discovery = 0;
    double team_exp = 0;
    double calendar = 1;
    double higest_mi_lvl = 1;
    double cabin_total = 10;
    double r_game_played = 0;
    double r_blimps_counter = 0;
    double r_game_won = 0;
    double r_clicked_rate = 0;
    double r_clicked_like = 0;
    double r_last_reward_datetime = 0;
    double vol_sfx = 1;
    double vol_bgm = 1;
    std::vector<double> egg_num_list{1, 1, 0, 0, 0, 0, 0, 0, 0, 0};
    std::vector<double> egg_unlocked_list = std::vector<double>(10, 1);
    std::vector<double> feed_unlocked_list = std::vector<double>(10, 1);
    std::vector<double> inventory_item_list;
    std::vector<double> dnatip_unlocked_list = std::vector<double>(40, 0);
    // Added by the first daily tax; a new game has no such key.
    std::optional<double> r_last_reward_amount;
};

// One crew member, the record of one cabin room.
struct crew_record {
    std::string cha_prefix = "p_0_none";
    double formation_pos = -4;
    double injured = -4;
    double injured_record = 0;
    double sick_record = 0;
    double life_penalty_fac = 0;
    double stat_age = 0;
    double stat_life = 100;
    double stat_lvl = 0;
    double stat_hp_cabin_offset = 0;
    double stat_atk_cabin_offset = 0;
    double stat_def_cabin_offset = 0;
    double stat_exp = 0;
    std::string cabin_notification;
    double cabin_current_feed = -4;
    std::vector<double> cabin_stat_list{50, 50, 50};
    std::vector<double> cabin_feed_list = std::vector<double>(10, 0);
};

// "pcd.gms". Records are shared: objects that show a member hold the record itself.
struct p_cha_map {
    std::vector<std::shared_ptr<crew_record>> crew_data_map_list;
    std::map<std::string, double> crew_unlocked_map;
};

struct puzzle_block_record {
    double block_shape = 0;  // 0 HP, 1 ATK, 2 DEF, 3 SPD, 4 CRIT
    double block_angle = 0;
    double block_type = 0;
    double base_mounted_i = -4;
    double base_gx = -4, base_gy = -4;
    double to_be_deleted = -1;
};

// "pzd.gms", with its new-game values.
struct p_puzzle_map {
    double base_unlocked = 3;
    // A save without it gets the title screen's puzzle repair once.
    std::optional<double> patch_1 = 1;
    std::vector<double> puz_block_history_list = std::vector<double>(5, 0);
    std::vector<puzzle_block_record> puz_block_data_map_list;
    std::vector<std::vector<double>> puz_base_data_list_list = std::vector<std::vector<double>>(15);
    std::vector<double> puz_base_solved_state_list = std::vector<double>(15, 0);
    std::vector<std::vector<double>> puz_base_bonus_list_list =
        std::vector<std::vector<double>>(15, std::vector<double>(5, 0));
    std::vector<double> puz_base_bonus_total_list = std::vector<double>(5, 0);
};

// "wmg.gms". The eight cell grids and the state grid are kept as grid texts.
struct p_wm_map {
    std::string wmg_name, wmg_lvl, wmg_mi_code, wmg_spr_name, wmg_color, wmg_mi_du, wmg_req_mi,
        wmg_unlock_mi;
    std::string wmg_mi_state;
    std::map<std::string, double> special_mi_state_map;
    std::map<std::string, double> story_map;
    std::vector<std::string> main_mi_seq_list;
    double my_ship_xx = 0, my_ship_yy = 0;
    double dark_sun_alpha = -0.1;
};

void to_json(nlohmann::json& j, const p_data_map& m);
void from_json(const nlohmann::json& j, p_data_map& m);
void to_json(nlohmann::json& j, const crew_record& r);
void from_json(const nlohmann::json& j, crew_record& r);
void to_json(nlohmann::json& j, const p_cha_map& m);
void from_json(const nlohmann::json& j, p_cha_map& m);
void to_json(nlohmann::json& j, const puzzle_block_record& r);
void from_json(const nlohmann::json& j, puzzle_block_record& r);
void to_json(nlohmann::json& j, const p_puzzle_map& m);
void from_json(const nlohmann::json& j, p_puzzle_map& m);
void to_json(nlohmann::json& j, const p_wm_map& m);
void from_json(const nlohmann::json& j, p_wm_map& m);

}  // namespace core
