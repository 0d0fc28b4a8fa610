// Each story command through a small script played in rm_story: what it does to the named
// object, the background and the sounds, and what it does with missing names and arguments.
#include <gtest/gtest.h>

#include <cmath>

#include "campaign/story/sc_s_cha.hpp"
#include "platform/audio.hpp"
#include "story_fixture.hpp"

using namespace test;

namespace {

using campaign::sc_s_cha_data;
using campaign::sc_story_data;

// The controller stands at (0, 227) in rm_story.
constexpr double cy = 854 / 2 - 200;

sc_story_data* named(story_game& s, const std::string& name) {
    const auto& m = s.controller()->story_cha_map;
    const auto it = m.find(name);
    return it == m.end() ? nullptr : s.e.find<sc_story_data>(it->second);
}

TEST(StoryCommands, BackgroundPictureScaleAndAnimation) {
    story_game s("cmd_bg");
    s.script("k_1", {"[bg:spr_cabin_bridge|2|0.5]Hi", "[bg:spr_no_such_picture|3|0]Still"});
    s.play("k_1");
    auto* c = s.controller();
    EXPECT_EQ(c->sprite_index, s.e.sprites.find("spr_cabin_bridge"));
    EXPECT_EQ(c->image_xscale, 2);
    EXPECT_EQ(c->image_yscale, 2);
    EXPECT_EQ(c->image_speed, 0.5);
    s.frames(2);
    s.tap();
    // An unknown picture is logged and changes nothing.
    EXPECT_EQ(c->sprite_index, s.e.sprites.find("spr_cabin_bridge"));
    EXPECT_EQ(c->image_xscale, 2);
    EXPECT_EQ(s.log_count("story: [bg] no picture"), 1);
}

TEST(StoryCommands, NewCharactersTheirDepthAndAReusedName) {
    story_game s("cmd_new");
    s.script("k_1", {"[cha_new:a|spr_cha_p_s_tom_idle|100|200|2|3|0.25][cha_move:a|150|200|l]One",
                     "[cha_new:a|spr_cha_p_s_tom_idle|300|50|2|2|0]Two", "End"});
    s.play("k_1");
    auto* a = static_cast<sc_s_cha_data*>(named(s, "a"));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->x, 100);
    EXPECT_EQ(a->y, cy + 200);
    EXPECT_EQ(a->image_xscale, -2);  // faced left on the same line
    EXPECT_EQ(a->image_yscale, 3);
    EXPECT_EQ(a->image_speed, 0.25);
    EXPECT_EQ(a->depth_start, 10000 - 2);
    s.frames(1);
    EXPECT_EQ(a->depth, 10000 - 2 - a->y);
    // The eased move halves the distance every frame from the next frame on.
    EXPECT_EQ(a->x, 125);
    s.frames(10);
    EXPECT_EQ(a->x, 150);
    EXPECT_EQ(a->y, cy + 200);
    const platform::instance_id first = a->id;
    s.tap();
    EXPECT_TRUE(s.e.exists(first));  // the old one stays on screen
    EXPECT_NE(named(s, "a")->id, first);
    EXPECT_EQ(s.e.count("sc_s_cha"), 2);
    // The lower character is drawn in front.
    s.frames(1);
    EXPECT_LT(s.e.get(first)->depth, named(s, "a")->depth);
}

TEST(StoryCommands, PortraitPictureFacingAndPlacement) {
    story_game s("cmd_spr");
    s.script("k_1", {"[cha_new:a|spr_cha_p_s_tom_idle|100|100|2|2|0][cha_portrait:spr_cha_p_s_tom_idle|Tom]One",
                     "[cha_spr:a|spr_cha_p_1_1_idle|l][cha_xy:a|40|500|n]Two",
                     "[cha_spr:a|spr_cha_p_s_tom_idle|r][cha_portrait:none|none]Three"});
    s.play("k_1");
    EXPECT_EQ(s.box()->cha_p, "spr_cha_p_s_tom_idle");
    EXPECT_EQ(s.box()->cha_name, "Tom");
    s.frames(2);
    s.tap();
    sc_story_data* a = named(s, "a");
    EXPECT_EQ(a->sprite_index, s.e.sprites.find("spr_cha_p_1_1_idle"));
    EXPECT_EQ(a->image_xscale, -2);
    EXPECT_EQ(a->x, 40);  // scene coordinates
    EXPECT_EQ(a->y, 500);
    EXPECT_EQ(a->image_xscale, -2);  // "n" keeps the facing
    s.tap();
    EXPECT_EQ(a->image_xscale, 2);
    EXPECT_EQ(s.box()->cha_p, "none");
    EXPECT_EQ(s.box()->my_p_sprite, -1);
}

TEST(StoryCommands, SteadyAndTimedMotion) {
    story_game s("cmd_motion");
    s.script("k_1", {"[cha_new:a|spr_cha_p_s_tom_idle|0|0|2|2|0][cha_new:b|spr_cha_p_s_tom_idle|0|0|2|2|0]"
                     "[cha_new:c|spr_cha_p_s_tom_idle|0|0|2|2|0]Ready",
                     "[cha_move_constant:a|2|0|r][cha_move_con_time:b|3|90|l|4][cha_move_con_time:c|3|90|n|0]Go",
                     "End"});
    s.play("k_1");
    sc_story_data *a = named(s, "a"), *b = named(s, "b"), *c = named(s, "c");
    s.frames(2);
    s.tap();  // the line plays in the tap's frame, which moves too
    s.frames(8);
    EXPECT_EQ(a->x, 20);
    EXPECT_EQ(a->speed(), 2);
    // Upward at 3 a frame for 4 frames, then still.
    EXPECT_EQ(b->y, cy - 12);
    EXPECT_EQ(b->speed(), 0);
    EXPECT_EQ(b->image_xscale, -2);
    // With no frames the motion ends at once.
    EXPECT_EQ(c->y, cy);
    EXPECT_EQ(c->speed(), 0);
}

TEST(StoryCommands, FadesReachTheirTargetOnTheLastFrame) {
    story_game s("cmd_fade");
    s.script("k_1", {"[cha_new:a|spr_cha_p_s_tom_idle|0|0|2|2|0][cha_fade_in_out:a|0|1|30]"
                     "[cha_new:b|spr_cha_p_s_tom_idle|0|0|2|2|0][cha_fade_in_out:b|1|0.2|0]"
                     "[cha_fade_in_out:bg|1|0|4]Fade",
                     "End"});
    s.play("k_1");
    sc_story_data *a = named(s, "a"), *b = named(s, "b");
    EXPECT_EQ(a->image_alpha, 0);
    EXPECT_EQ(b->image_alpha, 0.2);  // no frames: the target at once
    s.frames(29);
    EXPECT_LT(a->image_alpha, 1);
    EXPECT_NEAR(a->image_alpha, 29.0 / 30, 1e-9);
    s.frames(1);
    EXPECT_EQ(a->image_alpha, 1);
    EXPECT_EQ(s.controller()->image_alpha, 0);  // the background fades with the controller
}

TEST(StoryCommands, ShakesLastCountLessOneFrames) {
    for (int count : {1, 5}) {
        SCOPED_TRACE(count);
        story_game s("cmd_shake");
        s.script("k_1", {"[cha_shake:bg|40|" + std::to_string(count) + "]Shake", "End"});
        s.play("k_1");
        int shaken = 0;
        for (int f = 0; f < 8; ++f) {
            s.frames(1);
            const auto* c = s.controller();
            EXPECT_LE(std::abs(c->offset_x), 40);
            shaken += c->offset_x != 0 || c->offset_y != 0 ? 1 : 0;
        }
        EXPECT_EQ(shaken, count - 1);
        EXPECT_EQ(s.controller()->offset_x, 0);
        EXPECT_EQ(s.controller()->offset_y, 0);
    }
}

TEST(StoryCommands, BlinkingOutAndIn) {
    story_game s("cmd_blink");
    s.script("k_1", {"[cha_new:a|spr_cha_p_s_tom_idle|100|300|2|2|0][cha_new:b|spr_cha_p_s_tom_idle|200|300|2|2|0]"
                     "[cha_blink_out:a|1][cha_blink_in:b|1][cha_blink_in:bg|1]Blink",
                     "End"});
    const int before = 0;
    s.play("k_1");
    EXPECT_EQ(plays_of(s.e, 13), before + 2);
    EXPECT_EQ(s.log_count("story: [cha_blink_in] \"bg\" is no character"), 1);
    auto* a = static_cast<sc_s_cha_data*>(named(s, "a"));
    auto* b = static_cast<sc_s_cha_data*>(named(s, "b"));
    const platform::instance_id a_id = a->id;
    // The blink in jumps 100 up, thin and tall, and drops back in 5 frames.
    EXPECT_EQ(b->y, cy + 300 - 100);
    EXPECT_NEAR(b->image_xscale, 0.2, 1e-12);
    EXPECT_EQ(b->image_yscale, 4);
    s.frames(4);  // four drawings: the frame of the line and three more
    EXPECT_GT(b->blink_in, 0);
    s.frames(1);
    EXPECT_EQ(b->blink_in, 0);
    EXPECT_EQ(b->y, cy + 300);
    EXPECT_EQ(b->image_xscale, 2);
    EXPECT_EQ(b->image_yscale, 2);
    // The blink out rises in a white flash and is gone after 38 drawings.
    s.frames(32);
    EXPECT_TRUE(s.e.exists(a_id));
    s.frames(1);
    EXPECT_FALSE(s.e.exists(a_id));
}

TEST(StoryCommands, ClearAllAndDestroyObj) {
    story_game s("cmd_clear");
    s.script("k_1", {"[bg:spr_cabin_bridge|2|0][cha_new:a|spr_cha_p_s_tom_idle|0|0|2|2|0]"
                     "[cha_new:b|spr_cha_p_s_tom_idle|0|0|2|2|0][create_obj:tip|sc_story_dnatip|0|0]One",
                     "[destroy_obj:b]Two", "[clear_all:]Three", "[destroy_obj:ghost]End"});
    s.gl().tip_current_i = 3;
    s.play("k_1");
    s.answer(false);
    s.answer(true);  // the refusal's notice
    EXPECT_EQ(s.e.count("sc_s_cha"), 2);
    s.tap();
    EXPECT_EQ(s.e.count("sc_s_cha"), 1);
    EXPECT_EQ(named(s, "b"), nullptr);
    s.tap();
    // Characters go; the background and made objects stay.
    EXPECT_EQ(s.e.count("sc_s_cha"), 0);
    EXPECT_EQ(s.e.count("sc_story_dnatip"), 1);
    EXPECT_EQ(s.controller()->sprite_index, s.e.sprites.find("spr_cabin_bridge"));
    s.tap();
    EXPECT_EQ(s.log_count("story: [destroy_obj] no object named \"ghost\""), 1);
    EXPECT_EQ(s.box_text(), "End# #");
}

TEST(StoryCommands, SoundsAndMusic) {
    story_game s("cmd_snd");
    s.script("k_1", {"[bgm:stop][snd:snd_reward|1][snd:snd_text|0]One", "[bgm:bgm_title]Two",
                     "[snd:snd_no_such|0][bgm:stop]Three", "[snd_stop_all:]End"});
    s.play("k_1");
    platform::audio& a = *s.e.sound();
    // "stop" with no music current stops nothing.
    for (const auto& c : a.calls()) EXPECT_NE(c.call, "stop_sound");
    bool looped_reward = false, once_text = false;
    for (const auto& c : a.calls()) {
        if (c.call == "play" && c.sound == 17) looped_reward = c.loop && c.priority == 1;
        if (c.call == "play" && c.sound == 9 && !c.loop) once_text = true;
    }
    EXPECT_TRUE(looped_reward);
    EXPECT_TRUE(once_text);
    s.frames(2);
    s.tap();
    EXPECT_EQ(s.gl().current_bgm, 8);
    EXPECT_TRUE(a.is_playing(8));
    EXPECT_TRUE(a.is_playing(17));  // the music stops no other sound
    bool music_call = false;
    for (const auto& c : a.calls())
        if (c.call == "play" && c.sound == 8) music_call = c.loop && c.priority == 0;
    EXPECT_TRUE(music_call);
    s.tap();
    EXPECT_FALSE(a.is_playing(8));
    EXPECT_EQ(s.log_count("story: [snd] no sound"), 1);
    s.tap();
    EXPECT_FALSE(a.is_playing(17));
}

TEST(StoryCommands, MadeObjectsOnlyFromTheStoryTypes) {
    story_game s("cmd_create");
    s.script("k_1", {"[create_obj:x|globalvar_persistent|0|0][create_obj:y|no_type|0|0][inter_cha_select:]One",
                     "End"});
    s.play("k_1");
    EXPECT_EQ(s.e.count("globalvar_persistent"), 1);
    EXPECT_EQ(s.log_count("story: [create_obj] no story object type"), 2);
    EXPECT_FALSE(logged(s.e, "unknown cmd:inter_cha_select"));
}

TEST(StoryCommands, MissingArgumentsAndNamesNeverStopTheStory) {
    story_game s("cmd_bad");
    s.script("k_1", {"[cha_new:][cha_move:][cha_shake:bg][cha_fade_in_out:bg][cha_move_con_time:bg|2]One",
                     "[cha_xy:nobody|1|2|r][auto_next:][msg_unlock:][snd:][bgm:]Two", "[destroy_obj:bg]Last"});
    s.play("k_1");
    EXPECT_EQ(s.box_text(), "One");
    // No frames: the fade and the timed move end at once.
    EXPECT_EQ(s.controller()->image_alpha, 0);
    EXPECT_EQ(s.controller()->speed(), 0);
    s.frames(3);
    s.tap();
    EXPECT_EQ(s.box_text(), "Two");
    EXPECT_EQ(s.e.count("popup_msg_parent"), 0);
    s.tap();
    // Destroying the controller itself still shows the line and its next button.
    EXPECT_EQ(s.controller(), nullptr);
    EXPECT_EQ(s.box_text(), "Last# #");
    s.press_next();
    EXPECT_EQ(s.e.scene(), "rm_wm");
}

}  // namespace
