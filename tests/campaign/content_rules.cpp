/*
 * Checks a data folder against rules within and between its files and returns located errors and
 * warnings. check_content first takes over the table findings, then reads the manifests and hands
 * their records to the separate checks. These append to one content_findings, so a run goes on
 * past the first fault. The sprite check runs before the font, world map and story checks because
 * they need the set of sprite names it yields. A missing manifest is reported by the read itself,
 * and the sprite, sound and font checks then leave early.
 */
#include "content_rules.hpp"

#include <filesystem>
#include <map>
#include <set>

#include "assets/pictures.hpp"
#include "content_files.hpp"
#include "mask_rules.hpp"
#include "puzzle_supply_rules.hpp"
#include "story_rules.hpp"
#include "world_map_rules.hpp"

namespace test {

namespace {

namespace fs = std::filesystem;

const char* const story_folders[] = {"story", "story_cn", "story_zh"};

const std::set<std::string> sprite_styles = {
    "unit", "egg",  "ghost", "boss", "shot",  "beam",         "shield",      "fx",   "ring",   "icon",  "button", "panel",
    "tile", "bar",  "glyphs", "puzzle_block", "puzzle_base", "room", "planet", "star", "text",  "solid",  "blank",
    "machine", "story_bg", "portrait", "figure"};

// ---------------------------------------------------------------- sprites.csv

struct sprite_row {
    // Points into the records of the content_file given to check_sprites, so that file must
    // outlive the returned map and stay unchanged.
    const content_record* r;
    int frames = 0, w = 0, h = 0, xo = 0, yo = 0;
};

std::map<std::string, sprite_row> check_sprites(const content_file& f, const content_file& stats,
                                               content_findings& out) {
    std::map<std::string, sprite_row> rows;
    if (!f.present) return rows;
    check_field_counts(f, 13, false, {1, 2, 3, 4, 5, 6}, out);
    std::map<std::string, const content_record*> numbers;
    for (const auto& r : f.records) {
        // Text that is not a plain decimal becomes 0, since std::stod would throw on "abc";
        // check_field_counts has already told it. A fraction is cut, so "12.7" gives 12. A 0 for
        // frames or size also fails the tests below.
        const auto num = [&](std::size_t k) { return plain_decimal(r.at(k)) ? static_cast<int>(std::stod(r.at(k))) : 0; };
        const sprite_row s{&r, num(2), num(3), num(4), num(5), num(6)};
        // emplace keeps the first row of a name, so the error falls on the later line and the
        // shape checks see the first row's values.
        if (!rows.emplace(r.at(0), s).second) out.error(f.at(r), "sprite " + quoted(r.at(0)) + " is listed twice");
        if (r.at(1) != "-1" && !numbers.emplace(r.at(1), &r).second)
            out.error(f.at(r), "sprite number " + r.at(1) + " is taken twice");
        if (s.frames < 1) out.error(f.at(r), "frames must be 1 or more");
        if (s.w <= 0 || s.h <= 0) out.error(f.at(r), "size must be above 0");
        if (r.at(7) != "bbox" && r.at(7) != "precise" && r.at(7) != "none")
            out.error(f.at(r), "mask " + quoted(r.at(7)) + " is not bbox, precise or none");
        if (!sprite_styles.contains(r.at(8))) out.error(f.at(r), "style " + quoted(r.at(8)) + " is unknown");
    }
    // Numbers are matched as text, so a row numbered "07" would not satisfy 7. An absent row has
    // no line, so only the file is named.
    for (const char* n : {"7", "8", "9", "10", "31", "120", "723"})
        if (!numbers.contains(n)) out.error(f.name, std::string("no sprite number ") + n);

    // Names built at run time.
    std::vector<std::string> needed;
    for (const auto& r : stats.records) {
        // The first three fields make the kind: p, 1, 1 gives p_1_1, which needs
        // spr_cha_p_1_1_idle. The kind p_0_none needs no picture.
        const std::string kind = r.at(0) + "_" + r.at(1) + "_" + r.at(2);
        if (kind != "p_0_none") needed.push_back("spr_cha_" + kind + "_idle");
    }
    for (int g = 0; g <= 9; ++g) needed.push_back("spr_cha_p_2_" + std::to_string(g) + "_nobul");
    needed.push_back("spr_cha_e_c_bomb_nobul");
    for (int k = 1; k <= 10; ++k) needed.push_back("spr_cabin_feed_" + std::to_string(k));
    needed.push_back("spr_cabin_feed_100");
    needed.push_back("spr_cabin_feed_101");
    for (int k = 1; k <= 15; ++k) needed.push_back("spr_puzzle_base_" + std::to_string(k));
    for (const char* n : {"spr_cha_e_a_saber_atk_swing", "spr_cha_e_z_boss_arc_ai_atk", "spr_cha_e_z_boss_dinorobo_atk1",
                          "spr_cha_e_z_boss_dinorobo_atk2", "spr_cha_e_z_boss_blonde1_atk1",
                          "spr_cha_e_z_boss_blonde1_atk2", "spr_cha_e_z_boss_blonde2_atk1",
                          "spr_cha_e_z_boss_blonde2_atk2", "spr_cha_e_z_boss_ra_atk1", "spr_cha_e_z_boss_ra_atk2",
                          // what a world-map cell draws
                          "spr_wm_block", "spr_wm_block_hide", "spr_wm_block_ready", "spr_wm_block_ready_red",
                          "spr_wm_sun", "spr_wm_sun_dark", "spr_wm_asteroid_cleared"})
        needed.emplace_back(n);
    for (const auto& n : needed)
        if (!rows.contains(n)) out.error(f.name, "no sprite " + quoted(n));
    // Language versions come in threes.
    for (const auto& [name, s] : rows)
        for (const char* lang : {"_en", "_cn", "_zh"}) {
            // The length test comes first because size() - 3 is unsigned and would wrap for a
            // shorter name.
            if (name.size() < 3 || name.compare(name.size() - 3, 3, lang) != 0) continue;
            const std::string base = name.substr(0, name.size() - 3);
            // For spr_x_cn the base is spr_x, and its _en, _cn and _zh rows must all be listed. If
            // only _zh is missing, both rows that are present report it.
            for (const char* other : {"_en", "_cn", "_zh"})
                if (!rows.contains(base + other)) out.error(f.at(*s.r), quoted(name) + " has no " + quoted(base + other));
        }
    // The world map's cells are 32 × 32 at origin (16, 16); the sun covers four of them.
    const auto shape = [&](const std::string& name, int w, int h, int xo, int yo) {
        // A missing picture returns quietly because the search over `needed` has told it already.
        const auto it = rows.find(name);
        if (it == rows.end()) return;
        const sprite_row& s = it->second;
        if (s.w != w || s.h != h || s.xo != xo || s.yo != yo)
            out.error(f.at(*s.r), quoted(name) + " must be " + std::to_string(w) + " x " + std::to_string(h) +
                                      " with origin (" + std::to_string(xo) + ", " + std::to_string(yo) + ")");
    };
    // rfind with start 0 can match only at the beginning, so this is a prefix test that takes in
    // spr_wm_block_hide and the other block pictures.
    for (const auto& [name, s] : rows)
        if (name.rfind("spr_wm_block", 0) == 0 || name == "spr_wm_asteroid_cleared") shape(name, 32, 32, 16, 16);
    shape("spr_wm_sun", 64, 64, 16, 16);
    shape("spr_wm_sun_dark", 64, 64, 16, 16);
    if (const auto it = rows.find("spr_wm_asteroid_cleared"); it != rows.end() && it->second.frames < 4)
        out.error(f.at(*it->second.r), "the cleared asteroid starts at a random frame 0 to 3: 4 frames or more");
    return rows;
}

// ---------------------------------------------------------------- crew pictures

// The healers find their neighbours by a point 32 px above the feet (16 picture pixels at the
// battle's scale 2): every crew idle picture's box must cover it, on every frame.
void check_crew_idle_boxes(const std::string& data_dir, const content_file& f, const content_file& stats,
                           content_findings& out) {
    if (!f.present) return;
    std::map<std::string, const content_record*> by_name;
    for (const auto& r : f.records) by_name.emplace(r.at(0), &r);
    assets::picture_labels labels(data_dir, [](const std::string&) {});
    for (const auto& k : stats.records) {
        if (k.at(0) != "p" || k.at(2) == "egg" || k.at(2) == "none") continue;
        const std::string name = "spr_cha_p_" + k.at(1) + "_" + k.at(2) + "_idle";
        const auto it = by_name.find(name);
        if (it == by_name.end()) continue;  // told above
        std::string line, error;
        for (const std::string& field : it->second->fields) line += (line.empty() ? "" : ",") + field;
        const auto row = assets::parse_picture_row(line, error);
        if (!row) continue;  // the pictures' own tests tell it
        const platform::sprite spr = assets::generate_picture(*row, labels);
        // Inside the box with a pixel to spare, not on its edge.
        const int px = spr.xorigin, py = spr.yorigin - 16;
        for (int fr = 0; fr < spr.frame_count(); ++fr) {
            // A precise mask is tested with each frame's own box; any other mask uses the sprite's
            // one box for all frames.
            const platform::rect_i b = spr.mask == platform::mask_kind::precise ? spr.frames[fr].bbox : spr.bbox;
            // With a box from left 10 to right 30, px may be 11 to 30, while 10 itself fails. The
            // same holds for py between top and bottom, and an empty box fails outright.
            if (b.empty() || px <= b.left || px > b.right || py <= b.top || py > b.bottom) {
                out.error(f.at(*it->second), quoted(name) + " frame " + std::to_string(fr) +
                                                 ": its box does not cover the point 16 px above its origin");
                break;
            }
        }
    }
}

// ---------------------------------------------------------------- sounds.csv and fonts.csv

void check_sounds(const content_file& f, content_findings& out) {
    if (!f.present) return;
    check_field_counts(f, 8, false, {0, 4, 5}, out);
    std::map<std::string, const content_record*> numbers, names;
    for (const auto& r : f.records) {
        if (!numbers.emplace(r.at(0), &r).second) out.error(f.at(r), "sound number " + r.at(0) + " is taken twice");
        if (!names.emplace(r.at(1), &r).second) out.error(f.at(r), "sound name " + quoted(r.at(1)) + " is taken twice");
        if (r.at(2) != "sfx" && r.at(2) != "music") out.error(f.at(r), "kind " + quoted(r.at(2)) + " is not sfx or music");
        if (r.at(2) == "music" && r.at(0) == "0") out.error(f.at(r), "music never has number 0");
    }
    std::vector<int> needed = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 13, 16, 17};
    for (int n = 21; n <= 27; ++n) needed.push_back(n);
    needed.push_back(30);
    needed.push_back(31);
    for (int n = 35; n <= 62; ++n) needed.push_back(n);
    for (int n = 64; n <= 68; ++n) needed.push_back(n);
    const std::set<int> music = {8, 21, 22, 23, 24, 25, 26, 27, 30, 31};
    for (const int n : needed) {
        // The kind is checked both ways: 8 is in `music`, so kind sfx is an error there, and 13 is
        // not, so kind music is an error there.
        const auto it = numbers.find(std::to_string(n));
        if (it == numbers.end())
            out.error(f.name, "no sound number " + std::to_string(n));
        else if (music.contains(n) != (it->second->at(2) == "music"))
            out.error(f.at(*it->second), "sound " + std::to_string(n) + (music.contains(n) ? " must" : " must not") +
                                             " be music");
    }
}

// An empty fonts_dir or an empty sprite set turns off the matching test. The set is empty when
// sprites.csv is missing, so that one fault does not bring an error for each sprite font.
void check_fonts(const content_file& f, const std::set<std::string>& sprites, const std::string& fonts_dir,
                 content_findings& out) {
    if (!f.present) return;
    check_field_counts(f, 5, false, {3}, out);
    for (const auto& r : f.records) {
        if (r.at(1) == "ttf") {
            if (!fonts_dir.empty() && !fs::exists(fs::path(fonts_dir) / r.at(2)))
                out.error(f.at(r), "font file " + quoted(r.at(2)) + " is not in the build's fonts folder");
        } else if (r.at(1) == "sprite") {
            if (!sprites.empty() && !sprites.contains(r.at(2)))
                out.error(f.at(r), "sprite font " + quoted(r.at(2)) + " is no sprites.csv row");
        } else {
            out.error(f.at(r), "kind " + quoted(r.at(1)) + " is not ttf or sprite");
        }
    }
}

// ---------------------------------------------------------------- story files

void check_story_files(const std::string& data_dir, const content_file& stories, const content_file& sounds,
                       const std::set<std::string>* sprites, const std::string& fonts_dir, content_findings& out) {
    // With none of the folders the story checks end in one warning. Once one of them exists, each
    // of the others that is missing is an error.
    bool any = false;
    for (const char* d : story_folders) any = any || fs::is_directory(fs::path(data_dir) / d);
    if (!any) {
        out.warn("story", "no story folders yet: the story-file checks wait for them");
        return;
    }
    std::map<std::string, std::string> keys;  // key -> where it is listed
    // Fields 0 and 1 make the key: 03flt5,1 gives 03flt5_1. A key listed twice keeps its first
    // place.
    for (const auto& r : stories.records) keys.emplace(r.at(0) + "_" + r.at(1), stories.at(r));
    // Added by hand so that the key counts even when story_list.csv does not hold it; otherwise
    // its files would be warned about as belonging to no story. The text takes the place of file
    // and line in a report.
    keys.emplace("dnatip_2", "the tip offer");
    for (const char* d : story_folders) {
        const fs::path folder = fs::path(data_dir) / d;
        if (!fs::is_directory(folder)) {
            out.error(d, "story folder missing");
            continue;
        }
        for (const auto& [key, where] : keys)
            if (!fs::exists(folder / (key + ".gss")))
                out.error(where, "story " + quoted(key) + " has no file " + std::string(d) + "/" + key + ".gss");
        // The other direction only warns. The stem is the name without its extension, so
        // 03flt5_1.gss is looked up as 03flt5_1.
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().extension() != ".gss" || !keys.contains(entry.path().stem().string()))
                out.warn(std::string(d) + "/" + entry.path().filename().string(), "a file of no story key");
    }
    std::vector<std::string> listed;
    for (const auto& [key, where] : keys) listed.push_back(key);
    std::set<std::string> sound_names;
    for (const auto& r : sounds.records) sound_names.insert(r.at(1));
    check_story_scripts({data_dir, listed, sprites, sounds.present ? &sound_names : nullptr, fonts_dir}, out);
}

}  // namespace

content_report check_content(const std::string& data_dir, const std::string& fonts_dir) {
    content_findings out;
    for (auto& f : check_tables(data_dir)) out.out.push_back(std::move(f));
    if (!fs::is_directory(fs::path(data_dir) / "evo")) out.error("evo", "folder missing");

    const content_file grid = read_content_file(data_dir, "wm_grid.csv", ',', out);
    const content_file main_seq = read_content_file(data_dir, "main_mi_seq.csv", ',', out);
    const content_file stories = read_content_file(data_dir, "story_list.csv", ',', out);
    const content_file sprites = read_content_file(data_dir, "sprites.csv", ',', out);
    const content_file sounds = read_content_file(data_dir, "sounds.csv", ',', out);
    const content_file fonts = read_content_file(data_dir, "fonts.csv", ',', out);
    // Form faults from this read go to a collector that is never copied to `out`, and the file is
    // not required here, so the read adds nothing to the report. Its records only supply the kinds
    // for the checks below.
    content_findings told_by_the_table_rules;
    const content_file stats = read_content_file(data_dir, "data_stat_p.csv", ',', told_by_the_table_rules, false);

    check_field_counts(main_seq, 1, true, {}, out);
    check_field_counts(stories, 2, true, {}, out);
    const auto sprite_rows = check_sprites(sprites, stats, out);
    check_crew_idle_boxes(data_dir, sprites, stats, out);
    std::set<std::string> sprite_names;
    for (const auto& [name, row] : sprite_rows) sprite_names.insert(name);
    check_sounds(sounds, out);
    check_fonts(fonts, sprite_names, fonts_dir, out);
    check_world_map({grid, main_seq, stories, sprites.present ? &sprite_names : nullptr}, out);
    check_puzzle_supply(sprites, grid, out);
    check_masks(sprites, pictures_that_need_masks(), out);
    check_story_files(data_dir, stories, sounds, sprites.present ? &sprite_names : nullptr, fonts_dir, out);

    double crew_kinds = 0;
    for (const auto& r : stats.records) crew_kinds += r.at(0) == "p" ? 1 : 0;
    // to_string of a double would print six decimals, such as 12.000000, hence the cast.
    out.info.push_back("crew-discovery total: " + std::to_string(static_cast<int>(crew_kinds)) + " crew kinds");
    return {std::move(out.out), std::move(out.info)};
}

}  // namespace test
