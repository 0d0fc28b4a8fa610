#pragma once
// The game's one rounding rule for moves and shown numbers: halves go away from zero
// (2.5 gives 3, -2.5 gives -3).
#include <cmath>

namespace core {

inline double round_half_away(double v) { return std::round(v); }

}  // namespace core
