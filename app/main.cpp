// The game executable: the game in a window.
#include <SDL.h>

#include <filesystem>

#include "app/install.hpp"
#include "platform/data_files.hpp"
#include "platform/engine.hpp"
#include "platform/sdl/sdl_audio.hpp"
#include "platform/sdl/window.hpp"

int main(int argc, char** argv) {
    platform::engine e;
    e.save_dir = platform::default_save_dir();
    e.data_dir = platform::default_data_dir();
    e.cache_dir = platform::default_cache_dir();
    e.svc.log_path = (std::filesystem::path(e.save_dir) / "services.log").string();
    e.log_to_stderr = true;
    e.set_audio(platform::sdl::make_audio([&e](const std::string& l) { e.log(l); }));
    app::install_game(e);
    platform::sdl::window_options o;
    // In the background the frame loop stops; the sound device is held still with it.
    o.on_suspend = [](bool suspended) { SDL_PauseAudio(suspended ? 1 : 0); };
    return platform::sdl::run_window(e, o);
}
