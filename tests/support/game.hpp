#pragma once
// Boots the whole game headless in a fresh save folder, as the replay tool does.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "app/install.hpp"
#include "assets/pictures.hpp"
#include "platform/audio.hpp"
#include "platform/engine.hpp"
#include "tools/replay/replay.hpp"

namespace test {

// A fresh, empty folder under the system's temporary folder, removed by the destructor.
struct save_folder {
    std::string path;
    explicit save_folder(const std::string& name) {
        static int counter = 0;
        path = (std::filesystem::temp_directory_path() /
                ("starcrew_" + name + "_" + std::to_string(::getpid()) + "_" + std::to_string(counter++)))
                   .string();
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~save_folder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string file(const std::string& name) const { return (std::filesystem::path(path) / name).string(); }
    bool has(const std::string& name) const { return std::filesystem::exists(file(name)); }
};

inline replay::options game_options(const std::string& save_dir) {
    replay::options o;
    o.save_dir = save_dir;
    o.data_dir = STARCREW_DATA_DIR;
    o.clock = replay::parse_clock("2026-12-26T10:00:00");
    return o;
}

// The shipped pictures, generated once per test process and copied into each engine booted.
inline const platform::sprite_bank& shipped_pictures() {
    static const platform::sprite_bank bank = [] {
        platform::sprite_bank b;
        assets::load_pictures(b, STARCREW_DATA_DIR, {});
        return b;
    }();
    return bank;
}

// Installs the game into `e` and starts it (the start-up runs in rm_start).
inline void boot(platform::engine& e, const replay::options& o) {
    replay::configure(e, o);
    if (o.data_dir == STARCREW_DATA_DIR) e.sprites = shipped_pictures();
    app::install_game(e);
    e.start();
}

inline void run_frames(platform::engine& e, int n) {
    for (int k = 0; k < n; ++k) e.run_frame();
}

inline bool logged(const platform::engine& e, const std::string& line) {
    for (const auto& l : e.log_lines())
        if (l == line) return true;
    return false;
}

// How often a sound has been played, by the audio's call record.
inline int plays_of(platform::engine& e, int sound) {
    int n = 0;
    for (const auto& c : e.sound()->calls())
        if (c.call == "play" && c.sound == sound) ++n;
    return n;
}

// A file's bytes, or "" when it cannot be read.
inline std::string read_file_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Damages a file in place: one byte near its end becomes '#'.
inline void damage_near_end(const std::string& path) {
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(-5, std::ios::end);
    f.put('#');
}

}  // namespace test
