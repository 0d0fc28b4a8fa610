#pragma once
// ds_grid: a w × h grid whose cells each hold a number or a text (new cells hold the number 0).
//
// Reading or writing outside the grid does not crash: a read gives the number 0, a write does
// nothing, and either reports one line through the grid's log function when it has one.
//
// Text form, kept inside saved maps, read back exactly (size, cell kinds, every bit of a number,
// every byte of a text):
//
//   "G1:" W "x" H ":" cell...        W × H cells, row by row (y outer, x inner)
//   cell = "n" NUMBER ";"            the shortest decimal that reads back as the same double
//                                    (at most 17 significant digits; also "inf", "-inf", "nan")
//        | "t" BYTES ":" TEXT        the text's byte count in decimal, then its bytes unescaped
//
// For example a 2 × 1 grid holding 0.1 and "a;b" is "G1:2x1:n0.1;t3:a;b". Anything else,
// a missing or extra byte included, is a damaged text.
#include <optional>
#include <string>
#include <vector>

#include "platform/log_fn.hpp"
#include "platform/value.hpp"

namespace platform {

class ds_grid {
public:
    // A negative size counts as 0.
    explicit ds_grid(int w = 0, int h = 0, log_fn log = {});

    int width() const { return w_; }
    int height() const { return h_; }
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < w_ && y < h_; }

    // The cell at (x, y); outside the grid the number 0.
    const value& get(int x, int y) const;
    void set(int x, int y, value v);
    // Keeps every cell that stays inside; new cells hold 0.
    void resize(int w, int h);
    // Every cell becomes v.
    void clear(const value& v);

    std::string to_text() const;
    // The grid a text form describes (with no log function), or nothing when the text is damaged.
    static std::optional<ds_grid> from_text(const std::string& text);

    void set_log(log_fn log) { log_ = std::move(log); }

    // Same size and same cells; the log function is not compared.
    bool operator==(const ds_grid& o) const { return w_ == o.w_ && h_ == o.h_ && cells_ == o.cells_; }

private:
    void report(const std::string& what, int x, int y) const;

    int w_ = 0, h_ = 0;
    std::vector<value> cells_;  // row by row
    log_fn log_;
};

}  // namespace platform
