/*
 * Decodes UTF-8 into code points and lays a text out as measured lines. One tolerant reader,
 * next_code_point, steps through the bytes for decoding, counting, prefix cutting and the CJK
 * search, so these agree on where a code point ends. lay_out drives the rest: split_hard_lines
 * cuts at the fixed breaks, wrap_line packs each of those lines up to the width, and each result
 * is then measured. Widths come from the caller's `measure`, so nothing here knows a font. No
 * state is kept between calls.
 */
#include "platform/text_layout.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace platform {

namespace {

constexpr char32_t replacement = 0xFFFD;

// Reads one code point at s[i], advancing i; malformed input gives U+FFFD and skips one byte.
char32_t next_code_point(std::string_view s, size_t& i) {
    // i must be below s.size(). Without the cast, a byte such as 0xE3 would be negative where char
    // is signed and pass as ASCII.
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int extra = 0;
    char32_t c = 0;
    char32_t min = 0;
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1, c = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2, c = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3, c = b0 & 0x07, min = 0x10000;
    } else {
        ++i;
        return replacement;
    }
    // The last byte needed is s[i + extra]: a three-byte lead at 4 in a text of 6 bytes would read
    // s[6].
    if (i + extra >= s.size()) {
        ++i;
        return replacement;
    }
    for (int k = 1; k <= extra; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        // Only the lead is skipped, so the byte that broke the sequence is read again on its own:
        // E3 41 42 gives U+FFFD, "A", "B".
        if ((b & 0xC0) != 0x80) {
            ++i;
            return replacement;
        }
        c = (c << 6) | (b & 0x3F);
    }
    i += extra + 1;
    // i has already passed the sequence, so an overlong form, a surrogate or a value too large is
    // consumed whole: C0 80 gives one U+FFFD.
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return replacement;
    return c;
}

// Writes c as given, without a range check. U+597D takes three bytes: E5, A5, BD.
void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// U+3000 also counts as CJK, so wrap_line must ask this before it looks for a CJK break.
bool is_space(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }

// Whether a line may break between a and b (neither a space).
bool may_break_between(char32_t a, char32_t b) {
    // One CJK side is enough, so a break may fall between a Latin letter and an ideograph.
    if (!is_cjk(a) && !is_cjk(b)) return false;
    return !is_closing_punctuation(b) && !is_opening_punctuation(a);
}

}  // namespace

std::u32string utf8_decode(std::string_view s) {
    std::u32string out;
    // Each step consumes at least one byte, so the byte count is an upper bound.
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) out.push_back(next_code_point(s, i));
    return out;
}

std::string utf8_encode(std::u32string_view s) {
    std::string out;
    out.reserve(s.size());
    for (const char32_t c : s) append_utf8(out, c);
    return out;
}

size_t utf8_length(std::string_view s) {
    size_t n = 0;
    for (size_t i = 0; i < s.size(); ++n) next_code_point(s, i);
    return n;
}

std::string utf8_prefix(std::string_view s, size_t n) {
    size_t i = 0;
    // An n past the end gives the whole text. Malformed bytes are copied unchanged, not replaced.
    for (size_t k = 0; k < n && i < s.size(); ++k) next_code_point(s, i);
    return std::string(s.substr(0, i));
}

bool is_cjk(char32_t c) {
    return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x2E80 && c <= 0x33FF) ||
           (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
           (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) ||
           (c >= 0x20000 && c <= 0x3FFFF);
}

bool has_cjk(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        // ASCII needs no decoding, as the lowest CJK range starts at 0x1100.
        if (static_cast<unsigned char>(s[i]) < 0x80) {
            ++i;
            continue;
        }
        if (is_cjk(next_code_point(s, i))) return true;
    }
    return false;
}

bool is_closing_punctuation(char32_t c) {
    static constexpr std::u32string_view marks =
        U"!%),.:;?]}"
        U"、。〉》」』】〕〗〙〛〞〟・"
        U"！％），．：；？］｝｠｡､｣"
        U"’”…‥‰′″";
    return marks.find(c) != std::u32string_view::npos;
}

bool is_opening_punctuation(char32_t c) {
    static constexpr std::u32string_view marks =
        U"([{"
        U"〈《「『【〔〖〘〚〝"
        U"（［｛｟｢"
        U"‘“";
    return marks.find(c) != std::u32string_view::npos;
}

std::vector<std::string> split_hard_lines(std::string_view text) {
    // Starting with one line keeps back() valid and makes an empty text one empty line; "a##b"
    // gives "a", "", "b".
    std::vector<std::string> lines(1);
    for (const char c : text) {
        if (c == '#' || c == '\n')
            lines.emplace_back();
        else if (c != '\r')
            lines.back().push_back(c);
    }
    return lines;
}

std::vector<std::string> wrap_line(std::string_view line, double width,
                                   const std::function<double(std::string_view)>& measure) {
    // Pieces that stay together, each with the spaces before it.
    struct piece {
        std::string spaces, text;
    };
    std::vector<piece> pieces;
    const std::u32string cps = utf8_decode(line);
    piece cur;
    char32_t prev = 0;
    bool in_spaces = false;
    for (const char32_t c : cps) {
        if (is_space(c)) {
            if (!in_spaces && !cur.text.empty()) {
                pieces.push_back(std::move(cur));
                cur = piece{};
            }
            in_spaces = true;
            append_utf8(cur.spaces, c);
            continue;
        }
        if (!in_spaces && !cur.text.empty() && may_break_between(prev, c)) {
            pieces.push_back(std::move(cur));
            cur = piece{};
        }
        in_spaces = false;
        append_utf8(cur.text, c);
        prev = c;
    }
    if (!cur.text.empty() || !cur.spaces.empty()) pieces.push_back(std::move(cur));

    std::vector<std::string> out;
    std::string line_text;
    bool started = false;
    for (piece& p : pieces) {
        if (!started) {
            line_text = p.spaces + p.text;  // spaces that open the text are kept
            started = true;
            continue;
        }
        std::string candidate = line_text + p.spaces + p.text;
        // When a piece does not fit, the spaces before it are dropped with the break. At one unit
        // a character and width 5, "ab cd ef" gives "ab cd" and "ef". A last piece of spaces alone
        // has no text and never starts a line.
        if (!p.text.empty() && measure(candidate) > width) {
            out.push_back(std::move(line_text));
            line_text = std::move(p.text);
        } else {
            line_text = std::move(candidate);
        }
    }
    out.push_back(std::move(line_text));
    return out;
}

text_block lay_out(std::string_view text, double wrap_width,
                   const std::function<double(std::string_view)>& measure) {
    text_block b;
    for (std::string& hard : split_hard_lines(text)) {
        // A negative width turns wrapping off; 0 still wraps.
        if (wrap_width >= 0) {
            for (std::string& l : wrap_line(hard, wrap_width, measure))
                b.lines.push_back({std::move(l), 0});
        } else {
            b.lines.push_back({std::move(hard), 0});
        }
    }
    for (laid_line& l : b.lines) {
        l.width = l.text.empty() ? 0 : measure(l.text);
        b.width = std::max(b.width, l.width);
    }
    return b;
}

std::string format_number(double v) {
    char buf[64];
    if (std::isfinite(v) && v == std::floor(v)) {
        // -0.0 equals 0, so this assignment replaces it with positive zero.
        if (v == 0) v = 0;  // no "-0"
        std::snprintf(buf, sizeof buf, "%.0f", v);
    } else {
        std::snprintf(buf, sizeof buf, "%.2f", v);
        // Small negatives such as -0.004 round to this. Wholeness is tested before rounding, so
        // 2.999 prints "3.00".
        if (std::string_view(buf) == "-0.00") return "0.00";
    }
    return buf;
}

}  // namespace platform
