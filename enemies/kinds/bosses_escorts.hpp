#pragma once
// The bosses that bring escorts, and the escorts. The general (from its stronger level) and the
// emperor call fighters that swarm around them and destroy themselves when their boss is gone;
// droidsilver brings droidgold, which rides below it, heals it and destroys itself with it; the
// oracle brings two guards and ra four orbiting guards, who become free bosses once their boss is
// gone. The z guard also fights alone from the start. A boss counts as gone from the moment it is
// destroyed or dying.
#include "platform/engine.hpp"

namespace enemies {

inline constexpr double general_v2_lvl = 28;
inline constexpr int general_fighters = 4;
inline constexpr int emperor_fighters = 5;

void install_bosses_escorts(platform::engine& e);

}  // namespace enemies
