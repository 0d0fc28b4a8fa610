// Saved files: writing and reading a protected file of about 200 KB, and the grid text form.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/grid.hpp"
#include "platform/protected_file.hpp"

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
    temp_folder() {
        std::string templ = (fs::temp_directory_path() / "storage_bench_XXXXXX").string();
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

}  // namespace
