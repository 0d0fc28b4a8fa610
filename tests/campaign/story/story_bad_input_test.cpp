// Scripts of random bytes and of commands with random arguments: the parser always ends, and the
// story always reaches its next button, whatever the lines hold.
#include <gtest/gtest.h>

#include "campaign/story/story_commands.hpp"
#include "campaign/story/story_line.hpp"
#include "platform/random.hpp"
#include "story_fixture.hpp"

using namespace test;

namespace {

// Lines are mixed at random from whole commands with random arguments, pieces that matter to the
// syntax or to number parsing, and single raw bytes. One test gives them to the parser alone; the
// other plays them as scripts until the next button appears and presses it. The fixed seeds repeat
// the same lines on every run, so a failure can be reproduced.
std::string random_line(platform::random& r, bool commands) {
    // The list has 19 entries, and both draws below use 0 to 18, so they must change with it.
    static const char* const pieces[] = {"[", "]", ":", "|", "#", "bg", "a", "spr_cha_p_s_tom_idle", "-3", "0",
                                         "1e308", "nan", "2", " ", "星", "unchange", "none", "\xff", "stop"};
    std::string s;
    const int n = int(r.irandom_range(0, 24));
    for (int k = 0; k < n; ++k) {
        if (commands && r.irandom(3) == 0) {
            const auto specs = campaign::story_command_specs();
            s += "[" + std::string(specs[size_t(r.irandom_range(0, int64_t(specs.size()) - 1))].name) + ":";
            const int args = int(r.irandom_range(0, 8));
            for (int a = 0; a < args; ++a) s += std::string(pieces[r.irandom_range(0, 18)]) + "|";
            s += "]";
        } else if (r.irandom(1) == 0) {
            s += pieces[r.irandom_range(0, 18)];
        } else {
            s += char(r.irandom_range(1, 255));
        }
    }
    return s;
}

TEST(StoryBadInput, TheParserEndsOnRandomBytes) {
    platform::random r(7);
    for (int k = 0; k < 20000; ++k) {
        const std::string line = random_line(r, k % 2 == 0);
        const campaign::story_line l = campaign::parse_story_line(line);
        size_t taken = 0;
        // The 3 stands for the two brackets and the colon: [bg:a] takes 2 + 1 + 3 = 6 bytes. With
        // the text added, the sum must equal the line's length, so no byte is lost or counted
        // twice.
        for (const auto& c : l.commands) taken += c.name.size() + c.args.size() + 3;
        ASSERT_EQ(taken + l.text.size(), line.size()) << line;
    }
}

TEST(StoryBadInput, RandomScriptsAlwaysReachTheNextButton) {
    platform::random r(11);
    for (int run = 0; run < 6; ++run) {
        SCOPED_TRACE(run);
        story_game s("story_bad");
        std::vector<std::string> lines;
        for (int k = 0; k < 25; ++k) lines.push_back(random_line(r, true));
        s.script("k_1", lines);
        s.gl().p_data_map.gold = 1000;
        s.play("k_1");
        // 80 rounds for 25 lines leave spare taps for those that do not advance the story.
        for (int k = 0; k < 80 && !s.next_button(); ++k) {
            // Answer whatever a line opened, then tap on.
            if (platform::instance* b = s.e.first("popup_msg_confirmation_but_y")) s.tap(b->x, b->y);
            s.frames(3);
            s.tap();
        }
        ASSERT_FALSE(s.e.failed());
        ASSERT_NE(s.next_button(), nullptr);
        // The last line may have opened a popup too, so it is answered before the next button is
        // pressed.
        if (platform::instance* b = s.e.first("popup_msg_confirmation_but_y")) s.tap(b->x, b->y);
        s.frames(3);
        s.press_next();
        EXPECT_EQ(s.e.scene(), "rm_wm");
    }
}

}  // namespace
