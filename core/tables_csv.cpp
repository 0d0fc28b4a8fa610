/*
 * Turns delimited text into one of two forms: a table that keeps its fields as text and converts
 * them on request, or a grid whose chosen columns are converted while it is filled. Both paths
 * drop empty lines but keep the file's own line numbers for the log, then share the same splitting
 * and number parsing. A field that is not a number is logged and read as 0, so one bad value does
 * not stop a load. An unreadable file gives no table, or a grid of size 0 by 0.
 */
#include "core/tables_csv.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/data_files.hpp"
#include "platform/engine.hpp"

namespace core {

namespace {

// The log function may be unset, so messages go through this test.
void report(const platform::log_fn& log, const std::string& line) {
    if (log) log(line);
}

std::string where(const std::string& name, int line) { return name + ":" + std::to_string(line) + ": "; }

// The file's lines paired with their numbers from 1, without the lines that hold no characters.
struct numbered_line {
    int line;
    std::string text;
};

// Numbers the lines from 1 and drops the ones that hold no characters (logged).
std::vector<numbered_line> number_records(std::vector<std::string> lines, const std::string& name,
                                          const platform::log_fn& log) {
    std::vector<numbered_line> out;
    out.reserve(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Taken from the position before any line is dropped: with an empty second line, the kept
        // ones are numbered 1 and 3, matching the file.
        const int n = static_cast<int>(i) + 1;
        if (lines[i].empty()) {
            report(log, where(name, n) + "empty line skipped");
            continue;
        }
        out.push_back({n, std::move(lines[i])});
    }
    return out;
}

// No value means the file could not be read; an empty list means it was read but held no records.
std::optional<std::vector<numbered_line>> read_records(const std::string& data_dir,
                                                       const std::string& name,
                                                       const platform::log_fn& log) {
    auto lines = platform::read_data_lines(data_dir, name);
    if (!lines) {
        report(log, name + ": cannot be read");
        return std::nullopt;
    }
    return number_records(std::move(*lines), name, log);
}

}  // namespace

// Cuts one field off the front of `rest` at each pass. "a,,b" gives "a", "" and "b", or just "a"
// and "b" with `ignore` set. Empty text gives no fields at all. Quotes have no special meaning, so
// a delimiter between them still splits.
std::vector<std::string> string_parse(std::string_view text, char delimiter, bool ignore) {
    std::vector<std::string> out;
    std::string_view rest = text;
    while (!rest.empty()) {
        const std::size_t p = rest.find(delimiter);
        if (p == std::string_view::npos) {
            out.emplace_back(rest);
            break;
        }
        if (!(p == 0 && ignore)) out.emplace_back(rest.substr(0, p));
        // A delimiter at the very end leaves nothing for another pass, so the empty last field is
        // added here. Without this "a," would give one field instead of two.
        if (p == rest.size() - 1 && !ignore) out.emplace_back();
        rest.remove_prefix(p + 1);
    }
    return out;
}

// A blank field counts as 0, not as an error; no value is returned only for text that is not a
// finite decimal number.
std::optional<double> parse_decimal(std::string_view field) {
    const auto is_space = [](char c) { return c == ' ' || c == '\t'; };
    while (!field.empty() && is_space(field.front())) field.remove_prefix(1);
    while (!field.empty() && is_space(field.back())) field.remove_suffix(1);
    if (field.empty()) return 0.0;
    // std::from_chars does not accept a leading plus, so it is removed first.
    if (field.front() == '+') field.remove_prefix(1);
    // Only digits, one point, a sign and an exponent: no "inf", "nan" or hexadecimal.
    if (field.empty() || !std::all_of(field.begin(), field.end(), [](char c) {
            return (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E';
        }))
        return std::nullopt;
    double v = 0;
    const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), v);
    // Parsing stops at the first character that does not fit, so the end must be checked too:
    // "1-2" passes the character test but is refused here. A value too large for a double, such as
    // "1e999", is refused through the error code.
    if (ec != std::errc() || end != field.data() + field.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<csv_table> csv_table::read(const std::string& data_dir, const std::string& name,
                                         std::size_t min_fields, platform::log_fn log) {
    auto lines = read_records(data_dir, name, log);
    if (!lines) return std::nullopt;
    csv_table t;
    t.name_ = name;
    // Moved only after the reading above has used it; from here on messages must go through the
    // table's own copy.
    t.log_ = std::move(log);
    t.records_.reserve(lines->size());
    for (auto& l : *lines) {
        record r{l.line, string_parse(l.text, ',', false)};
        // A short line is reported but kept, since the accessors below supply a default for a
        // field that is not there.
        if (r.fields.size() < min_fields)
            report(t.log_, where(name, l.line) + std::to_string(r.fields.size()) + " fields, " +
                               std::to_string(min_fields) + " expected");
        t.records_.push_back(std::move(r));
    }
    return t;
}

const std::string& csv_table::text(std::size_t row, std::size_t field) const {
    // Static because the function returns a reference, which must stay valid after the call. Only
    // the field is checked; `row` must be below the table's size.
    static const std::string empty;
    const auto& f = records_[row].fields;
    return field < f.size() ? f[field] : empty;
}

double csv_table::number(std::size_t row, std::size_t field) const {
    const auto& f = records_[row].fields;
    // A missing field gives 0 without a message, as its line can be reported at reading. A field
    // that is not a number is logged each time it is asked for, because the result is not stored.
    if (field >= f.size()) return 0;
    const auto v = parse_decimal(f[field]);
    if (v) return *v;
    report(log_, where(name_, records_[row].line) + "field " + std::to_string(field) + " \"" + f[field] +
                     "\" is not a number");
    return 0;
}

int grid_add_row(platform::ds_grid& grid) {
    grid.resize(grid.width(), grid.height() + 1);
    // The index of the new last row: a grid of height 4 grows to 5 and returns 4.
    return grid.height() - 1;
}

platform::ds_grid csv_text_to_ds_grid(const std::string& text, const std::string& file_name, char delimiter,
                                      int skip, const std::optional<std::vector<int>>& number_columns,
                                      const platform::log_fn& log) {
    report(log, "File: " + file_name);
    const auto lines = number_records(platform::split_data_lines(text), file_name, log);
    if (lines.empty()) return platform::ds_grid(0, 0, log);
    // The first non-empty line sets the width even if `skip` leaves it out of the grid, so a
    // header decides how many columns there are.
    const int width = static_cast<int>(string_parse(lines.front().text, delimiter, false).size());
    // A negative `skip` counts as 0. It counts non-empty lines: 5 of them with a `skip` of 1 give
    // 4 rows, and a `skip` of 5 or more gives none.
    const std::size_t first = static_cast<std::size_t>(std::max(skip, 0));
    // Sized once: growing it a row at a time copies every cell on each line.
    platform::ds_grid grid(width, first < lines.size() ? static_cast<int>(lines.size() - first) : 0, log);
    for (std::size_t i = first; i < lines.size(); ++i) {
        const int row = static_cast<int>(i - first);
        const auto fields = string_parse(lines[i].text, delimiter, false);
        // Fields beyond the width are dropped, and cells for which a shorter line has no field are
        // not written.
        const int n = std::min(width, static_cast<int>(fields.size()));
        for (int x = 0; x < n; ++x) {
            // Without a list of number columns every cell is stored as text.
            const bool numeric = number_columns && std::find(number_columns->begin(), number_columns->end(),
                                                             x) != number_columns->end();
            if (!numeric) {
                grid.set(x, row, fields[x]);
                continue;
            }
            const auto v = parse_decimal(fields[x]);
            if (!v)
                report(log, where(file_name, lines[i].line) + "field " + std::to_string(x) + " \"" +
                                fields[x] + "\" is not a number");
            grid.set(x, row, v.value_or(0.0));
        }
    }
    return grid;
}

platform::ds_grid csv_to_ds_grid(const std::string& data_dir, const std::string& file_name,
                                 char delimiter, int skip,
                                 const std::optional<std::vector<int>>& number_columns,
                                 const platform::log_fn& log) {
    const auto text = platform::read_data_text(data_dir, file_name);
    if (!text) {
        // Logged here as well, because the function that normally writes this line is not reached.
        report(log, "File: " + file_name);
        report(log, file_name + ": cannot be read");
        return platform::ds_grid(0, 0, log);
    }
    return csv_text_to_ds_grid(*text, file_name, delimiter, skip, number_columns, log);
}

platform::ds_grid csv_to_ds_grid(platform::engine& e, const std::string& file_name, char delimiter,
                                 int skip, const std::optional<std::vector<int>>& number_columns) {
    // The log function refers to `e` and is also handed to the grid, so the engine should outlive
    // the result.
    return csv_to_ds_grid(e.data_dir, file_name, delimiter, skip, number_columns,
                          [&e](const std::string& line) { e.log(line); });
}

}  // namespace core
