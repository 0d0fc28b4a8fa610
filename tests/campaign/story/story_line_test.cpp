// Reading a script line: the command groups taken out in order, the malformed ones kept as text,
// the argument pieces, the "unchange" text and the file of a key in each language.
#include <gtest/gtest.h>

#include "campaign/story/story_line.hpp"

namespace {

using campaign::parse_story_line;

struct line_case {
    const char* line;
    std::vector<std::pair<std::string, std::string>> commands;
    const char* text;
    size_t malformed;
};

TEST(StoryLine, GroupsSeparatorsAndMalformedGroups) {
    const line_case cases[] = {
        {"Hello#world", {}, "Hello#world", 0},
        {"", {}, "", 0},
        {"[bg:spr_a|2|0]Hi", {{"bg", "spr_a|2|0"}}, "Hi", 0},
        {"[trans:][clear_all:]", {{"trans", ""}, {"clear_all", ""}}, "", 0},
        // An argument may hold ":"; the name ends at the group's first ":".
        {"[msg_unlock:spr|0|0|1|0|Note: yes]Go", {{"msg_unlock", "spr|0|0|1|0|Note: yes"}}, "Go", 0},
        {"[a:1][b:2]Text [c:3]end", {{"a", "1"}, {"b", "2"}, {"c", "3"}}, "Text end", 0},
        // No ":" in the group: not run, its text kept, and the groups after it still read.
        {"[oops]Hi", {}, "[oops]Hi", 1},
        {"[oops][snd:x|0]Hi", {{"snd", "x|0"}}, "[oops]Hi", 1},
        // "]" before ":".
        {"[a]b:c]Hi", {}, "[a]b:c]Hi", 1},
        // A "[" never closed: the rest of the line is text.
        {"[bg:spr_a|2|0]Hi [unclosed:", {{"bg", "spr_a|2|0"}}, "Hi [unclosed:", 0},
        {"[", {}, "[", 0},
        {"]:[", {}, "]:[", 0},
        {"[:]", {{"", ""}}, "", 0},
    };
    for (const line_case& c : cases) {
        SCOPED_TRACE(c.line);
        const campaign::story_line l = parse_story_line(c.line);
        ASSERT_EQ(l.commands.size(), c.commands.size());
        for (size_t i = 0; i < c.commands.size(); ++i) {
            EXPECT_EQ(l.commands[i].name, c.commands[i].first);
            EXPECT_EQ(l.commands[i].args, c.commands[i].second);
        }
        EXPECT_EQ(l.text, c.text);
        EXPECT_EQ(l.malformed.size(), c.malformed);
    }
}

TEST(StoryLine, ArgumentPiecesNumbersAndMissingOnes) {
    const auto a = campaign::split_story_args("m||spr_x|12.5||-3|abc|");
    ASSERT_EQ(a, (std::vector<std::string>{"m", "spr_x", "12.5", "-3", "abc"}));
    EXPECT_EQ(campaign::story_arg_number(a, 2), 12.5);
    EXPECT_EQ(campaign::story_arg_number(a, 3), -3);
    EXPECT_EQ(campaign::story_arg_number(a, 4), 0);  // not a number
    EXPECT_EQ(campaign::story_arg_number(a, 9), 0);  // missing
    EXPECT_EQ(campaign::story_arg_text(a, 9), "");
    EXPECT_TRUE(campaign::split_story_args("").empty());
    EXPECT_TRUE(campaign::split_story_args("|||").empty());
}

TEST(StoryLine, UnchangeReadsTheLettersAlone) {
    for (const char* t : {"unchange", "un-change!", " unchange ", "u n c h a n g e", "#unchange#"})
        EXPECT_TRUE(campaign::reads_unchange(t)) << t;
    for (const char* t : {"", "unchanged", "Unchange", "unchange me", "change"})
        EXPECT_FALSE(campaign::reads_unchange(t)) << t;
}

TEST(StoryLine, TheFileOfAKeyInEachLanguage) {
    EXPECT_EQ(campaign::story_file_name("en", "0_start_1"), "story/0_start_1.gss");
    EXPECT_EQ(campaign::story_file_name("cn", "0_start_1"), "story_cn/0_start_1.gss");
    EXPECT_EQ(campaign::story_file_name("zh", "dnatip_2"), "story_zh/dnatip_2.gss");
    EXPECT_EQ(campaign::story_file_name("fr", "01pla1_2"), "story/01pla1_2.gss");
    EXPECT_EQ(campaign::story_file_name("", "01pla1_2"), "story/01pla1_2.gss");
    // Keys are letters, digits and "_": nothing else reaches the file system.
    for (const char* bad : {"", "../pdm", "a/b", "a\\b", "x.gss", "a b"})
        EXPECT_EQ(campaign::story_file_name("en", bad), std::nullopt) << bad;
}

}  // namespace
