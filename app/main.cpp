// The game executable.
#include <chrono>
#include <filesystem>
#include <thread>

#include "app/install.hpp"
#include "platform/data_files.hpp"
#include "platform/engine.hpp"

int main(int argc, char** argv) {
    platform::engine e;
    e.save_dir = platform::default_save_dir();
    e.data_dir = platform::default_data_dir();
    e.svc.log_path = (std::filesystem::path(e.save_dir) / "services.log").string();
    e.log_to_stderr = true;
    app::install_game(e);
    e.start();
    using clock = std::chrono::steady_clock;
    auto next = clock::now();
    while (!e.quitting()) {
        e.run_frame();
        next += std::chrono::microseconds(static_cast<int64_t>(1e6 / e.frame_rate));
        std::this_thread::sleep_until(next);
    }
    return 0;
}
