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
// Moves the volume of `current_bgm` to `vol` over `fade_ms` (0: at once); nothing when none plays.
// The battle's end fades it to 0 over 2000 ms.
void set_current_bgm_volume(platform::engine& e, double vol, double fade_ms = 0);

}  // namespace core
