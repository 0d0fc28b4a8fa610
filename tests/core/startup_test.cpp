// The start-up, the scene router and saving, through the real game.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "core/globals.hpp"
#include "core/room_change.hpp"
#include "core/saving.hpp"
#include "platform/audio.hpp"
#include "platform/fonts.hpp"
#include "platform/protected_file.hpp"
#include "support/game.hpp"

using namespace test;

namespace {

// With cache_files below these are the eight names that the replay test near the end lists in
// sorted order, so a new file has to be added in both places.
const char* const saved_files[] = {"wmg.gms", "pcd.gms", "pzd.gms", "pdm.gms"};
const char* const cache_files[] = {"dxreq.gms", "devoreq.gms", "dat_c_s.gms", "dat_i_2.gms"};

TEST(StartUp, FirstStartWritesEveryFileSendsGameStartAndMovesToTheSplash) {
    save_folder dir("first");
    platform::engine e;
    boot(e, game_options(dir.path));
    for (const char* f : saved_files) EXPECT_TRUE(dir.has(f)) << f;
    for (const char* f : cache_files) EXPECT_TRUE(dir.has(f)) << f;
    // Each saved map is made, then saved again by the closing save, in the same start-up: the
    // start-up's end writes each file once, so no file has a previous version.
    for (const char* f : saved_files) EXPECT_FALSE(dir.has(std::string(f) + ".bak")) << f;
    // The comparison is with whole log lines, and exactly one is expected: however many files the
    // start-up writes, it reports a single save.
    EXPECT_EQ(std::count(e.log_lines().begin(), e.log_lines().end(), "GAME SAVED"), 1);
    // An ASSERT rather than an EXPECT, because the next two checks index the list and would read
    // past its end if the calls had not been recorded.
    ASSERT_GE(e.svc.analytics.size(), 2u);
    EXPECT_EQ(e.svc.analytics[0].call, "start");
    EXPECT_EQ(e.svc.analytics[1].a, "GameStart");
    EXPECT_EQ(e.scene(), "rm_splash");
    EXPECT_EQ(e.count("globalvar_persistent"), 1);
    EXPECT_EQ(e.count("rewarded_video_a_persistent"), 1);
    EXPECT_EQ(e.count("rewarded_video_b_persistent"), 1);
    EXPECT_EQ(e.count("sc_splash_screen"), 1);
    // The full set of curtain bars, still there right after the start.
    // CurtainBarsAreGoneByFrameEighteen follows the same 30 until they are gone.
    EXPECT_EQ(e.count("trans_black"), 30);
    // The view of the desktop build.
    EXPECT_EQ(e.view.view.h, 747);
    EXPECT_EQ(e.view.view.y, 53);
}

TEST(StartUp, NewGamePlayerData) {
    save_folder dir("newgame");
    platform::engine e;
    boot(e, game_options(dir.path));
    const core::p_data_map& d = core::g(e).p_data_map;
    EXPECT_EQ(d.gold, 55);
    EXPECT_EQ(d.calendar, 1);
    EXPECT_EQ(d.higest_mi_lvl, 1);
    // Compared with the length of the crew list rather than a number, so the rule tested is that
    // both agree. The replay test pins the number itself, 10.
    EXPECT_EQ(d.cabin_total, static_cast<double>(core::g(e).crew_data_map_list().size()));
    EXPECT_EQ(d.control_option, "but");
    EXPECT_EQ(d.r_language, "en");
    EXPECT_EQ(d.vol_bgm, 1);
    EXPECT_EQ(d.vol_sfx, 1);
    // Ten egg kinds, with one egg each of the first two and none of the others, although all ten
    // are unlocked.
    EXPECT_EQ(d.egg_num_list, (std::vector<double>{1, 1, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(d.egg_unlocked_list, std::vector<double>(10, 1));
    EXPECT_EQ(d.feed_unlocked_list, std::vector<double>(10, 1));
    EXPECT_TRUE(d.inventory_item_list.empty());
    EXPECT_EQ(d.dnatip_unlocked_list, std::vector<double>(40, 0));
    // No reward yet is stored as no value at all, which is not the same as an amount of 0.
    EXPECT_FALSE(d.r_last_reward_amount.has_value());
    // A fixed time can be expected only because the test game does not run on the machine's clock.
    EXPECT_EQ(d.r_last_reward_datetime, *replay::parse_clock("2026-12-26T10:00:00"));
    // The font follows the language: "en" gives the Latin font here, and "zh" gives the CJK one in
    // the next test.
    EXPECT_EQ(core::g(e).lang_font, platform::fonts(e).find("font_latin"));
    // Every crew-side kind is known to the discovery map.
    const auto& unlocked = core::g(e).crew_unlocked_map();
    EXPECT_TRUE(unlocked.count("p_1_1"));
    EXPECT_FALSE(unlocked.count("e_a_1s"));
}

TEST(StartUp, LaterStartRebuildsNothingAndKeepsProgress) {
    save_folder dir("later");
    {
        // The first engine lives in its own block, so it is gone before the second one opens the
        // same folder.
        platform::engine e;
        boot(e, game_options(dir.path));
        core::g(e).p_data_map.gold = 321;
        core::g(e).p_data_map.r_language = "zh";
        core::save_all(e);
        // One frame is run after save_all before anything looks at the result. The other tests
        // that save keep to the same order.
        e.run_frame();
    }
    platform::engine e;
    boot(e, game_options(dir.path));
    // A line with "first created" would mean that a file was made again instead of loaded, so it
    // may not appear anywhere in the second start's log.
    for (const auto& l : e.log_lines()) EXPECT_EQ(l.find("first created"), std::string::npos) << l;
    EXPECT_TRUE(logged(e, "dxreq.gms loaded"));
    EXPECT_EQ(core::g(e).p_data_map.gold, 321);
    // Read from the globals, not from p_data_map, so this shows that the saved language was also
    // taken over for the running game.
    EXPECT_EQ(core::g(e).r_language, "zh");
    EXPECT_EQ(core::g(e).lang_font, platform::fonts(e).find("font_cjk"));
}

TEST(StartUp, PlayerDataMadeBesideALoadedCrewMapCountsItsRooms) {
    save_folder dir("rooms");
    {
        platform::engine e;
        boot(e, game_options(dir.path));
        auto& list = core::g(e).crew_data_map_list();
        while (list.size() < 12) list.push_back(std::make_shared<core::crew_record>());
        core::save_all(e);
        e.run_frame();
    }
    std::filesystem::remove(dir.file("pdm.gms"));
    // The backup has to go too, since a start can take the player data from it, as the next test
    // shows. With both gone the player data is made anew while the crew map is still loaded.
    std::filesystem::remove(dir.file("pdm.gms.bak"));
    platform::engine e;
    boot(e, game_options(dir.path));
    // A new game has 10 rooms, so 12 shows that the count was taken from the loaded crew list.
    EXPECT_EQ(core::g(e).p_data_map.cabin_total, 12);
}

TEST(StartUp, DamagedSaveFallsBackToTheBackup) {
    save_folder dir("damaged");
    {
        platform::engine e;
        boot(e, game_options(dir.path));
        core::g(e).p_data_map.gold = 99;
        core::save_all(e);
        e.run_frame();  // pdm.gms holds 99, its .bak 55
    }
    damage_near_end(dir.file("pdm.gms"));
    platform::engine e;
    boot(e, game_options(dir.path));
    EXPECT_EQ(core::g(e).p_data_map.gold, 55);
    // The start leaves a file with the .bad ending behind, beside the save it went on with.
    EXPECT_TRUE(dir.has("pdm.gms.bad"));
}

TEST(Saving, AFailedWriteNamesTheFileAndIsNotReportedAsSaved) {
    save_folder dir("fail");
    platform::engine e;
    boot(e, game_options(dir.path));
    // The start-up has already logged a "GAME SAVED" of its own, so only the lines after this
    // point may be judged.
    const size_t before = e.log_lines().size();
    // A folder where the crew file should be makes its write fail.
    std::filesystem::remove(dir.file("pcd.gms"));
    std::filesystem::create_directory(dir.file("pcd.gms"));
    core::save_all(e);
    e.run_frame();
    std::vector<std::string> lines(e.log_lines().begin() + before, e.log_lines().end());
    bool named = false;
    for (const auto& l : lines) {
        EXPECT_NE(l, "GAME SAVED");
        // Once true it stays true: one line that names the file is enough, wherever it stands
        // among the new lines.
        named = named || l.find("pcd.gms") != std::string::npos;
    }
    EXPECT_TRUE(named);
}

TEST(Saving, UpdateSaveFormationWritesEverySlotAndSavesOnce) {
    save_folder dir("formation");
    platform::engine e;
    boot(e, game_options(dir.path));
    auto& list = core::g(e).crew_data_map_list();
    while (list.size() < 12) list.push_back(std::make_shared<core::crew_record>());
    std::vector<double> slots;
    // Gives -4, 1, 2, -4, 4, 5 and so on: every third slot holds -4 and the others their own
    // index, so a value written to the wrong slot shows up.
    for (int i = 0; i < 12; ++i) slots.push_back(i % 3 == 0 ? -4 : i);
    const auto saves_before = std::count(e.log_lines().begin(), e.log_lines().end(), "GAME SAVED");
    core::update_save_formation(e, slots);
    e.run_frame();
    for (int i = 0; i < 12; ++i) EXPECT_EQ(list[i]->formation_pos, slots[i]) << i;
    EXPECT_EQ(std::count(e.log_lines().begin(), e.log_lines().end(), "GAME SAVED"), saves_before + 1);
    // Reads the file back from disk, since the checks above see only the list in memory. Slot 3 is
    // a multiple of 3 and so must hold -4.
    auto j = platform::protected_read(dir.file("pcd.gms"), {});
    ASSERT_TRUE(j);
    EXPECT_EQ((*j)["crew_data_map_list"][3]["formation_pos"], -4);
}

TEST(Router, ResetReentersThePreviousSceneWithANewControllerAndScreenView) {
    save_folder dir("reset");
    platform::engine e;
    boot(e, game_options(dir.path));
    core::room_change_p(e, "rm_cabin");
    e.run_frame();
    ASSERT_EQ(e.scene(), "rm_cabin");
    // The id is copied out because the reset replaces the controller; a pointer kept from before
    // could not be compared safely.
    const auto first = e.first("sc_cabin_controller")->id;
    const auto views_before = e.svc.analytics.size();
    core::room_change_p(e, "rm_reset");
    // No frame is run in between, so the one call must have gone through rm_reset and come back to
    // rm_cabin.
    EXPECT_EQ(e.scene(), "rm_cabin");
    EXPECT_EQ(core::g(e).previous_room, "rm_reset");
    ASSERT_NE(e.first("sc_cabin_controller"), nullptr);
    EXPECT_NE(e.first("sc_cabin_controller")->id, first);
    // Exactly one more screen view, and it names rm_cabin: the pass through rm_reset sends none.
    ASSERT_EQ(e.svc.analytics.size(), views_before + 1);
    EXPECT_EQ(e.svc.analytics.back().a, "rm_cabin");
}

TEST(Router, BattleControllerFollowsTheMissionCode) {
    save_folder dir("battle");
    platform::engine e;
    boot(e, game_options(dir.path));
    // Only the exact code "asteroid" picks the asteroid controller. The empty code and the longer
    // "asteroids" both get the normal one, and each round also shows that the previous round's
    // controller is gone.
    for (const char* code : {"asteroid", "", "code", "asteroids"}) {
        core::g(e).mi_code = code;
        core::room_change_p(e, "rm_ba");
        const bool asteroid = std::string(code) == "asteroid";
        EXPECT_EQ(e.count("ba_controller_asteroid"), asteroid ? 1 : 0) << code;
        EXPECT_EQ(e.count("ba_controller_normal_mi"), asteroid ? 0 : 1) << code;
    }
}

TEST(Router, TimerElevenRestoresTheFrameRate) {
    save_folder dir("slow");
    platform::engine e;
    boot(e, game_options(dir.path));
    e.frame_rate = 10;
    e.first("globalvar_persistent")->set_timer(11, 30);
    // Both sides of the limit are tested: after 29 frames the slow rate still holds, and the 30th
    // frame brings the rate back to 30.
    run_frames(e, 29);
    EXPECT_EQ(e.frame_rate, 10);
    e.run_frame();
    EXPECT_EQ(e.frame_rate, 30);
}

TEST(Router, CurtainBarsAreGoneByFrameEighteen) {
    save_folder dir("curtain");
    platform::engine e;
    boot(e, game_options(dir.path));
    EXPECT_EQ(e.count("trans_black"), 30);
    // After 17 frames at least one bar is left, and the next frame must remove the last.
    run_frames(e, 17);
    EXPECT_GT(e.count("trans_black"), 0);
    e.run_frame();
    EXPECT_EQ(e.count("trans_black"), 0);
}

}  // namespace

namespace {

TEST(Router, MapMusicRunsOnAcrossScenesAndTheTitleMusicRestarts) {
    save_folder dir("music");
    platform::engine e;
    boot(e, game_options(dir.path));
    ASSERT_NE(e.sound(), nullptr);
    // The opening story and the map's tutorials seen, so that the map stays the map.
    for (const char* k : {"0_start_1", "0tutwm_1", "0tutwm_1b"}) core::g(e).story_map()[k] = 1;
    core::room_change_p(e, "rm_cabin");
    core::room_change_p(e, "rm_wm");
    core::room_change_p(e, "rm_item");
    // One play in all across the three scenes: entering rm_item did not start the track again.
    EXPECT_EQ(plays_of(e, 27), 1);
    EXPECT_EQ(core::g(e).current_bgm, 27);
    core::room_change_p(e, "rm_title_screen");
    core::room_change_p(e, "rm_title_screen");
    // The title track is the opposite case, as entering the title scene twice starts it twice.
    EXPECT_EQ(plays_of(e, 8), 2);
    EXPECT_TRUE(e.sound()->is_playing(8));
    EXPECT_FALSE(e.sound()->is_playing(27));
}

}  // namespace

namespace {

TEST(Router, BackgroundLayerOneShowsOnlyInTheDebugOverlay) {
    save_folder dir("overlay");
    platform::engine e;
    boot(e, game_options(dir.path));
    EXPECT_FALSE(e.layer(1).visible);
    // The flag is set before the scene change, and the layer is looked at only after it, both for
    // turning it on and for turning it off.
    core::g(e).my_debug_overlay = 1;
    core::room_change_p(e, "rm_cabin");
    EXPECT_TRUE(e.layer(1).visible);
    core::g(e).my_debug_overlay = 0;
    core::room_change_p(e, "rm_wm");
    EXPECT_FALSE(e.layer(1).visible);
}

}  // namespace

namespace {

TEST(StartUpReplay, AFreshFolderGetsTheEightFilesAndTheDumpShowsTheNewGame) {
    save_folder dir("replay_start");
    const std::string dump = dir.file("d.json");
    const std::string cmd = std::string(STARCREW_REPLAY_BIN) + " --save-dir " + dir.path + " --frames 3 --dump " +
                            dump + " >/dev/null 2>&1";
    // std::system returns a wait status, and WEXITSTATUS takes the program's exit code out of it.
    ASSERT_EQ(WEXITSTATUS(std::system(cmd.c_str())), 0);
    std::vector<std::string> files;
    for (const auto& f : std::filesystem::directory_iterator(dir.path)) {
        const std::string name = f.path().filename().string();
        // The dump is written into the save folder itself, so it has to be left out here along
        // with the backups and the services log.
        if (name.ends_with(".bak") || name == "services.log" || name == "d.json") continue;
        files.push_back(name);
    }
    // A directory iterator gives no fixed order, so the names are sorted before they are compared
    // with the sorted list.
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"dat_c_s.gms", "dat_i_2.gms", "devoreq.gms", "dxreq.gms", "pcd.gms",
                                               "pdm.gms", "pzd.gms", "wmg.gms"}));
    std::ifstream in(dump);
    const auto d = nlohmann::json::parse(in);
    EXPECT_EQ(d["scene"], "rm_splash");
    EXPECT_EQ(d["saves"]["pdm"]["gold"], 55);
    EXPECT_EQ(d["saves"]["pdm"]["cabin_total"], 10);
    EXPECT_EQ(d["saves"]["pdm"]["calendar"], 1);
    EXPECT_EQ(d["saves"]["pcd"]["crew_data_map_list"].size(), 10u);
}

}  // namespace
