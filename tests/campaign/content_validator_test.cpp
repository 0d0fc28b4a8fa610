// The content validator over data/: the shipped folder follows every rule, and broken copies of
// it fail, each at the file and line of the fault.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>

#include "content_rules.hpp"
#include "support/game.hpp"
#include "support/text_form.hpp"

namespace {

namespace fs = std::filesystem;

// The data is read from the source tree, the fonts from the build's data folder. The tests only
// read or copy `shipped`; faults go into the copies.
const fs::path shipped = fs::path(STARCREW_SOURCE_DIR) / "data";
const fs::path build_fonts = fs::path(STARCREW_DATA_DIR) / "fonts";

// Binary mode keeps a CR as part of its line on every platform. getline drops the line feed, so
// the result is the same with or without a final one, and an empty file gives an empty vector.
std::vector<std::string> lines_of(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::vector<std::string> out;
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

// Puts `end` after each line, the last included, so a rewritten file keeps the final newline that
// the form check asks for and an edit brings in no second fault.
void write_lines(const fs::path& p, const std::vector<std::string>& lines, const std::string& end = "\n") {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    for (const auto& l : lines) out << l << end;
}

std::vector<std::string> split(const std::string& s, char d) { return test::split_keep_empty(s, d); }

// The delimiter goes before each element but the first, so nothing follows the last one. The case
// without a final newline depends on this.
std::string join(const std::vector<std::string>& v, char d) {
    std::string s;
    for (std::size_t i = 0; i < v.size(); ++i) s += (i ? std::string(1, d) : "") + v[i];
    return s;
}

// Changes the sub-fields of one world-map cell; returns where the validator should point.
std::string edit_cell(const fs::path& dir, int x, int y, const std::function<void(std::vector<std::string>&)>& f) {
    // x and y count from 0, reported lines from 1: cell (3, 6) is field 3 of lines[6] and is told
    // as wm_grid.csv:7.
    auto lines = lines_of(dir / "wm_grid.csv");
    auto fields = split(lines[static_cast<std::size_t>(y)], ',');
    auto sub = split(fields[static_cast<std::size_t>(x)], '|');
    // The cases below reach the sub-fields by position: 1 is the level, 2 the code, 3 the sprite,
    // 5 the duration and 6 the required mission.
    f(sub);
    fields[static_cast<std::size_t>(x)] = join(sub, '|');
    lines[static_cast<std::size_t>(y)] = join(fields, ',');
    write_lines(dir / "wm_grid.csv", lines);
    return "wm_grid.csv:" + std::to_string(y + 1);
}

// The line (from 1) of a manifest row by its first field.
int line_named(const fs::path& file, const std::string& first) {
    // Searching by the first field keeps a case valid when rows are added above the one it edits.
    // For sounds.csv that field is the sound number, as text.
    const auto lines = lines_of(file);
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (split(lines[i], ',')[0] == first) return static_cast<int>(i) + 1;
    ADD_FAILURE() << first << " not in " << file;
    return 0;
}

// `line` counts from 1 and must exist in the file. Fields are split at every comma, so a value set
// by a case must hold no comma, or it would become two fields.
void edit_row(const fs::path& file, int line, const std::function<void(std::vector<std::string>&)>& f) {
    auto lines = lines_of(file);
    auto fields = split(lines[static_cast<std::size_t>(line - 1)], ',');
    f(fields);
    lines[static_cast<std::size_t>(line - 1)] = join(fields, ',');
    write_lines(file, lines);
}

void append_line(const fs::path& file, const std::string& line) {
    auto lines = lines_of(file);
    lines.push_back(line);
    write_lines(file, lines);
}

// Changes one line (from 1; 0 for the last) of a story script; returns where the validator
// should point.
std::string edit_story(const fs::path& dir, const std::string& file, int line,
                       const std::function<void(std::string&)>& f) {
    auto lines = lines_of(dir / file);
    // A line of 0 becomes the last index, and the returned number is the real one: in a script of
    // 4 lines, 0 changes lines[3] and gives ":4".
    const std::size_t i = line > 0 ? static_cast<std::size_t>(line - 1) : lines.size() - 1;
    f(lines[i]);
    write_lines(dir / file, lines);
    return file + ":" + std::to_string(i + 1);
}

// Removes one line (from 1; 0 for the last) of a story script; returns the script's name.
std::string remove_line(const fs::path& dir, const std::string& file, int line) {
    auto lines = lines_of(dir / file);
    // The name comes back without a line number because the cases that use this expect a fault of
    // the script as a whole.
    lines.erase(line > 0 ? lines.begin() + (line - 1) : lines.end() - 1);
    write_lines(dir / file, lines);
    return file;
}

// Copies `group` into the returned function, which is stored and runs after this call has ended.
// The group lands before those already on the line, so its command is the first of that step.
std::function<void(std::string&)> prepend(const std::string& group) {
    return [group](std::string& l) { l = group + l; };
}

TEST(ContentValidator, TheShippedDataFollowsEveryRule) {
    const test::content_report r = test::check_content(shipped.string(), build_fonts.string());
    // Warnings are printed and do not fail the test. Each error is a failure of its own that does
    // not end the loop, so one run lists them all.
    for (const auto& f : r.findings) {
        if (f.error)
            ADD_FAILURE() << f.where << ": " << f.what;
        else
            std::cout << "warning: " << f.where << ": " << f.what << "\n";
    }
    for (const auto& line : r.info) std::cout << "info: " << line << "\n";
}

// One way to spoil a copy of the data. The string that `make` returns must equal the finding's
// `where` exactly, with a line number or without; `message` need only occur in the finding's text.
struct broken {
    const char* what;  // the fault
    // Breaks the copy; returns where the fault is to be reported.
    std::function<std::string(const fs::path&)> make;
    std::string message;  // a part of the report
};

// Each entry gets a fresh copy, so entries do not affect one another and their order is free. Some
// count on fixed positions in the shipped files, so moving rows there means changing the numbers
// here.
const broken faults[] = {
    // Files and their form.
    {"a world map that is missing", [](const fs::path& d) { fs::remove(d / "wm_grid.csv"); return std::string("wm_grid.csv"); },
     "file missing"},
    {"a CR line end", [](const fs::path& d) {
         auto l = lines_of(d / "story_list.csv");
         l[2] += "\r";
         write_lines(d / "story_list.csv", l);
         return std::string("story_list.csv:3");
     }, "CR"},
    {"an empty line", [](const fs::path& d) {
         auto l = lines_of(d / "main_mi_seq.csv");
         l.insert(l.begin() + 4, "");
         write_lines(d / "main_mi_seq.csv", l);
         return std::string("main_mi_seq.csv:5");
     }, "empty line"},
    {"no final newline", [](const fs::path& d) {
         const auto l = lines_of(d / "main_mi_seq.csv");
         // join puts line feeds only between lines, so the last one stays open and its number
         // equals the count of lines. The unnamed stream closes at the end of the statement,
         // before the validator reads the file.
         std::ofstream(d / "main_mi_seq.csv", std::ios::binary | std::ios::trunc) << join(l, '\n');
         return "main_mi_seq.csv:" + std::to_string(l.size());
     }, "no final newline"},
    {"a broken table row, through the table rules", [](const fs::path& d) {
         // check_content does not read this table itself, so the finding has to come through
         // check_tables; the case shows that such findings reach the report.
         edit_row(d / "data_exp.csv", 3, [](auto& f) { f[9] = "x"; });
         return std::string("data_exp.csv:3");
     }, "is not a number"},
    // The grid's shape.
    {"a short grid line", [](const fs::path& d) {
         auto l = lines_of(d / "wm_grid.csv");
         auto f = split(l[4], ',');
         f.pop_back();
         l[4] = join(f, ',');
         write_lines(d / "wm_grid.csv", l);
         return std::string("wm_grid.csv:5");
     }, "19 fields, 20 expected"},
    {"too few rows", [](const fs::path& d) {
         auto l = lines_of(d / "wm_grid.csv");
         // Rows 0 to 19 remain, so the cells with a y of 20 or more are gone, (14, 28) among them.
         // A cell that does not exist has no line, so the file alone is named.
         l.resize(20);
         write_lines(d / "wm_grid.csv", l);
         return std::string("wm_grid.csv");
     }, "no cell (14, 28)"},
    {"an empty sub-field", [](const fs::path& d) { return edit_cell(d, 3, 6, [](auto& s) { s[4] = ""; }); },
     "cell (3, 6): not exactly 8 non-empty sub-fields"},
    {"a level with a point", [](const fs::path& d) { return edit_cell(d, 3, 6, [](auto& s) { s[1] = "1.5"; }); },
     "level \"1.5\""},
    {"a level above 40", [](const fs::path& d) { return edit_cell(d, 3, 6, [](auto& s) { s[1] = "41"; }); },
     "from 1 to 40"},
    {"an unknown duration", [](const fs::path& d) { return edit_cell(d, 3, 6, [](auto& s) { s[5] = "du_once"; }); },
     "mi_du \"du_once\""},
    {"a required mission on no cell", [](const fs::path& d) {
         return edit_cell(d, 3, 6, [](auto& s) { s[6] = "nowhere"; });
     }, "required mission \"nowhere\""},
    // Fixed places and counts.
    {"a second start", [](const fs::path& d) { return edit_cell(d, 3, 6, [](auto& s) { s[2] = "0_start"; }); },
     "the start must be at (10, 17)"},
    {"a sun without its picture", [](const fs::path& d) {
         // The fault is a count over the whole grid, so the expected place is the file, and the
         // line that edit_cell returns is dropped.
         edit_cell(d, 13, 13, [](auto& s) { s[3] = "spr_none"; });
         return std::string("wm_grid.csv");
     }, "0 sun cells draw \"spr_wm_sun\""},
    {"a sun code off the sun", [](const fs::path& d) {
         return edit_cell(d, 3, 6, [](auto& s) { s[2] = "14sunreb32"; });
     }, "off the sun's four cells"},
    {"the final sun mission on a cell", [](const fs::path& d) {
         return edit_cell(d, 3, 6, [](auto& s) { s[2] = "16sunra38"; });
     }, "never stands on the grid"},
    {"no rebel base before the sun", [](const fs::path& d) {
         edit_cell(d, 15, 4, [](auto& s) { s[2] = "code"; });
         return std::string("wm_grid.csv");
     }, "\"13reb29\" stands on no cell"},
    {"a seventh droid", [](const fs::path& d) {
         edit_cell(d, 3, 6, [](auto& s) { s[2] = "droid16"; });
         return std::string("wm_grid.csv");
     }, "7 cells with \"droid\" codes"},
    {"a droid code with no boss", [](const fs::path& d) {
         return edit_cell(d, 3, 6, [](auto& s) { s[2] = "droid40"; });
     }, "contains \"droid\""},
    {"a guardian-like code", [](const fs::path& d) { return edit_cell(d, 3, 6, [](auto& s) { s[2] = "my15rag"; }); },
     "contains \"15rag\""},
    {"a tip number out of range", [](const fs::path& d) {
         return edit_cell(d, 10, 19, [](auto& s) { s[2] = "dnatip41"; });
     }, "tip code \"dnatip41\""},
    {"a one-time asteroid", [](const fs::path& d) { return edit_cell(d, 12, 17, [](auto& s) { s[5] = "du_1time"; }); },
     "an asteroid cell must be du_perma"},
    {"the robot without a dinosaur", [](const fs::path& d) {
         edit_cell(d, 0, 20, [](auto& s) { s[2] = "code"; });
         return std::string("wm_grid.csv");
     }, "\"dinrob\" needs \"din5\""},
    {"a cell picture that is not in the manifest",
     [](const fs::path& d) { return edit_cell(d, 3, 6, [](auto& s) { s[3] = "spr_wm_nothing"; }); },
     "sprite \"spr_wm_nothing\" is no sprites.csv row"},
    // The lists.
    {"a main code listed twice", [](const fs::path& d) {
         append_line(d / "main_mi_seq.csv", "03flt5");
         return std::string("main_mi_seq.csv:20");
     }, "listed twice"},
    {"the final sun mission in the main order", [](const fs::path& d) {
         append_line(d / "main_mi_seq.csv", "16sunra38");
         return std::string("main_mi_seq.csv:20");
     }, "\"16sunra38\" stands on no cell"},
    {"a main mission behind a wall", [](const fs::path& d) {
         edit_cell(d, 10, 14, [](auto& s) { s[6] = "08spcsta18"; });
         return std::string("main_mi_seq.csv:4");
     }, "\"03flt5\" cannot be reached in its turn"},
    {"a story key listed twice", [](const fs::path& d) {
         append_line(d / "story_list.csv", "03flt5,1");
         return "story_list.csv:" + std::to_string(lines_of(d / "story_list.csv").size());
     }, "listed twice"},
    {"a story key of no code", [](const fs::path& d) {
         append_line(d / "story_list.csv", "nowhere,1");
         return "story_list.csv:" + std::to_string(lines_of(d / "story_list.csv").size());
     }, "belongs to no code on the grid"},
    {"a tutorial story left out", [](const fs::path& d) {
         auto l = lines_of(d / "story_list.csv");
         l.erase(l.begin() + 1);  // 0tutwm,1
         write_lines(d / "story_list.csv", l);
         return std::string("story_list.csv");
     }, "no story key \"0tutwm_1\""},
    {"the energy field without its story", [](const fs::path& d) {
         auto l = lines_of(d / "story_list.csv");
         l.erase(l.begin() + 9);  // efield,1
         write_lines(d / "story_list.csv", l);
         return std::string("story_list.csv");
     }, "\"efield\" needs the story \"efield_1\""},
    // Manifests.
    {"a sprite listed twice", [](const fs::path& d) {
         const auto l = lines_of(d / "sprites.csv");
         append_line(d / "sprites.csv", l[static_cast<std::size_t>(line_named(d / "sprites.csv", "spr_wm_planet") - 1)]);
         return "sprites.csv:" + std::to_string(l.size() + 1);
     }, "listed twice"},
    {"a numbered sprite without its number", [](const fs::path& d) {
         // The row and its name stay; only the number goes, as -1 means none, so the search for
         // number 31 fails and the file is named.
         edit_row(d / "sprites.csv", line_named(d / "sprites.csv", "spr_wm_asteroid_cleared"), [](auto& f) { f[1] = "-1"; });
         return std::string("sprites.csv");
     }, "no sprite number 31"},
    // The puzzle stays winnable.
    {"a puzzle board enlarged beyond the blocks a game earns", [](const fs::path& d) {
         // Height (field 4), vertical origin (field 6) and cell pattern change together: 34 is
         // half of 68, so the origin stays at half the height. The fault concerns all boards
         // together, so no single row is expected as its place.
         edit_row(d / "sprites.csv", line_named(d / "sprites.csv", "spr_puzzle_base_8"), [](auto& f) {
             f[4] = "68";
             f[6] = "34";
             f[11] = "cells=##/##/##/##";
         });
         return std::string("sprites.csv");
     }, "the puzzle boards cannot all be solved with blocks of shapes"},
    {"a puzzle board no blocks can cover", [](const fs::path& d) {
         const int n = line_named(d / "sprites.csv", "spr_puzzle_base_2");
         edit_row(d / "sprites.csv", n, [](auto& f) { f[3] = "84"; f[5] = "42"; f[11] = "cells=#####"; });
         return "sprites.csv:" + std::to_string(n);
     }, "board 2 cannot be covered exactly"},
    {"an unknown mask", [](const fs::path& d) {
         const int n = line_named(d / "sprites.csv", "spr_wm_planet");
         edit_row(d / "sprites.csv", n, [](auto& f) { f[7] = "round"; });
         return "sprites.csv:" + std::to_string(n);
     }, "mask \"round\""},
    // What is pressed, dropped on or hit has a mask.
    {"an item picture that cannot be pressed", [](const fs::path& d) {
         const int n = line_named(d / "sprites.csv", "spr_item");
         // "none" is a valid mask value, so check_sprites accepts it; the expected fault is about
         // what the picture is used for.
         edit_row(d / "sprites.csv", n, [](auto& f) { f[7] = "none"; });
         return "sprites.csv:" + std::to_string(n);
     }, "\"spr_item\" has mask none, but it is the picture of"},
    {"a bin nothing can be dropped into", [](const fs::path& d) {
         const int n = line_named(d / "sprites.csv", "spr_item_bin");
         edit_row(d / "sprites.csv", n, [](auto& f) { f[7] = "none"; });
         return "sprites.csv:" + std::to_string(n);
     }, "the picture of \"item_bin\", which is dropped on"},
    {"a shield that shots pass through", [](const fs::path& d) {
         const int n = line_named(d / "sprites.csv", "spr_shield_shell");
         edit_row(d / "sprites.csv", n, [](auto& f) { f[7] = "none"; });
         return "sprites.csv:" + std::to_string(n);
     }, "the picture of \"shield_shell\", which is hit"},
    {"a sun that does not cover its four cells", [](const fs::path& d) {
         const int n = line_named(d / "sprites.csv", "spr_wm_sun");
         // Both size fields become 32 while the origin stays. That is the size of a single map
         // cell, not the 64 x 64 that check_sprites asks of the sun.
         edit_row(d / "sprites.csv", n, [](auto& f) { f[3] = f[4] = "32"; });
         return "sprites.csv:" + std::to_string(n);
     }, "\"spr_wm_sun\" must be 64 x 64"},
    {"a crew picture that stands too low for the neighbour search", [](const fs::path& d) {
         const int n = line_named(d / "sprites.csv", "spr_cha_p_9_0_idle");
         // Field 5 is the horizontal origin. At 0 the tested point lies on the picture's left
         // edge, while the box must start to the left of that point, so frame 0 already fails. The
         // check stops there and names that frame.
         edit_row(d / "sprites.csv", n, [](auto& f) { f[5] = "0"; });
         return "sprites.csv:" + std::to_string(n);
     }, "\"spr_cha_p_9_0_idle\" frame 0: its box does not cover the point 16 px above its origin"},
    {"a music piece marked as an effect", [](const fs::path& d) {
         const int n = line_named(d / "sounds.csv", "8");
         edit_row(d / "sounds.csv", n, [](auto& f) { f[2] = "sfx"; });
         return "sounds.csv:" + std::to_string(n);
     }, "sound 8 must be music"},
    {"a sound left out", [](const fs::path& d) {
         auto l = lines_of(d / "sounds.csv");
         l.erase(l.begin() + line_named(d / "sounds.csv", "67") - 1);
         write_lines(d / "sounds.csv", l);
         return std::string("sounds.csv");
     }, "no sound number 67"},
    // Story files, once their folders are shipped.
    {"a story without its files", [](const fs::path& d) {
         // All three folders go, then one comes back with a single script. With none left,
         // check_story_files would only warn and stop, and the missing file of 0tutwm_1 would not
         // be told. Its place is the line in the list, as a missing script has none.
         for (const char* f : {"story", "story_cn", "story_zh"}) fs::remove_all(d / f);
         fs::create_directories(d / "story");
         std::ofstream(d / "story" / "0_start_1.gss") << "[bg:spr_bg_story]Hello.\n";
         return std::string("story_list.csv:2");
     }, "story \"0tutwm_1\" has no file story/0tutwm_1.gss"},
    // Story scripts: each line as the story controller reads it.
    {"an unknown command", [](const fs::path& d) {
         return edit_story(d, "story/0tutwm_1.gss", 1, prepend("[cha_jump:]"));
     }, "unknown command \"cha_jump\""},
    {"a missing argument", [](const fs::path& d) {
         return edit_story(d, "story/0_start_1.gss", 5, prepend("[cha_shake:tom|3]"));
     }, "\"cha_shake\" takes 3 arguments, not 2"},
    {"a number that is not one", [](const fs::path& d) {
         return edit_story(d, "story/0_start_1.gss", 5, prepend("[cha_shake:tom|3|ten]"));
     }, "argument 3 \"ten\" is not a number"},
    {"a facing that is none", [](const fs::path& d) {
         return edit_story(d, "story/0_start_1.gss", 5, prepend("[cha_move:tom|0|0|up]"));
     }, "is no facing"},
    {"a loop flag that is no flag", [](const fs::path& d) {
         return edit_story(d, "story/0_start_1.gss", 5, prepend("[snd:snd_ring|2]"));
     }, "is not 0 or 1"},
    {"a picture that is not in the manifest", [](const fs::path& d) {
         return edit_story(d, "story/0_start_1.gss", 5, prepend("[cha_spr:tom|spr_story_nowhere|r]"));
     }, "\"spr_story_nowhere\" is no sprites.csv row"},
    {"a sound that is not in the manifest", [](const fs::path& d) {
         return edit_story(d, "story/0_start_1.gss", 5, prepend("[snd:snd_nowhere|0]"));
     }, "\"snd_nowhere\" is no sounds.csv name"},
    {"a name made nowhere", [](const fs::path& d) {
         return edit_story(d, "story/0_start_1.gss", 1, prepend("[cha_move:tom|0|0|n]"));
     }, "\"tom\" names nothing made before it"},
    {"a character addressed after clear_all", [](const fs::path& d) {
         // Groups count from left to right: clear_all removes tom before cha_shake names him in
         // the same step.
         return edit_story(d, "story/0_start_1.gss", 6, prepend("[clear_all:][cha_shake:tom|2|5]"));
     }, "\"tom\" names nothing made before it"},
    {"an object type a story cannot make", [](const fs::path& d) {
         return edit_story(d, "story/0_start_1.gss", 5, prepend("[create_obj:x|sc_story_bomb|0|0]"));
     }, "is no object type a story may create"},
    {"a \"[\" in the text", [](const fs::path& d) {
         // Added at the end, the bracket falls after the text has begun, so it counts as text and
         // not as a group.
         return edit_story(d, "story/0tutwm_1.gss", 2, [](std::string& l) { l += " [sic]"; });
     }, "the text holds a \"[\""},
    {"a group without its colon", [](const fs::path& d) {
         // The colon is needed even by a command without arguments, as [trans:] and [clear_all:]
         // in other cases show.
         return edit_story(d, "story/0tutwm_1.gss", 2, prepend("[trans]"));
     }, "the group \"[trans]\" has no \":\""},
    {"a group left open", [](const fs::path& d) {
         return edit_story(d, "story_cn/0tutwm_1.gss", 2, prepend("[trans:"));
     }, "a command group without \"]\""},
    {"the story destroying itself", [](const fs::path& d) {
         return edit_story(d, "story/0_start_1.gss", 3, prepend("[destroy_obj:bg]"));
     }, "[destroy_obj:bg] destroys the story itself"},
    {"a timed advance on the last line", [](const fs::path& d) {
         return edit_story(d, "story_zh/0_start_1.gss", 0, prepend("[auto_next:30]"));
     }, "auto_next on the last line"},
    {"a background over the map", [](const fs::path& d) {
         return edit_story(d, "story/0tutwm_1.gss", 1, prepend("[bg:spr_sc_title_controller|1|0]"));
     }, "\"bg\" in a story over another scene"},
    {"music over the cabin", [](const fs::path& d) {
         return edit_story(d, "story/0tutcab_2.gss", 1, prepend("[bgm:bgm_title]"));
     }, "\"bgm\" in a story over another scene"},
    {"a looping sound over the puzzle", [](const fs::path& d) {
         return edit_story(d, "story/0tutpuz_1.gss", 1, prepend("[snd:snd_ring|1]"));
     }, "a looping sound"},
    {"a tip offer without the offer", [](const fs::path& d) { return remove_line(d, "story/dnatip_2.gss", 2); },
     "the tip offer makes no \"sc_story_dnatip\""},
    {"a tip offer on the last line", [](const fs::path& d) { return remove_line(d, "story/dnatip_2.gss", 0); },
     "the tip offer stands on the last line"},
    {"an empty story", [](const fs::path& d) {
         // Opening with trunc and writing nothing leaves a file of zero bytes. It has no line to
         // name, so only the script is expected.
         std::ofstream(d / "story" / "0tutwm_1.gss", std::ios::binary | std::ios::trunc);
         return std::string("story/0tutwm_1.gss");
     }, "no step"},
    {"a character the font cannot draw", [](const fs::path& d) {
         // The four bytes are one UTF-8 character, so the file's form stays valid and the missing
         // glyph is the fault.
         return edit_story(d, "story_zh/0tutwm_1.gss", 2, [](std::string& l) { l += "\xF0\x9F\x9B\xB8"; });
     }, "has no glyph for"},
    // The three languages play the same steps.
    {"a translation with another command", [](const fs::path& d) {
         return edit_story(d, "story_cn/0tutwm_1.gss", 2, prepend("[trans:]"));
     }, "the commands differ from story/0tutwm_1.gss:2"},
    {"a translation with another argument", [](const fs::path& d) {
         // The shipped line must hold "|45]": without it find gives npos and replace throws
         // std::out_of_range. Both texts have 4 characters, so only one digit changes.
         return edit_story(d, "story_zh/0_start_1.gss", 2, [](std::string& l) { l.replace(l.find("|45]"), 4, "|46]"); });
     }, "the commands differ from story/0_start_1.gss:2"},
    {"a translation with a step less", [](const fs::path& d) { return remove_line(d, "story_zh/0tutwm_1.gss", 0); },
     "3 steps, story/0tutwm_1.gss has 4"},
};

TEST(ContentValidator, ABrokenCopyOfTheDataFailsAtTheFaultsFileAndLine) {
    for (const broken& b : faults) {
        const test::save_folder copy("broken_data");
        fs::copy(shipped, copy.path, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        const std::string where = b.make(copy.path);
        const test::content_report r = test::check_content(copy.path, build_fonts.string());
        // One matching error is enough, since a single fault may break several rules: the case
        // that leaves only the story folder also brings errors for story_cn and story_zh. A
        // warning with the same text does not count.
        const bool found = std::any_of(r.findings.begin(), r.findings.end(), [&](const test::table_finding& f) {
            return f.error && f.where == where && f.what.find(b.message) != std::string::npos;
        });
        std::string report;
        for (const auto& f : r.findings)
            if (f.error) report += "  " + f.where + ": " + f.what + "\n";
        EXPECT_TRUE(found) << b.what << ": expected " << where << ": ..." << b.message << "...\ngot:\n" << report;
    }
}

// Text that overflows is a warning, not an error, so these cases stand apart from `faults`, whose
// test accepts errors only. File and line are still matched exactly.
TEST(ContentValidator, AStepTooLongForTheDialogueBoxIsReported) {
    struct text_case {
        const char* what;
        std::string file;
        int line;          // 0: the last
        std::string text;  // the whole line when it starts with "[", else the text after the groups
        std::string message = "lines in the box";
    };
    // "#" starts a new line. The sentence alone wraps to two lines beside the name plate, so with
    // three more breaks the first case has five.
    const std::string long_text = "This sentence goes on and on, far longer than the box beside the name plate can show";
    const text_case cases[] = {
        {"five lines beside a name", "story/0tutwm_1.gss", 1, long_text + "#one#two#three"},
        {"four lines on the last step, which adds two", "story/0tutwm_1.gss", 0, "one#two#three#four"},
        {"a name too wide for its plate", "story/0tutwm_1.gss", 1,
         "[cha_portrait:spr_cha_p_s_tom_idle|Captain Tom of the Kestrel]Hello.", "the name plate"},
        {"an unlock text too wide for its popup", "story/02spcsta2_2.gss", 0,
         "[msg_unlock:spr_cha_p_s_swolf_idle|0|76|2|0.1|Swolf, the finest pilot of all the lanes, joined!]Hi.",
         "is wider than its popup"},
        {"a Chinese step wrapped past four lines", "story_cn/0tutwm_1.gss", 2,
         "这一句话非常非常长，长到名字旁边的对话框根本放不下，只好一行又一行地换行，"
         "换了一行又一行，一直换到第五行还没有结束，真是没完没了，再加一句就一定放不下了。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const test::save_folder copy("long_story");
        fs::copy(shipped, copy.path, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        const std::string where = edit_story(copy.path, c.file, c.line, [&](std::string& l) {
            // Keeps everything up to the last "]", so the step's commands remain and only its text
            // changes. In a line without groups rfind gives npos, npos + 1 is 0, and the whole
            // line is replaced.
            l = c.text.starts_with("[") ? c.text : l.substr(0, l.rfind(']') + 1) + c.text;
        });
        const test::content_report r = test::check_content(copy.path, build_fonts.string());
        const bool warned = std::any_of(r.findings.begin(), r.findings.end(), [&](const test::table_finding& f) {
            return !f.error && f.where == where && f.what.find(c.message) != std::string::npos;
        });
        EXPECT_TRUE(warned) << where;
    }
}

}  // namespace
