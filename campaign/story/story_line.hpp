#pragma once
// Story script files and their lines: where a scene's file lies for a language, the command
// groups at the start of a line, the pieces of a command's arguments and the "unchange" text.
#include <optional>
#include <string>
#include <vector>

namespace campaign {

struct story_command {
    std::string name;
    std::string args;  // the text between ":" and "]"
};

struct story_line {
    std::vector<story_command> commands;  // in the order written
    std::string text;                     // what is left once the groups are taken out
    // Groups that could not be read (no ":" inside the brackets); they stay in the text.
    std::vector<std::string> malformed;
};

// Takes every "[name:args]" group out of `line`. A "[" without a "]" after it ends the groups
// there, the rest being text; a group without ":" before its "]" is not run and keeps its text.
story_line parse_story_line(const std::string& line);

// The pieces of an argument text split at "|", empty pieces dropped.
std::vector<std::string> split_story_args(const std::string& args);
// Piece `i` as a number: a missing piece or one that is not a decimal number reads 0.
double story_arg_number(const std::vector<std::string>& a, size_t i);
// Piece `i` as text: a missing piece reads "".
std::string story_arg_text(const std::vector<std::string>& a, size_t i);

// Whether the letters of a text alone (every other character ignored) read "unchange".
bool reads_unchange(const std::string& text);

// The script file of `key` for the language `r_language`, as a data-folder name
// ("story/", "story_cn/" or "story_zh/" + key + ".gss"); nothing when the key holds anything
// but letters, digits and "_".
std::optional<std::string> story_file_name(const std::string& r_language, const std::string& key);

}  // namespace campaign
