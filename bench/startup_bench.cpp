// Start-up to the first frame, with the caches and saves present and without them.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

#include "app/install.hpp"
#include "bench_game.hpp"
#include "platform/engine.hpp"
#include "tools/replay/replay.hpp"

namespace {

// The process id keeps two runs at the same time from deleting or warming each other's folder.
std::string bench_dir(const char* name) {
    return (std::filesystem::temp_directory_path() / (std::string("starcrew_bench_") + name + "_" +
                                                      std::to_string(::getpid())))
        .string();
}

// The engine lives only inside this call, so its construction and destruction are part of the time
// measured by the callers.
void boot_to_first_frame(const std::string& dir) {
    platform::engine e;
    bench::configure(e, dir);
    app::install_game(e);
    e.start();
    e.run_frame();
}

// The folder is emptied with the clock stopped before every boot, since the boot before may have
// left files that would make the next one warm.
void BM_StartUpFreshFolder(benchmark::State& state) {
    const std::string dir = bench_dir("fresh");
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        state.ResumeTiming();
        boot_to_first_frame(dir);
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_StartUpFreshFolder)->Unit(benchmark::kMillisecond);

// One boot outside the loop fills the folder; the timed boots then share it and it is removed only
// at the end.
void BM_StartUpWithCachesAndSaves(benchmark::State& state) {
    const std::string dir = bench_dir("warm");
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    boot_to_first_frame(dir);
    for (auto _ : state) boot_to_first_frame(dir);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_StartUpWithCachesAndSaves)->Unit(benchmark::kMillisecond);

}  // namespace
