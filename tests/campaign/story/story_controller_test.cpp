// The story controller through the game's frame loop and input: the scene and the overlay form,
// a step a tap, the last line with its next button, the routes of the next button, the file of
// each language, a missing file, timed advances, popups that hold the story and the typewriter.
#include <gtest/gtest.h>

#include "campaign/story/story_parent.hpp"
#include "platform/audio.hpp"
#include "core/effects_fixture.hpp"
#include "story_fixture.hpp"

using namespace test;

namespace {

TEST(StoryController, TheSceneFormPlaysALineATapAndEndsWithTheNextButton) {
    story_game s("story_scene");
    s.script("k_1", {"First line", "[cha_portrait:none|Captain]Second line", "Last line"});
    s.play("k_1");
    auto* c = s.controller();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->x, 0);
    EXPECT_EQ(c->y, 854 / 2 - 200);
    EXPECT_EQ(c->depth, 10000);
    EXPECT_EQ(c->draw_bottom_black, 0);
    EXPECT_EQ(c->image_xscale, 2);
    EXPECT_EQ(c->sprite_index, s.e.sprites.find("spr_story_empty"));
    // The first line is shown the frame the scene starts.
    ASSERT_NE(s.box(), nullptr);
    EXPECT_EQ(s.box_text(), "First line");
    EXPECT_EQ(s.box()->x, 0);
    EXPECT_EQ(s.box()->y, c->y + 330);
    EXPECT_EQ(s.box()->depth, 10000 - 500);
    EXPECT_EQ(s.box()->cha_name, "none");
    EXPECT_EQ(s.next_button(), nullptr);

    s.frames(3);
    s.tap();
    EXPECT_EQ(s.box_text(), "Second line");
    EXPECT_EQ(s.box()->cha_name, "Captain");
    EXPECT_EQ(s.e.count("sc_dbox"), 1);
    s.tap();
    // The last line carries two more text lines, and the next button comes with it.
    EXPECT_EQ(s.box_text(), "Last line# #");
    EXPECT_EQ(s.box()->cha_name, "Captain");  // the speaker stays until a command changes it
    platform::instance* b = s.next_button();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->x, 240);
    EXPECT_EQ(b->y, c->y + 360);
    EXPECT_EQ(b->depth, 10000 - 1);
    // Taps elsewhere do nothing now.
    const platform::instance_id box_id = s.box()->id;
    s.tap();
    s.tap();
    EXPECT_EQ(s.box()->id, box_id);
    EXPECT_EQ(s.e.scene(), "rm_story");
    s.press_next();
    EXPECT_EQ(s.e.scene(), "rm_wm");
    EXPECT_EQ(s.gl().script_current, "");
    EXPECT_EQ(s.e.count("sc_story_parent"), 0);
}

TEST(StoryController, TheBattleTutorialSitsLowerAndEndsInTheBattle) {
    story_game s("story_tutba");
    s.script("0tutba_1", {"Touch a charged crew member."});
    s.play("0tutba_1");
    ASSERT_NE(s.controller(), nullptr);
    EXPECT_EQ(s.controller()->y, 854 / 2 - 200 + 100);
    s.gl().mi_code = "01pla1";  // the battle tutorial goes to the battle even with a mission set
    s.press_next();
    EXPECT_EQ(s.e.scene(), "rm_ba");
}

struct route_case {
    const char* key;
    const char* mi_code;
    double debug_skip_ba;
    const char* scene;
};

TEST(StoryController, TheNextButtonsRoutes) {
    const route_case cases[] = {
        {"0_start_1", "", 0, "rm_wm"},
        {"01pla1_1", "01pla1", 0, "rm_select_cha"},
        {"01pla1_1", "01pla1", 1, "rm_ba_test_skip"},
        {"01pla1_2", "", 0, "rm_wm"},
        {"dnatip_2", "", 1, "rm_wm"},
        {"0tutba_1", "01pla1", 1, "rm_ba"},
        // The energy field goes back to the map even while its mission is still set.
        {"efield_1", "efield", 0, "rm_wm"},
    };
    for (const route_case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.mi_code);
        story_game s("story_route");
        s.script(c.key, {"One line."});
        s.play(c.key);
        s.gl().mi_code = c.mi_code;
        s.gl().debug_skip_ba = c.debug_skip_ba;
        s.frames(2);
        platform::instance* b = s.next_button();
        ASSERT_NE(b, nullptr);
        s.e.push_pointer(platform::pointer_edge::press, b->x, b->y);
        s.frames(1);  // the scene changes at the end of the press
        EXPECT_EQ(s.e.scene(), c.scene);
        EXPECT_EQ(s.gl().script_current, "");
        EXPECT_EQ(s.e.count("sc_story_controller"), 0);
    }
}

TEST(StoryController, TheOverlayStandsOverTheSceneAndLeavesIt) {
    story_game s("story_overlay");
    s.script("0tutwm_1", {"Drag the map.", "[cha_new:a|spr_cha_p_s_tom_idle|100|200|2|2|0.4]Tap the cell."});
    auto& keeper = add_probe(s.e, "overlay_scene_object");
    (void)keeper;
    s.overlay("0tutwm_1");
    platform::instance& below = s.e.create("overlay_scene_object", 10, 10);
    auto* c = s.controller();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(s.gl().script_current, "0tutwm_1");
    EXPECT_EQ(c->x, 0);
    EXPECT_EQ(c->y, 327);
    EXPECT_EQ(c->depth, 1000);
    EXPECT_EQ(c->draw_bottom_black, 1);
    EXPECT_EQ(s.box()->depth, 500);
    EXPECT_EQ(s.box()->y, 327 + 330);
    s.frames(2);
    s.tap();
    EXPECT_EQ(s.e.count("sc_s_cha"), 1);
    ASSERT_NE(s.next_button(), nullptr);
    EXPECT_EQ(s.next_button()->y, 327 + 360);
    EXPECT_EQ(s.next_button()->depth, 999);
    s.press_next();
    // Every story object is gone; the scene below goes on as it was.
    EXPECT_EQ(s.e.scene(), "rm_story_test");
    EXPECT_EQ(s.e.count("sc_story_parent"), 0);
    EXPECT_EQ(s.e.count("sc_s_but_nex"), 0);
    EXPECT_TRUE(s.e.exists(below.id));
    EXPECT_EQ(s.gl().script_current, "");
}

TEST(StoryController, TheOverlaysBlackBand) {
    for (bool overlay : {true, false}) {
        SCOPED_TRACE(overlay ? "overlay" : "scene");
        story_game s("story_band");
        s.script("k_1", {"Hello."});
        if (overlay)
            s.overlay("k_1");
        else
            s.play("k_1");
        recording_canvas rec(s.e);
        s.e.set_canvas(&rec);
        s.frames(1);
        const double y = s.controller()->y;
        int bands = 0;
        for (const auto& r : rec.rects)
            if (r.x1 == 0 && r.y1 == y + 330 && r.x2 == s.e.view.view.w && r.y2 == 854 && r.alpha == 0.7 &&
                r.c == platform::colour::black())
                ++bands;
        EXPECT_EQ(bands, overlay ? 1 : 0);
        s.e.set_canvas(nullptr);
    }
}

TEST(StoryController, TheScriptOfTheChosenLanguage) {
    const std::pair<const char*, const char*> cases[] = {
        {"en", "English"}, {"cn", "简体"}, {"zh", "繁體"}, {"fr", "English"}};
    for (const auto& [lang, text] : cases) {
        SCOPED_TRACE(lang);
        story_game s("story_lang");
        s.script("k_1", {"English"});
        s.script("k_1", {"简体"}, "story_cn");
        s.script("k_1", {"繁體"}, "story_zh");
        s.language(lang);
        s.play("k_1");
        EXPECT_EQ(s.box_text(), std::string(text) + "# #");
    }
}

TEST(StoryController, AMissingOrEmptyScriptShowsTheNextButtonAtOnce) {
    for (const char* key : {"no_such_key", "empty_1", "../pdm"}) {
        SCOPED_TRACE(key);
        story_game s("story_missing");
        s.script("empty_1", {});
        s.play(key);
        ASSERT_NE(s.controller(), nullptr);
        EXPECT_EQ(s.box_text(), "# #");
        EXPECT_NE(s.next_button(), nullptr);
        EXPECT_EQ(s.log_count("story: "), std::string(key) == "empty_1" ? 0 : 1);
        s.press_next();
        EXPECT_EQ(s.e.scene(), "rm_wm");
    }
}

TEST(StoryController, CommandLinesUnchangeAndUnknownCommands) {
    story_game s("story_lines");
    s.script("k_1", {"[cha_portrait:spr_cha_p_s_tom_idle|Tom]Kept box", "[cha_portrait:none|none]unchange",
                     "[trans:][nonsense:1|2]", "[broken]Shown as text", "End"});
    s.play("k_1");
    const platform::instance_id first = s.box()->id;
    EXPECT_EQ(s.box()->my_p_sprite, s.e.sprites.find("spr_cha_p_s_tom_idle"));
    s.frames(2);
    s.tap();
    // "unchange" keeps the box, its portrait, name and text, while the line's commands run.
    EXPECT_EQ(s.box()->id, first);
    EXPECT_EQ(s.box_text(), "Kept box");
    EXPECT_EQ(s.box()->cha_name, "Tom");
    EXPECT_EQ(s.controller()->cha_name, "none");
    s.tap();
    // A line of groups alone shows an empty box; an unknown command is logged and skipped.
    EXPECT_NE(s.box()->id, first);
    EXPECT_EQ(s.box_text(), "");
    EXPECT_EQ(s.box()->cha_name, "none");
    EXPECT_TRUE(logged(s.e, "unknown cmd:nonsense"));
    EXPECT_GE(s.e.count("trans_black"), 1);
    s.tap();
    EXPECT_EQ(s.box_text(), "[broken]Shown as text");
    EXPECT_EQ(s.log_count("story: malformed group [broken]"), 1);
    s.tap();
    EXPECT_EQ(s.box_text(), "End# #");
}

TEST(StoryController, TimedAdvanceAndATapThatComesFirst) {
    story_game s("story_auto");
    s.script("k_1", {"[auto_next:10]One", "[auto_next:10]Two", "Three", "[auto_next:5]Four"});
    s.play("k_1");
    s.frames(9);
    EXPECT_EQ(s.box_text(), "One");
    s.frames(1);
    EXPECT_EQ(s.box_text(), "Two");
    // A tap during the pending advance plays the next line at once and cancels the timer.
    s.frames(3);
    s.tap();
    EXPECT_EQ(s.box_text(), "Three");
    s.frames(20);
    EXPECT_EQ(s.box_text(), "Three");
    s.tap();
    EXPECT_EQ(s.box_text(), "Four# #");
    // A timed advance on the last line has nothing to play.
    s.frames(10);
    EXPECT_EQ(s.box_text(), "Four# #");
    EXPECT_EQ(s.e.count("sc_s_but_nex"), 1);
}

TEST(StoryController, AnUnlockPopupHoldsTheStoryUntilItIsClosed) {
    story_game s("story_unlock");
    s.script("k_1", {"[msg_unlock:spr_puzzle_piece|0|40|1|0|A reward!]Look.", "After."});
    s.play("k_1");
    auto* p = static_cast<core::popup_msg_confirmation_data*>(s.e.first("popup_msg_confirmation"));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->my_type, "msg_unlock");
    EXPECT_EQ(p->my_text, "A reward!");
    EXPECT_EQ(p->x, 240);
    EXPECT_EQ(p->y, 854 / 2 - 100);
    EXPECT_EQ(p->my_creator, s.controller()->id);
    s.frames(2);
    s.tap();
    EXPECT_EQ(s.box_text(), "Look.");
    s.answer(true);
    EXPECT_EQ(s.e.count("popup_msg_parent"), 0);
    EXPECT_EQ(s.box_text(), "Look.");
    s.tap();
    EXPECT_EQ(s.box_text(), "After.# #");
}

TEST(StoryController, TheTypewriterShowsFifteenCharactersAFrame) {
    struct tw_case {
        std::string text;
        std::vector<size_t> shown;  // code points shown on the box's frames 1, 2, ...
    };
    std::string hundred(100, 'a');
    std::string chinese;
    for (int i = 0; i < 20; ++i) chinese += "星";  // 20 code points, 60 bytes
    const tw_case cases[] = {
        {hundred, {15, 30, 45, 60, 75, 90, 100, 100}},
        {chinese, {15, 20, 20}},
        {"Hi", {2, 2}},
    };
    for (const tw_case& c : cases) {
        SCOPED_TRACE(c.text);
        story_game s("story_typewriter");
        s.script("k_1", {c.text, "End"});
        s.play("k_1");
        const size_t before = s.e.sound()->calls().size();
        int sounds = 0;
        for (size_t f = 0; f < c.shown.size(); ++f) {
            s.frames(1);
            EXPECT_EQ(platform::utf8_length(s.box()->output_cha_line), c.shown[f]) << "frame " << f + 1;
        }
        const auto& calls = s.e.sound()->calls();
        for (size_t k = before; k < calls.size(); ++k)
            if (calls[k].call == "play" && calls[k].sound == 9) {
                ++sounds;
                EXPECT_EQ(calls[k].priority, 1);
            }
        // One text sound on every frame that showed more.
        int growing = 0;
        for (size_t f = 0; f < c.shown.size(); ++f) growing += f == 0 || c.shown[f] > c.shown[f - 1] ? 1 : 0;
        EXPECT_EQ(sounds, growing);
    }
}

TEST(StoryController, TheScenesEndStopsTheTitleMusic) {
    story_game s("story_music");
    s.script("k_1", {"[bgm:bgm_title]With music."});
    s.play("k_1");
    EXPECT_EQ(s.gl().current_bgm, 8);
    EXPECT_TRUE(s.e.sound()->is_playing(8));
    s.gl().mi_code = "03flt5";  // on to team selection, which leaves the music alone
    s.frames(2);
    s.press_next();
    EXPECT_EQ(s.e.scene(), "rm_select_cha");
    EXPECT_FALSE(s.e.sound()->is_playing(8));
}

}  // namespace
