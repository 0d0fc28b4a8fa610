#pragma once
// The ship puzzle must be winnable: every board, covered exactly by whole blocks, for every mix of
// block shapes that the grants of a whole game can give.
#include "content_files.hpp"

namespace test {

// `sprites` holds the board and block pictures (their "cells" parameters), `grid` the world map
// whose asteroid and "dinrob" cells grant blocks.
void check_puzzle_supply(const content_file& sprites, const content_file& grid, content_findings& out);

}  // namespace test
