#pragma once
// Text as the game shows it: UTF-8 code points, "#" line breaks, and our own wrapping at a width
// (Latin at spaces, CJK between characters, never a line that starts with closing punctuation).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Code points of a UTF-8 text; a malformed byte reads as U+FFFD.
std::u32string utf8_decode(std::string_view s);
std::string utf8_encode(std::u32string_view s);
// Length in code points.
size_t utf8_length(std::string_view s);
// The first n code points.
std::string utf8_prefix(std::string_view s, size_t n);

// Ideographs, kana, hangul, CJK symbols and full-width forms.
bool is_cjk(char32_t c);
bool has_cjk(std::string_view s);
// Marks that may not begin a line ("。", "，", "）", "」" ...).
bool is_closing_punctuation(char32_t c);
// Marks that may not end a line ("（", "「" ...).
bool is_opening_punctuation(char32_t c);

// The lines of a text split at every "#" (and newline), before any wrapping.
std::vector<std::string> split_hard_lines(std::string_view text);

// Breaks one line (no "#" in it) into lines no wider than `width` where it can; a word wider than
// `width` stands alone on its line. `measure` gives the drawn width of a line.
std::vector<std::string> wrap_line(std::string_view line, double width,
                                   const std::function<double(std::string_view)>& measure);

struct laid_line {
    std::string text;
    double width = 0;
};

// A text laid out: "#" breaks, wrapping when `wrap_width` >= 0, each line measured.
struct text_block {
    std::vector<laid_line> lines;
    double width = 0;  // of the widest line
};
text_block lay_out(std::string_view text, double wrap_width,
                   const std::function<double(std::string_view)>& measure);

// A number as shown: whole ones without decimals, others with exactly two ("3", "33.30").
std::string format_number(double v);

}  // namespace platform
