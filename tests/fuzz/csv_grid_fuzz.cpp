// The CSV splitter and the grid reader: any bytes as a data file, read as the tables are (every
// line split, its fields read as numbers, the whole file as a grid with number columns or with
// none, "," or "|", as the input's first bytes choose). The grid is read from memory; one input
// in eight is written to a file and read through the file reader too, which must agree.
#include <cstdint>
#include <cstdlib>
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
        const std::string line = text.substr(from, end - from);
        (void)platform::split_csv_line(line);
        for (const auto& field : core::string_parse(line, ',', false)) (void)core::parse_decimal(field);
        (void)core::string_parse(line, '|', true);
        from = end + 1;
    }
    const platform::log_fn quiet = [](const std::string&) {};
    const char delimiter = size > 0 && (data[0] & 1) ? '|' : ',';
    const auto number_columns = size > 0 && (data[0] & 2) ? std::optional<std::vector<int>>({0, 1, 2, 9, 10})
                                                          : std::nullopt;
    const int skip = size > 1 ? data[1] % 3 : 0;
    const platform::ds_grid grid = core::csv_text_to_ds_grid(text, "t.csv", delimiter, skip, number_columns, quiet);
    (void)grid.width();
    if (size > 2 && data[2] % 8 == 0) {
        {
            std::ofstream out(std::filesystem::path(folder()) / "t.csv", std::ios::binary | std::ios::trunc);
            out.write(text.data(), static_cast<std::streamsize>(text.size()));
        }
        if (core::csv_to_ds_grid(folder(), "t.csv", delimiter, skip, number_columns, quiet) != grid)
            std::abort();  // the file reader and the text reader disagree
    }
    return 0;
}
