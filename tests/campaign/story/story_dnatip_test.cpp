// The tip offer a story makes: its price, the yes with enough gold, the yes without, and the no,
// answered through the popups' buttons.
#include <gtest/gtest.h>

#include "campaign/story/sc_story_dnatip.hpp"
#include "platform/protected_file.hpp"
#include "story_fixture.hpp"

using namespace test;

namespace {

// The prices of tips 1, 10 and 40 come back as 1, 19 and 120 in the questions of the offer cases
// below, so a change to dnatip_cost has to be followed there too.
TEST(StoryDnatip, ThePriceOfATip) {
    const std::pair<double, double> cases[] = {{1, 1}, {2, 2}, {7, 12}, {10, 19}, {40, 120}};
    for (const auto& [n, cost] : cases) EXPECT_EQ(campaign::dnatip_cost(n), cost) << n;
}

// One offer and its outcome. gold_after is gold less the price only when the answer is yes and the
// gold suffices: tip 40 with 500 gold leaves 500 - 120 = 380. notice_kind is the type of the
// second popup and also picks the button that closes it.
struct offer_case {
    const char* lang;
    double tip, gold;
    bool yes;
    const char* question;
    const char* notice;
    const char* notice_kind;
    double gold_after;
    bool unlocked;
};

TEST(StoryDnatip, TheOfferAndItsThreeResults) {
    // Both edges of the price are here: 19 gold for a price of 19 buys and leaves 0, while 119 for
    // a price of 120 is refused and stays 119.
    const offer_case cases[] = {
        {"en", 10, 19, true, "Get a tip for#19 gold?", "New tip acquired.#Check under [tip] section.", "yes", 0, true},
        {"en", 40, 500, true, "Get a tip for#120 gold?", "New tip acquired.#Check under [tip] section.", "yes", 380,
         true},
        {"en", 40, 119, true, "Get a tip for#120 gold?", "Not enough gold.", "no", 119, false},
        {"en", 1, 50, false, "Get a tip for#1 gold?", "Come back if you#change your mind.", "yes", 50, false},
        {"cn", 10, 30, true, "打听提示？#19 gold", "获得新提示。#请到【提示】页面查看。", "yes", 11, true},
        {"zh", 10, 3, true, "打聽提示？#19 gold", "資金不足。", "no", 3, false},
        {"zh", 10, 30, false, "打聽提示？#19 gold", "改變主意的話#再過來這裡。", "yes", 30, false},
    };
    for (const offer_case& c : cases) {
        SCOPED_TRACE(std::string(c.lang) + " " + c.question + " gold " + std::to_string(c.gold));
        story_game s("dnatip");
        const char* folder = std::string(c.lang) == "cn" ? "story_cn" : std::string(c.lang) == "zh" ? "story_zh" : "story";
        // The offer is made on the middle line, so it takes a tap to bring it up. The unchange
        // text keeps the first line in the box, and the third line gives the story somewhere to go
        // once the popups are closed.
        s.script("dnatip_2", {"Psst, captain!", "[create_obj:tip|sc_story_dnatip|0|0]unchange", "Come back any time."},
                 folder);
        s.language(c.lang);
        s.gl().tip_current_i = c.tip;
        s.gl().p_data_map.gold = c.gold;
        s.play("dnatip_2");
        EXPECT_EQ(s.e.first("popup_msg_confirmation"), nullptr);
        s.frames(2);
        s.tap();
        auto* p = static_cast<core::popup_msg_confirmation_data*>(s.e.first("popup_msg_confirmation"));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->my_type, "yesno");
        EXPECT_EQ(p->my_text, c.question);
        EXPECT_EQ(p->x, 240);
        EXPECT_EQ(p->y, 854 / 2 - 100);
        EXPECT_EQ(p->bg_dim, 1);
        EXPECT_EQ(p->bubble_arrow, 0);
        EXPECT_EQ(p->beacon, 0);
        // The story waits for the answers.
        s.frames(2);
        s.tap();
        EXPECT_EQ(s.box_text(), "Psst, captain!");  // the box stays while the offer is answered
        // Counted before the answer, so that the later comparison sees only what the answer adds:
        // one play for a bought tip, none otherwise.
        const int rewards = plays_of(s.e, 17);
        s.answer(c.yes);
        p = static_cast<core::popup_msg_confirmation_data*>(s.e.first("popup_msg_confirmation"));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->my_text, c.notice);
        EXPECT_EQ(p->my_type, c.notice_kind);
        EXPECT_EQ(p->bg_dim, 1);
        EXPECT_EQ(s.gl().p_data_map.gold, c.gold_after);
        // Tip 40 stands past the new game's 40 entries: buying it grows the list.
        const auto& tips = s.gl().dnatip_unlocked_list();
        // The size is tested first, so a list too short for the tip reads as not unlocked instead
        // of being indexed past its end.
        EXPECT_EQ(tips.size() > size_t(c.tip) && tips[size_t(c.tip)] == 1, c.unlocked);
        EXPECT_EQ(s.gl().but_note_dnatip, c.unlocked ? 1 : 0);
        EXPECT_EQ(plays_of(s.e, 17), rewards + (c.unlocked ? 1 : 0));
        s.answer(std::string(c.notice_kind) == "yes");
        EXPECT_EQ(s.e.count("popup_msg_parent"), 0);
        s.tap();
        EXPECT_EQ(s.box_text(), "Come back any time.# #");
        s.press_next();
        EXPECT_EQ(s.e.scene(), "rm_wm");
        // A bought tip is on disk once the frame has ended.
        if (c.unlocked) {
            const auto pdm = platform::protected_read(s.dir.file("pdm.gms"), {});
            ASSERT_TRUE(pdm.has_value());
            EXPECT_EQ(pdm->at("dnatip_unlocked_list")[size_t(c.tip)], 1);
        }
    }
}

}  // namespace
