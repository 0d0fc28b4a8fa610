#include "content_files.hpp"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace test {

namespace {

int line_at(const std::string& t, std::size_t pos) {
    return 1 + static_cast<int>(std::count(t.begin(), t.begin() + static_cast<std::ptrdiff_t>(pos), '\n'));
}

// The byte index of the first byte that breaks UTF-8, or npos.
std::size_t bad_utf8(const std::string& t) {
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

}  // namespace

const std::string& content_record::at(std::size_t i) const {
    static const std::string empty;
    return i < fields.size() ? fields[i] : empty;
}

std::vector<std::string> split_all(const std::string& s, char delimiter) {
    std::vector<std::string> out(1);
    for (const char c : s) {
        if (c == delimiter)
            out.emplace_back();
        else
            out.back().push_back(c);
    }
    return out;
}

bool plain_whole(const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

bool plain_decimal(const std::string& s) {
    const std::string body = !s.empty() && s[0] == '-' ? s.substr(1) : s;
    const auto dot = body.find('.');
    if (dot == std::string::npos) return plain_whole(body);
    return plain_whole(body.substr(0, dot)) && plain_whole(body.substr(dot + 1));
}

std::string quoted(const std::string& s) { return "\"" + s + "\""; }

content_file read_content_file(const std::string& data_dir, const std::string& name, char delimiter,
                               content_findings& out, bool required) {
    content_file f;
    f.name = name;
    std::ifstream in(std::filesystem::path(data_dir) / name, std::ios::binary);
    if (!in) {
        if (required) out.error(name, "file missing");
        return f;
    }
    f.present = true;
    std::ostringstream ss;
    ss << in.rdbuf();
    const std::string text = ss.str();
    if (text.empty()) {
        out.error(name, "file is empty");
        return f;
    }
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) out.error(name + ":1", "starts with a byte-order mark");
    if (const auto bad = bad_utf8(text); bad != std::string::npos)
        out.error(name + ":" + std::to_string(line_at(text, bad)), "not UTF-8");
    if (const auto cr = text.find('\r'); cr != std::string::npos)
        out.error(name + ":" + std::to_string(line_at(text, cr)), "CR in a line end (LF only)");
    if (text.back() != '\n') out.error(name + ":" + std::to_string(line_at(text, text.size() - 1)), "no final newline");
    std::vector<std::string> lines = split_all(text, '\n');
    if (lines.back().empty()) lines.pop_back();  // the final line break
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string l = lines[i];
        if (!l.empty() && l.back() == '\r') l.pop_back();
        const int n = static_cast<int>(i) + 1;
        if (l.empty()) {
            out.error(name + ":" + std::to_string(n), "empty line");
            continue;
        }
        f.records.push_back({n, split_all(l, delimiter)});
    }
    return f;
}

void check_field_counts(const content_file& f, std::size_t count, bool at_least,
                        const std::vector<std::size_t>& numeric, content_findings& out) {
    for (const content_record& r : f.records) {
        const std::size_t n = r.fields.size();
        if (at_least ? n < count : n != count)
            out.error(f.at(r), std::to_string(n) + " fields, " + (at_least ? "at least " : "") + std::to_string(count) +
                                   " expected");
        for (const std::size_t k : numeric)
            if (k < n && !plain_decimal(r.fields[k]))
                out.error(f.at(r), "field " + std::to_string(k) + " " + quoted(r.fields[k]) + " is not a number");
    }
}

}  // namespace test
