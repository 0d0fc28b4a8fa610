#pragma once
// The game core's globals: the start-up's defaults, the mission under way, the news marks, the
// saved maps and the view set by scene changes. One per engine (`engine::state<globals>()`).
#include <string>

#include "core/saved_maps.hpp"
#include "platform/engine.hpp"
#include "platform/grid.hpp"
#include "platform/instance.hpp"

namespace core {

struct globals {
    double my_debug_overlay = 0;
    double debug_skip_ba = 0;
    int font_classic_t = -1;  // font ids
    int font_classic_13 = -1;
    std::string script_current;
    double tip_current_i = -4;
    double game_over = 0;
    double vol_sfx = 1, vol_bgm = 1;
    double current_bgm = -4;
    double mi_grid_x = -1, mi_grid_y = -1, mi_n = -1, mi_lvl = -1;
    std::string mi_code;
    double but_note_select = 0, but_note_cabin = 0, but_note_gacha = 0, but_note_item = 0,
           but_note_puzzle = 0, but_note_dnatip = 0;
    double but_cursor_select = 0, but_cursor_cabin = 0, but_cursor_gacha = 0, but_cursor_item = 0,
           but_cursor_puzzle = 0, but_cursor_dnatip = 0;

    // The four saved maps and the live cell-state grid.
    core::p_wm_map p_wm_map;
    core::p_cha_map p_cha_map;
    core::p_puzzle_map p_puzzle_map;
    core::p_data_map p_data_map;
    platform::ds_grid wmg_mi_state{1, 1};

    std::string r_language = "en";
    int lang_font = -1;  // font id for shown texts

    // Set by every scene change.
    std::string previous_room;
    double dw = 480, dh = 747, aspect_ratio = 747.0 / 480.0, width = 480, height = 747;

    // The current scene's controller.
    platform::instance_id rm_controller = platform::none;

    // 1 while the pause screen or the video overlay is up.
    double gamepaused = 0;

    // Views into the saved maps.
    auto& crew_data_map_list() { return p_cha_map.crew_data_map_list; }
    auto& crew_unlocked_map() { return p_cha_map.crew_unlocked_map; }
    auto& special_mi_state_map() { return p_wm_map.special_mi_state_map; }
    auto& story_map() { return p_wm_map.story_map; }
    auto& main_mi_seq_list() { return p_wm_map.main_mi_seq_list; }
    auto& egg_num_list() { return p_data_map.egg_num_list; }
    auto& egg_unlocked_list() { return p_data_map.egg_unlocked_list; }
    auto& feed_unlocked_list() { return p_data_map.feed_unlocked_list; }
    auto& inventory_item_list() { return p_data_map.inventory_item_list; }
    auto& dnatip_unlocked_list() { return p_data_map.dnatip_unlocked_list; }
    auto& puz_block_history_list() { return p_puzzle_map.puz_block_history_list; }
    auto& puz_block_data_map_list() { return p_puzzle_map.puz_block_data_map_list; }
    auto& puz_base_data_list_list() { return p_puzzle_map.puz_base_data_list_list; }
    auto& puz_base_solved_state_list() { return p_puzzle_map.puz_base_solved_state_list; }
    auto& puz_base_bonus_list_list() { return p_puzzle_map.puz_base_bonus_list_list; }
    auto& puz_base_bonus_total_list() { return p_puzzle_map.puz_base_bonus_total_list; }
};

// Settings of the outside services: identifiers, not secrets.
struct settings {
    std::string analytics_tracking_id_ios = "starcrew-ios";
    std::string analytics_tracking_id = "starcrew";
    std::string board_domination = "starcrew_domination";
    std::string board_crew_discovery = "starcrew_crew_discovery";
    std::string board_total_exp = "starcrew_total_exp";

    // Web pages opened by the info screen and the result screen's buttons.
    std::string url_social_illustration = "https://social.example.com/starcrew.studio.art";
    std::string url_social_games = "https://social.example.com/starcrew.studio.games";
    std::string url_photo_page = "https://photos.example.com/starcrew.studio";
    std::string url_games_web_page = "https://games.example.com/starcrew";
    std::string url_android_store_game = "https://play-store.example.com/apps/starcrew";
    // The sibling games' store pages, by result-screen key: iOS, then Android.
    std::string url_ios_store_tobble_dask = "https://app-store.example.com/app/tobble-dask";
    std::string url_android_store_tobble_dask = "https://play-store.example.com/apps/tobble-dask";
    std::string url_ios_store_tobble_fenu = "https://app-store.example.com/app/tobble-fenu";
    std::string url_android_store_tobble_fenu = "https://play-store.example.com/apps/tobble-fenu";
    std::string url_ios_store_vintoll = "https://app-store.example.com/app/vintoll";
    std::string url_android_store_vintoll = "https://play-store.example.com/apps/vintoll";
    std::string url_ios_store_tobble_grast = "https://app-store.example.com/app/tobble-grast";
    std::string url_android_store_tobble_grast = "https://play-store.example.com/apps/tobble-grast";

    // Rewarded videos: the first service's game ids and placement, the second's app and zone ids.
    std::string video_a_game_id_android = "starcrew-video-a-android";
    std::string video_a_game_id_ios = "starcrew-video-a-ios";
    std::string video_a_placement = "rewardedVideo";
    std::string video_b_app_id_ios = "starcrew-video-b-app-ios";
    std::string video_b_zone_id_ios = "starcrew-video-b-zone-ios";
    std::string video_b_app_id = "starcrew-video-b-app";
    std::string video_b_zone_id = "starcrew-video-b-zone";
};

inline globals& g(platform::engine& e) { return e.state<globals>(); }

}  // namespace core
