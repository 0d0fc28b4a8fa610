#pragma once
// The ship-puzzle screen: the paged box of owned blocks with their rotate buttons, the unlocked
// bases one a page with their bonus boxes, the dragged block, placing and lifting, solving a base,
// clear and exit.
#include <string>
#include <vector>

#include "platform/engine.hpp"

namespace crew {

struct sc_puzzle_controller_data : platform::instance {
    static constexpr const char* family_name = "sc_puzzle_controller";
    std::vector<platform::instance_id> my_puz_base_list;  // entry i: base i
    double page_current = 1, page_total_num = 0;           // block pages
    double page_current_base = 1, page_total_num_base = 0;  // base pages
    platform::instance_id first_block = platform::none, first_base = platform::none;
    platform::instance_id tab_back = platform::none, tab_next = platform::none;
    platform::instance_id base_back = platform::none, base_next = platform::none;
    int caption = -1;
    std::string dump_fields() const override;
};

struct puzzle_base_data : platform::instance {
    static constexpr const char* family_name = "puzzle_base";
    double base_i = 0;
    double solved_state = 0;
    std::vector<double> bonus_list = std::vector<double>(5, 0);
    double grid_x = 0, grid_y = 0;  // the centre of cell (0, 0)
    double bottom = 0;
    double x_offset = 0;
    double flash = 0;
    double box_alpha = 0.5;
    std::string dump_fields() const override;
};

// The screen's controller while the puzzle screen is up.
sc_puzzle_controller_data* puzzle_current(platform::engine& e);
// Every cell of the base covered: the base is solved, its blocks used up, its counts kept as
// bonuses, and the game saved.
void puzzle_base_check_solved(platform::engine& e, puzzle_base_data& base);

void install_puzzle_screen(platform::engine& e);

}  // namespace crew
