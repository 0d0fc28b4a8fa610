#pragma once
// Reads of the saved mission and story maps (`special_mi_state_map`, `story_map`). A key that
// is not in the map reads as undefined, which equals neither 0 nor 1; a read never adds a key.
#include <map>
#include <optional>
#include <string>

namespace platform {
class engine;
}

namespace campaign {

using key_map = std::map<std::string, double>;

// The value under `key`, or nothing when the key is missing.
std::optional<double> map_read(const key_map& m, const std::string& key);
// Whether `key` is there and holds exactly `v`.
bool map_reads(const key_map& m, const std::string& key, double v);
// The value under `key` for a sum, a missing key counting as 0.
double map_value_or_0(const key_map& m, const std::string& key);

// A mission code is won when it reads 1 in `special_mi_state_map`.
bool mission_won(platform::engine& e, const std::string& code);
// Whether a mission code reads 0 in `special_mi_state_map` (missing is not 0).
bool mission_reads_0(platform::engine& e, const std::string& code);
// Whether a story key reads 0 in `story_map` (missing is not 0).
bool story_reads_0(platform::engine& e, const std::string& key);
bool story_reads_1(platform::engine& e, const std::string& key);

}  // namespace campaign
