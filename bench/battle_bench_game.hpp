#pragma once
// A booted game in its own temporary save folder, with the shipped pictures (generated once per
// run), for the battle benchmarks.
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

struct battle_bench_game {
    std::string dir;
    platform::engine e;
    explicit battle_bench_game(const std::string& name) {
        dir = (std::filesystem::temp_directory_path() / ("starcrew_bench_" + name + "_" + std::to_string(::getpid()))).string();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        replay::options o;
        o.save_dir = dir;
        o.data_dir = STARCREW_DATA_DIR;
        replay::configure(e, o);
        e.sprites = pictures();
        app::install_game(e);
        e.start();
    }
    ~battle_bench_game() { std::filesystem::remove_all(dir); }
};

}  // namespace bench
