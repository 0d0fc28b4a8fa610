// The story rules of the content validator over scripts written by the test: a clean set
// passes, and each fault is found at its file and line.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "story_rules.hpp"
#include "support/game.hpp"

namespace {

namespace fs = std::filesystem;

// Holds the script folder and the list of keys for one test. Files must be written before check()
// is called, because check() hands over only the keys gathered so far.
struct scripts {
    test::save_folder dir{"story_rules"};
    std::vector<std::string> keys;
    // The key is listed once however many folders receive it, so a test can write one language
    // alone or give each its own lines. With no lines the file is still created, at zero length,
    // which the "empty" case below relies on.
    void write(const std::string& folder, const std::string& key, const std::vector<std::string>& lines) {
        if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
        fs::create_directories(fs::path(dir.path) / folder);
        std::ofstream out(fs::path(dir.path) / folder / (key + ".gss"), std::ios::binary);
        for (const auto& l : lines) out << l << "\n";
    }
    // Gives the three languages identical lines, so a comparison between them has nothing to
    // report.
    void all(const std::string& key, const std::vector<std::string>& lines) {
        for (const char* f : {"story", "story_cn", "story_zh"}) write(f, key, lines);
    }
    // Without fonts the folder is "", which turns the text-fit check off, so tests of the other
    // rules get no warnings about line lengths. The inputs struct holds only references and
    // pointers to these locals, so it must not outlive the call; the findings come back by value.
    std::vector<test::table_finding> check(bool fonts = false) {
        test::content_findings out;
        const std::set<std::string> sprites{"spr_a", "spr_b"}, sounds{"snd_x", "bgm_title"};
        const std::string fonts_dir = fonts ? std::string(STARCREW_DATA_DIR) + "/fonts" : "";
        test::check_story_scripts({dir.path, keys, &sprites, &sounds, fonts_dir}, out);
        return out.out;
    }
};

// One finding per line, in the form "error story/k_1.gss:2: message". The language test below
// searches this text, so its expected strings depend on the exact layout.
std::string describe(const std::vector<test::table_finding>& f) {
    std::string s;
    for (const auto& x : f) s += (x.error ? "error " : "warn ") + x.where + ": " + x.what + "\n";
    return s;
}

// The lines use forms that look close to faults but are allowed: "stop" in place of a music name,
// "none" for a portrait, a name made on the first line and moved on the third, and a sound that
// does not loop in an overlay key. Fonts are on, so a mere warning fails the test too.
TEST(StoryRules, ACleanSetPasses) {
    scripts s;
    s.all("dnatip_2", {"[bg:spr_a|2|0][cha_new:m|spr_b|240|200|2|2|0.2][cha_portrait:spr_a|Merchant]Psst!",
                       "[create_obj:tip|sc_story_dnatip|0|0]unchange", "[cha_move:m|0|-20|n][bgm:stop]Come back."});
    s.all("0tutwm_1", {"[cha_portrait:none|none][snd:snd_x|0]Drag the map.", "[trans:][clear_all:]Tap."});
    const auto f = s.check(true);
    EXPECT_TRUE(f.empty()) << describe(f);
}

// `where` must equal the finding's place in full, while `what` need only occur in its message. A
// fault of the whole file has no line number in `where`.
struct fault_case {
    const char* name;
    const char* key;
    std::vector<std::string> lines;
    const char* where;
    const char* what;  // a part of the message
};

// Each case gets a new folder and key list, so no script affects the next. Only "story" is
// written, and other findings may turn up beside the expected one without failing the case.
TEST(StoryRules, EachFaultAtItsLine) {
    const fault_case cases[] = {
        {"malformed group", "k_1", {"Hi", "[oops]There"}, "story/k_1.gss:2", "has no \":\""},
        {"text with a bracket", "k_1", {"[trans:]Hi [there]"}, "story/k_1.gss:1", "the text holds a \"[\""},
        {"group after text", "k_1", {"Hi [trans:]"}, "story/k_1.gss:1", "command groups after the text"},
        {"unknown command", "k_1", {"[teleport:x]Hi"}, "story/k_1.gss:1", "unknown command"},
        {"too few arguments", "k_1", {"[bg:spr_a|2]Hi"}, "story/k_1.gss:1", "\"bg\" takes 3 arguments, not 2"},
        {"not a number", "k_1", {"[bg:spr_a|two|0]Hi"}, "story/k_1.gss:1", "is not a number"},
        {"no picture", "k_1", {"[bg:spr_z|2|0]Hi"}, "story/k_1.gss:1", "is no sprites.csv row"},
        {"no sound", "k_1", {"[snd:snd_z|0]Hi"}, "story/k_1.gss:1", "is no sounds.csv name"},
        {"no type", "k_1", {"[create_obj:a|wm_controller|0|0]Hi"}, "story/k_1.gss:1", "is no object type a story may create"},
        {"name not made", "k_1", {"[cha_move:a|0|0|n]Hi"}, "story/k_1.gss:1", "names nothing made before it"},
        {"destroy bg", "k_1", {"Hi", "[destroy_obj:bg]Bye"}, "story/k_1.gss:2", "[destroy_obj:bg] destroys the story itself"},
        {"auto_next last", "k_1", {"Hi", "[auto_next:30]Bye"}, "story/k_1.gss:2", "auto_next on the last line"},
        {"overlay bg", "0tutcab_1", {"[bg:spr_a|2|0]Hi"}, "story/0tutcab_1.gss:1", "in a story over another scene"},
        {"overlay bgm", "0tutpuz_1", {"[bgm:bgm_title]Hi"}, "story/0tutpuz_1.gss:1", "in a story over another scene"},
        {"overlay looping snd", "0tutwm_1b", {"[snd:snd_x|1]Hi"}, "story/0tutwm_1b.gss:1", "a looping sound"},
        {"no tip offer", "dnatip_2", {"Hi", "Bye"}, "story/dnatip_2.gss", "the tip offer makes no \"sc_story_dnatip\""},
        {"empty", "k_1", {}, "story/k_1.gss", "no step"},
    };
    for (const fault_case& c : cases) {
        SCOPED_TRACE(c.name);
        scripts s;
        s.write("story", c.key, c.lines);
        const auto f = s.check();
        bool found = false;
        // A warning with the right place and text does not count: the fault has to be reported as
        // an error.
        for (const auto& x : f) found = found || (x.error && x.where == c.where && x.what.find(c.what) != std::string::npos);
        EXPECT_TRUE(found) << describe(f);
    }
}

// The speaker's name is translated, so argument texts may differ between languages while the
// commands may not. The second line of story_cn swaps one command for another, and story_zh is a
// line short.
TEST(StoryRules, TheThreeVersionsAgreeCommandForCommand) {
    scripts s;
    s.write("story", "k_1", {"[cha_portrait:none|Tom]Hi", "[trans:]Bye"});
    s.write("story_cn", "k_1", {"[cha_portrait:none|汤姆]你好", "[clear_all:]再见"});
    s.write("story_zh", "k_1", {"[cha_portrait:none|湯姆]你好"});
    const auto f = s.check();
    const std::string d = describe(f);
    EXPECT_NE(d.find("error story_cn/k_1.gss:2: the commands differ from story/k_1.gss:2"), std::string::npos) << d;
    EXPECT_NE(d.find("error story_zh/k_1.gss: 1 steps, story/k_1.gss has 2"), std::string::npos) << d;
    EXPECT_EQ(d.find("story_cn/k_1.gss:1"), std::string::npos) << d;
}

TEST(StoryRules, TextsThatOverflowTheBoxAreWarnings) {
    scripts s;
    const std::string long_en = "A very long line that keeps going and going across the box and then some more "
                                "words, and more, and more, until it must spill past four lines of the box";
    // Fourteen characters six times over give 84 with no space among them, so this text tests the
    // fit without word gaps, unlike the English one.
    std::string long_cn;
    for (int i = 0; i < 6; ++i) long_cn += "我们要穿越银河，找到守护者。";
    s.write("story", "k_1", {"[cha_portrait:none|Tom]" + long_en, "Fine.", "Two#lines#three"});
    s.write("story_cn", "k_1", {"[cha_portrait:none|汤姆]" + long_cn, "好。", "两#行#三"});
    const auto f = s.check(true);
    ASSERT_EQ(f.size(), 2u) << describe(f);  // the last line has room for its two added lines
    for (const auto& x : f) {
        EXPECT_FALSE(x.error);
        EXPECT_NE(x.where.find("k_1.gss:1"), std::string::npos) << describe(f);
    }
}

}  // namespace
