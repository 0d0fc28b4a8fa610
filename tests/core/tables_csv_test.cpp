// The splitter, the decimal reader, the table reader and the grid reader of the shipped files.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/tables_csv.hpp"
#include "table_fixture.hpp"

namespace {

using core::string_parse;
using strings = std::vector<std::string>;

// Covers the shared text layer from the bottom up: splitting a line, reading one number, reading
// records, then filling grids. The first two are plain input and output lists. The file tests
// follow one path: write exact bytes into the fixture's folder, read them back with a callback
// that collects log lines, then compare both the cells and the log. The log belongs to the
// fixture, so it starts empty in each test but grows over several reads within one.
struct split_case {
    const char* text;
    char delimiter;
    // When set, empty fields are dropped, so "|a||b|" gives two fields instead of five, and text
    // made only of delimiters gives none.
    bool ignore;
    strings want;
};

TEST(StringParse, SplitsAsTheReadersExpect) {
    // With empty fields kept, the count is the delimiters plus one: "," gives two and ",," three.
    // Empty text is the exception and gives none. The full-width comma in the last case is a
    // different character from ',' and must not split.
    const split_case cases[] = {
        {"a,b,", ',', false, {"a", "b", ""}},
        {"|a||b|", '|', true, {"a", "b"}},
        {"|a||b|", '|', false, {"", "a", "", "b", ""}},
        {"", ',', false, {}},
        {"", ',', true, {}},
        {",", ',', false, {"", ""}},
        {",,", ',', false, {"", "", ""}},
        {",,", ',', true, {}},
        {",a", ',', false, {"", "a"}},
        {"a,,b", ',', false, {"a", "", "b"}},
        {"a,,b", ',', true, {"a", "b"}},
        {"abc", ',', false, {"abc"}},
        {"a|b,c", ',', false, {"a|b", "c"}},
        {"name|3|code|spr_none", '|', true, {"name", "3", "code", "spr_none"}},
        {"攻击增幅 I#全体，船员,防御", ',', false, {"攻击增幅 I#全体，船员", "防御"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(string_parse(c.text, c.delimiter, c.ignore), c.want)
            << "\"" << c.text << "\" at '" << c.delimiter << "' ignore " << c.ignore;
}

TEST(ParseDecimal, ReadsPlainDecimalsOnly) {
    // An empty optional means the text is refused. Blank text is not refused but reads as 0, and
    // 1e999 is refused because it does not fit a double.
    const std::pair<const char*, std::optional<double>> cases[] = {
        {"", 0.0},         {"  ", 0.0},         {"0", 0.0},          {"42", 42.0},       {"-3", -3.0},
        {"1.5", 1.5},      {"0.15", 0.15},      {" 7 ", 7.0},        {"+2", 2.0},        {".5", 0.5},
        {"1e3", 1000.0},   {"abc", std::nullopt}, {"1.5x", std::nullopt}, {"1,5", std::nullopt},
        {"nan", std::nullopt}, {"inf", std::nullopt}, {"0x10", std::nullopt}, {"--1", std::nullopt},
        {"1e999", std::nullopt},
    };
    for (const auto& [text, want] : cases) EXPECT_EQ(core::parse_decimal(text), want) << "\"" << text << "\"";
}

class TableReading : public ::testing::Test {
protected:
    test::temp_folder dir;
    strings log;
    // The callback holds a pointer to the fixture, so it must not be used after the test ends.
    platform::log_fn sink() {
        return [this](const std::string& l) { log.push_back(l); };
    }
    bool logged(const std::string& part) const {
        return std::any_of(log.begin(), log.end(), [&](const std::string& l) { return l.find(part) != l.npos; });
    }
};

TEST_F(TableReading, FinalLineBreakCarriageReturnsAndEmptyLinesMakeNoRecords) {
    test::write_file(dir / "t.csv", "a,1\r\nb,2\r\n\r\nc,3\n");
    const auto t = core::csv_table::read(dir.str(), "t.csv", 2, sink());
    ASSERT_TRUE(t);
    ASSERT_EQ(t->size(), 3u);
    EXPECT_EQ(t->text(2, 0), "c");
    EXPECT_EQ(t->number(1, 1), 2);
    EXPECT_EQ(t->line(2), 4);
    EXPECT_TRUE(logged("t.csv:3: empty line"));
}

TEST_F(TableReading, ShortLinesAndBadNumbersAreLoggedWithFileAndLine) {
    test::write_file(dir / "evo/t.csv", "a,1,2\nb\nc,x,3\n");
    // The file is written with '/' but asked for with '\\', so the reader has to accept both. The
    // log repeats the name as it was passed.
    const auto t = core::csv_table::read(dir.str(), "evo\\t.csv", 3, sink());
    ASSERT_TRUE(t);
    ASSERT_EQ(t->size(), 3u);
    // A short line still becomes a record, so later records keep their index; its absent fields
    // read as "" or 0.
    EXPECT_EQ(t->text(1, 2), "");
    EXPECT_EQ(t->number(1, 2), 0);
    EXPECT_EQ(t->number(2, 1), 0);
    EXPECT_EQ(t->number(2, 2), 3);
    EXPECT_TRUE(logged("evo\\t.csv:2: 1 fields, 3 expected"));
    EXPECT_TRUE(logged("evo\\t.csv:3: field 1 \"x\" is not a number"));
}

TEST_F(TableReading, MissingFileIsReported) {
    EXPECT_FALSE(core::csv_table::read(dir.str(), "none.csv", 1, sink()));
    EXPECT_TRUE(logged("none.csv: cannot be read"));
}

TEST(GridAddRow, GrowsByOneRowOfZeros) {
    platform::ds_grid g(30, 0);
    EXPECT_EQ(core::grid_add_row(g), 0);
    EXPECT_EQ(g.width(), 30);
    EXPECT_EQ(g.height(), 1);
    // A mark in the last column shows that adding the second row keeps the first one's cells.
    g.set(29, 0, "x");
    EXPECT_EQ(core::grid_add_row(g), 1);
    EXPECT_EQ(g.get(29, 0), platform::value("x"));
    EXPECT_EQ(g.get(29, 1), platform::value(0));
}

// A line of `n` fields "x<i>|<row>".
std::string cells(int n, int row) {
    std::string s;
    // For n = 3 and row = 1 this gives "x0|1,x1|1,x2|1". The '|' inside each field also shows that
    // only the given delimiter splits.
    for (int i = 0; i < n; ++i) s += (i ? "," : "") + std::string("x") + std::to_string(i) + "|" + std::to_string(row);
    return s;
}

TEST_F(TableReading, GridWidthComesFromTheFirstLine) {
    // Row 1 is narrower than the first line and keeps zeros from column 3 on; row 2 is wider and
    // loses its fields 30 to 34.
    test::write_file(dir / "wm.csv", cells(30, 0) + "\n" + cells(3, 1) + "\n" + cells(35, 2) + "\n");
    const auto g = core::csv_to_ds_grid(dir.str(), "wm.csv", ',', 0, std::nullopt, sink());
    EXPECT_EQ(log.front(), "File: wm.csv");
    ASSERT_EQ(g.width(), 30);
    ASSERT_EQ(g.height(), 3);
    EXPECT_EQ(g.get(29, 0), platform::value("x29|0"));
    EXPECT_EQ(g.get(2, 1), platform::value("x2|1"));
    for (int x = 3; x < 30; ++x) EXPECT_EQ(g.get(x, 1), platform::value(0)) << "short line, column " << x;
    EXPECT_EQ(g.get(29, 2), platform::value("x29|2"));
}

TEST_F(TableReading, GridSkipsLinesAndConvertsNumberColumns) {
    test::write_file(dir / "g.csv", "w,x,y\n1,2.5,3\n,4,\n");
    const auto g = core::csv_to_ds_grid(dir.str(), "g.csv", ',', 1, std::vector<int>{1, 2}, sink());
    ASSERT_EQ(g.width(), 3);
    ASSERT_EQ(g.height(), 2);
    EXPECT_EQ(g.get(0, 0), platform::value("1"));  // not a number column: stays text
    EXPECT_EQ(g.get(1, 0), platform::value(2.5));
    EXPECT_EQ(g.get(2, 0), platform::value(3));
    // An empty field in a text column is stored as empty text, unlike a cell the line never
    // reached, which holds the number 0.
    EXPECT_EQ(g.get(0, 1), platform::value(""));
    EXPECT_EQ(g.get(2, 1), platform::value(0));  // an empty number field reads 0
}

TEST_F(TableReading, GridFromTextReadsAsFromTheFile) {
    // The byte order mark is a separate literal because a hex escape takes in every hex digit that
    // follows, and 'a' is one. The third case skips more lines than the text has.
    const struct {
        const char* text;
        int skip;
    } cases[] = {
        {"w,x,y\n1,2.5,3\n\n,4,\n", 1},
        {"\xEF\xBB\xBF" "a|b\r\nc\r\n", 0},
        {"a,b\nc,d\n", 5},
        {"\n\n", 0},
        {"", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        test::write_file(dir / "t.csv", c.text);
        for (const char delimiter : {',', '|'}) {
            // Cleared before each reading so that the two logs can be compared whole; both
            // readings get the same name for the same reason.
            log.clear();
            const auto from_file = core::csv_to_ds_grid(dir.str(), "t.csv", delimiter, c.skip, std::vector<int>{1}, sink());
            const auto file_log = log;
            log.clear();
            const auto from_text = core::csv_text_to_ds_grid(c.text, "t.csv", delimiter, c.skip, std::vector<int>{1}, sink());
            EXPECT_EQ(from_text, from_file);
            EXPECT_EQ(log, file_log);
        }
    }
}

TEST_F(TableReading, GridOfAMissingFileIsEmpty) {
    const auto g = core::csv_to_ds_grid(dir.str(), "wm_grid.csv", ',', 0, std::nullopt, sink());
    EXPECT_EQ(g.width(), 0);
    EXPECT_EQ(g.height(), 0);
    EXPECT_TRUE(logged("wm_grid.csv: cannot be read"));
}

}  // namespace
