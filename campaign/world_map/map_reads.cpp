/*
 * Answers mission and story questions with a single lookup in a string-keyed map. The named tests
 * hand a saved map and the value 0 or 1 to map_reads, which compares it with what map_read found.
 */
#include "campaign/world_map/map_reads.hpp"

#include "core/globals.hpp"

namespace campaign {

std::optional<double> map_read(const key_map& m, const std::string& key) {
    const auto it = m.find(key);
    if (it == m.end()) return std::nullopt;
    return it->second;
}

bool map_reads(const key_map& m, const std::string& key, double v) {
    const std::optional<double> r = map_read(m, key);
    // Testing r first makes a missing key false even for v = 0, where map_value_or_0 would have
    // given 0.
    return r && *r == v;
}

double map_value_or_0(const key_map& m, const std::string& key) { return map_read(m, key).value_or(0); }

bool mission_won(platform::engine& e, const std::string& code) {
    return map_reads(core::g(e).special_mi_state_map(), code, 1);
}

bool mission_reads_0(platform::engine& e, const std::string& code) {
    return map_reads(core::g(e).special_mi_state_map(), code, 0);
}

bool story_reads_0(platform::engine& e, const std::string& key) { return map_reads(core::g(e).story_map(), key, 0); }

bool story_reads_1(platform::engine& e, const std::string& key) { return map_reads(core::g(e).story_map(), key, 1); }

}  // namespace campaign
