#include "app/desktop.hpp"

#include <SDL.h>

#include "app/install.hpp"
#include "platform/engine.hpp"
#include "platform/sdl/sdl_audio.hpp"

namespace app {

int run_desktop(platform::engine& e, platform::sdl::window_options o) {
    e.set_audio(platform::sdl::make_audio([&e](const std::string& l) { e.log(l); }));
    install_game(e);
    // In the background the frame loop stops; the sound device is held still with it.
    o.on_suspend = [](bool suspended) { SDL_PauseAudio(suspended ? 1 : 0); };
    return platform::sdl::run_window(e, o);
}

}  // namespace app
