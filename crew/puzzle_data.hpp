#pragma once
// The ship puzzle's data rules: the shape of a reward block, acquiring a block, and the lasting
// bonuses of a solved base. The saved state is `p_puzzle_map` ("pzd.gms").
#include <vector>

namespace platform {
class engine;
}

namespace crew {

// Shapes of blocks, which are also the stats they feed: 0 HP, 1 ATK, 2 DEF, 3 SPD, 4 CRIT.
inline constexpr int puzzle_shape_count = 5;

// The shape of a reward block: uniform while no block was ever acquired; otherwise the first
// shape after a uniform draw, in cyclic order, whose share of all blocks acquired is below 22%.
int puzzle_determine_drop_shape(platform::engine& e);

// Adds a block of `shape` (0 to 4, or -1 for a uniform draw) to the blocks the player owns and
// to the history, then writes the puzzle file alone.
void player_acquire_puzzle_block(platform::engine& e, int shape);

// A base just solved: its per-shape counts are kept for it and added to the five totals.
void puzzle_base_add_bonus(platform::engine& e, int base_i, const std::vector<double>& counts);

}  // namespace crew
