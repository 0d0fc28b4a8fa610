// Grids: cells, reading outside, resizing, and the exact text form; queues taken from when empty.
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/grid.hpp"
#include "platform/queue.hpp"

using platform::ds_grid;
using platform::ds_queue;
using platform::value;

namespace {

// The same kind and, for numbers, the same bits (-0.0 and 0.0 differ here).
void expect_identical(const value& got, const value& want, const std::string& where) {
    // A failed ASSERT leaves only this helper, not the test that called it. The kinds are compared
    // first so that number() or text() is read only when both values are of that kind.
    ASSERT_EQ(got.is_number(), want.is_number()) << where;
    if (want.is_number())
        EXPECT_EQ(std::bit_cast<std::uint64_t>(got.number()), std::bit_cast<std::uint64_t>(want.number()))
            << where << ": " << got.number() << " vs " << want.number();
    else
        EXPECT_EQ(got.text(), want.text()) << where;
}

const std::vector<value>& tricky_cells() {
    // Numbers at the edges of double, then texts that could upset a reader: separators, line ends,
    // digits that must stay text, and pieces of the grid format itself. The one with a nul is
    // given its length, 10, because the literal alone would end after three letters.
    static const std::vector<value> cells = {
        0.0,
        -0.0,
        0.1 * 3,
        0.1,
        1.0 / 3,
        -1.5,
        1e21,
        123456789012345678.0,
        std::numeric_limits<double>::denorm_min(),
        DBL_MIN,
        DBL_MAX,
        -DBL_MAX,
        std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity(),
        "",
        "a,b,,c",
        "name|lvl|code|spr|color|du|req|unlock",
        "#comment",
        "line one\nline two\r\n",
        "\"quoted\" and 'single'",
        "中文字，繁體字",
        "emoji 🚀",
        "42",
        "0.1",
        "n1;",
        "t3:abc",
        "G1:1x1:n0;",
        ";:x",
        std::string("nul\0inside", 10),
        "\\back\\slash",
    };
    return cells;
}

TEST(GridText, EveryTrickyCellRoundTripsAloneAndAmongTheOthers) {
    const auto& cells = tricky_cells();
    for (std::size_t i = 0; i < cells.size(); ++i) {
        ds_grid g(1, 1);
        g.set(0, 0, cells[i]);
        const auto back = ds_grid::from_text(g.to_text());
        ASSERT_TRUE(back) << "cell " << i << ": " << g.to_text();
        expect_identical(back->get(0, 0), cells[i], "alone, cell " + std::to_string(i));
    }
    // All in one grid of 3 columns, so a cell's end can never be confused with the next one's start.
    const int w = 3, h = static_cast<int>((cells.size() + 2) / 3);
    // 30 cells give (30 + 2) / 3 = 10 full rows. Cell i goes to column i % 3, row i / 3, so cell 7
    // lands at (1, 2).
    ds_grid g(w, h);
    for (std::size_t i = 0; i < cells.size(); ++i) g.set(int(i % w), int(i / w), cells[i]);
    const auto back = ds_grid::from_text(g.to_text());
    ASSERT_TRUE(back);
    ASSERT_EQ(back->width(), w);
    ASSERT_EQ(back->height(), h);
    for (std::size_t i = 0; i < cells.size(); ++i)
        expect_identical(back->get(int(i % w), int(i / w)), cells[i], "together, cell " + std::to_string(i));
}

TEST(GridText, RealsKeepEveryDigitAndNanStaysANumber) {
    ds_grid g(2, 1);
    g.set(0, 0, 0.1 * 3);
    g.set(1, 0, std::numeric_limits<double>::quiet_NaN());
    const std::string text = g.to_text();
    // In double, 0.1 * 3 lies one step above 0.3, so a form with fewer digits would read back as
    // 0.3; a check below rules that out.
    EXPECT_NE(text.find("0.30000000000000004"), std::string::npos) << text;
    const auto back = ds_grid::from_text(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->get(0, 0).number(), 0.1 * 3);
    EXPECT_NE(back->get(0, 0).number(), 0.3);
    ASSERT_TRUE(back->get(1, 0).is_number());
    // NaN equals nothing, itself included, so a plain comparison could not confirm it.
    EXPECT_TRUE(std::isnan(back->get(1, 0).number()));
}

TEST(GridText, KeepsTheSizeOfEmptyAndOddShapedGrids) {
    // 0x5 and 5x0 both have no cells, so their sizes can come back only from the header.
    for (const auto& [w, h] : std::vector<std::pair<int, int>>{{0, 0}, {0, 5}, {5, 0}, {1, 1}, {16, 29}, {1, 300}}) {
        const ds_grid g(w, h);
        const auto back = ds_grid::from_text(g.to_text());
        ASSERT_TRUE(back) << w << "x" << h;
        EXPECT_EQ(back->width(), w);
        EXPECT_EQ(back->height(), h);
        EXPECT_EQ(*back, g);
    }
}

TEST(GridText, DocumentedFormExample) {
    ds_grid g(2, 1);
    g.set(0, 0, 0.1);
    g.set(1, 0, "a;b");
    // The header holds width and height, then the cells follow row by row. A number runs from n to
    // its semicolon; a text is t, its length, a colon and exactly that much text. That is why the
    // semicolon inside a;b needs no escape and nothing closes a text.
    EXPECT_EQ(g.to_text(), "G1:2x1:n0.1;t3:a;b");
    const auto two_rows = ds_grid::from_text("G1:2x2:n1;t0:t1:xn-2.5;");
    ASSERT_TRUE(two_rows);
    expect_identical(two_rows->get(0, 0), 1, "(0,0)");
    expect_identical(two_rows->get(1, 0), "", "(1,0)");
    expect_identical(two_rows->get(0, 1), "x", "(0,1)");
    expect_identical(two_rows->get(1, 1), -2.5, "(1,1)");
}

TEST(GridText, DamagedTextsGiveNothing) {
    // The faults are wrong headers, missing or surplus cells, lengths that do not match, and
    // numbers that cannot be read or are too large for double. For 2147483647x2147483647 the cell
    // count is beyond int, and 99999999999 alone does not fit a 32-bit int, so a size cannot be
    // taken on trust.
    const std::vector<std::string> damaged = {
        "",
        "G1:",
        "G2:1x1:n0;",
        "g1:1x1:n0;",
        "G1:1x1:",
        "G1:1x1:n0",
        "G1:1x1:n;",
        "G1:1x1:nabc;",
        "G1:1x1:n1e999;",
        "G1:1x1:n 1;",
        "G1:1x1:n0;n0;",
        "G1:2x1:n0;",
        "G1:1x1:t5:abc",
        "G1:1x1:t3:abcd",
        "G1:1x1:t-1:",
        "G1:1x1:t:",
        "G1:1x1:q0;",
        "G1:-1x1:",
        "G1:1x-1:",
        "G1:+1x1:n0;",
        "G1:x1:n0;",
        "G1:1x:n0;",
        "G1:1*1:n0;",
        "G1:99999x99999:n0;",
        "G1:2147483647x2147483647:",
        "G1:99999999999x1:n0;",
    };
    for (const auto& text : damaged) EXPECT_FALSE(ds_grid::from_text(text)) << '"' << text << '"';
}

TEST(GridText, EveryCutShortTextIsDamaged) {
    ds_grid g(3, 2);
    g.set(0, 0, 0.1 * 3);
    g.set(1, 0, "中文|,#");
    g.set(2, 0, -7);
    g.set(0, 1, "");
    g.set(1, 1, "t3:abc");
    const std::string text = g.to_text();
    // n stops short of the full size, so the whole text is left to the last check. The final cell
    // was never set and holds a number, so even losing only its closing semicolon must count as
    // damage.
    for (std::size_t n = 0; n < text.size(); ++n)
        EXPECT_FALSE(ds_grid::from_text(text.substr(0, n))) << "cut to " << n << ": " << text.substr(0, n);
    EXPECT_TRUE(ds_grid::from_text(text));
}

TEST(Grid, NewAndGrownCellsHoldZero) {
    ds_grid g(2, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) expect_identical(g.get(x, y), 0, "new cell");
    g.set(0, 0, "a");
    g.set(1, 1, 5);
    // Cells keep their (x, y), not their place in a row-by-row order: (1, 1) is the fourth cell of
    // a 2x2 grid but the fifth of a 3x3 one.
    g.resize(3, 3);
    EXPECT_EQ(g.width(), 3);
    EXPECT_EQ(g.height(), 3);
    expect_identical(g.get(0, 0), "a", "kept (0,0)");
    expect_identical(g.get(1, 1), 5, "kept (1,1)");
    expect_identical(g.get(2, 0), 0, "new column");
    expect_identical(g.get(0, 2), 0, "new row");
    g.resize(2, 1);
    expect_identical(g.get(0, 0), "a", "after shrinking");
    expect_identical(g.get(1, 0), 0, "after shrinking");
    g.resize(2, 2);
    expect_identical(g.get(1, 1), 0, "a cell cut off by a shrink comes back as 0");
    g.clear("x");
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) expect_identical(g.get(x, y), "x", "cleared");
    // A negative size becomes 0, while the other side is kept as given.
    g.resize(-3, 4);
    EXPECT_EQ(g.width(), 0);
    EXPECT_EQ(g.height(), 4);
    EXPECT_EQ(ds_grid(-1, -1).width(), 0);
}

TEST(Grid, OutsideReadsZeroWritesNothingAndLogsEachTime) {
    std::vector<std::string> log;
    ds_grid g(3, 2, [&](const std::string& line) { log.push_back(line); });
    g.clear("cell");
    const ds_grid before = g;
    // At width 3, an unchecked y * 3 + x would turn (3, 0) into 3, which is the cell (0, 1). With
    // INT_MIN and INT_MAX that sum would overflow, so the range has to be tested before any such
    // arithmetic.
    const std::vector<std::pair<int, int>> outside = {{-1, 0}, {0, -1}, {3, 0}, {0, 2}, {3, 2}, {INT_MIN, INT_MAX}};
    for (const auto& [x, y] : outside) {
        log.clear();
        expect_identical(g.get(x, y), 0, "read at " + std::to_string(x) + "," + std::to_string(y));
        g.set(x, y, "written");
        ASSERT_EQ(log.size(), 2u);
        EXPECT_NE(log[0].find("read outside"), std::string::npos) << log[0];
        EXPECT_NE(log[0].find("(" + std::to_string(x) + ", " + std::to_string(y) + ")"), std::string::npos) << log[0];
        EXPECT_NE(log[1].find("write outside"), std::string::npos) << log[1];
    }
    EXPECT_EQ(g, before);

    ds_grid quiet;  // no log function, no cells
    expect_identical(quiet.get(0, 0), 0, "empty grid");
    quiet.set(0, 0, 1);
    EXPECT_EQ(quiet, ds_grid());
}

TEST(Queue, FirstInFirstOutAndEmptyGivesAnEmptyValue) {
    std::vector<std::string> log;
    ds_queue<std::string> q([&](const std::string& line) { log.push_back(line); });
    q.push("move");
    q.push("say");
    EXPECT_EQ(q.head(), "move");
    EXPECT_EQ(q.size(), 2u);
    EXPECT_EQ(q.pop(), "move");
    EXPECT_EQ(q.pop(), "say");
    EXPECT_TRUE(log.empty());
    // Each of these two calls on the empty queue logs a line and returns a default value, "" for
    // strings and 0.0 for the doubles below. The earlier head left the size at 2, so it only
    // looks.
    EXPECT_EQ(q.pop(), "");
    EXPECT_EQ(q.head(), "");
    EXPECT_EQ(log.size(), 2u);
    EXPECT_TRUE(q.empty());

    ds_queue<double> numbers;
    EXPECT_EQ(numbers.pop(), 0.0);
}

}  // namespace
