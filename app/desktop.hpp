#pragma once
// The game on the desktop, as its executable runs it.
#include "platform/sdl/window.hpp"

namespace platform {
class engine;
}

namespace app {
// On an engine whose folders are set: SDL's sound, the game installed, the window (with `o`, whose
// on_suspend becomes the pausing of the sound) until the game ends or the window is closed.
// Returns what the window returns.
int run_desktop(platform::engine& e, platform::sdl::window_options o = {});
}  // namespace app
