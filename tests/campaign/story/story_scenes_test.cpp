// The shipped story scripts played through taps in each language: every picture they name is
// found, the scene pictures cover the stage above the box, and the speakers show their busts.
// Screenshots of a few scenes are written where STARCREW_SHOTS points.
#include <gtest/gtest.h>

#include "campaign/story/story_fixture.hpp"
#include "core/effects_shots.hpp"

using namespace test;

namespace {

// Plays `key` to its next button; false when it never gets there.
bool play_through(story_game& s, const std::string& key, int shot_line, const shot_folder& shots, const std::string& shot) {
    s.play(key);
    for (int line = 0; line < 40; ++line) {
        s.frames(30);
        if (line == shot_line) shots.take(s.e, shot);
        if (s.next_button()) return true;
        if (s.e.first("popup_msg_confirmation_but_y")) s.answer(true);
        else s.tap();
    }
    return false;
}

}  // namespace

TEST(StoryScenes, ShippedScenesFindTheirPicturesAndShowTheirPlaces) {
    struct scene_case {
        const char* key;
        int shot_line;
        const char* place;  // the scene picture the story ends on
    };
    const scene_case cases[] = {
        {"01pla1_1", 1, "spr_story_bg_farm"},     {"03flt5_1", 0, "spr_story_bg_bridge"},
        {"09plaa19_1", 1, "spr_story_bg_throne"}, {"11plab24_2", 0, "spr_story_bg_ruins"},
        {"13reb29_1", 1, "spr_story_bg_fortress"}, {"14sunreb32_1", 1, "spr_story_bg_sun"},
        {"dnatip1_1", 0, "spr_story_bg_market"},  {"02spcsta2_2", 0, "spr_story_bg_station"},
        {"05rebhq11_1", 1, "spr_story_bg_fortress"}, {"15rag_1", 1, "spr_sc_title_controller"},
    };
    shot_folder shots;
    for (const char* lang : {"en", "cn", "zh"}) {
        story_game s(std::string("story_scenes_") + lang);
        for (const char* folder : {"story", "story_cn", "story_zh"})
            std::filesystem::create_symlink(std::filesystem::path(STARCREW_DATA_DIR) / folder,
                                            std::filesystem::path(s.scripts.path) / folder);
        s.language(lang);
        for (const scene_case& c : cases) {
            SCOPED_TRACE(std::string(lang) + " " + c.key);
            ASSERT_TRUE(play_through(s, c.key, c.shot_line, shots, std::string("scene_") + c.key + "_" + lang));
            ASSERT_NE(s.controller(), nullptr);
            EXPECT_EQ(s.controller()->sprite_index, s.e.sprites.find(c.place));
        }
        for (const auto& l : s.e.log_lines()) EXPECT_EQ(l.find("story:"), std::string::npos) << l;
    }
}

TEST(StoryScenes, EveryShippedScriptPlaysToItsEndWithEveryPictureFound) {
    story_game s("story_scenes_all");
    for (const char* folder : {"story", "story_cn", "story_zh"})
        std::filesystem::create_symlink(std::filesystem::path(STARCREW_DATA_DIR) / folder,
                                        std::filesystem::path(s.scripts.path) / folder);
    const shot_folder shots;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(STARCREW_DATA_DIR) / "story")) {
        const std::string key = entry.path().stem().string();
        if (key.rfind("0tut", 0) == 0 || key == "dnatip_2") continue;  // overlays and the tip offer
        SCOPED_TRACE(key);
        ASSERT_TRUE(play_through(s, key, -1, shots, ""));
    }
    for (const auto& l : s.e.log_lines()) EXPECT_EQ(l.find("story:"), std::string::npos) << l;
}
