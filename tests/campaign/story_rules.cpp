/*
 * Checks the story scripts of the given keys in three language folders and collects errors and
 * warnings in a content_findings. check_story_scripts reads a script into steps, one per record,
 * and walks them in order to check their commands against the game's own command list; when fonts
 * can be loaded it then measures the texts and looks for missing glyphs. The order matters,
 * because the walk in check_script fills in each step's speaker, which the two font checks read.
 * Last, a script is compared step by step with the first one found for the same key.
 */
#include "story_rules.hpp"

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>

#include <SDL_ttf.h>

#include "campaign/story/story_commands.hpp"
#include "campaign/story/story_line.hpp"
#include "platform/fonts.hpp"
#include "platform/sprite.hpp"
#include "platform/text_layout.hpp"

namespace test {

namespace {

namespace fs = std::filesystem;

// Argument kinds as the validator checks them: N a new name, A a name given earlier (or "bg"),
// p a picture, P a picture or "none", d a number, b 0 or 1, f a facing, s a sound, m a music
// piece or "stop", o a story object type, t a text (the only kind the languages may word
// differently). Read off the story controller's own command list, so the two cannot drift.
struct command_rule {
    std::string name;
    // One kind letter per argument, in order, so the length of this string is also the number of
    // arguments the command takes.
    std::string args;
};

// Turns a kind letter of the game's list into the validator's. The two alphabets overlap: the
// game's t becomes o, while T and w become t, so a letter must be converted exactly once. An x is
// a number, except as the second argument of snd, where it must be 0 or 1.
char checked_kind(std::string_view command, std::size_t i, char game_kind) {
    switch (game_kind) {
        case 'x': return command == "snd" && i == 1 ? 'b' : 'd';  // the loop flag
        case 'w':
        case 'T': return 't';
        case 'a': return 'A';
        case 't': return 'o';
        default: return game_kind;
    }
}

// The table is built on the first call and not changed afterwards, which is why rule_of can hand
// out pointers into it.
const std::vector<command_rule>& commands() {
    static const std::vector<command_rule> rules = [] {
        std::vector<command_rule> r;
        for (const auto& spec : campaign::story_command_specs()) {
            command_rule c{std::string(spec.name), std::string(spec.args)};
            for (std::size_t i = 0; i < c.args.size(); ++i) c.args[i] = checked_kind(spec.name, i, c.args[i]);
            r.push_back(std::move(c));
        }
        return r;
    }();
    return rules;
}

// The object types a script may create by name.
const std::set<std::string> story_object_types = {"sc_story_dnatip"};
const char* const tip_offer_key = "dnatip_2";
// The music a scene of its own may start: its end stops the title music and nothing else.
const char* const story_music = "bgm_title";

struct language {
    const char* folder;
    const char* font;
};
// The order counts: the story folder comes first so that its script, when present, is the one the
// translations are compared with.
const language languages[] = {{"story", "font_latin"}, {"story_cn", "font_cjk"}, {"story_zh", "font_cjk"}};

// The dialogue box: text wrapped at 280 px beside a name plate, else at 480 px; four lines a
// step, and the last step gets "# #" (two lines more) under its own.
constexpr double wrap_named = 280, wrap_plain = 480;
constexpr std::size_t lines_a_step = 4;
const char* const last_step_tail = "# #";
// The name plate is centred 50 px from the box's left edge, 10 px wider than the name; the unlock
// popup (280 px wide) draws its text on one line.
constexpr double plate_centre = 50, plate_margin = 5, unlock_text_room = 260;

// True for the keys played over another scene. check_script holds these to stricter rules on
// backgrounds, music and looping sounds, so a new overlay key has to be added here to get them.
bool is_overlay(const std::string& key) {
    return key == "0tutwm_1" || key == "0tutwm_1b" || key == "0tutpuz_1" || key.rfind("0tutcab_", 0) == 0;
}

// Null for a name the game's list does not hold; both callers test for that.
const command_rule* rule_of(const std::string& name) {
    for (const auto& c : commands())
        if (name == c.name) return &c;
    return nullptr;
}

struct story_command {
    std::string name;
    std::vector<std::string> args;
};

struct story_step {
    int line = 0;
    std::vector<story_command> commands;
    std::string text;
    std::string speaker = "none";  // the name plate in force once the commands have run
};

struct story_script {
    std::string name;  // folder/key.gss
    // Stays false when the file is not there, which lets check_story_scripts tell a missing script
    // from one without steps.
    bool present = false;
    std::vector<story_step> steps;
    std::string at(const story_step& s) const { return name + ":" + std::to_string(s.line); }
};

// Reads a line as the story controller does, and says what the controller would pass over:
// groups without ":", a "[" left in the text, groups written after the text.
story_step parse_line(const std::string& where, int line, const std::string& raw, content_findings& out) {
    // The step is filled in even when the line has errors, so one bad group does not hide what is
    // wrong with the rest of the line or put the step count out.
    story_step s;
    s.line = line;
    const campaign::story_line l = campaign::parse_story_line(raw);
    for (const auto& bad : l.malformed) out.error(where, "the group " + quoted(bad) + " has no \":\"");
    std::string groups;
    for (const auto& c : l.commands) {
        s.commands.push_back({c.name, campaign::split_story_args(c.args)});
        // Rebuilt from the raw argument text, not from the split pieces, because splitting drops
        // empty pieces and the comparison with the line below would then fail for no reason.
        groups += "[" + c.name + ":" + c.args + "]";
    }
    s.text = l.text;
    const auto open = l.text.find('[');
    // At most one of these three is reported. The last works by comparison: "[a:1]Hi[b:2]" gives
    // the groups "[a:1][b:2]" and the text "Hi", and joined they no longer equal the line.
    if (open != std::string::npos && l.text.find(']', open) == std::string::npos)
        out.error(where, "a command group without \"]\"");
    else if (open != std::string::npos)
        out.error(where, "the text holds a \"[\": every \"[\" opens a command group");
    else if (groups + l.text != raw)
        out.error(where, "command groups after the text: they belong at the start of the line");
    return s;
}

// Names in force while the script plays: characters (cleared by clear_all) and created objects.
struct script_names {
    std::set<std::string> characters, objects;
    // "bg" needs no command to make it, since it stands for the story itself.
    bool has(const std::string& n) const { return n == "bg" || characters.contains(n) || objects.contains(n); }
};

// Checks one command and then applies its effect to names and speaker, which the caller carries
// from step to step. Because the arguments are checked first, a command cannot refer to a name
// that it makes itself. An unknown command or a wrong argument count returns early and leaves both
// untouched.
void check_command(const story_inputs& in, const story_script& f, const story_step& s, const story_command& c,
                   script_names& names, std::string& speaker, content_findings& out) {
    const std::string where = f.at(s);
    const command_rule* rule = rule_of(c.name);
    if (!rule) {
        out.error(where, "unknown command " + quoted(c.name));
        return;
    }
    const std::string kinds = rule->args;
    // The loop below indexes c.args by the positions of kinds, so the two lengths must agree
    // before it runs.
    if (c.args.size() != kinds.size()) {
        out.error(where, quoted(c.name) + " takes " + std::to_string(kinds.size()) + " arguments, not " +
                             std::to_string(c.args.size()));
        return;
    }
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        const std::string& a = c.args[i];
        const std::string what = quoted(c.name) + " argument " + std::to_string(i + 1) + " " + quoted(a);
        switch (kinds[i]) {
            case 'd':
                if (!plain_decimal(a)) out.error(where, what + " is not a number");
                break;
            case 'b':
                if (a != "0" && a != "1") out.error(where, what + " is not 0 or 1");
                break;
            case 'f':
                if (a != "r" && a != "l" && a != "n") out.error(where, what + " is no facing (r, l or n)");
                break;
            case 'P':
                // "none" is accepted at once; anything else falls through to the picture check.
                // The music kind below does the same with "stop" and the sound check.
                if (a == "none") break;
                [[fallthrough]];
            case 'p':
                // Without a sprite table the name is not checked at all; the sound table is
                // treated the same way.
                if (in.sprites && !in.sprites->contains(a)) out.error(where, what + " is no sprites.csv row");
                break;
            case 'm':
                if (a == "stop") break;
                [[fallthrough]];
            case 's':
                if (in.sounds && !in.sounds->contains(a)) out.error(where, what + " is no sounds.csv name");
                break;
            case 'o':
                if (!story_object_types.contains(a)) out.error(where, what + " is no object type a story may create");
                break;
            case 'A':
                if (!names.has(a)) out.error(where, what + " names nothing made before it");
                break;
            default:
                break;
        }
    }
    // Names are recorded even when another argument was wrong, so one mistake does not make each
    // later use of the name an error too. clear_all drops the characters but keeps the created
    // objects.
    if (c.name == "cha_new") names.characters.insert(c.args[0]);
    if (c.name == "create_obj") names.objects.insert(c.args[0]);
    if (c.name == "clear_all") names.characters.clear();
    if (c.name == "cha_portrait") speaker = c.args[1];
    if (c.name == "destroy_obj") {
        if (c.args[0] == "bg") out.error(where, "[destroy_obj:bg] destroys the story itself: it could never end");
        // The name may be a character or an object, so it is taken out of both sets; erasing a
        // name that is not in a set does nothing.
        names.characters.erase(c.args[0]);
        names.objects.erase(c.args[0]);
    }
}

story_script read_script(const story_inputs& in, const std::string& folder, const std::string& key,
                         content_findings& out) {
    story_script f;
    f.name = folder + "/" + key + ".gss";
    const content_file file = read_content_file(in.data_dir, f.name, '\n', out, false);
    f.present = file.present;
    // The record's own line number goes into the step, since messages must point at the file and
    // not at the step's index.
    for (const auto& r : file.records) f.steps.push_back(parse_line(file.at(r), r.line, r.at(0), out));
    return f;
}

// Walks the steps in playing order with one set of names and one speaker, so a character made on
// the first line may be used on a later one. It takes the script by non-const reference because it
// writes each step's speaker.
void check_script(const story_inputs& in, const std::string& key, story_script& f, content_findings& out) {
    if (f.steps.empty()) {
        out.error(f.name, "no step: the story would show an empty box");
        return;
    }
    script_names names;
    std::string speaker = "none";
    bool tip_offer = false, tip_offer_early = false;
    for (std::size_t i = 0; i < f.steps.size(); ++i) {
        story_step& s = f.steps[i];
        const bool last = i + 1 == f.steps.size();
        // Held back until all of the step's commands are checked: another command on the same line
        // may still name the character, but one on the next line is an error.
        std::set<std::string> blinked_out;
        for (const auto& c : s.commands) {
            check_command(in, f, s, c, names, speaker, out);
            const std::string where = f.at(s);
            if (c.name == "auto_next" && last) out.error(where, "auto_next on the last line has nothing to play");
            if (is_overlay(key) && (c.name == "bg" || c.name == "bgm"))
                out.error(where, quoted(c.name) + " in a story over another scene");
            // The argument count is tested again here because check_command only reports a wrong
            // count; the walk goes on with the same command.
            if (is_overlay(key) && c.name == "snd" && c.args.size() == 2 && c.args[1] == "1")
                out.error(where, "a looping sound in a story over another scene plays on after it");
            if (!is_overlay(key) && c.name == "bgm" && !c.args.empty() && c.args[0] != story_music &&
                c.args[0] != "stop")
                out.warn(where, "only " + quoted(story_music) + " stops with the story; " + quoted(c.args[0]) +
                                    " would play on");
            if (c.name == "create_obj" && c.args.size() == 4 && c.args[1] == "sc_story_dnatip") {
                tip_offer = true;
                // One offer before the last line is enough to set this for good, whatever stands
                // on the last line.
                tip_offer_early = tip_offer_early || !last;
            }
            if (c.name == "cha_blink_out" && !c.args.empty()) blinked_out.insert(c.args[0]);
        }
        for (const auto& n : blinked_out) names.characters.erase(n);  // gone once its flash ends
        s.speaker = speaker;
    }
    if (key == tip_offer_key && !tip_offer) out.error(f.name, "the tip offer makes no \"sc_story_dnatip\"");
    if (key == tip_offer_key && tip_offer && !tip_offer_early)
        out.error(f.name, "the tip offer stands on the last line: its popups need a line after it");
}

// The translations hold the English script's steps with the same commands; only texts differ.
void check_same_steps(const story_script& en, const story_script& other, content_findings& out) {
    // With different counts the steps no longer pair up, so only the count is reported and not a
    // difference for each step after the gap.
    if (en.steps.size() != other.steps.size()) {
        out.error(other.name, std::to_string(other.steps.size()) + " steps, " + en.name + " has " +
                                  std::to_string(en.steps.size()));
        return;
    }
    for (std::size_t i = 0; i < en.steps.size(); ++i) {
        const auto& a = en.steps[i].commands;
        const auto& b = other.steps[i].commands;
        bool same = a.size() == b.size();
        for (std::size_t k = 0; same && k < a.size(); ++k) {
            same = a[k].name == b[k].name && a[k].args.size() == b[k].args.size();
            const command_rule* rule = rule_of(a[k].name);
            const std::string kinds = rule ? rule->args : "";
            // Arguments of kind t may differ, the others must be equal. A command without a rule
            // has empty kinds, so all of its arguments must match.
            for (std::size_t j = 0; same && j < a[k].args.size(); ++j)
                same = (j < kinds.size() && kinds[j] == 't') || a[k].args[j] == b[k].args[j];
        }
        if (!same) out.error(other.at(other.steps[i]), "the commands differ from " + en.at(en.steps[i]));
    }
}

// Lays the text out without a wrap width, so the result is the room it would need if nothing but
// its own breaks split it.
double widest_line(platform::font_registry& fonts, int font, const std::string& text) {
    double w = 0;
    for (const auto& l : fonts.layout(font, text).block.lines) w = std::max(w, l.width);
    return w;
}

void check_text_fit(const story_script& f, platform::font_registry& fonts, int font, content_findings& out) {
    std::set<std::string> plates_told;
    for (std::size_t i = 0; i < f.steps.size(); ++i) {
        const story_step& s = f.steps[i];
        for (const auto& c : s.commands)
            if (c.name == "msg_unlock" && c.args.size() == 6 && widest_line(fonts, font, c.args[5]) > unlock_text_room)
                out.warn(f.at(s), "the unlock text " + quoted(c.args[5]) + " is wider than its popup");
        // insert succeeds only the first time, so a speaker is measured and reported once per
        // script. Half the name plus 5 must not pass 50, so a name wider than 90 px is reported.
        if (s.speaker != "none" && plates_told.insert(s.speaker).second &&
            widest_line(fonts, font, s.speaker) / 2 + plate_margin > plate_centre)
            out.warn(f.at(s), "the name plate of " + quoted(s.speaker) + " runs off the left edge of the screen");
        // Such a step keeps the text already in the box, so the word itself is not drawn and needs
        // no room.
        if (campaign::reads_unchange(s.text)) continue;
        const bool last = i + 1 == f.steps.size();
        const std::string shown = last ? s.text + last_step_tail : s.text;
        const double wrap = s.speaker != "none" ? wrap_named : wrap_plain;
        const std::size_t lines = fonts.layout(font, shown, wrap).block.lines.size();
        // The last step is allowed five lines, but its tail takes two of them: three lines of its
        // own give 3 + 2 = 5 and fit, four give 6 and are reported.
        const std::size_t room = lines_a_step + (last ? 1 : 0);
        if (lines > room)
            out.warn(f.at(s), "the text takes " + std::to_string(lines) + " lines in the box, " +
                                  std::to_string(room) + " fit");
    }
}

// Every character a script shows, in its text, name plates and unlock popups, has a glyph in its
// language's font.
void check_glyphs(const story_script& f, platform::font_registry& fonts, int font, content_findings& out) {
    auto* face = dynamic_cast<platform::ttf_font*>(fonts.get(font));
    // Glyphs can only be looked up in a loaded TTF face; with another kind of font the check ends
    // without a finding.
    if (!face || !face->handle()) return;
    std::set<char32_t> told;
    for (const story_step& s : f.steps) {
        std::string shown = s.text + s.speaker;
        for (const auto& c : s.commands)
            if (c.name == "msg_unlock" && c.args.size() == 6) shown += c.args[5];
        for (const char32_t c : platform::utf8_decode(shown))
            if (c >= 0x20 && c != '#' && !TTF_GlyphIsProvided32(face->handle(), c) && told.insert(c).second)
                out.error(f.at(s), "the font " + quoted(fs::path(face->path()).filename().string()) + " has no glyph for " +
                                       quoted(platform::utf8_encode(std::u32string(1, c))));
    }
}

}  // namespace

void check_story_scripts(const story_inputs& in, content_findings& out) {
    // Declared before fonts, and so destroyed after it, since the registry is built with it.
    const platform::sprite_bank no_pictures;
    std::unique_ptr<platform::font_registry> fonts;
    // Without a fonts folder the pointer stays null and the fit and glyph checks are skipped; the
    // command checks still run. The registry is given the folder above fonts_dir.
    if (!in.fonts_dir.empty() && fs::is_directory(in.fonts_dir))
        fonts = std::make_unique<platform::font_registry>(fs::path(in.fonts_dir).parent_path().string(), no_pictures);
    for (const auto& key : in.keys) {
        std::optional<story_script> english;
        for (const language& lang : languages) {
            story_script f = read_script(in, lang.folder, key, out);
            if (!f.present) continue;
            // Must come before the font checks, which choose the wrap width and the name plate
            // from the speakers it fills in.
            check_script(in, key, f, out);
            if (fonts) {
                check_text_fit(f, *fonts, fonts->find(lang.font), out);
                check_glyphs(f, *fonts, fonts->find(lang.font), out);
            }
            if (!english)
                english = std::move(f);
            else
                check_same_steps(*english, f, out);
        }
    }
}

}  // namespace test
