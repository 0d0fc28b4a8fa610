#pragma once
// The cache rule of the four table groups. When a group's cache file exists in the save folder
// it is loaded and the shipped CSV files are not read; otherwise the group is built from them
// and written to its cache, once: a cache is never rebuilt, so after a data change the four
// cache files must be deleted. Each function fills its part of `engine::state<data_tables>()`
// and logs where the tables came from.
//
// A cache the protected load rejects (its ".bak" included) counts as absent and is built
// again. When a shipped file cannot be read, the group is built from what there is and no
// cache is written, so a later start tries again.
namespace platform {
class engine;
}

namespace core {

inline constexpr const char* exp_cache_file = "dxreq.gms";
inline constexpr const char* evo_cache_file = "devoreq.gms";
inline constexpr const char* base_stat_cache_file = "dat_c_s.gms";
inline constexpr const char* item_cache_file = "dat_i_2.gms";

// "data_exp.csv" -> `c_exp_req_map`.
void load_or_build_exp_table(platform::engine& e);
// "evo\et1.csv", "evo\ereq1.csv", "evo\dnat.csv" -> `c_evo_map`.
void load_or_build_evo_tables(platform::engine& e);
// "data_stat_p.csv" -> `base_stat_map`.
void load_or_build_base_stat_table(platform::engine& e);
// "data_item.csv" -> `base_item_all_map`.
void load_or_build_item_table(platform::engine& e);

}  // namespace core
