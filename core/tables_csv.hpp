#pragma once
// Reading the shipped comma-separated files: the splitter every reader uses, the table reader
// of the data tables, and the grid reader of the world-map file.
//
// A shipped file has no header, no quoting and no escapes; a line that holds no characters is
// not a record (the file's final line break makes none). Problems are logged as
// "<file>:<line>: ..." with lines counted from 1, and reading goes on with what there is:
// a missing field reads as "" or 0.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/grid.hpp"
#include "platform/log_fn.hpp"

namespace platform {
class engine;
}

namespace core {

// The texts between the delimiters. With `ignore` false empty fields are kept ("a,b," gives
// three fields, the last one empty); with `ignore` true every empty field is dropped. An empty
// text gives an empty list.
std::vector<std::string> string_parse(std::string_view text, char delimiter, bool ignore);

// The decimal value of a field; an empty field (or one of spaces) is 0. Nothing when the field
// is not a finite decimal number.
std::optional<double> parse_decimal(std::string_view field);

// A shipped table: its records split at "," with empty fields kept.
class csv_table {
public:
    // Reads `name` under `data_dir`. Nothing (and a log line) when the file cannot be read.
    // A record with fewer than `min_fields` fields is logged; its missing fields read as "" or 0.
    static std::optional<csv_table> read(const std::string& data_dir, const std::string& name,
                                         std::size_t min_fields, platform::log_fn log);

    const std::string& name() const { return name_; }
    std::size_t size() const { return records_.size(); }
    // The file line (from 1) of record `row`.
    int line(std::size_t row) const { return records_[row].line; }
    std::size_t field_count(std::size_t row) const { return records_[row].fields.size(); }
    // Field `field` of record `row`; "" when the record is shorter.
    const std::string& text(std::size_t row, std::size_t field) const;
    // The field's decimal value; 0 when it is missing, and 0 with a log line when it is not a
    // number.
    double number(std::size_t row, std::size_t field) const;

private:
    struct record {
        int line = 0;
        std::vector<std::string> fields;
    };
    std::string name_;
    std::vector<record> records_;
    platform::log_fn log_;
};

// Grows the grid by one row, keeping its width; returns the new row's index. New cells hold 0.
int grid_add_row(platform::ds_grid& grid);

// Reads a delimited file into a grid one column per field of its first line, one row per line
// after the first `skip` lines. Fields whose column is in `number_columns` become numbers, the
// others stay texts; fields beyond the width are dropped and a short line's cells keep 0.
// Logs "File: " and the name. A file that cannot be read gives a 0 × 0 grid and a log line.
platform::ds_grid csv_to_ds_grid(const std::string& data_dir, const std::string& file_name,
                                 char delimiter, int skip,
                                 const std::optional<std::vector<int>>& number_columns,
                                 const platform::log_fn& log);
// The same, from the file's text already read.
platform::ds_grid csv_text_to_ds_grid(const std::string& text, const std::string& file_name, char delimiter,
                                      int skip, const std::optional<std::vector<int>>& number_columns,
                                      const platform::log_fn& log);
platform::ds_grid csv_to_ds_grid(platform::engine& e, const std::string& file_name, char delimiter,
                                 int skip = 0,
                                 const std::optional<std::vector<int>>& number_columns = std::nullopt);

}  // namespace core
