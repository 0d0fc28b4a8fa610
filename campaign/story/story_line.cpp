/*
 * Pulls the [name:args] groups out of a script line and leaves the rest as text, and supplies the
 * argument, text and file-name helpers used around that.
 */
#include "campaign/story/story_line.hpp"

#include <cctype>

#include "core/tables_csv.hpp"

namespace campaign {

story_line parse_story_line(const std::string& line) {
    story_line out;
    std::string rest = line;
    size_t from = 0;
    for (;;) {
        const size_t open = rest.find('[', from);
        if (open == std::string::npos) break;
        const size_t close = rest.find(']', open);
        if (close == std::string::npos) break;  // the rest of the line is text
        const size_t colon = rest.find(':', open);
        // A group needs a colon of its own, even without arguments: [trans:] is a command, while
        // [trans] is reported and stays in the text.
        if (colon == std::string::npos || colon > close) {
            out.malformed.push_back(rest.substr(open, close - open + 1));
            from = close + 1;
            continue;
        }
        out.commands.push_back({rest.substr(open + 1, colon - open - 1), rest.substr(colon + 1, close - colon - 1)});
        rest.erase(open, close - open + 1);
        // What followed the erased group now starts at its place, so the search goes on from the
        // same index.
        from = open;
    }
    out.text = rest;
    return out;
}

std::vector<std::string> split_story_args(const std::string& args) { return core::string_parse(args, '|', true); }

double story_arg_number(const std::vector<std::string>& a, size_t i) {
    if (i >= a.size()) return 0;
    return core::parse_decimal(a[i]).value_or(0);
}

std::string story_arg_text(const std::vector<std::string>& a, size_t i) { return i < a.size() ? a[i] : ""; }

bool reads_unchange(const std::string& text) {
    std::string letters;
    for (unsigned char c : text)
        if (std::isalpha(c)) letters += static_cast<char>(c);
    // Spaces, # marks and punctuation do not count.
    return letters == "unchange";
}

std::optional<std::string> story_file_name(const std::string& r_language, const std::string& key) {
    if (key.empty()) return std::nullopt;
    // Letters, digits and underscores only, so a key cannot bring a slash or dot into the path.
    for (unsigned char c : key)
        if (!std::isalnum(c) && c != '_') return std::nullopt;
    const char* folder = r_language == "cn" ? "story_cn/" : r_language == "zh" ? "story_zh/" : "story/";
    return folder + key + ".gss";
}

}  // namespace campaign
