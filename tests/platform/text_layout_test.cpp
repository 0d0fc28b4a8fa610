// UTF-8, "#" breaks, our own wrapping and the shown form of numbers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text_layout.hpp"

using namespace platform;

namespace {

// Every code point 10 pixels wide: the wrapping rules without a font.
double ten_each(std::string_view s) { return 10.0 * double(utf8_length(s)); }

// With this measure a width divided by 10 is the number of characters that fit, so 40 in the
// tables below means four.
std::vector<std::string> wrap(std::string_view s, double w) { return wrap_line(s, w, ten_each); }

TEST(Utf8, LengthsAndPrefixesCountCodePoints) {
    EXPECT_EQ(utf8_length(""), 0u);
    EXPECT_EQ(utf8_length("abc"), 3u);
    // Two Chinese characters, four letters and a full-width mark make 7 code points, though they
    // take 13 bytes.
    EXPECT_EQ(utf8_length("金币gold？"), 7u);
    EXPECT_EQ(utf8_length("\xF0\x9F\x9A\x80"), 1u);  // one code point above the BMP
    EXPECT_EQ(utf8_prefix("金币gold", 3), "金币g");
    // Asking for more code points than there are gives the whole text.
    EXPECT_EQ(utf8_prefix("ab", 5), "ab");
    EXPECT_EQ(utf8_encode(utf8_decode("網路連接失敗 ：（")), "網路連接失敗 ：（");
}

// The literal below is split after \x80 because b is also a hex digit and would otherwise be read
// as part of the escape.
TEST(Utf8, MalformedBytesReadAsOneReplacementEach) {
    // A lone continuation byte, a truncated sequence at the end, an overlong encoding of "/".
    const std::u32string d = utf8_decode("a\x80" "b\xE4\xB8");
    // The lone byte after a gives one replacement, and the cut-off sequence at the end gives two,
    // one for each of its bytes.
    EXPECT_EQ(d, (std::u32string{U'a', 0xFFFD, U'b', 0xFFFD, 0xFFFD}));
    // The overlong pair, in contrast, is read as a unit and gives a single replacement.
    EXPECT_EQ(utf8_decode("\xC0\xAF"), (std::u32string{0xFFFD}));
}

TEST(Utf8, ChineseIsRecognisedByAnyCjkCodePoint) {
    EXPECT_FALSE(has_cjk("Video not ready.#Pls try again later."));
    EXPECT_TRUE(has_cjk("EXP+50%？"));  // a full-width question mark alone makes it Chinese
    EXPECT_TRUE(has_cjk("Lv.5 船员"));
    EXPECT_TRUE(is_closing_punctuation(U'。'));
    EXPECT_TRUE(is_closing_punctuation(U'，'));
    EXPECT_TRUE(is_closing_punctuation(U'」'));
    EXPECT_FALSE(is_closing_punctuation(U'好'));
    EXPECT_TRUE(is_opening_punctuation(U'（'));
}

TEST(TextLines, HashBreaksLines) {
    // An empty text still has one line, an empty one, so callers get at least that line here.
    EXPECT_EQ(split_hard_lines(""), std::vector<std::string>{""});
    EXPECT_EQ(split_hard_lines("Couldn't connect#to server :("),
              (std::vector<std::string>{"Couldn't connect", "to server :("}));
    // Three breaks give four lines: a doubled # leaves an empty line between, and a # at the end
    // leaves one after it.
    EXPECT_EQ(split_hard_lines("a##b#"), (std::vector<std::string>{"a", "", "b", ""}));
    const text_block b = lay_out("ab#abcd#", -1, ten_each);
    ASSERT_EQ(b.lines.size(), 3u);
    // Four characters at 10 each; the # is used up by the break and adds no width.
    EXPECT_EQ(b.lines[1].width, 40);
    EXPECT_EQ(b.lines[2].width, 0);
    EXPECT_EQ(b.width, 40);
}

TEST(TextWrap, LatinBreaksAtSpacesOnly) {
    struct row {
        const char* text;
        double width;
        std::vector<std::string> lines;
    };
    // "the quick" and "brown fox" are 9 characters each, so 90 wide. A width of 90 holds them,
    // while at 89 neither pair fits and every word gets its own line.
    const row rows[] = {
        {"the quick brown fox", 100, {"the quick", "brown fox"}},
        {"the quick brown fox", 90, {"the quick", "brown fox"}},   // exactly the width fits
        {"the quick brown fox", 89, {"the", "quick", "brown", "fox"}},
        {"a  b", 20, {"a", "b"}},                                  // the spaces at a break go
        {"unbreakable word", 50, {"unbreakable", "word"}},         // too wide: alone on its line
        {"gold? 5", 1000, {"gold? 5"}},
        {"", 50, {""}},
    };
    for (const row& r : rows) EXPECT_EQ(wrap(r.text, r.width), r.lines) << r.text << " at " << r.width;
}

TEST(TextWrap, ChineseBreaksBetweenCharactersButNeverBeforeClosingMarks) {
    struct row {
        const char* text;
        double width;
        std::vector<std::string> lines;
    };
    // In the second row four characters fit, but the full stop would then start the next line, so
    // the fourth character moves down with it. In the last row the fifth character of the second
    // line would fit in 50, yet its full stop would not, so both go to the third line and the
    // second ends at 40.
    const row rows[] = {
        {"一二三四五六", 40, {"一二三四", "五六"}},
        {"一二三四。五六", 40, {"一二三", "四。五六"}},      // "。" takes the last character along
        {"一二三四，」五", 40, {"一二三", "四，」五"}},     // two marks in a row stay with it
        {"一二三（四五）", 40, {"一二三", "（四五）"}},     // "（" never ends a line
        {"船员Lv.5升级了", 40, {"船员", "Lv.5", "升级了"}},  // a Latin run inside stays whole
        {"暂无影片，请稍后再试。", 50, {"暂无影片，", "请稍后再", "试。"}},
    };
    for (const row& r : rows) EXPECT_EQ(wrap(r.text, r.width), r.lines) << r.text << " at " << r.width;
}

TEST(TextWrap, NoLineOfALongChineseTextStartsWithClosingPunctuation) {
    const std::string text =
        "欢迎来到银河！你的船员会在这里生活、吃饭、进化，最后老去。战斗时，请点击船员发动攻击；"
        "敌人的舰队会一波一波地飞来（有时还有首领）。准备好了吗？「出发吧！」";
    const std::u32string all = utf8_decode(text);
    // The widths run from two characters to thirty. The narrowest leave room for little more than
    // a character and its mark, where keeping marks off the line ends is hardest.
    for (double w = 20; w <= 300; w += 10) {
        const std::vector<std::string> lines = wrap(text, w);
        std::string joined;
        for (const std::string& l : lines) {
            // Stops the test before front and back are taken, which are undefined on an empty
            // string.
            ASSERT_FALSE(l.empty()) << "at " << w;
            const std::u32string cps = utf8_decode(l);
            EXPECT_FALSE(is_closing_punctuation(cps.front())) << "line \"" << l << "\" at " << w;
            EXPECT_FALSE(is_opening_punctuation(cps.back())) << "line \"" << l << "\" at " << w;
            joined += l;
        }
        // The text has no spaces, so joining the lines must give it back exactly. Latin text could
        // not be checked this way, since the spaces at a break are dropped.
        EXPECT_EQ(joined, text) << "nothing is lost or doubled at " << w;
    }
}

TEST(TextWrap, LayOutWrapsEachHardLineAndMeasuresEveryLine) {
    const text_block b = lay_out("one two three#four", 70, ten_each);
    ASSERT_EQ(b.lines.size(), 3u);
    EXPECT_EQ(b.lines[0].text, "one two");
    EXPECT_EQ(b.lines[1].text, "three");
    EXPECT_EQ(b.lines[2].text, "four");
    // Seven characters with the space counted, which is exactly the 70 allowed; "three" no longer
    // fits beside them.
    EXPECT_EQ(b.lines[0].width, 70);
    EXPECT_EQ(b.width, 70);
}

TEST(NumberText, WholeWithoutDecimalsOthersWithTwo) {
    struct row {
        double v;
        const char* text;
    };
    // Whether decimals are shown depends on the value before rounding: 99.999 is not whole, so it
    // rounds up to "100.00" and keeps them. Minus zero, and a small negative that rounds to zero,
    // both lose their sign, and 1e12 is written out in full although it is beyond 32 bits.
    const row rows[] = {{0, "0"},          {-0.0, "0"},        {3, "3"},         {1250, "1250"},
                        {-7, "-7"},        {33.3, "33.30"},    {0.5, "0.50"},    {12.346, "12.35"},
                        {-2.5, "-2.50"},   {1e12, "1000000000000"}, {-0.001, "0.00"}, {99.999, "100.00"}};
    for (const row& r : rows) EXPECT_EQ(format_number(r.v), r.text) << r.v;
}

}  // namespace
