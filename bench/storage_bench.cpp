// Saved files: writing and reading a protected file of about 200 KB, the grid text form, the
// game's save_all of a mid-game state against one durable write of the same bytes, and a frame
// that asks for 25 saves against a frame that asks for one.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include "app/install.hpp"
#include "campaign/world_map/world_map_data.hpp"
#include "core/globals.hpp"
#include "core/saving.hpp"
#include "crew/crew_records.hpp"
#include "crew/puzzle_data.hpp"
#include "platform/engine.hpp"
#include "platform/grid.hpp"
#include "platform/object_type.hpp"
#include "platform/protected_file.hpp"
#include "tools/replay/replay.hpp"

namespace {

namespace fs = std::filesystem;

// A save shaped like the crew map: records with numbers, texts and nested lists.
nlohmann::json big_save(const std::size_t bytes) {
    nlohmann::json j = {{"gold", 0.1 * 3}, {"calendar", 120}, {"crew_data_map_list", nlohmann::json::array()}};
    for (int i = 0; j.dump().size() < bytes; ++i) {
        auto& list = j["crew_data_map_list"];
        for (int k = 0; k < 50; ++k, ++i)
            list.push_back({{"cha_name", "船员 " + std::to_string(i)},
                            {"cha_prefix", "p_2_" + std::to_string(i % 9)},
                            {"exp", i / 7.0},
                            {"stat_atk", 10.5 + i},
                            {"formation_pos", i % 21},
                            {"evo_list", {i * 0.1, i * 0.2, i * 0.3}},
                            {"note", "a line, with commas | and \"quotes\""}});
    }
    return j;
}

struct temp_folder {
    explicit temp_folder(const fs::path& base = fs::temp_directory_path()) {
        std::string templ = (base / "storage_bench_XXXXXX").string();
        if (!mkdtemp(templ.data())) std::abort();
        path = templ;
    }
    ~temp_folder() { fs::remove_all(path); }
    fs::path path;
};

void BM_protected_write(benchmark::State& state) {
    const temp_folder dir;
    const std::string file = (dir.path / "pcd.gms").string();
    const auto save = big_save(200 * 1024);
    const auto bytes = save.dump().size();
    for (auto _ : state)
        if (!platform::protected_write(file, save, {})) state.SkipWithError("write failed");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    state.counters["payload_KB"] = bytes / 1024.0;
}
BENCHMARK(BM_protected_write)->Unit(benchmark::kMillisecond);

void BM_protected_read(benchmark::State& state) {
    const temp_folder dir;
    const std::string file = (dir.path / "pcd.gms").string();
    const auto save = big_save(200 * 1024);
    if (!platform::protected_write(file, save, {})) state.SkipWithError("write failed");
    for (auto _ : state) benchmark::DoNotOptimize(platform::protected_read(file, {}));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * save.dump().size()));
}
BENCHMARK(BM_protected_read)->Unit(benchmark::kMillisecond);

// The world map's state grid, written back as text on every save.
void BM_grid_text_round_trip(benchmark::State& state) {
    platform::ds_grid g(16, 29);
    for (int y = 0; y < 29; ++y)
        for (int x = 0; x < 16; ++x) g.set(x, y, (x + y) % 3 ? platform::value((x * y) % 3) : platform::value("e_a_1s"));
    for (auto _ : state) benchmark::DoNotOptimize(platform::ds_grid::from_text(g.to_text()));
}
BENCHMARK(BM_grid_text_round_trip)->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------- the game's saving

using clock_type = std::chrono::steady_clock;

double ms_since(const clock_type::time_point t0) {
    return std::chrono::duration<double, std::milli>(clock_type::now() - t0).count();
}

// Saves 25 times in its step, or once.
struct saver : platform::object_type {
    int calls = 1;
    explicit saver(int n) : calls(n) {}
    void step(platform::engine& e, platform::instance&) const override {
        for (int k = 0; k < calls; ++k) {
            core::g(e).p_data_map.gold += 1;
            core::save_all(e);
        }
    }
};

// The real game booted on a save folder of the temporary folder's disk, played on to a
// mid-game state: 21 crew members, 100 cleared cells of the world map, a few puzzle blocks.
struct mid_game {
    temp_folder dir;
    platform::engine e;
    explicit mid_game(const fs::path& base = fs::temp_directory_path()) : dir(base) {
        replay::options o;
        o.save_dir = dir.path.string();
        o.data_dir = STARCREW_DATA_DIR;
        replay::configure(e, o);
        app::install_game(e);
        e.start();
        core::globals& gl = core::g(e);
        const char* kinds[] = {"p_1_2", "p_2_3", "p_3_1", "p_4_2", "p_5_1", "p_6_3", "p_7_2"};
        for (int i = static_cast<int>(gl.crew_data_map_list().size()); i < 21; ++i)
            crew::cabin_add_new_crew(e, i, kinds[i % 7], 10 + i);
        gl.p_data_map.cabin_total = 21;
        const platform::ds_grid& states = gl.wmg_mi_state;
        int cleared = 0;
        for (int y = 0; y < states.height() && cleared < 100; ++y)
            for (int x = 0; x < states.width() && cleared < 100; ++x, ++cleared)
                campaign::wm_update_wmg_state_adjacent(e, x, y, 3);
        for (int k = 0; k < 12; ++k) crew::player_acquire_puzzle_block(e, k % 5);
        for (auto& [code, won] : gl.special_mi_state_map()) won = 1;
        gl.p_data_map.gold = 4321;
        core::save_all(e);
        e.run_frame();
    }
    // The four files' bytes as save_all wrote them.
    std::string saved_bytes(std::size_t& largest) const {
        std::string all;
        largest = 0;
        for (const char* f : {core::wm_save_file, core::crew_save_file, core::puzzle_save_file, core::data_save_file}) {
            std::ifstream in(dir.path / f, std::ios::binary);
            std::ostringstream ss;
            ss << in.rdbuf();
            largest = std::max(largest, ss.str().size());
            all += ss.str();
        }
        return all;
    }
};

// write + fsync + rename + folder sync: the least a durable replacement of a file costs.
void durable_write(const fs::path& folder, const std::string& bytes) {
    const fs::path tmp = folder / "baseline.tmp", file = folder / "baseline.gms";
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) std::abort();
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) std::abort();
        done += static_cast<std::size_t>(n);
    }
    ::fsync(fd);
    ::close(fd);
    fs::rename(tmp, file);
    const int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ::fsync(dfd);
    ::close(dfd);
}

// The same save in a folder in memory, where syncs cost nothing: what the save costs the CPU.
double save_all_in_memory_ms() {
    std::error_code ec;
    if (!fs::is_directory("/dev/shm", ec)) return 0;
    mid_game g("/dev/shm");
    constexpr int rounds = 200;
    const auto t0 = clock_type::now();
    for (int k = 0; k < rounds; ++k) {
        core::save_all(g.e);
        core::write_pending_saves(g.e);
    }
    return ms_since(t0) / rounds;
}

// save_all and its write at the frame's end, timed against one durable write of the same bytes
// (and of the largest file alone), interleaved so both see the same disk.
void BM_save_all_mid_game_vs_one_durable_write(benchmark::State& state) {
    const double in_memory_ms = save_all_in_memory_ms();
    mid_game g;
    std::size_t largest = 0;
    const std::string bytes = g.saved_bytes(largest);
    const std::string largest_bytes = bytes.substr(0, largest);
    double save_ms = 0, same_bytes_ms = 0, largest_ms = 0;
    for (auto _ : state) {
        auto t0 = clock_type::now();
        core::save_all(g.e);
        core::write_pending_saves(g.e);
        const double one = ms_since(t0);
        save_ms += one;
        state.SetIterationTime(one / 1000);
        t0 = clock_type::now();
        durable_write(g.dir.path, bytes);
        same_bytes_ms += ms_since(t0);
        t0 = clock_type::now();
        durable_write(g.dir.path, largest_bytes);
        largest_ms += ms_since(t0);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["files_KB"] = bytes.size() / 1024.0;
    state.counters["save_all_ms"] = save_ms / n;
    state.counters["durable_write_ms"] = same_bytes_ms / n;
    state.counters["ratio"] = save_ms / same_bytes_ms;
    state.counters["ratio_to_largest_file"] = save_ms / largest_ms;
    state.counters["save_all_in_memory_ms"] = in_memory_ms;
}
BENCHMARK(BM_save_all_mid_game_vs_one_durable_write)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1)->Repetitions(5)->ReportAggregatesOnly(true);

// A frame whose handler asks for 25 saves (the result screen's creation) against a frame that
// asks for one, interleaved.
void BM_frame_with_25_saves_vs_one(benchmark::State& state) {
    mid_game g;
    const platform::object_type* many = g.e.types.add("bench_saver_25", std::make_unique<saver>(25));
    const platform::object_type* one = g.e.types.add("bench_saver_1", std::make_unique<saver>(1));
    platform::instance* current = nullptr;
    const auto frame_with = [&](const platform::object_type* t) {
        if (current) g.e.destroy(*current);
        current = &g.e.create(t, 0, 0);
        g.e.run_frame();  // reclaims nothing of `current`: it lives on
        const auto t0 = clock_type::now();
        g.e.run_frame();
        return ms_since(t0);
    };
    double many_ms = 0, one_ms = 0;
    for (auto _ : state) {
        const double m = frame_with(many);
        many_ms += m;
        state.SetIterationTime(m / 1000);
        one_ms += frame_with(one);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["frame_25_saves_ms"] = many_ms / n;
    state.counters["frame_1_save_ms"] = one_ms / n;
    state.counters["ratio"] = many_ms / one_ms;
}
BENCHMARK(BM_frame_with_25_saves_vs_one)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
