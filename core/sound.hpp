#pragma once
// Music and effects at the player's volumes.
#include "platform/audio.hpp"

namespace platform {
class engine;
}

namespace core {

// Starts a music piece unless it already plays; returns the playing instance when it starts it.
platform::sound_handle bgm(platform::engine& e, int sound, int priority, double loop);
// Plays an effect at the effects volume.
void sfx(platform::engine& e, int sound, int priority, double loop = 0);

}  // namespace core
