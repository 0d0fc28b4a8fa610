// The campaign loop without a battle, in each language, through taps: the opening story types
// its lines and ends on the map; a sector's mission story (entered with the globals a sector
// tap sets) leads, with the desktop's battle skip on, to the test skip, whose win plays the
// closing story and ends on the map with two cleared cells and the cabin's hand. Screenshots of
// a story scene and of an overlay on the map are taken on the way.
#include <gtest/gtest.h>

#include "campaign/story/story_fixture.hpp"
#include "core/effects_shots.hpp"

using namespace test;

namespace {

struct lang_scripts {
    const char* lang;
    const char* folder;
    const char* captain;
    const char* opening[3];
    const char* mission[2];
    const char* closing[2];
    const char* tutorial[2];
};

const lang_scripts langs[] = {
    {"en", "story", "Tom",
     {"Captain's log. The sun of our home system burns too hot, and the rebels blame the crew for it.",
      "We will cross the galaxy and find the guardians who can cool it down.", "Tap a sector to begin."},
     {"A rebel patrol guards the first planet.", "Choose your crew."},
     {"The patrol is gone.", "An egg was left behind in the wreck!"},
     {"Drag the map to look around.", "Tap the sector the hand points at."}},
    {"cn", "story_cn", "汤姆",
     {"舰长日志。我们母星的太阳烧得太热了，叛军却把罪责推到船员头上。", "我们要穿越银河，找到能让太阳冷却下来的守护者。",
      "点一下星区，出发吧。"},
     {"叛军巡逻队守着第一颗行星。", "挑选你的船员。"},
     {"巡逻队被打跑了。", "残骸里留下了一颗蛋！"},
     {"拖动星图四处看看。", "点一下手指着的星区。"}},
    {"zh", "story_zh", "湯姆",
     {"艦長日誌。我們母星的太陽燒得太熱了，叛軍卻把罪責推到船員頭上。", "我們要穿越銀河，找到能讓太陽冷卻下來的守護者。",
      "點一下星區，出發吧。"},
     {"叛軍巡邏隊守著第一顆行星。", "挑選你的船員。"},
     {"巡邏隊被打跑了。", "殘骸裡留下了一顆蛋！"},
     {"拖動星圖四處看看。", "點一下手指著的星區。"}},
};

void write_scripts(story_game& s, const lang_scripts& l) {
    const std::string portrait = std::string("[cha_portrait:spr_cha_p_s_tom_idle|") + l.captain + "]";
    s.script("0_start_1",
             {"[bg:spr_cabin_bridge|2|0][cha_new:tom|spr_cha_p_s_tom_idle|240|200|3|3|0.2]" + portrait + l.opening[0],
              std::string("[cha_move:tom|330|200|l]") + l.opening[1], std::string("[cha_portrait:none|none]") + l.opening[2]},
             l.folder);
    s.script("01pla1_1", {"[bg:spr_cabin_bridge|2|0]" + portrait + l.mission[0], l.mission[1]}, l.folder);
    s.script("01pla1_2", {"[bg:spr_cabin_bridge|2|0]" + portrait + l.closing[0],
                          std::string("[msg_unlock:spr_cha_p_1_egg_idle|0|40|2|0.2|+1]") + l.closing[1]},
             l.folder);
    s.script("0tutwm_1", {portrait + l.tutorial[0], l.tutorial[1]}, l.folder);
}

// Taps until the next button shows; each line is whole within 20 frames of its tap.
void tap_through(story_game& s, int lines) {
    for (int k = 1; k < lines; ++k) {
        s.frames(20);
        ASSERT_EQ(s.box()->output_cha_line, s.box()->cha_line);
        s.tap();
    }
    s.frames(20);
    ASSERT_NE(s.next_button(), nullptr) << s.e.scene() << " " << s.box_text();
}

// The map's starry backdrop, standing in for the map screen behind an overlay.
void add_map_backdrop(platform::engine& e) {
    if (!e.types.find("shot_map_backdrop")) {
        auto& sky = add_probe(e, "shot_map_backdrop");
        sky.on_draw = [](platform::engine& eng, platform::instance&, platform::canvas& c) {
            const int tile = eng.sprites.find("spr_bg_map");
            for (int y = 0; y < 854; y += 128)
                for (int x = 0; x < 480; x += 128) c.draw_sprite(tile, 0, x, y);
            for (int k = 0; k < 6; ++k)
                c.draw_sprite(eng.sprites.find("spr_cha_p_s_tom_idle"), 0, 60 + k * 72, 300, 2, 2);
        };
    }
    e.create("shot_map_backdrop", 0, 0).depth = 100000;
}

TEST(StoryLoop, OpeningMissionTestSkipClosingStoryAndMapInEachLanguage) {
    shot_folder shots;
    for (const lang_scripts& l : langs) {
        SCOPED_TRACE(l.lang);
        story_game s(std::string("story_loop_") + l.lang);
        write_scripts(s, l);
        s.language(l.lang);

        // The opening, as the map's first visit plays it.
        s.play("0_start_1");
        EXPECT_EQ(s.box()->output_cha_line, "");
        s.frames(1);
        EXPECT_EQ(platform::utf8_length(s.box()->output_cha_line), 15u);
        s.frames(20);
        const shot_pixels scene = shots.take(s.e, std::string("story_scene_") + l.lang);
        ASSERT_GT(scene.w, 0);
        // White text in the box's text area, right of the name plate's column.
        EXPECT_GT(scene.count(150, 480, 470, 540, whitish), 60);
        // The name plate under the portrait.
        EXPECT_GT(scene.count(20, 557, 80, 579, whitish), 10);
        s.tap();
        tap_through(s, 2);
        EXPECT_EQ(s.box()->cha_line, std::string(l.opening[2]) + "# #");
        const shot_pixels last = shots.take(s.e, std::string("story_last_line_") + l.lang);
        ASSERT_GT(last.w, 0);
        // The next button hangs below the box.
        const platform::instance* b = s.next_button();
        EXPECT_NE(last.at(b->x, b->y + 16), last.at(b->x, b->y - 40));
        s.press_next();
        EXPECT_EQ(s.e.scene(), "rm_wm");

        // The map's tutorial overlay.
        add_map_backdrop(s.e);
        core::core_hooks(s.e).show_story_overlay(s.e, "0tutwm_1", 0, 854 / 2 - 100, 1000);
        s.frames(20);
        const shot_pixels over = shots.take(s.e, std::string("story_overlay_") + l.lang);
        ASSERT_GT(over.w, 0);
        // Above the band the map shows at full brightness; below it is darkened.
        EXPECT_GT(brightness(over.at(5, 200)), 0);
        EXPECT_GT(over.count(150, 600, 470, 660, whitish), 40);
        s.tap();
        tap_through(s, 1);
        s.press_next();
        EXPECT_EQ(s.e.count("sc_story_parent"), 0);
        EXPECT_EQ(s.e.scene(), "rm_wm");

        // The first sector's offer accepted: the globals a sector tap sets, then its story.
        auto& gl = s.gl();
        gl.debug_skip_ba = 1;
        gl.mi_code = "01pla1";
        gl.mi_grid_x = 10;
        gl.mi_grid_y = 16;
        gl.mi_lvl = 1;
        gl.story_map()["01pla1_1"] = 1;
        s.play("01pla1_1");
        tap_through(s, 2);
        s.press_next();
        // The skip has settled the win: the closing story plays.
        EXPECT_EQ(s.e.scene(), "rm_story");
        EXPECT_EQ(gl.script_current, "01pla1_2");
        s.frames(20);
        s.tap();  // the second line opens the reward notice
        auto* unlock = static_cast<core::popup_msg_confirmation_data*>(s.e.first("popup_msg_confirmation"));
        ASSERT_NE(unlock, nullptr);
        s.press_next();  // held while the notice is open
        EXPECT_EQ(s.e.scene(), "rm_story");
        s.answer(true);
        s.press_next();
        EXPECT_EQ(s.e.scene(), "rm_wm");
        EXPECT_EQ(gl.wmg_mi_state.get(10, 17).number(), 3);
        EXPECT_EQ(gl.wmg_mi_state.get(10, 16).number(), 3);
        int cleared = 0;
        for (int y = 0; y < gl.wmg_mi_state.height(); ++y)
            for (int x = 0; x < gl.wmg_mi_state.width(); ++x) cleared += gl.wmg_mi_state.get(x, y).number() == 3;
        EXPECT_EQ(cleared, 2);
        EXPECT_EQ(gl.but_cursor_cabin, 1);
        EXPECT_EQ(gl.script_current, "");
        EXPECT_EQ(gl.mi_code, "");
    }
}

}  // namespace
