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

const fs::path shipped = fs::path(STARCREW_SOURCE_DIR) / "data";
const fs::path build_fonts = fs::path(STARCREW_DATA_DIR) / "fonts";

std::vector<std::string> lines_of(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::vector<std::string> out;
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

void write_lines(const fs::path& p, const std::vector<std::string>& lines, const std::string& end = "\n") {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    for (const auto& l : lines) out << l << end;
}

std::vector<std::string> split(const std::string& s, char d) { return test::split_keep_empty(s, d); }

std::string join(const std::vector<std::string>& v, char d) {
    std::string s;
    for (std::size_t i = 0; i < v.size(); ++i) s += (i ? std::string(1, d) : "") + v[i];
    return s;
}

// Changes the sub-fields of one world-map cell; returns where the validator should point.
std::string edit_cell(const fs::path& dir, int x, int y, const std::function<void(std::vector<std::string>&)>& f) {
    auto lines = lines_of(dir / "wm_grid.csv");
    auto fields = split(lines[static_cast<std::size_t>(y)], ',');
    auto sub = split(fields[static_cast<std::size_t>(x)], '|');
    f(sub);
    fields[static_cast<std::size_t>(x)] = join(sub, '|');
    lines[static_cast<std::size_t>(y)] = join(fields, ',');
    write_lines(dir / "wm_grid.csv", lines);
    return "wm_grid.csv:" + std::to_string(y + 1);
}

// The line (from 1) of a manifest row by its first field.
int line_named(const fs::path& file, const std::string& first) {
    const auto lines = lines_of(file);
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (split(lines[i], ',')[0] == first) return static_cast<int>(i) + 1;
    ADD_FAILURE() << first << " not in " << file;
    return 0;
}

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

TEST(ContentValidator, TheShippedDataFollowsEveryRule) {
    const test::content_report r = test::check_content(shipped.string(), build_fonts.string());
    for (const auto& f : r.findings) {
        if (f.error)
            ADD_FAILURE() << f.where << ": " << f.what;
        else
            std::cout << "warning: " << f.where << ": " << f.what << "\n";
    }
    for (const auto& line : r.info) std::cout << "info: " << line << "\n";
}

struct broken {
    const char* what;  // the fault
    // Breaks the copy; returns where the fault is to be reported.
    std::function<std::string(const fs::path&)> make;
    std::string message;  // a part of the report
};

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
         std::ofstream(d / "main_mi_seq.csv", std::ios::binary | std::ios::trunc) << join(l, '\n');
         return "main_mi_seq.csv:" + std::to_string(l.size());
     }, "no final newline"},
    {"a broken table row, through the table rules", [](const fs::path& d) {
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
    {"a required mission on no cell", [](const fs::path& d) { return edit_cell(d, 3, 6, [](auto& s) { s[6] = "nowhere"; }); },
     "required mission \"nowhere\""},
    // Fixed places and counts.
    {"a second start", [](const fs::path& d) { return edit_cell(d, 3, 6, [](auto& s) { s[2] = "0_start"; }); },
     "the start must be at (10, 17)"},
    {"a sun without its picture", [](const fs::path& d) {
         edit_cell(d, 13, 13, [](auto& s) { s[3] = "spr_none"; });
         return std::string("wm_grid.csv");
     }, "0 sun cells draw \"spr_wm_sun\""},
    {"a sun code off the sun", [](const fs::path& d) { return edit_cell(d, 3, 6, [](auto& s) { s[2] = "14sunreb32"; }); },
     "off the sun's four cells"},
    {"the final sun mission on a cell", [](const fs::path& d) { return edit_cell(d, 3, 6, [](auto& s) { s[2] = "16sunra38"; }); },
     "never stands on the grid"},
    {"no rebel base before the sun", [](const fs::path& d) {
         edit_cell(d, 15, 4, [](auto& s) { s[2] = "code"; });
         return std::string("wm_grid.csv");
     }, "\"13reb29\" stands on no cell"},
    {"a seventh droid", [](const fs::path& d) {
         edit_cell(d, 3, 6, [](auto& s) { s[2] = "droid16"; });
         return std::string("wm_grid.csv");
     }, "7 cells with \"droid\" codes"},
    {"a droid code with no boss", [](const fs::path& d) { return edit_cell(d, 3, 6, [](auto& s) { s[2] = "droid40"; }); },
     "contains \"droid\""},
    {"a guardian-like code", [](const fs::path& d) { return edit_cell(d, 3, 6, [](auto& s) { s[2] = "my15rag"; }); },
     "contains \"15rag\""},
    {"a tip number out of range", [](const fs::path& d) { return edit_cell(d, 10, 19, [](auto& s) { s[2] = "dnatip41"; }); },
     "tip code \"dnatip41\""},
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
         edit_row(d / "sprites.csv", line_named(d / "sprites.csv", "spr_wm_asteroid_cleared"), [](auto& f) { f[1] = "-1"; });
         return std::string("sprites.csv");
     }, "no sprite number 31"},
    {"an unknown mask", [](const fs::path& d) {
         const int n = line_named(d / "sprites.csv", "spr_wm_planet");
         edit_row(d / "sprites.csv", n, [](auto& f) { f[7] = "round"; });
         return "sprites.csv:" + std::to_string(n);
     }, "mask \"round\""},
    {"a sun that does not cover its four cells", [](const fs::path& d) {
         const int n = line_named(d / "sprites.csv", "spr_wm_sun");
         edit_row(d / "sprites.csv", n, [](auto& f) { f[3] = f[4] = "32"; });
         return "sprites.csv:" + std::to_string(n);
     }, "\"spr_wm_sun\" must be 64 x 64"},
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
         for (const char* f : {"story", "story_cn", "story_zh"}) fs::remove_all(d / f);
         fs::create_directories(d / "story");
         std::ofstream(d / "story" / "0_start_1.gss") << "[bg:spr_bg_story]Hello.\n";
         return std::string("story_list.csv:2");
     }, "story \"0tutwm_1\" has no file story/0tutwm_1.gss"},
};

TEST(ContentValidator, ABrokenCopyOfTheDataFailsAtTheFaultsFileAndLine) {
    for (const broken& b : faults) {
        const test::save_folder copy("broken_data");
        fs::copy(shipped, copy.path, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        const std::string where = b.make(copy.path);
        const test::content_report r = test::check_content(copy.path, build_fonts.string());
        const bool found = std::any_of(r.findings.begin(), r.findings.end(), [&](const test::table_finding& f) {
            return f.error && f.where == where && f.what.find(b.message) != std::string::npos;
        });
        std::string report;
        for (const auto& f : r.findings)
            if (f.error) report += "  " + f.where + ": " + f.what + "\n";
        EXPECT_TRUE(found) << b.what << ": expected " << where << ": ..." << b.message << "...\ngot:\n" << report;
    }
}

}  // namespace
