// The game executable: the game in a window.
#include <filesystem>

#include "app/desktop.hpp"
#include "platform/data_files.hpp"
#include "platform/engine.hpp"

int main(int argc, char** argv) {
    platform::engine e;
    // The folders come before run_desktop because assets::install reads data_dir and cache_dir,
    // and the log path below is built from save_dir.
    e.save_dir = platform::default_save_dir();
    e.data_dir = platform::default_data_dir();
    e.cache_dir = platform::default_cache_dir();
    e.svc.log_path = (std::filesystem::path(e.save_dir) / "services.log").string();
    e.log_to_stderr = true;
    return app::run_desktop(e);
}
