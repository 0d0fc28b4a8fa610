#pragma once
// What the puzzle screen shares with the block routines while it is open
// (`engine::state<puzzle_screen_state>()`). Its controller fills the list as it builds the box
// and empties it when the scene ends.
#include <vector>

#include "platform/instance.hpp"

namespace crew {

struct puzzle_screen_state {
    // The box blocks: entry i shows record i of "puz_block_data_map_list".
    std::vector<platform::instance_id> my_puz_block_list;
};

}  // namespace crew
