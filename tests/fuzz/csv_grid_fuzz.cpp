// The CSV splitter and the grid reader: any bytes as a data file, read as the tables are (every
// line split, the whole file as a grid with number columns and with none, "," and "|").
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "core/tables_csv.hpp"
#include "fuzz_target.hpp"
#include "platform/data_files.hpp"
#include "platform/grid.hpp"

namespace fuzz {
const char* const target_name = "csv_grid";
std::vector<std::string> tokens() { return {",", "|", "\n", "\r\n", ",,", "-1", "1.5", "1e308", "nan", "\xef\xbb\xbf"}; }
}  // namespace fuzz

namespace {

// Removed when the run ends.
struct scratch {
    std::filesystem::path path;
    ~scratch() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

std::string folder() {
    static const scratch dir = [] {
        const auto base = std::filesystem::is_directory("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                                     : std::filesystem::temp_directory_path();
        scratch s{base / ("starcrew_fuzz_csv_" + std::to_string(::getpid()))};
        std::filesystem::create_directories(s.path);
        return s;
    }();
    return dir.path.string();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    size_t from = 0;
    while (from <= text.size()) {
        const size_t end = std::min(text.find('\n', from), text.size());
        (void)platform::split_csv_line(text.substr(from, end - from));
        from = end + 1;
    }
    {
        std::ofstream out(std::filesystem::path(folder()) / "t.csv", std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    const platform::log_fn quiet = [](const std::string&) {};
    const char delimiter = size > 0 && (data[0] & 1) ? '|' : ',';
    const int skip = size > 1 ? data[1] % 3 : 0;
    const platform::ds_grid all_text = core::csv_to_ds_grid(folder(), "t.csv", delimiter, skip, std::nullopt, quiet);
    const platform::ds_grid numbers = core::csv_to_ds_grid(folder(), "t.csv", delimiter, skip, std::vector<int>{0, 1, 2, 9, 10}, quiet);
    (void)all_text.width();
    (void)numbers.height();
    return 0;
}
