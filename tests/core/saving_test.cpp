// Saving once a frame: many calls in a frame make one write of the frame's end state, a missing
// file is a new game whatever its .bak holds, and a damaged file still falls back to its .bak.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "core/globals.hpp"
#include "core/saving.hpp"
#include "platform/protected_file.hpp"
#include "support/game.hpp"
#include "support/probe.hpp"

using namespace test;

namespace {

const char* const saved_files[] = {"wmg.gms", "pcd.gms", "pzd.gms", "pdm.gms"};

long game_saved_lines(const platform::engine& e) {
    return std::count(e.log_lines().begin(), e.log_lines().end(), "GAME SAVED");
}

// One value of each saved map, set and read the same way for every file.
struct marker {
    const char* file;
    std::function<double&(core::globals&)> in_memory;
    std::function<double(const nlohmann::json&)> on_disk;
};

const marker markers[] = {
    {"wmg.gms", [](core::globals& gl) -> double& { return gl.p_wm_map.my_ship_xx; },
     [](const nlohmann::json& j) { return j.at("my_ship_xx").get<double>(); }},
    {"pcd.gms", [](core::globals& gl) -> double& { return gl.crew_data_map_list().at(0)->stat_exp; },
     [](const nlohmann::json& j) { return j.at("crew_data_map_list").at(0).at("stat_exp").get<double>(); }},
    {"pzd.gms", [](core::globals& gl) -> double& { return gl.p_puzzle_map.base_unlocked; },
     [](const nlohmann::json& j) { return j.at("base_unlocked").get<double>(); }},
    {"pdm.gms", [](core::globals& gl) -> double& { return gl.p_data_map.gold; },
     [](const nlohmann::json& j) { return j.at("gold").get<double>(); }},
};

double on_disk(const save_folder& dir, const marker& m, const std::string& suffix = "") {
    const auto j = platform::protected_peek(dir.file(m.file + suffix));
    return j ? m.on_disk(*j) : -1;
}

// Sets every marker and saves in a frame of its own.
void save_markers(platform::engine& e, double value) {
    for (const marker& m : markers) m.in_memory(core::g(e)) = value;
    core::save_all(e);
    e.run_frame();
}

TEST(SavingOnceAFrame, TwentyFiveCallsInAFrameWriteEachFileOnceWithTheFramesEndState) {
    save_folder dir("once_a_frame");
    platform::engine e;
    boot(e, game_options(dir.path));
    save_markers(e, 7);  // the state before the busy frame
    probe& busy = add_probe(e, "busy_saver");
    busy.on_step = [](platform::engine& e, platform::instance& self) {
        core::globals& gl = core::g(e);
        for (int call = 1; call <= 25; ++call) {
            for (const marker& m : markers) m.in_memory(gl) = 100 + call;
            core::save_all(e);
            if (call == 10) core::save_one(e, core::puzzle_save_file, "partial puzzle write");
            if (call == 20) core::save_one(e, core::wm_save_file);
        }
        // Changes after the last call still reach the files: they are written as the frame ends.
        for (const marker& m : markers) m.in_memory(gl) = 999;
        gl.wmg_mi_state.set(0, 0, 3);
        e.destroy(self);
    };
    e.create("busy_saver", 0, 0);
    const long saved_before = game_saved_lines(e);
    const uint64_t calls_before = core::save_all_calls(e);
    e.run_frame();

    EXPECT_EQ(core::save_all_calls(e), calls_before + 25);
    EXPECT_EQ(game_saved_lines(e), saved_before + 1);
    EXPECT_TRUE(logged(e, "partial puzzle write"));
    for (const marker& m : markers) {
        SCOPED_TRACE(m.file);
        EXPECT_EQ(on_disk(dir, m), 999);
        // One write: the .bak is the state from before the frame, not one of the 25 calls.
        EXPECT_EQ(on_disk(dir, m, ".bak"), 7);
    }
    const auto wm = platform::protected_peek(dir.file("wmg.gms"));
    ASSERT_TRUE(wm);
    const auto grid = platform::ds_grid::from_text((*wm)["wmg_mi_state"].get<std::string>());
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->get(0, 0).number(), 3);

    // A frame that asks nothing writes nothing.
    e.run_frame();
    EXPECT_EQ(game_saved_lines(e), saved_before + 1);
    EXPECT_EQ(on_disk(dir, markers[3], ".bak"), 7);
}

TEST(SavingOnceAFrame, AWriteAskedOutsideAFrameIsDoneWhenTheRunFinishes) {
    save_folder dir("finish");
    {
        platform::engine e;
        boot(e, game_options(dir.path));
        core::g(e).p_data_map.gold = 321;
        core::save_all(e);
        EXPECT_TRUE(core::save_pending(e));
        e.finish();
        EXPECT_FALSE(core::save_pending(e));
    }
    EXPECT_EQ(on_disk(dir, markers[3]), 321);
}

TEST(SavingOnceAFrame, DeletingTheFourFilesStartsANewGameWhateverTheBakFilesHold) {
    save_folder dir("deleted");
    {
        platform::engine e;
        boot(e, game_options(dir.path));
        save_markers(e, 40);
        save_markers(e, 41);  // every .bak now holds 40
    }
    for (const char* f : saved_files) {
        ASSERT_TRUE(dir.has(std::string(f) + ".bak")) << f;
        std::filesystem::remove(dir.file(f));
    }
    {
        platform::engine e;
        boot(e, game_options(dir.path));
        EXPECT_TRUE(logged(e, "wmg.gms first created"));
        core::globals& gl = core::g(e);
        EXPECT_EQ(gl.p_data_map.gold, 55);
        EXPECT_EQ(gl.p_data_map.calendar, 1);
        EXPECT_EQ(gl.p_puzzle_map.base_unlocked, 3);
        EXPECT_EQ(gl.p_wm_map.my_ship_xx, 10);
        EXPECT_EQ(gl.crew_data_map_list().size(), 10u);
        // The old save's .bak files are set aside, never taken as the new game's previous state.
        for (const marker& m : markers) {
            SCOPED_TRACE(m.file);
            EXPECT_FALSE(dir.has(std::string(m.file) + ".bak"));
            EXPECT_EQ(on_disk(dir, m, ".bak.old"), 40);
        }
    }
    // So a new game's damaged file leads to a new game again, not back to the deleted one.
    damage_near_end(dir.file("pdm.gms"));
    EXPECT_FALSE(platform::protected_read(dir.file("pdm.gms"), {})) << "no way back to the deleted save";
    EXPECT_TRUE(dir.has("pdm.gms.bad"));
}

TEST(SavingOnceAFrame, AFlippedByteInAnyFileFallsBackToItsBak) {
    for (const marker& m : markers) {
        SCOPED_TRACE(m.file);
        save_folder dir("flipped");
        {
            platform::engine e;
            boot(e, game_options(dir.path));
            save_markers(e, 5);
            save_markers(e, 6);  // the files hold 6, their .bak 5
        }
        std::string bytes = read_file_text(dir.file(m.file));
        bytes[bytes.size() / 2] ^= 0x04;
        std::ofstream(dir.file(m.file), std::ios::binary | std::ios::trunc) << bytes;

        platform::engine e;
        boot(e, game_options(dir.path));
        for (const marker& other : markers)
            EXPECT_EQ(other.in_memory(core::g(e)), &other == &m ? 5 : 6) << other.file;
        EXPECT_EQ(read_file_text(dir.file(std::string(m.file) + ".bad")), bytes) << "kept aside as it was";
        EXPECT_EQ(on_disk(dir, m), 5) << "the start-up's write holds the recovered state";
    }
}

TEST(SavingOnceAFrame, ADumpShowsTheFilesAsTheyStandOnDisk) {
    save_folder dir("dump_disk");
    platform::engine e;
    boot(e, game_options(dir.path));
    core::g(e).p_data_map.gold = 1234;  // not saved
    auto dump = nlohmann::json::parse(replay::dump_state(e));
    EXPECT_EQ(dump["saves"]["pdm"]["gold"], 55);
    EXPECT_EQ(dump["saves"]["pcd"]["crew_data_map_list"].size(), 10u);
    core::save_all(e);
    e.run_frame();
    dump = nlohmann::json::parse(replay::dump_state(e));
    EXPECT_EQ(dump["saves"]["pdm"]["gold"], 1234);
    std::filesystem::remove(dir.file("pzd.gms"));
    EXPECT_TRUE(nlohmann::json::parse(replay::dump_state(e))["saves"]["pzd"].is_null());
}

}  // namespace
