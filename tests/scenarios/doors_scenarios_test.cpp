// Whole-game runs of the replay tool from a new save folder, or from a crafted one, through the
// splash, the title screen, the info screen and the title's save repair, by real taps.
#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "core/globals.hpp"
#include "core/saving.hpp"
#include "platform/grid.hpp"
#include "platform/protected_file.hpp"
#include "replay_run.hpp"
#include "support/game.hpp"

namespace {

using nlohmann::json;

using test::of_type;
using test::plays;
using test::run;

// Each test gives a save folder and a script name to the replay run, which returns state dumps for
// the requested frames as JSON. The tests then look up the scene, instances, sounds, opened links
// and save data in those dumps, often comparing a frame before a tap with one after it. Each
// folder starts new, except that the repair test first fills its own through an engine in this
// process and then runs twice on it. Where a change must outlast the run, the save file itself is
// read as well.
TEST(SplashScenario, AFreshStartReachesTheTitleAtFrameNinetyAndALateReleaseSkips) {
    struct splash_case {
        const char* script;
        // The two frames are adjacent, which pins the scene change to an exact frame instead of an
        // upper limit.
        uint64_t last_splash, title;
    };
    // An early release gives the same frames as no touch at all, 89 and 90, so it must have no
    // effect; only the late one brings the title forward, to frame 47.
    const splash_case cases[] = {
        {"splash_untouched", 89, 90},
        {"splash_skip_early", 89, 90},
        {"splash_skip_late", 46, 47},
    };
    for (const splash_case& c : cases) {
        SCOPED_TRACE(c.script);
        // Made inside the loop so that no case starts from a save left by the one before.
        test::save_folder dir("scenario_splash");
        auto d = run(dir, c.script, c.title + 1, {c.last_splash, c.title});
        EXPECT_EQ(d[c.last_splash].at("scene"), "rm_splash");
        EXPECT_EQ(d[c.title].at("scene"), "rm_title_screen");
        EXPECT_EQ(of_type(d[c.title], "sc_title_controller").size(), 1u);
        EXPECT_EQ(plays(d[c.title], 8), 1) << "the title music";
    }
}

TEST(TitleScenario, PlayLeavesForTheMapWithTheStartSound) {
    test::save_folder dir("scenario_play");
    auto d = run(dir, "title_play", 103, {100, 103});
    EXPECT_EQ(d[100].at("scene"), "rm_title_screen");
    // The zero here and the one at frame 103 together place the start sound after the tap, within
    // three frames.
    EXPECT_EQ(plays(d[100], 0), 0);
    // A new game's first visit of the map leaves at once for the opening story.
    EXPECT_EQ(d[103].at("scene"), "rm_story");
    EXPECT_EQ(plays(d[103], 0), 1);
    EXPECT_EQ(plays(d[103], 27), 1) << "the map music";
}

TEST(TitleScenario, InfoALinkAndBack) {
    test::save_folder dir("scenario_info");
    auto d = run(dir, "title_info_back", 125, {104, 113, 125});
    EXPECT_EQ(d[104].at("scene"), "rm_info");
    EXPECT_EQ(of_type(d[104], "but_fb_illus").size(), 1u);
    // No link may be open yet, so the single one at frame 113 has to come from the tap in between.
    EXPECT_TRUE(d[104].at("urls").empty());
    ASSERT_EQ(d[113].at("urls").size(), 1u);
    EXPECT_EQ(d[113].at("urls")[0], core::settings{}.url_social_illustration);
    EXPECT_EQ(plays(d[113], 6), 1);
    EXPECT_EQ(d[125].at("scene"), "rm_title_screen");
}

TEST(TitleScenario, ALanguageButtonChangesTheSavedLanguageAndOnlyTheButtonsLitFrame) {
    test::save_folder dir("scenario_language");
    auto d = run(dir, "title_language", 104, {100, 104});
    EXPECT_EQ(d[100].at("saves").at("pdm").at("r_language"), "en");
    EXPECT_EQ(d[104].at("saves").at("pdm").at("r_language"), "cn");
    // The dump alone would not prove that the choice was written out, so the file is read back
    // too.
    const auto on_disk = platform::protected_read(dir.file("pdm.gms"), {});
    ASSERT_TRUE(on_disk.has_value());
    EXPECT_EQ(on_disk->at("r_language"), "cn");
    for (const char* type : {"but_lang_en", "but_lang_cn", "but_lang_zh"}) {
        const auto before = of_type(d[100], type), after = of_type(d[104], type);
        ASSERT_EQ(after.size(), 1u) << type;
        // The type is made a std::string so that text is compared, not pointers. Exactly one of
        // the three buttons, the "cn" one, is expected on frame 1.
        EXPECT_EQ(after[0].at("image_index"), std::string(type) == "but_lang_cn" ? 1 : 0) << type;
        EXPECT_EQ(after[0].at("sprite"), before[0].at("sprite")) << type;
    }
    for (const char* type : {"sc_title_title", "sc_title_but_play", "sc_title_but_game", "sc_title_controller"})
        EXPECT_EQ(of_type(d[104], type)[0].at("sprite"), of_type(d[100], type)[0].at("sprite")) << type;
}

TEST(TitleScenario, ACraftedEarlierSaveIsRepairedOnceWithOneNotice) {
    test::save_folder dir("scenario_repair");
    {
        // An earlier version's save: no "patch_1", two cleared asteroid cells, one cleared droid cell.
        platform::engine e;
        test::boot(e, test::game_options(dir.path));
        core::globals& gl = core::g(e);
        // Clearing the mark makes the save look unrepaired; the check on the file below confirms
        // that the key is really absent from it.
        gl.p_puzzle_map.patch_1.reset();
        // The codes are stored as text, so they are parsed into a separate grid, edited there and
        // written back after the loop. Without that write the save would keep its old codes.
        auto codes = platform::ds_grid::from_text(gl.p_wm_map.wmg_mi_code);
        ASSERT_TRUE(codes.has_value());
        // The droid cell is the control: three cells are set to state 3, but the later checks
        // expect a gain of two, so only the asteroid cells may count.
        for (const auto& [x, y, code] : {std::tuple{1, 2, "asteroid"}, std::tuple{3, 4, "asteroid"},
                                         std::tuple{5, 6, "1droid2"}}) {
            codes->set(x, y, code);
            gl.wmg_mi_state.set(x, y, 3);
        }
        gl.p_wm_map.wmg_mi_code = codes->to_text();
        core::save_all(e);
        e.run_frame();
    }
    // The starting counts come from the file, after the crafting engine has gone out of scope, so
    // they are what the first run will load.
    const auto before = platform::protected_read(dir.file("pzd.gms"), {});
    ASSERT_TRUE(before.has_value());
    ASSERT_FALSE(before->contains("patch_1"));
    const size_t blocks = before->at("puz_block_data_map_list").size();
    const double bases = before->at("base_unlocked");

    auto first = run(dir, "title_open", 92, {91});
    const json& pzd = first[91].at("saves").at("pzd");
    EXPECT_EQ(pzd.at("patch_1"), 1);
    EXPECT_EQ(pzd.at("puz_block_data_map_list").size(), blocks + 2);
    EXPECT_EQ(pzd.at("base_unlocked"), bases + 2);
    const auto notices = of_type(first[91], "popup_msg_confirmation");
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].at("fields").at("my_text"), "-Update-##Space puzzle bug fixed.");
    // The second run can only find the repair done if the first one saved it, so the file is
    // checked between them.
    const auto after = platform::protected_read(dir.file("pzd.gms"), {});
    ASSERT_TRUE(after.has_value());
    EXPECT_EQ(after->at("puz_block_data_map_list").size(), blocks + 2);

    // The same folder and script again: a repeated repair would raise the counts to four above the
    // start and show another notice.
    auto second = run(dir, "title_open", 92, {91});
    EXPECT_EQ(second[91].at("saves").at("pzd").at("puz_block_data_map_list").size(), blocks + 2);
    EXPECT_EQ(second[91].at("saves").at("pzd").at("base_unlocked"), bases + 2);
    EXPECT_TRUE(of_type(second[91], "popup_msg_confirmation").empty());
}

}  // namespace
