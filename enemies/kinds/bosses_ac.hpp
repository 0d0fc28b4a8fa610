#pragma once
// The bosses of themes a and c that fight alone: bobofat and bobothin with their blast shells,
// the twin gunship and the colonel with two guns, sis with a ten-shot burst, the leader with
// homing missiles (four from its stronger level on) and the sidekick with plain ones.
#include "platform/engine.hpp"

namespace enemies {

inline constexpr double leader_v2_lvl = 28;

void install_bosses_ac(platform::engine& e);

}  // namespace enemies
