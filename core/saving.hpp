#pragma once
// Loading, creating and saving the four saved maps.
#include <string>
#include <vector>

namespace platform {
class engine;
}

namespace core {

inline constexpr const char* wm_save_file = "wmg.gms";
inline constexpr const char* crew_save_file = "pcd.gms";
inline constexpr const char* puzzle_save_file = "pzd.gms";
inline constexpr const char* data_save_file = "pdm.gms";

// The path of a file in the save folder.
std::string save_path(platform::engine& e, const std::string& name);

// Writes the state grid into the world map, then the four files; logs "GAME SAVED" only when
// all four were written.
void save_all(platform::engine& e);
// Writes one saved map alone ("wmg.gms", "pcd.gms", "pzd.gms" or "pdm.gms"); false on failure.
bool save_one(platform::engine& e, const std::string& file);

// Formation slots of the team-selection holders, in record order, into the crew records; saves.
void update_save_formation(platform::engine& e, const std::vector<double>& holder_formation_pos);

// The load-or-create branch of each saved map, as the start-up runs them.
void load_or_create_world_map(platform::engine& e);
void load_or_create_crew_map(platform::engine& e);
void load_or_create_puzzle_map(platform::engine& e);
void load_or_create_player_data(platform::engine& e);

// `lang_font` for `r_language`: the CJK font for "cn" and "zh", the Latin one otherwise.
void set_lang_font(platform::engine& e);

}  // namespace core
