// The font registry: the named fonts of data/fonts.csv, the CJK face for Chinese texts, sprite
// fonts, and text measured alike by the headless canvas and the SDL canvas.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "platform/engine.hpp"
#include "platform/fonts.hpp"
#include "platform/headless_canvas.hpp"
#include "platform/sdl/screenshot.hpp"
#include "platform/sdl/sdl_canvas.hpp"
#include "platform/sprite.hpp"

using namespace platform;

namespace {

// A 95-glyph sheet, 6 x 8 frames, every glyph blank except those given by column ranges.
struct glyph_cols {
    // Must lie in 32..126, because the character less 32 is used as the index into the 95 frames.
    char c;
    int left, right;  // opaque columns, inclusive
};
sprite glyph_sheet(const std::string& name, const std::vector<glyph_cols>& glyphs) {
    sprite s;
    s.name = name;
    s.width = 6;
    s.height = 8;
    // Each frame starts as 48 transparent pixels, 6 x 8. Painting 'A', code 65, then fills columns
    // of frame 33.
    for (int k = 0; k < 95; ++k) s.frames.push_back({std::vector<uint32_t>(48, 0), {}, {}});
    for (const glyph_cols& g : glyphs)
        for (int y = 0; y < 8; ++y)
            for (int x = g.left; x <= g.right; ++x) s.frames[g.c - 32].pixels[y * 6 + x] = 0xFFFFFFFFu;
    // Has to follow the painting, since the masks are worked out from the pixels.
    s.compute_masks();
    return s;
}

TEST(Fonts, TheNamedFontsAreReadFromFontsCsv) {
    sprite_bank bank;
    font_registry reg(STARCREW_DATA_DIR, bank);
    for (const char* name : {"font_g9k_12", "font_classic_t", "font_classic_13", "font_latin", "font_cjk",
                             "font_battle", "font_small", "font_medium", "font_tiny", "font_large",
                             "font_large_number"})
        EXPECT_GE(reg.find(name), 0) << name;
    EXPECT_EQ(reg.spec(reg.find("font_g9k_12")).size, 12);
    EXPECT_EQ(reg.spec(reg.find("font_classic_13")).kind, font_kind::sprite);
    // An unknown name gives -1, which is why the checks above take any id from 0 up as found.
    EXPECT_EQ(reg.find("no_such_font"), -1);
    EXPECT_EQ(reg.default_font(), reg.find("font_latin"));
    // Every TrueType font opens, so no text silently measures 0.
    for (int id = 0; id < reg.size(); ++id)
        if (reg.spec(id).kind == font_kind::ttf)
            EXPECT_GT(reg.get(id)->width("Turn 12"), 0) << reg.spec(id).name;
}

// The face is chosen for a text as a whole: one full-width question mark after "gold" moves all of
// it to the CJK face, while plain "gold" stays in the font asked for.
TEST(Fonts, ChineseTextIsMeasuredWhollyInTheCjkFont) {
    sprite_bank bank;
    font_registry reg(STARCREW_DATA_DIR, bank);
    const int latin = reg.find("font_latin");
    font* const latin_face = reg.face(latin, "gold");
    font* const mixed_face = reg.face(latin, "gold？");
    EXPECT_EQ(latin_face, reg.get(latin));
    EXPECT_NE(mixed_face, latin_face);
    // Asking through font_latin or through font_cjk leads to the very same face object.
    EXPECT_EQ(mixed_face, reg.face(reg.find("font_cjk"), "金币"));
    // The Latin part of a Chinese text is measured in the CJK font too.
    const double in_cjk = reg.layout(latin, "EXP+50%？").block.width;
    // The parts are measured apart and added, so a difference of up to 2 pixels is allowed where
    // they join.
    const double parts = mixed_face->width("EXP+50%") + mixed_face->width("？");
    EXPECT_NEAR(in_cjk, parts, 2);
    // Shows that the two faces really differ for this text; if they did not, the comparison above
    // would prove nothing about which one was used.
    EXPECT_NE(reg.layout(latin, "EXP+50%").block.width, mixed_face->width("EXP+50%"));
    // Same size as asked: a 12-pixel font's Chinese text is smaller than the 16-pixel one's.
    EXPECT_LT(reg.layout(reg.find("font_small"), "暂无影片").block.width,
              reg.layout(latin, "暂无影片").block.width);
}

TEST(Fonts, WidthAndHeightFollowTheLayout) {
    sprite_bank bank;
    font_registry reg(STARCREW_DATA_DIR, bank);
    const int f = reg.find("font_latin");
    // The reference is still read after the next layout is made, so the registry must keep earlier
    // results in place when it adds new ones.
    const laid_text& one = reg.layout(f, "Video not ready.");
    const laid_text& two = reg.layout(f, "Video not ready.#Pls try again later.");
    ASSERT_EQ(two.block.lines.size(), 2u);
    EXPECT_EQ(two.block.lines[0].width, one.block.width);
    // The block is as wide as its widest line; the lines' widths are not added up.
    EXPECT_EQ(two.block.width, std::max(one.block.width, reg.get(f)->width("Pls try again later.")));
    // With a separation of 20, the second line starts 20 below the first and the last line adds
    // its own height. A separation of -1 stands for the font's line height, which gives two full
    // lines.
    EXPECT_EQ(two.height(20), 20 + two.line_height);
    EXPECT_EQ(two.height(-1), 2 * two.line_height);
    // Wrapped at 245 pixels, as popups are: every line fits, and the cache gives the same layout.
    const std::string long_text =
        "Your crew member has grown old and passed away. A grave stone was left in the cabin.";
    const laid_text& w = reg.layout(f, long_text, 245);
    EXPECT_GT(w.block.lines.size(), 1u);
    for (const laid_line& l : w.block.lines) EXPECT_LE(l.width, 245) << l.text;
    // Comparing addresses shows that the second request returns the stored layout and does not
    // build an equal one.
    EXPECT_EQ(&w, &reg.layout(f, long_text, 245));
}

TEST(Fonts, RealChineseWrappingNeverStartsALineWithAFullStopOrComma) {
    sprite_bank bank;
    font_registry reg(STARCREW_DATA_DIR, bank);
    const std::string text = "你的船员年纪大了，安详地离开了。船舱里留下了一块墓碑，上面刻着它的名字。";
    // Thirty widths, from 40 to 243 in steps of 7, move the break through many places in the text,
    // so that some would fall just before a mark.
    for (double w = 40; w <= 245; w += 7) {
        const laid_text& t = reg.layout(reg.find("font_latin"), text, w);
        for (const laid_line& l : t.block.lines) {
            const std::u32string cps = utf8_decode(l.text);
            ASSERT_FALSE(cps.empty());
            EXPECT_NE(cps.front(), U'。') << "at " << w;
            EXPECT_NE(cps.front(), U'，') << "at " << w;
            // Lines of one or two characters are exempt, because a character and the mark bound to
            // it stay together even where they are wider than the limit.
            if (cps.size() > 2) EXPECT_LE(l.width, w) << l.text;
        }
    }
}

TEST(Fonts, SpriteFontsHaveProportionalGlyphsSetOnePixelCloser) {
    sprite_bank bank;
    // The ranges are inclusive, so 'A' is 4 columns wide, 'B' 3 and '1' only 1, and the blank
    // columns on either side do not count.
    bank.add(glyph_sheet("spr_font_classic_13", {{'A', 1, 4}, {'B', 0, 2}, {'1', 2, 2}}));
    sprite_font f(bank, "spr_font_classic_13");
    EXPECT_EQ(f.find(U'A').width, 4);
    EXPECT_EQ(f.find(U'A').left, 1);
    EXPECT_EQ(f.find(U'B').width, 3);
    EXPECT_EQ(f.width("A"), 4);
    EXPECT_EQ(f.width("AB"), 4 + 3 - 1);
    // One pixel is taken off for each gap between glyphs: three glyphs have two gaps, so 8 becomes
    // 6.
    EXPECT_EQ(f.width("A1B"), 4 + 1 + 3 - 2);
    EXPECT_EQ(f.width("A B"), 4 + 3 + 3 - 2);  // the blank space is a third of 8 high, rounded
    EXPECT_EQ(f.find(U'é').frame, -1);          // outside 32..126: nothing
    // A character the font lacks adds neither width nor a gap, so both texts measure 6.
    EXPECT_EQ(f.width("AéB"), f.width("AB"));
    EXPECT_EQ(f.line_height(), 8);
}

TEST(Fonts, ASpriteFontWithoutItsPictureMeasuresNothingUntilThePictureExists) {
    sprite_bank bank;
    // The font is made before its picture is in the bank. A missing picture must not be remembered
    // as final, or the width would stay 0 after the sheet is added.
    sprite_font f(bank, "spr_font_classic_t");
    EXPECT_EQ(f.width("GAME PAUSED"), 0);
    bank.add(glyph_sheet("spr_font_classic_t", {{'G', 0, 5}}));
    // Two glyphs of 6 columns, less one pixel for the gap between them.
    EXPECT_EQ(f.width("GG"), 11);
}

TEST(Fonts, TheEngineReadsItsFontsFromItsDataFolderAgainAfterARestart) {
    engine e;
    e.data_dir = STARCREW_DATA_DIR;
    scene_def s;
    s.name = "rm_test";
    e.add_installer([s](engine& en) { en.add_scene(s); });
    e.start("rm_test");
    font_registry* before = &fonts(e);
    EXPECT_GE(before->find("font_g9k_12"), 0);
    EXPECT_EQ(before, &fonts(e));
    // The width is kept as a plain number and compared after the restart, so the check does not
    // depend on the old registry or its layouts still existing.
    const double w = before->layout(before->find("font_g9k_12"), "1250").block.width;
    e.restart();
    e.run_frame();
    EXPECT_EQ(fonts(e).layout(fonts(e).find("font_g9k_12"), "1250").block.width, w);
}

TEST(Fonts, HeadlessAndSdlCanvasesMeasureTheSameWidths) {
    engine e;
    e.data_dir = STARCREW_DATA_DIR;
    e.sprites.add(glyph_sheet("spr_font_classic_13", {{'3', 0, 3}, {'%', 0, 4}, {'.', 0, 0}}));
    // Both canvases are given the same engine, so a font id from fonts(e) means the same font to
    // either of them.
    auto headless = make_headless_canvas(e);
    // Declared before the SDL canvas, so it is destroyed after it; the canvas draws with the
    // renderer this frame owns.
    sdl::software_frame frame(480, 747);
    ASSERT_TRUE(frame.ok()) << SDL_GetError();
    sdl::sdl_canvas window_like(frame.renderer(), e);
    struct row {
        const char* font;
        const char* text;
        double wrap;
    };
    // The rows cover a TrueType font, a hard break, Chinese text, wrapping and a sprite font; a
    // wrap of -1 means no wrapping.
    const row rows[] = {{"font_g9k_12", "Turn 12", -1},
                        {"font_latin", "Couldn't connect#to server :(", -1},
                        {"font_latin", "网路连接失败 ：（", -1},
                        {"font_latin", "A long popup text that wraps at the popup's width of 245 px.", 245},
                        {"font_classic_13", "33.30%", -1}};
    for (const row& r : rows) {
        text_style st;
        st.font = fonts(e).find(r.font);
        st.wrap_width = r.wrap;
        // Two canvases that both measured 0 would agree, so the width has to be above 0 before the
        // comparison means anything.
        EXPECT_GT(headless->text_width(r.text, st), 0) << r.text;
        EXPECT_EQ(headless->text_width(r.text, st), window_like.text_width(r.text, st)) << r.text;
        EXPECT_EQ(headless->text_height(r.text, st), window_like.text_height(r.text, st)) << r.text;
    }
}

}  // namespace
