// The CSV splitter, the decimal reader, the delimited-file reader and the saved grid text.
#include <filesystem>

#include "core/tables_csv.hpp"
#include "fuzz_input.hpp"
#include "platform/grid.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string t = fuzz::text(data, size);
    const char delimiter = size > 0 && (data[0] & 1) ? '\t' : ',';
    for (const bool ignore : {false, true}) {
        const auto fields = core::string_parse(t, delimiter, ignore);
        for (const auto& f : fields) {
            (void)core::parse_decimal(f);
            if (ignore) fuzz::expect(!f.empty());
        }
    }
    // The file reader makes a cell per column and line: its grid grows with the square of the
    // input, so it reads the first 512 bytes.
    const auto file = fuzz::scratch() / "table.csv";
    fuzz::write(file, t.substr(0, 512));
    const auto g = core::csv_to_ds_grid(fuzz::scratch().string(), "table.csv", delimiter, size % 3,
                                        std::vector<int>{0, 2}, {});
    (void)g.to_text();
    if (const auto grid = platform::ds_grid::from_text(t)) {
        // What a saved grid reads as, it writes back as the same grid.
        const auto again = platform::ds_grid::from_text(grid->to_text());
        fuzz::expect(again && *again == *grid);
    }
    return 0;
}
