// The generated pictures: the shipped manifest, the sizes the rules depend on, masks, fonts and
// the faults a manifest can hold.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "assets/pictures.hpp"
#include "platform/data_files.hpp"

namespace {

struct loaded {
    platform::sprite_bank bank;
    std::vector<std::string> log;
    int added = 0;
};

loaded load(const std::string& dir = STARCREW_DATA_DIR) {
    loaded l;
    // The log is kept with the bank, so a test can check for silence or for an exact message.
    l.added = assets::load_pictures(l.bank, dir, [&](const std::string& line) { l.log.push_back(line); });
    return l;
}

const loaded& shipped() {
    // Generating is done once, on first use, and the tests share the result. It is const, so no
    // test can change what another one sees.
    static const loaded l = load();
    return l;
}

const platform::sprite& need(const std::string& name) {
    const int i = shipped().bank.find(name);
    // Throwing makes a missing name fail the test with that name, where get would have been asked
    // for index -1.
    if (i < 0) throw std::runtime_error("missing picture " + name);
    return *shipped().bank.get(i);
}

bool blank(const platform::sprite_frame& f) {
    // Only alpha counts, so a pixel with colour bits but alpha 0 is still blank.
    for (const uint32_t p : f.pixels)
        if (p >> 24) return false;
    return true;
}

// A scratch data folder holding one sprites.csv, removed afterwards.
class scratch_data {
public:
    explicit scratch_data(const std::string& csv) {
        // The object's address keeps two folders in one test apart, as the label test needs.
        // current_test_info() is null outside a test, so make one only while a test runs.
        dir_ = std::filesystem::temp_directory_path() /
               ("starcrew_pictures_" + std::to_string(reinterpret_cast<uintptr_t>(this)) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
        // The temporary stream closes at the end of this statement, so the file is complete before
        // anything loads it.
        std::ofstream(dir_ / "sprites.csv", std::ios::binary) << csv;
    }
    ~scratch_data() {
        // With an error_code, a failed removal cannot throw from the destructor.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    std::string path() const { return dir_.string(); }
    // Call this at most once for a folder: copy_file throws when the target exists.
    void add_fonts_from(const std::string& data_dir) {
        std::filesystem::create_directories(dir_ / "fonts");
        for (const char* f : {"DejaVuSans-Bold.ttf", "wqy-microhei.ttc"})
            std::filesystem::copy_file(std::filesystem::path(data_dir) / "fonts" / f, dir_ / "fonts" / f);
    }

private:
    std::filesystem::path dir_;
};

}  // namespace

TEST(pictures_manifest, loads_every_row_without_a_logged_fault) {
    const loaded& l = shipped();
    for (const std::string& line : l.log) ADD_FAILURE() << line;
    const auto lines = platform::read_data_lines(STARCREW_DATA_DIR, "sprites.csv");
    ASSERT_TRUE(lines);
    // As many pictures as lines means that no row was skipped, and the equal bank size below means
    // that none replaced another.
    EXPECT_EQ(l.added, static_cast<int>(lines->size()));
    EXPECT_EQ(l.bank.size(), l.added);
}

TEST(pictures_manifest, keeps_the_csv_rules) {
    const auto text = platform::read_data_text(STARCREW_DATA_DIR, "sprites.csv");
    ASSERT_TRUE(text);
    // back() on an empty string is undefined, so this has to stop the test first.
    ASSERT_FALSE(text->empty());
    EXPECT_EQ(text->back(), '\n');
    EXPECT_EQ(text->find('\r'), std::string::npos);
    EXPECT_EQ(text->find("\n\n"), std::string::npos);
    // compare gives 0 for a match, so the file must not start with the UTF-8 byte order mark.
    EXPECT_NE(text->compare(0, 3, "\xEF\xBB\xBF"), 0);
}

TEST(pictures_manifest, two_loads_give_identical_pixels) {
    // A second full generation, compared with the shared one, would show pixels that hang on
    // leftover state or on chance.
    const loaded again = load();
    const loaded& first = shipped();
    // The loop indexes both banks up to the first one's size, so a difference has to end the test
    // here.
    ASSERT_EQ(again.bank.size(), first.bank.size());
    for (int i = 0; i < first.bank.size(); ++i) {
        const platform::sprite& a = *first.bank.get(i);
        const platform::sprite& b = *again.bank.get(i);
        ASSERT_EQ(a.name, b.name);
        ASSERT_EQ(a.frame_count(), b.frame_count()) << a.name;
        for (int f = 0; f < a.frame_count(); ++f) EXPECT_EQ(a.frames[f].pixels, b.frames[f].pixels) << a.name << " frame " << f;
    }
}

TEST(pictures_manifest, sizes_frames_and_origins_the_rules_depend_on) {
    struct row {
        const char* name;
        int frames, w, h, ox, oy;  // -1: any
        platform::mask_kind mask;
    };
    using mk = platform::mask_kind;
    // The mask has no "any" value and is checked in every row; the numbers are checked only where
    // they are not negative.
    const row rows[] = {
        {"spr_trans_black", 1, 10, 10, -1, -1, mk::bbox},
        {"spr_sc_title_controller", 1, 480, 854, 0, 227, mk::none},
        {"spr_popup_msg_confirmation", 1, 140, 84, 70, 0, mk::bbox},
        {"spr_wm_block", 1, 32, 32, 16, 16, mk::bbox},
        {"spr_wm_sun", 1, 64, 64, 16, 16, mk::none},
        {"spr_wm_sun_dark", 1, 64, 64, 16, 16, mk::none},
        {"spr_cabin_cabin", 5, 240, 140, 0, 0, mk::none},
        {"spr_cabin_bridge", 1, 240, 110, 0, 0, mk::none},
        {"spr_puzzle_block", 5, 48, 48, 24, 24, mk::precise},
        {"spr_item", 15, -1, -1, -1, -1, mk::bbox},
        {"spr_cabin_but_feed", 11, -1, -1, -1, -1, mk::bbox},
        {"spr_cabin_but_egg", 10, -1, -1, -1, -1, mk::bbox},
        {"spr_wm_but_round", 7, -1, -1, -1, -1, mk::bbox},
        {"spr_pause_but_vol", 3, -1, -1, -1, -1, mk::bbox},
        {"spr_but_control_option_tilt", 2, -1, -1, -1, -1, mk::bbox},
        {"spr_but_control_option_but", 2, -1, -1, -1, -1, mk::bbox},
        {"spr_but_lang_en", 2, -1, -1, -1, -1, mk::bbox},
        {"spr_but_lang_cn", 2, -1, -1, -1, -1, mk::bbox},
        {"spr_but_lang_zh", 2, -1, -1, -1, -1, mk::bbox},
        {"spr_cabin_checkbox", 2, -1, -1, -1, -1, mk::bbox},
        {"spr_cabin_but_select_all_en", 2, -1, -1, -1, -1, mk::bbox},
        {"spr_but_box_back", 2, -1, -1, -1, -1, mk::bbox},
        {"spr_but_box_next", 2, -1, -1, -1, -1, mk::bbox},
        {"spr_item_khajiit", 2, -1, -1, -1, -1, mk::bbox},
        {"spr_gacha_ball", 4, -1, -1, -1, -1, mk::none},
        {"spr_gacha_ball_spit", 4, -1, -1, -1, -1, mk::none},
        {"spr_gacha_ball_a", 4, -1, -1, -1, -1, mk::none},
        {"spr_gacha_ball_b", 4, -1, -1, -1, -1, mk::none},
        {"spr_shot_bullet_laser_pt", 3, 16, -1, -1, -1, mk::precise},
        {"spr_shot_bolt_piece", 4, 16, -1, 0, -1, mk::precise},
        {"spr_shot_flame", -1, 16, -1, 0, -1, mk::precise},
        {"spr_shot_b_hurdle", -1, 204, 6, 0, 3, mk::precise},
        {"spr_shot_bullet_laser_fullscreen", -1, 160, 8, 0, 4, mk::precise},
        {"spr_cha_e_z_asteroid_idle", 4, -1, -1, -1, -1, mk::precise},
        {"spr_cha_e_z_mine_emp_idle", 4, -1, -1, -1, -1, mk::bbox},
        {"spr_fx_muzzle", 4, 16, 16, 8, 8, mk::none},
        {"spr_font_classic_t", 95, -1, -1, -1, -1, mk::none},
        {"spr_font_classic_13", 95, -1, -1, -1, -1, mk::none},
        {"spr_cha_p_1_1_idle", -1, 32, 32, 16, 32, mk::bbox},
        {"spr_cha_e_a_1s_idle", -1, 32, 32, 16, 16, mk::bbox},
        {"spr_cha_e_z_boss_ra_idle", -1, 48, 48, 24, 24, mk::bbox},
        {"spr_beacon", -1, -1, -1, 8, 16, mk::none},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        const platform::sprite& s = need(r.name);
        if (r.frames >= 0) EXPECT_EQ(s.frame_count(), r.frames);
        if (r.w >= 0) EXPECT_EQ(s.width, r.w);
        if (r.h >= 0) EXPECT_EQ(s.height, r.h);
        if (r.ox >= 0) EXPECT_EQ(s.xorigin, r.ox);
        if (r.oy >= 0) EXPECT_EQ(s.yorigin, r.oy);
        EXPECT_EQ(s.mask, r.mask);
        // Other tests index pixels as y * width + x, which stays in range only while each frame
        // has exactly width * height of them.
        for (const auto& f : s.frames) EXPECT_EQ(f.pixels.size(), static_cast<size_t>(s.width) * s.height);
    }
    // The no-shoot sign copies the emp mine's geometry, frame for frame.
    const platform::sprite& mine = need("spr_cha_e_z_mine_emp_idle");
    const platform::sprite& sign = need("spr_sign_noshoot");
    EXPECT_EQ(sign.frame_count(), mine.frame_count());
    EXPECT_EQ(sign.width, mine.width);
    EXPECT_EQ(sign.height, mine.height);
    EXPECT_EQ(sign.xorigin, mine.xorigin);
    EXPECT_EQ(sign.yorigin, mine.yorigin);
}

TEST(pictures_manifest, pointers_have_their_origin_at_the_tip) {
    for (const char* name : {"spr_beacon", "spr_hand_cursor"}) {
        const platform::sprite& s = need(name);
        const platform::sprite_frame& f = s.frames[0];
        // The lowest ink is the tip, and it lies within a pixel of the origin.
        ASSERT_FALSE(f.bbox.empty()) << name;
        // bottom is the last inked row, so bottom + 1 is the edge beneath it. An origin of 16
        // accepts a last row from 14 to 16.
        EXPECT_LE(std::abs(f.bbox.bottom + 1 - s.yorigin), 1) << name;
        bool tip = false;
        // The origin lies on the line between two columns, so either may hold the tip: at origin
        // 8, columns 7 and 8.
        for (int x = s.xorigin - 1; x <= s.xorigin; ++x)
            if (x >= 0 && x < s.width && f.solid[f.bbox.bottom * s.width + x]) tip = true;
        EXPECT_TRUE(tip) << name;
    }
}

TEST(pictures_manifest, animations_have_the_frames_their_users_step_through) {
    struct at_least {
        const char* name;
        int frames;
    };
    const at_least rows[] = {
        {"spr_cha_p_g_1_idle", 4}, {"spr_cha_p_g_2_idle", 4}, {"spr_cha_p_g_3_idle", 4}, {"spr_cha_p_g_4_idle", 4},
        {"spr_cha_p_3_10_atk", 5}, {"spr_cha_p_2_6_atk", 2}, {"spr_cha_p_1_egg_idle", 2}, {"spr_beacon", 4},
        {"spr_hand_cursor", 2}, {"spr_fx_muzzle", 2}, {"spr_wm_asteroid_cleared", 4}, {"spr_item_arrow", 2},
        {"spr_cha_e_z_boss_arc_ai_atk", 3}, {"spr_cha_e_z_boss_dinorobo_atk1", 4}, {"spr_cha_e_z_boss_dinorobo_atk2", 3},
        {"spr_cha_e_z_boss_blonde1_atk1", 2}, {"spr_cha_e_z_boss_blonde1_atk2", 3}, {"spr_cha_e_z_boss_ra_atk1", 2},
        {"spr_cha_e_z_boss_dino4_atk", 3}, {"spr_shot_sentry_gun", 2},
    };
    // These are lower bounds: a picture may gain frames, but losing one would leave a step without
    // its picture.
    for (const at_least& r : rows) EXPECT_GE(need(r.name).frame_count(), r.frames) << r.name;
}

TEST(pictures_manifest, numbered_pictures_are_found_by_number) {
    const platform::sprite_bank& bank = shipped().bank;
    const std::pair<int, const char*> numbered[] = {{7, "spr_star_1"}, {8, "spr_star_2"}, {9, "spr_star_3"},
        {10, "spr_star_4"}, {31, "spr_wm_asteroid_cleared"}, {120, "spr_fx_muzzle"}, {723, "spr_puzzle_piece"}};
    for (const auto& [n, name] : numbered) {
        const int i = bank.find_number(n);
        // Stops before get is given -1, whose null result would be dereferenced.
        ASSERT_GE(i, 0) << n;
        EXPECT_EQ(bank.get(i)->name, name);
    }
    // -1 marks a picture without a number, so it must not find the first of those.
    EXPECT_EQ(bank.find_number(-1), -1);
    EXPECT_EQ(bank.find_number(11), -1);
}

TEST(pictures_manifest, every_kind_has_an_idle_picture_and_language_pictures_come_in_threes) {
    const auto lines = platform::read_data_lines(STARCREW_DATA_DIR, "data_stat_p.csv");
    ASSERT_TRUE(lines);
    for (const std::string& line : *lines) {
        const auto f = platform::split_csv_line(line);
        // The first three fields are joined next, so a short row has to end the test here.
        ASSERT_GE(f.size(), 3u);
        // Fields "p", "0" and "none" join to "p_0_none", the one kind that is let off below.
        const std::string kind = f[0] + "_" + f[1] + "_" + f[2];
        if (kind == "p_0_none") continue;
        EXPECT_GE(shipped().bank.find("spr_cha_" + kind + "_idle"), 0) << kind;
    }
    const platform::sprite_bank& bank = shipped().bank;
    for (int i = 0; i < bank.size(); ++i) {
        const std::string& n = bank.get(i)->name;
        for (const char* lang : {"_en", "_cn", "_zh"}) {
            // The size test comes first because size() - 3 would wrap round for a shorter name.
            if (n.size() < 3 || n.compare(n.size() - 3, 3, lang) != 0) continue;
            const std::string base = n.substr(0, n.size() - 3);
            // Any one of the three asks for the whole set: "spr_but_lang_en" needs
            // "spr_but_lang_cn" and "spr_but_lang_zh" as well.
            for (const char* other : {"_en", "_cn", "_zh"}) EXPECT_GE(bank.find(base + other), 0) << base << other;
        }
    }
}

TEST(pictures_manifest, crew_idle_pictures_show_something_and_differ_between_types) {
    std::vector<const platform::sprite*> firsts;
    const platform::sprite_bank& bank = shipped().bank;
    for (int i = 0; i < bank.size(); ++i) {
        const platform::sprite& s = *bank.get(i);
        // rfind at position 0 is a prefix test. The name must also end in "_idle", and the size
        // test keeps size() - 5 from wrapping round.
        if (s.name.rfind("spr_cha_p_", 0) != 0 || s.name.size() < 5 || s.name.compare(s.name.size() - 5, 5, "_idle") != 0)
            continue;
        for (int f = 0; f < s.frame_count(); ++f) EXPECT_FALSE(blank(s.frames[f])) << s.name << " frame " << f;
    }
    // Ten types with three variants each give 30 pictures, compared below as 435 pairs. The
    // pointers stay good because the shared bank outlives the test.
    for (int t = 1; t <= 10; ++t)
        for (const int g : {0, 1, 5}) firsts.push_back(&need("spr_cha_p_" + std::to_string(t) + "_" + std::to_string(g) + "_idle"));
    for (size_t a = 0; a < firsts.size(); ++a)
        for (size_t b = a + 1; b < firsts.size(); ++b)
            EXPECT_NE(firsts[a]->frames[0].pixels, firsts[b]->frames[0].pixels) << firsts[a]->name << " vs " << firsts[b]->name;
    // Idle, attack and death are distinct poses of one creature.
    const platform::sprite& idle = need("spr_cha_p_3_5_idle");
    EXPECT_NE(idle.frames[0].pixels, need("spr_cha_p_3_5_atk").frames[2].pixels);
    EXPECT_NE(idle.frames[0].pixels, need("spr_cha_p_3_5_died").frames[0].pixels);
}

TEST(pictures_manifest, puzzle_pictures_fill_their_cells_and_nothing_else) {
    // Block frames: the centre of every shape cell is solid, every other cell empty.
    const char* shapes[5] = {".../###/...", ".#./.##/...", ".#./###/...", ".##/##./...", ".../.##/.##"};
    const platform::sprite& block = need("spr_puzzle_block");
    for (int f = 0; f < 5; ++f)
        for (int cy = 0; cy < 3; ++cy)
            for (int cx = 0; cx < 3; ++cx) {
                // A row takes four characters with its slash, so a cell is at cy * 4 + cx: in
                // frame 1, cell (2, 1) is character 6, a "#".
                const bool want = shapes[f][cy * 4 + cx] == '#';
                // Besides the centre, points near two opposite corners are tried, so a shape that
                // fills only the middle of a cell fails.
                for (const auto& [dx, dy] : {std::pair{8, 8}, std::pair{2, 2}, std::pair{13, 13}})
                    EXPECT_EQ(block.hit(f, cx * 16 + dx, cy * 16 + dy), want) << "frame " << f << " cell " << cx << "," << cy;
            }
    // Board 6: cells "###.../######/######/...###"; both frames the same shape.
    const platform::sprite& base = need("spr_puzzle_base_6");
    const std::vector<std::string> rows = {"###...", "######", "######", "...###"};
    // Cells are 16 pixels with a border of 2 on each side: 100 by 68 for this board.
    ASSERT_EQ(base.width, 6 * 16 + 4);
    ASSERT_EQ(base.height, 4 * 16 + 4);
    for (int f = 0; f < 2; ++f)
        for (int cy = 0; cy < 4; ++cy)
            for (int cx = 0; cx < 6; ++cx) {
                const bool on = rows[cy][cx] == '#';
                // The 2 steps over the border and the 8 goes to the middle of the cell: cell (3,
                // 0) is tried at (58, 10), which must miss.
                EXPECT_EQ(base.hit(f, 2 + cx * 16 + 8, 2 + cy * 16 + 8), on) << cx << "," << cy;
                // hit alone would let faint ink pass, so the 256 pixels of an empty cell must have
                // alpha 0. ASSERT stops at the first bad one instead of reporting each.
                if (!on)
                    for (int y = 0; y < 16; ++y)
                        for (int x = 0; x < 16; ++x)
                            ASSERT_EQ(base.frames[f].pixels[(2 + cy * 16 + y) * base.width + 2 + cx * 16 + x] >> 24, 0u);
            }
    // Every board's picture follows from its grid: (16c + 4) × (16r + 4), origin at the centre.
    for (int i = 1; i <= 15; ++i) {
        const platform::sprite& b = need("spr_puzzle_base_" + std::to_string(i));
        // Taking off the border of 4 must leave a whole number of cells.
        EXPECT_EQ((b.width - 4) % 16, 0) << i;
        EXPECT_EQ((b.height - 4) % 16, 0) << i;
        EXPECT_EQ(b.frame_count(), 2) << i;
        EXPECT_EQ(b.xorigin, b.width / 2) << i;
        EXPECT_EQ(b.yorigin, b.height / 2) << i;
    }
}

TEST(pictures_fonts, glyph_fonts_have_95_characters_with_proportional_widths) {
    for (const char* name : {"spr_font_classic_t", "spr_font_classic_13"}) {
        SCOPED_TRACE(name);
        const platform::sprite& font = need(name);
        // The frames are indexed by character below, so a wrong count has to end the test first.
        ASSERT_EQ(font.frame_count(), 95);
        auto width = [&](char ch) {
            // Frame 0 is the space, code 32, so "A" (65) is frame 33 and "~" (126) is the last,
            // frame 94.
            const platform::sprite_frame& f = font.frames[ch - 32];
            // right is inclusive, hence the + 1. The width is counted from column 0, so any gap
            // left of the glyph is part of it.
            return f.bbox.empty() ? 0 : f.bbox.right + 1;
        };
        auto height = [&](char ch) {
            const platform::sprite_frame& f = font.frames[ch - 32];
            return f.bbox.empty() ? 0 : f.bbox.bottom - f.bbox.top + 1;
        };
        EXPECT_TRUE(font.frames[0].bbox.empty());  // the space shows nothing
        // The loop ends with ch at 127, which a signed char can still hold.
        for (char ch = 33; ch <= 126; ++ch) {
            EXPECT_FALSE(font.frames[ch - 32].bbox.empty()) << ch;
            EXPECT_LE(font.frames[ch - 32].bbox.left, 1) << ch;  // glyphs start at the left edge
        }
        EXPECT_LT(width('i'), width('m'));
        EXPECT_LT(width('l'), width('W'));
        EXPECT_LT(width('.'), width('0'));
        // These two digits must be equally wide although the letters are not, which keeps a
        // changing number from shifting sideways.
        EXPECT_EQ(width('0'), width('8'));
        // g and y reach below the baseline that A stands on.
        EXPECT_GT(font.frames['g' - 32].bbox.bottom, font.frames['A' - 32].bbox.bottom);
        const int cap = height('H');
        // The capital height may be from 21 to 27 in the larger font and from 11 to 15 in the
        // smaller one.
        if (std::string(name) == "spr_font_classic_t") EXPECT_NEAR(cap, 24, 3);
        else EXPECT_NEAR(cap, 13, 2);
    }
}

TEST(pictures_masks, solid_where_alpha_is_at_least_128_and_boxes_follow_the_mask_kind) {
    platform::sprite s;
    s.name = "probe";
    s.width = 4;
    s.height = 3;
    s.frames.resize(2);
    // Alpha 0x7F is 127, one below the limit, and 0x80 is 128, exactly on it. The two sit one
    // above the other in column 1, so only the lower one may become solid.
    s.frames[0].pixels = {0, 0x7F000000u, 0, 0,  //
                          0, 0x80FFFFFFu, 0xFF000000u, 0,  //
                          0, 0, 0, 0};
    s.frames[1].pixels.assign(12, 0);
    // Index 11 in a picture 4 wide is x 3, y 2: the far corner, away from the ink of frame 0, so
    // the union differs from either frame's box.
    s.frames[1].pixels[11] = 0xFFFFFFFFu;
    s.mask = platform::mask_kind::precise;
    // Solid flags and boxes come from the pixels, so this has to follow the last pixel written.
    s.compute_masks();
    EXPECT_EQ(s.frames[0].solid, (std::vector<uint8_t>{0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(s.frames[0].bbox.left, 1);
    EXPECT_EQ(s.frames[0].bbox.right, 2);
    EXPECT_EQ(s.frames[0].bbox.top, 1);
    EXPECT_EQ(s.frames[0].bbox.bottom, 1);
    EXPECT_EQ(s.bbox.left, 1);  // the union of both frames
    EXPECT_EQ(s.bbox.right, 3);
    EXPECT_EQ(s.bbox.bottom, 2);

    struct probe {
        platform::mask_kind mask;
        int frame, x, y;
        bool hit;
    };
    using mk = platform::mask_kind;
    // With bbox, the box of the whole sprite counts, x 1 to 3 and y 1 to 2, so frame 0 is hit at
    // (3, 2) where it has no ink. With precise, the frame's own solid pixels count. Frame 2 does
    // not exist and misses: hit does not wrap the frame number.
    const probe probes[] = {
        {mk::precise, 0, 1, 1, true},  {mk::precise, 0, 1, 0, false}, {mk::precise, 0, 3, 2, false},
        {mk::precise, 1, 3, 2, true},  {mk::bbox, 0, 3, 2, true},     {mk::bbox, 0, 1, 2, true},
        {mk::bbox, 0, 0, 0, false},    {mk::none, 0, 1, 1, false},    {mk::precise, 0, -1, 1, false},
        {mk::bbox, 0, 4, 1, false},    {mk::precise, 2, 1, 1, false},
    };
    for (const probe& p : probes) {
        // Only the kind changes between probes. The masks are not computed again, so hit has to
        // look at the kind on each call.
        s.mask = p.mask;
        EXPECT_EQ(s.hit(p.frame, p.x, p.y), p.hit) << static_cast<int>(p.mask) << " f" << p.frame << " " << p.x << "," << p.y;
    }
}

TEST(pictures_masks, an_invisible_box_picture_is_hit_over_its_whole_frame) {
    const platform::sprite& hold = need("spr_sc_title_debug_hold");
    EXPECT_TRUE(blank(hold.frames[0]));
    // Opposite corners both hit although nothing is drawn, so the box cannot have come from
    // visible ink.
    EXPECT_TRUE(hold.hit(0, 0, 0));
    EXPECT_TRUE(hold.hit(0, hold.width - 1, hold.height - 1));
    const platform::sprite& none = need("spr_story_empty");
    EXPECT_FALSE(none.hit(0, 0, 0));
}

TEST(pictures_masks, frame_at_floors_and_wraps) {
    platform::sprite s;
    s.frames.resize(4);
    // Rounding goes down, not towards zero: -0.5 becomes -1 and wraps to 3, and -5 also gives 3.
    // 1e12 + 2 is too large for a 32-bit int, so it must be wrapped before it is narrowed. NaN and
    // infinity have no remainder and give 0.
    const std::pair<double, int> cases[] = {{0, 0}, {0.99, 0}, {2.7, 2}, {4, 0}, {5.5, 1}, {-0.5, 3}, {-1, 3},
        {-4, 0}, {-5, 3}, {1e12 + 2, 2}, {std::numeric_limits<double>::quiet_NaN(), 0},
        {std::numeric_limits<double>::infinity(), 0}};
    for (const auto& [index, frame] : cases) EXPECT_EQ(s.frame_at(index), frame) << index;
    platform::sprite one;
    one.frames.resize(1);
    // With a single frame, each index has to come back to 0.
    EXPECT_EQ(one.frame_at(7.5), 0);
}

TEST(pictures_bank, missing_names_are_minus_one_and_a_name_added_again_replaces) {
    platform::sprite_bank bank;
    // An empty bank answers with -1 or null and does not throw, so callers must check before they
    // use the result.
    EXPECT_EQ(bank.find("spr_nothing"), -1);
    EXPECT_EQ(bank.get(-1), nullptr);
    EXPECT_EQ(bank.get(0), nullptr);
    platform::sprite a;
    a.name = "spr_a";
    a.number = 7;
    const int ia = bank.add(a);
    platform::sprite b;
    b.name = "spr_b";
    bank.add(b);
    EXPECT_EQ(bank.find_number(7), ia);
    platform::sprite a2;
    a2.name = "spr_a";
    a2.number = 8;
    a2.width = 3;
    // The replacement keeps the old index, so an index that a caller already holds now leads to
    // the new picture.
    EXPECT_EQ(bank.add(a2), ia);
    EXPECT_EQ(bank.size(), 2);
    EXPECT_EQ(bank.get(ia)->width, 3);
    // The replaced picture's number must be forgotten, or 7 would still lead to a picture that is
    // now numbered 8.
    EXPECT_EQ(bank.find_number(7), -1);
    EXPECT_EQ(bank.find_number(8), ia);
    bank.clear();
    // clear has to empty the lookups by name and by number as well as the list.
    EXPECT_EQ(bank.find("spr_a"), -1);
    EXPECT_EQ(bank.find_number(8), -1);
    // The shipped bank is as silent about a missing name.
    EXPECT_EQ(shipped().bank.find("spr_cha_p_2_10_idle"), -1);
}

TEST(pictures_rows, bad_rows_are_logged_with_their_line_and_skipped) {
    const std::string good = "spr_good,-1,2,8,8,4,4,bbox,solid,ff0000,-,-,fine\n";
    const struct {
        std::string line;
        const char* reason;
    } bad[] = {
        {"spr_short,-1,1,8,8,4,4,bbox,solid,-,-,-\n", "13 fields"},
        {",-1,1,8,8,4,4,bbox,solid,-,-,-,x\n", "empty name"},
        {"spr_frames,-1,0,8,8,4,4,bbox,solid,-,-,-,x\n", "frames"},
        {"spr_size,-1,1,0,8,4,4,bbox,solid,-,-,-,x\n", "size"},
        {"spr_num,-1,one,8,8,4,4,bbox,solid,-,-,-,x\n", "whole numbers"},
        {"spr_mask,-1,1,8,8,4,4,round,solid,-,-,-,x\n", "mask"},
        {"spr_style,-1,1,8,8,4,4,bbox,sparkle,-,-,-,x\n", "style"},
        {"spr_colour,-1,1,8,8,4,4,bbox,solid,red,-,-,x\n", "colour"},
        {"spr_params,-1,1,8,8,4,4,bbox,icon,-,-,icon,x\n", "params"},
        {"spr_good,-1,1,8,8,4,4,bbox,solid,-,-,-,again\n", "duplicate"},
    };
    std::string csv = good;
    for (const auto& b : bad) csv += b.line;
    // A good row after the bad ones shows that a fault skips one line and does not end the
    // reading.
    csv += "spr_after,-1,1,4,4,0,0,none,blank,-,-,-,still read\n";
    const scratch_data data(csv);
    const loaded l = load(data.path());
    EXPECT_EQ(l.added, 2);
    EXPECT_GE(l.bank.find("spr_good"), 0);
    EXPECT_GE(l.bank.find("spr_after"), 0);
    EXPECT_EQ(l.bank.get(l.bank.find("spr_good"))->frame_count(), 2);  // the first of the duplicates stays
    // The loop pairs messages with rows by position, so the counts must agree first: one message
    // for each bad row, in file order.
    ASSERT_EQ(l.log.size(), std::size(bad));
    for (size_t i = 0; i < std::size(bad); ++i) {
        EXPECT_NE(l.log[i].find("sprites.csv:" + std::to_string(i + 2) + ":"), std::string::npos) << l.log[i];
        EXPECT_NE(l.log[i].find(bad[i].reason), std::string::npos) << l.log[i];
    }
}

TEST(pictures_rows, a_missing_manifest_is_logged) {
    platform::sprite_bank bank;
    std::vector<std::string> log;
    // Nothing is added and nothing is thrown; the one log line is the only sign of the missing
    // file.
    EXPECT_EQ(assets::load_pictures(bank, "/nonexistent/starcrew", [&](const std::string& l) { log.push_back(l); }), 0);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("sprites.csv"), std::string::npos);
}

TEST(pictures_labels, labels_need_their_font_and_a_missing_one_is_logged_once) {
    const std::string rows =
        "spr_but_a_en,-1,1,64,24,32,12,bbox,button,3878e0,-,label=OK,x\n"
        "spr_but_a_cn,-1,1,64,24,32,12,bbox,button,3878e0,-,label=好,x\n"
        "spr_but_a_zh,-1,1,64,24,32,12,bbox,button,3878e0,-,label=好,x\n"
        "spr_but_plain,-1,1,64,24,32,12,bbox,button,3878e0,-,-,x\n";
    // This folder has no fonts, while the one made further down has both. The two exist at once
    // and must not share a path.
    const scratch_data without(rows);
    const loaded bare = load(without.path());
    // A missing font does not cost the row: all four buttons are still added.
    EXPECT_EQ(bare.added, 4);
    // Three buttons have labels, but the cn and zh ones need the same font, so its second use is
    // not logged again.
    ASSERT_EQ(bare.log.size(), 2u);  // once for the Latin font, once for the CJK font
    EXPECT_NE(bare.log[0].find("font missing"), std::string::npos);
    // Without a font the label is left out: the button looks like one without a label.
    const auto& plain = bare.bank.get(bare.bank.find("spr_but_plain"))->frames[0].pixels;
    EXPECT_EQ(bare.bank.get(bare.bank.find("spr_but_a_en"))->frames[0].pixels, plain);

    scratch_data with(rows);
    with.add_fonts_from(STARCREW_DATA_DIR);
    const loaded full = load(with.path());
    EXPECT_TRUE(full.log.empty());
    const auto& en = full.bank.get(full.bank.find("spr_but_a_en"))->frames[0].pixels;
    const auto& cn = full.bank.get(full.bank.find("spr_but_a_cn"))->frames[0].pixels;
    // The button without a label draws no text, so its picture from the folder without fonts still
    // serves as the measure here.
    EXPECT_NE(en, plain);
    EXPECT_NE(cn, plain);
    // The two rows differ only in name and label, so equal pixels would mean that the label's text
    // had no effect.
    EXPECT_NE(en, cn);
}
