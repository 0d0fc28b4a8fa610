/*
 * Stores a grid of values in one row-by-row vector and converts it to and from text. Cell access
 * checks the bounds first and reports a miss through the log function. Reading a text works on a
 * view that each helper shortens by what it consumed, so the helpers must run in the order the
 * writer used, and the first failure abandons the whole grid.
 */
#include "platform/grid.hpp"

#include <charconv>
#include <cstdint>
#include <string_view>

namespace platform {

namespace {

constexpr std::string_view text_tag = "G1:";

void append_number(std::string& out, const double n) {
    char buf[64];
    // The shortest form of a double is at most 24 characters, so the buffer cannot run out and the
    // result needs no error check.
    const auto r = std::to_chars(buf, buf + sizeof buf, n);  // shortest form that reads back exactly
    out.append(buf, r.ptr);
}

// Reads a plain run of decimal digits (no sign) that fits an int, up to `end_mark`, and
// passes that mark.
std::optional<int> read_count(std::string_view& in, const char end_mark) {
    const auto mark = in.find(end_mark);
    if (mark == std::string_view::npos || mark == 0) return std::nullopt;
    const std::string_view digits = in.substr(0, mark);
    if (digits.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
    int n = 0;
    // The digits are already checked, so what can still fail here is a number too large for an
    // int.
    const auto r = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    if (r.ec != std::errc() || r.ptr != digits.data() + digits.size()) return std::nullopt;
    in.remove_prefix(mark + 1);
    return n;
}

std::optional<value> read_cell(std::string_view& in) {
    if (in.empty()) return std::nullopt;
    const char kind = in.front();
    in.remove_prefix(1);
    if (kind == 'n') {
        const auto mark = in.find(';');
        if (mark == std::string_view::npos || mark == 0) return std::nullopt;
        double n = 0;
        const auto r = std::from_chars(in.data(), in.data() + mark, n);
        // A number too large or too small for a double is damage: the writer never makes one.
        if (r.ec != std::errc() || r.ptr != in.data() + mark) return std::nullopt;
        in.remove_prefix(mark + 1);
        return value(n);
    }
    if (kind == 't') {
        const auto bytes = read_count(in, ':');
        // The count is compared with what is left before cutting, so a truncated text is refused.
        // After "t3:" exactly three bytes are taken, whatever they are, which is why a text may
        // itself contain ';' or ':'.
        if (!bytes || static_cast<std::size_t>(*bytes) > in.size()) return std::nullopt;
        value v(std::string(in.substr(0, *bytes)));
        in.remove_prefix(*bytes);
        return v;
    }
    return std::nullopt;
}

}  // namespace

ds_grid::ds_grid(const int w, const int h, log_fn log)
    : w_(w > 0 ? w : 0), h_(h > 0 ? h : 0), log_(std::move(log)) {
    // Widening before the multiplication keeps a large width times height from overflowing int.
    cells_.resize(static_cast<std::size_t>(w_) * h_);
}

void ds_grid::report(const std::string& what, const int x, const int y) const {
    if (log_)
        log_("grid " + std::to_string(w_) + "x" + std::to_string(h_) + ": " + what + " outside at (" +
             std::to_string(x) + ", " + std::to_string(y) + ")");
}

const value& ds_grid::get(const int x, const int y) const {
    // A static object, because the function returns a reference that has to outlive the call.
    static const value zero;
    if (!inside(x, y)) {
        report("read", x, y);
        return zero;
    }
    // In a grid 4 wide, cell (1, 2) is at index 2 * 4 + 1 = 9.
    return cells_[static_cast<std::size_t>(y) * w_ + x];
}

void ds_grid::set(const int x, const int y, value v) {
    if (!inside(x, y)) {
        report("write", x, y);
        return;
    }
    cells_[static_cast<std::size_t>(y) * w_ + x] = std::move(v);
}

void ds_grid::resize(int w, int h) {
    w = w > 0 ? w : 0;
    h = h > 0 ? h : 0;
    if (w == w_ && h == h_) return;
    // Changing the width shifts the index of every row after the first, so the cells move into a
    // new vector. Going from 4 to 5 wide, cell (1, 2) moves from index 9 to 11.
    std::vector<value> cells(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h && y < h_; ++y)
        for (int x = 0; x < w && x < w_; ++x)
            cells[static_cast<std::size_t>(y) * w + x] = std::move(cells_[static_cast<std::size_t>(y) * w_ + x]);
    // The old width is needed for the source index above, so the sizes change only after the copy.
    cells_ = std::move(cells);
    w_ = w;
    h_ = h;
}

void ds_grid::clear(const value& v) {
    for (auto& c : cells_) c = v;
}

std::string ds_grid::to_text() const {
    std::string out(text_tag);
    out += std::to_string(w_) + "x" + std::to_string(h_) + ":";
    for (const auto& c : cells_) {
        if (c.is_number()) {
            out += 'n';
            append_number(out, c.number());
            out += ';';
        } else {
            out += 't';
            out += std::to_string(c.text().size());
            out += ':';
            out += c.text();
        }
    }
    return out;
}

std::optional<ds_grid> ds_grid::from_text(const std::string& text) {
    std::string_view in(text);
    if (!in.starts_with(text_tag)) return std::nullopt;
    in.remove_prefix(text_tag.size());
    const auto w = read_count(in, 'x');
    if (!w) return std::nullopt;
    const auto h = read_count(in, ':');
    if (!h) return std::nullopt;
    // Every cell takes at least three bytes; refuse a size the text cannot hold before making it.
    const std::uint64_t count = static_cast<std::uint64_t>(*w) * static_cast<std::uint64_t>(*h);
    // The product of two ints fits in 64 bits. For "G1:2x1:n0.1;t3:a;b" 11 bytes remain, which
    // allows up to 3 cells, so 2 pass.
    if (count > in.size() / 3) return std::nullopt;
    ds_grid g(*w, *h);
    for (auto& c : g.cells_) {
        auto v = read_cell(in);
        if (!v) return std::nullopt;
        c = std::move(*v);
    }
    // Bytes left after the last cell mean the size and the contents disagree.
    if (!in.empty()) return std::nullopt;
    return g;
}

}  // namespace platform
