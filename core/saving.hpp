#pragma once
// Loading, creating and saving the four saved maps.
#include <cstdint>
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

// Saving happens once a frame: these calls only mark files to write, and the files are
// written when the frame ends, with the state then (see write_pending_saves).

// Marks the four files, and nothing else. At the frame's end the state grid is written into
// the world map, the four files are written, and "GAME SAVED" is logged only when all four were.
void save_all(platform::engine& e);
// Marks one saved map to be written alone ("wmg.gms", "pcd.gms", "pzd.gms" or "pdm.gms");
// `when_written`, if not empty, is logged once the file has been written.
void save_one(platform::engine& e, const std::string& file, const std::string& when_written = "");
// Writes what this frame asked for, side by side; the engine runs it as a frame ends. Nothing
// when nothing was asked for.
void write_pending_saves(platform::engine& e);
// A write is waiting for the frame's end.
bool save_pending(platform::engine& e);
// How often save_all has been called since the start (each call a save the rules ask for).
uint64_t save_all_calls(platform::engine& e);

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
