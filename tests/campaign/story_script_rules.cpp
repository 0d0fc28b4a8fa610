/*
 * Checks the story scripts of three language folders one file at a time, then compares the
 * languages with each other. A file is walked once from top to bottom while the names made so far,
 * the current speaker and the tip object are carried from line to line, so the order of commands
 * matters. The walk returns the command names of each line, which are stored by key and folder;
 * the comparison waits until the folders have been read and takes "story" as its reference.
 * Findings gather in one shared list, as errors except for text that overflows the box, which is a
 * warning.
 */
#include "story_script_rules.hpp"

#include <SDL_ttf.h>

#include <filesystem>
#include <map>
#include <memory>
#include <vector>

#include "campaign/story/story_commands.hpp"
#include "campaign/story/story_line.hpp"
#include "core/tables_csv.hpp"
#include "platform/data_files.hpp"
#include "platform/fonts.hpp"
#include "platform/text_layout.hpp"

namespace test {

namespace {

namespace fs = std::filesystem;

struct folder_def {
    const char* name;
    const char* font;
};
// The folder name doubles as the key under which a version is stored. The comparison looks up
// "story" by that literal, so renaming the entry here alone would leave nothing to compare
// against.
constexpr folder_def folders[] = {{"story", "DejaVuSans.ttf"}, {"story_cn", "wqy-microhei.ttc"},
                                  {"story_zh", "wqy-microhei.ttc"}};

// rfind with position 0 is a prefix test, so "0tutcab_1" and "0tutcab_12" both match. The other
// keys must match whole, which is why "0tutwm_1b" is listed beside "0tutwm_1".
bool overlay_key(const std::string& key) {
    return key == "0tutwm_1" || key == "0tutwm_1b" || key == "0tutpuz_1" || key.rfind("0tutcab_", 0) == 0;
}

// Null means that no command has this name; the caller reports it and must not go on to the
// arguments.
const campaign::story_command_spec* spec_of(const std::string& name) {
    for (const auto& s : campaign::story_command_specs())
        if (s.name == name) return &s;
    return nullptr;
}

using line_commands = std::vector<std::string>;

// The checks of one file; returns the command names of each line.
std::vector<line_commands> check_file(const std::string& where_file, const std::string& key,
                                      const std::vector<std::string>& lines, const story_script_names& names,
                                      platform::font* font, content_findings& out) {
    std::vector<line_commands> commands;
    // "bg" counts as made from the start, so a command may name it on the first line.
    std::set<std::string> made{"bg"};
    std::string speaker = "none";
    bool makes_tip = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string where = where_file + ":" + std::to_string(i + 1);
        const bool last = i + 1 == lines.size();
        const campaign::story_line l = campaign::parse_story_line(lines[i]);
        commands.emplace_back();
        for (const auto& bad : l.malformed) out.error(where, "a group without \":\": " + bad);
        if (l.text.find('[') != std::string::npos) out.error(where, "a \"[\" in the text");
        std::string groups;
        for (const auto& c : l.commands) groups += "[" + c.name + ":" + c.args + "]";
        // Puts the parsed groups back in front of the text and compares the result with the raw
        // line; a difference means the groups did not all lead. Lines with a malformed group are
        // left out, as they have been reported already and the rebuilt line would lack that group.
        if (l.malformed.empty() && groups + l.text != lines[i]) out.error(where, "command groups after the text");
        for (const auto& c : l.commands) {
            // Recorded before the checks, so a command that is unknown or has wrong arguments
            // still takes its place in the language comparison. Arguments are not recorded,
            // because speakers' names are translated.
            commands.back().push_back(c.name);
            const campaign::story_command_spec* spec = spec_of(c.name);
            if (!spec) {
                out.error(where, "unknown command " + quoted(c.name));
                continue;
            }
            const auto a = campaign::split_story_args(c.args);
            // The loop below indexes the spec by argument position, so the counts must agree
            // first. On a mismatch the command is dropped here and does not change the speaker
            // either.
            if (a.size() != spec->args.size()) {
                out.error(where, "[" + c.name + "] takes " + std::to_string(spec->args.size()) + " arguments, not " +
                                     std::to_string(a.size()));
                continue;
            }
            for (size_t k = 0; k < a.size(); ++k) {
                const std::string& v = a[k];
                const std::string arg = "[" + c.name + "] argument " + std::to_string(k + 1) + " ";
                // Each letter of the spec is the kind of one argument. "P" and "m" are "p" and "s"
                // with one extra word allowed, "none" or "stop", and fall through to the table
                // lookup for other values. A letter without a case is accepted unchecked.
                switch (spec->args[k]) {
                    case 'x':
                        if (!core::parse_decimal(v)) out.error(where, arg + quoted(v) + " is no number");
                        break;
                    case 'P':
                        if (v == "none") break;
                        [[fallthrough]];
                    case 'p':
                        if (!names.sprites.contains(v)) out.error(where, arg + "names no picture: " + quoted(v));
                        break;
                    case 'm':
                        if (v == "stop") break;
                        [[fallthrough]];
                    case 's':
                        if (!names.sounds.contains(v)) out.error(where, arg + "names no sound: " + quoted(v));
                        break;
                    case 't':
                        if (v != "sc_story_dnatip") out.error(where, arg + "is no story object type: " + quoted(v));
                        makes_tip = makes_tip || v == "sc_story_dnatip";
                        break;
                    // The name is usable from the next argument on, so a later command on the same
                    // line may already refer to it.
                    case 'N':
                        made.insert(v);
                        break;
                    case 'a':
                        if (!made.contains(v)) out.error(where, arg + "names no object made before: " + quoted(v));
                        break;
                    default:
                        break;
                }
            }
            if (c.name == "cha_portrait") speaker = campaign::story_arg_text(a, 1);
            // Needs its own test, because "bg" is in the set of made names and passes the argument
            // check above.
            if (c.name == "destroy_obj" && campaign::story_arg_text(a, 0) == "bg")
                out.error(where, "[destroy_obj:bg] would end the story for ever");
            if (c.name == "auto_next" && last) out.error(where, "[auto_next] on the last line");
            if (overlay_key(key) && (c.name == "bg" || c.name == "bgm"))
                out.error(where, "[" + c.name + "] in an overlay story");
            if (overlay_key(key) && c.name == "snd" && campaign::story_arg_number(a, 1) == 1)
                out.error(where, "a looping [snd] in an overlay story");
        }
        if (font && !campaign::reads_unchange(l.text)) {
            // With a speaker set the text wraps at 280 instead of 480, so the same sentence may
            // take more lines.
            const double wrap = speaker != "none" ? 280 : 480;
            // "#" starts a new line, so the final step is measured with two extra lines and a
            // limit of five. Three lines of text make five and pass; four make six and warn,
            // though four would fit on an earlier step.
            const std::string text = l.text + (last ? "# #" : "");
            const auto block = platform::lay_out(text, wrap, [&](std::string_view s) { return font->width(s); });
            const size_t limit = last ? 5 : 4;
            if (block.lines.size() > limit)
                out.warn(where, "the text takes " + std::to_string(block.lines.size()) + " lines of the box (" +
                                    std::to_string(limit) + " fit)");
        }
    }
    if (key == "dnatip_2" && !makes_tip) out.error(where_file, "the tip offer makes no sc_story_dnatip");
    return commands;
}

}  // namespace

void check_story_scripts(const std::string& data_dir, const std::string& fonts_dir, const story_script_names& names,
                         content_findings& out) {
    // SDL_ttf has to be initialised before a font is opened. The test for an earlier start keeps
    // repeated calls from initialising it again.
    if (!fonts_dir.empty() && !TTF_WasInit()) TTF_Init();
    std::map<std::string, std::map<std::string, std::vector<line_commands>>> by_key;  // key -> folder -> lines
    for (const folder_def& d : folders) {
        const fs::path folder = fs::path(data_dir) / d.name;
        if (!fs::is_directory(folder)) continue;
        std::unique_ptr<platform::ttf_font> font;
        if (!fonts_dir.empty()) font = std::make_unique<platform::ttf_font>((fs::path(fonts_dir) / d.font).string(), 16);
        // A font that did not open becomes null, which skips the fit warnings for this folder
        // while the other rules still run.
        if (font && !font->handle()) font.reset();
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().extension() == ".gss") files.push_back(entry.path());
        // Directory iteration has no defined order; sorting makes the findings come out the same
        // on each run.
        std::sort(files.begin(), files.end());
        for (const fs::path& p : files) {
            const std::string rel = std::string(d.name) + "/" + p.filename().string();
            const auto lines = platform::read_data_lines(data_dir, rel);
            if (!lines) continue;
            // The empty file is still stored with zero lines, so a translation that is empty also
            // shows up in the comparison as having 0 lines.
            if (lines->empty()) out.error(rel, "an empty story");
            by_key[p.stem().string()][d.name] = check_file(rel, p.stem().string(), *lines, names, font.get(), out);
        }
    }
    for (const auto& [key, versions] : by_key) {
        const auto en = versions.find("story");
        if (en == versions.end()) continue;
        for (const auto& [folder, lines] : versions) {
            if (folder == "story") continue;
            const std::string where = folder + "/" + key + ".gss";
            // One finding covers a differing count. Going on line by line would read past the
            // shorter version, and one missing line would make those after it look wrong too.
            if (lines.size() != en->second.size()) {
                out.error(where, std::to_string(lines.size()) + " lines where story/ has " +
                                     std::to_string(en->second.size()));
                continue;
            }
            for (size_t i = 0; i < lines.size(); ++i)
                if (lines[i] != en->second[i])
                    out.error(where + ":" + std::to_string(i + 1), "other commands than story/" + key + ".gss");
        }
    }
}

}  // namespace test
