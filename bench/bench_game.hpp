#pragma once
// A booted game in its own save folder (under the system's temporary folder, or `root`), with the
// shipped pictures generated once per run, for the benchmarks.
#include <filesystem>
#include <string>
#include <unistd.h>

#include "app/install.hpp"
#include "assets/pictures.hpp"
#include "platform/engine.hpp"
#include "tools/replay/replay.hpp"

namespace bench {

inline const platform::sprite_bank& pictures() {
    static const platform::sprite_bank bank = [] {
        platform::sprite_bank b;
        assets::load_pictures(b, STARCREW_DATA_DIR, {});
        return b;
    }();
    return bank;
}

// An engine set up as the replay runs it, on `dir` and the built data, with its picture cache
// in `dir` too, as the game keeps it in the user's cache folder.
inline void configure(platform::engine& e, const std::string& dir) {
    replay::options o;
    o.save_dir = dir;
    o.cache_dir = (std::filesystem::path(dir) / "cache").string();
    o.data_dir = STARCREW_DATA_DIR;
    replay::configure(e, o);
}

struct booted_game {
    std::string dir;
    platform::engine e;
    explicit booted_game(const std::string& name, const std::string& root = "") {
        const std::filesystem::path base = root.empty() ? std::filesystem::temp_directory_path() : std::filesystem::path(root);
        dir = (base / ("starcrew_bench_" + name + "_" + std::to_string(::getpid()))).string();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        configure(e, dir);
        e.sprites = pictures();
        app::install_game(e);
        e.start();
    }
    ~booted_game() { std::filesystem::remove_all(dir); }
};

}  // namespace bench
