#pragma once
// Shipped data files: read-only text under the data folder. Names may use "\" as the game
// writes them ("evo\et1.csv"); it is mapped to "/". "\r" is stripped and the line break at the
// end of a file makes no extra line.
#include <optional>
#include <string>
#include <vector>

namespace platform {

// The path of a shipped file under `data_dir`.
std::string data_path(const std::string& data_dir, const std::string& name);
// The lines of a file's text, as read_data_lines gives them.
std::vector<std::string> split_data_lines(const std::string& text);
// The file's lines, or nothing when it cannot be read.
std::optional<std::vector<std::string>> read_data_lines(const std::string& data_dir,
                                                        const std::string& name);
std::optional<std::string> read_data_text(const std::string& data_dir, const std::string& name);
// The data folder beside the running executable ("<exe dir>/data").
std::string default_data_dir();
// The per-user save folder (made when missing).
std::string default_save_dir();
// The per-user folder for caches (not made here): on desktop Linux the user's cache folder
// ($XDG_CACHE_HOME or ~/.cache) + "/starcrew", elsewhere "cache" in the save folder.
std::string default_cache_dir();
// Splits a line at every comma (no quoting): "a,,b" gives "a", "", "b".
std::vector<std::string> split_csv_line(const std::string& line);

}  // namespace platform
