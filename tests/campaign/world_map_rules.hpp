#pragma once
// The content rules of the world map: "wm_grid.csv", "main_mi_seq.csv" and "story_list.csv".
#include <set>
#include <string>

#include "content_files.hpp"

namespace test {

struct world_map_files {
    const content_file& grid;       // split at ","
    const content_file& main_seq;   // split at ","
    const content_file& stories;    // split at ","
    const std::set<std::string>* sprites;  // sprites.csv names, when it is there
};

void check_world_map(const world_map_files& in, content_findings& out);

}  // namespace test
