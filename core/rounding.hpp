#pragma once
// The game's one rounding rule for shown and computed whole numbers: halves away from zero.
#include <cmath>

namespace core {

inline double round_whole(double v) { return std::round(v); }

}  // namespace core
