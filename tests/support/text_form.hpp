#pragma once
// The form every shipped text file must have: UTF-8 without a byte-order mark, LF line ends, one
// final newline and no empty line. Shared by the table rules and the content validator.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace test {

// Splits at every delimiter, keeping empty pieces.
inline std::vector<std::string> split_keep_empty(const std::string& s, char delimiter) {
    std::vector<std::string> out(1);
    for (const char c : s) {
        if (c == delimiter)
            out.emplace_back();
        else
            out.back().push_back(c);
    }
    return out;
}

// The line (from 1) of a byte of a text.
inline int line_number_at(const std::string& t, std::size_t pos) {
    return 1 + static_cast<int>(std::count(t.begin(), t.begin() + static_cast<std::ptrdiff_t>(pos), '\n'));
}

// The index of the first byte that breaks UTF-8, or npos.
inline std::size_t first_bad_utf8(const std::string& t) {
    std::size_t i = 0;
    while (i < t.size()) {
        const auto c = static_cast<unsigned char>(t[i]);
        std::size_t n = 0;
        std::uint32_t cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        }
        if ((c & 0xE0) == 0xC0) {
            n = 1, cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            n = 2, cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            n = 3, cp = c & 0x07;
        } else {
            return i;
        }
        for (std::size_t k = 1; k <= n; ++k) {
            if (i + k >= t.size() || (static_cast<unsigned char>(t[i + k]) & 0xC0) != 0x80) return i;
            cp = (cp << 6) | (static_cast<unsigned char>(t[i + k]) & 0x3F);
        }
        const std::uint32_t least[] = {0, 0x80, 0x800, 0x10000};
        if (cp < least[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return i;
        i += n + 1;
    }
    return std::string::npos;
}

struct text_form {
    struct line {
        int number = 0;  // from 1
        std::string text;
    };
    struct fault {
        std::string where;  // "name" or "name:line"
        std::string what;
    };
    bool present = false;
    std::vector<line> lines;  // the non-empty lines
    std::vector<fault> faults;
};

// Reads `name` under `data_dir` and checks its form; a missing file is a fault when required.
inline text_form read_text_form(const std::string& data_dir, const std::string& name, bool required) {
    text_form f;
    std::ifstream in(std::filesystem::path(data_dir) / name, std::ios::binary);
    if (!in) {
        if (required) f.faults.push_back({name, "file missing"});
        return f;
    }
    f.present = true;
    std::ostringstream ss;
    ss << in.rdbuf();
    const std::string text = ss.str();
    if (text.empty()) {
        f.faults.push_back({name, "file is empty"});
        return f;
    }
    auto at = [&](std::size_t pos) { return name + ":" + std::to_string(line_number_at(text, pos)); };
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) f.faults.push_back({name + ":1", "starts with a byte-order mark"});
    if (const auto bad = first_bad_utf8(text); bad != std::string::npos) f.faults.push_back({at(bad), "not UTF-8"});
    if (const auto cr = text.find('\r'); cr != std::string::npos)
        f.faults.push_back({at(cr), "CR in line end (LF only)"});
    if (text.back() != '\n') f.faults.push_back({at(text.size() - 1), "no final newline"});
    std::vector<std::string> lines = split_keep_empty(text, '\n');
    if (lines.back().empty()) lines.pop_back();  // the final line break
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string l = lines[i];
        if (!l.empty() && l.back() == '\r') l.pop_back();
        const int n = static_cast<int>(i) + 1;
        if (l.empty())
            f.faults.push_back({name + ":" + std::to_string(n), "empty line"});
        else
            f.lines.push_back({n, std::move(l)});
    }
    return f;
}

}  // namespace test
