// Ship-puzzle data: the reward shape, acquiring a block and the lasting bonuses of solved bases.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>

#include "core/globals.hpp"
#include "core/saving.hpp"
#include "crew/crew_records.hpp"
#include "crew/puzzle_data.hpp"
#include "crew/stat_derivation.hpp"
#include "platform/engine.hpp"
#include "platform/protected_file.hpp"
#include "support/game.hpp"

using namespace test;

namespace {

// Checks the ship-puzzle records in three places: in the engine's globals, in its log and in the
// pzd.gms file read back from disk. Each test owns an engine, and those that save give it a save
// folder of its own. The path under test runs from drawing a shape, through acquiring a block and
// updating the history, to the file written when the frame ends. The last test follows base
// bonuses into the totals and on into crew stats. Log lines are matched whole, so "GAME SAVED"
// does not count "GAME SAVED PARTIAL:pzd.gms".
long count_lines(const platform::engine& e, const std::string& line) {
    return std::count(e.log_lines().begin(), e.log_lines().end(), line);
}

TEST(PuzzleMap, ANewGameSavesTheNewGameValues) {
    save_folder dir("new_puzzle");
    platform::engine e;
    boot(e, game_options(dir.path));
    // Reading the file back tests what boot wrote, not what the engine holds in memory.
    auto j = platform::protected_read(dir.file("pzd.gms"), {});
    ASSERT_TRUE(j);
    EXPECT_EQ((*j)["base_unlocked"], 3);
    EXPECT_EQ((*j)["patch_1"], 1);
    // The JSON library compares integers and floating-point numbers by value, so a list of doubles
    // matches whole numbers in the file.
    EXPECT_EQ((*j)["puz_block_history_list"], nlohmann::json(std::vector<double>(5, 0)));
    EXPECT_TRUE((*j)["puz_block_data_map_list"].empty());
    // Fifteen empty rows, unlike the bonus list below, whose fifteen rows hold five zeros each.
    EXPECT_EQ((*j)["puz_base_data_list_list"], nlohmann::json(std::vector<std::vector<double>>(15)));
    EXPECT_EQ((*j)["puz_base_solved_state_list"], nlohmann::json(std::vector<double>(15, 0)));
    EXPECT_EQ((*j)["puz_base_bonus_list_list"],
              nlohmann::json(std::vector<std::vector<double>>(15, std::vector<double>(5, 0))));
    EXPECT_EQ((*j)["puz_base_bonus_total_list"], nlohmann::json(std::vector<double>(5, 0)));
}

// With any history the walk leaves the drawn shape at once, wraps from 4 to 0 and stops at the
// first share below 0.22. For {1,0,0,0,0} and draw 4 it steps to 0 (share 1), then to 1 (share 0):
// two steps. For {2,2,2,2,1} draw 4 goes right round and meets itself fifth, at 1/9.
TEST(PuzzleDropShape, StepsFromTheDrawToTheFirstShapeUnderTwentyTwoPercent) {
    struct c {
        std::vector<double> history;
        int (*expected)(int draw);
        int steps_for_draw_4;  // "redo" lines logged when the draw is 4
    } cases[] = {
        // Nothing acquired yet: the draw itself.
        {{0, 0, 0, 0, 0}, [](int r) { return r; }, 0},
        // Only shape 0 so far: the first shape after the draw that is not 0.
        {{1, 0, 0, 0, 0}, [](int r) { return r == 4 || r == 0 ? 1 : r + 1; }, 2},
        // Shares 2/9 for shapes 0 to 3 are not below 0.22: always shape 4.
        {{2, 2, 2, 2, 1}, [](int) { return 4; }, 5},
        // Shape 2 has a low share; every draw walks to it.
        {{3, 3, 1, 3, 3}, [](int) { return 2; }, 3},
    };
    for (const c& k : cases) {
        platform::engine e;
        core::g(e).puz_block_history_list() = k.history;
        std::set<int> draws;
        // Seeds are tried until all five draws have come up. The limit of 500 ends the loop if one
        // never does, and the size check below reports it.
        for (uint64_t seed = 1; draws.size() < 5 && seed < 500; ++seed) {
            e.rng.set_seed(seed);
            // The copy is taken before the call, so it foretells the draw without using up a
            // number. This holds while the function's first random call is the same
            // irandom_range(0, 4).
            platform::random copy = e.rng;
            const int draw = static_cast<int>(copy.irandom_range(0, 4));
            draws.insert(draw);
            // The log grows across seeds in one engine, so steps are measured as a difference.
            const long redo = count_lines(e, "redo random puz block");
            EXPECT_EQ(crew::puzzle_determine_drop_shape(e), k.expected(draw)) << "draw " << draw;
            if (draw == 4) {
                EXPECT_EQ(count_lines(e, "redo random puz block") - redo, k.steps_for_draw_4);
            }
        }
        EXPECT_EQ(draws.size(), 5u);
    }
}

TEST(PuzzleBlock, AcquiringWritesThePuzzleFileAlone) {
    save_folder dir("acquire");
    platform::engine e;
    boot(e, game_options(dir.path));
    // Boot has already written these files. With them and their .bak copies gone, a file found
    // later must come from the acquisition.
    for (const char* f : {"wmg.gms", "pcd.gms", "pzd.gms", "pdm.gms"}) {
        std::filesystem::remove(dir.file(f));
        std::filesystem::remove(dir.file(std::string(f) + ".bak"));
    }
    core::g(e).p_data_map.gold = 999;  // an unsaved change elsewhere
    const long saved = count_lines(e, "GAME SAVED");
    crew::player_acquire_puzzle_block(e, 3);
    EXPECT_FALSE(dir.has("pzd.gms")) << "written when the frame ends";
    e.run_frame();
    EXPECT_TRUE(dir.has("pzd.gms"));
    for (const char* f : {"wmg.gms", "pcd.gms", "pdm.gms"}) EXPECT_FALSE(dir.has(f)) << f;
    EXPECT_TRUE(logged(e, "player acquired new puz block"));
    EXPECT_EQ(e.log_lines().back(), "GAME SAVED PARTIAL:pzd.gms");
    EXPECT_EQ(count_lines(e, "GAME SAVED"), saved);

    const auto& blocks = core::g(e).puz_block_data_map_list();
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0].block_shape, 3);
    EXPECT_EQ(blocks[0].block_angle, 0);
    EXPECT_EQ(blocks[0].block_type, 0);
    EXPECT_EQ(blocks[0].base_mounted_i, -4);
    EXPECT_EQ(blocks[0].base_gx, -4);
    EXPECT_EQ(blocks[0].base_gy, -4);
    EXPECT_EQ(blocks[0].to_be_deleted, -1);
    // The history is indexed by shape: acquiring shape 3 raises entry 3 from 0 to 1.
    EXPECT_EQ(core::g(e).puz_block_history_list(), (std::vector<double>{0, 0, 0, 1, 0}));

    auto j = platform::protected_read(dir.file("pzd.gms"), {});
    ASSERT_TRUE(j);
    ASSERT_EQ((*j)["puz_block_data_map_list"].size(), 1u);
    EXPECT_EQ((*j)["puz_block_data_map_list"][0]["block_shape"], 3);
    EXPECT_EQ((*j)["puz_block_history_list"][3], 1);
}

TEST(PuzzleBlock, ARandomShapeIsDrawnFromAllFive) {
    save_folder dir("random_shape");
    platform::engine e;
    e.save_dir = dir.path;
    std::set<double> shapes;
    // Shape -1 asks for a drawn shape, where 0 to 4 name one.
    for (int k = 0; k < 60; ++k) crew::player_acquire_puzzle_block(e, -1);
    for (const auto& b : core::g(e).puz_block_data_map_list()) shapes.insert(b.block_shape);
    EXPECT_EQ(shapes, (std::set<double>{0, 1, 2, 3, 4}));
    const auto& h = core::g(e).puz_block_history_list();
    double total = 0;
    for (int s = 0; s < 5; ++s) {
        const auto n = std::count_if(core::g(e).puz_block_data_map_list().begin(),
                                     core::g(e).puz_block_data_map_list().end(),
                                     [s](const auto& b) { return b.block_shape == s; });
        // The history must agree with the blocks themselves, shape by shape, and so sum to the 60
        // acquired.
        EXPECT_EQ(h[s], n) << s;
        total += h[s];
    }
    EXPECT_EQ(total, 60);
}

TEST(PuzzleBonus, SolvedBasesAddTheirCountsToTheTotalsThatEveryCrewMemberGets) {
    save_folder dir("bonus");
    platform::engine e;
    boot(e, game_options(dir.path));
    crew::cha_fields before;
    // The data call comes first because the stat call takes the prefix and level it fills in.
    crew::cha_plug_data(e, before, 1);
    crew::cha_plug_stat(e, before, before.cha_prefix, before.stat_lvl, 0, 0, 0);

    crew::puzzle_base_add_bonus(e, 2, {2, 0, 0, 0, 1});
    crew::puzzle_base_add_bonus(e, 5, {0, 3, 0, 2, 0});
    const auto& gl = core::g(e);
    EXPECT_EQ(core::g(e).puz_base_bonus_list_list()[2], (std::vector<double>{2, 0, 0, 0, 1}));
    EXPECT_EQ(core::g(e).puz_base_bonus_list_list()[5], (std::vector<double>{0, 3, 0, 2, 0}));
    // Totals add up entry by entry: {2,0,0,0,1} + {0,3,0,2,0} = {2,3,0,2,1}.
    EXPECT_EQ(gl.p_puzzle_map.puz_base_bonus_total_list, (std::vector<double>{2, 3, 0, 2, 1}));

    // Fresh fields are derived after the totals change, while `before` keeps the values from
    // totals of zero.
    crew::cha_fields after;
    crew::cha_plug_data(e, after, 1);
    crew::cha_plug_stat(e, after, after.cha_prefix, after.stat_lvl, 0, 0, 0);
    // A total is a percentage: 2 multiplies by 1.02, and DEF with 0 stays as it was.
    EXPECT_DOUBLE_EQ(after.stat_hp, before.stat_hp * 1.02);
    EXPECT_DOUBLE_EQ(after.stat_atk, before.stat_atk * 1.03);
    EXPECT_DOUBLE_EQ(after.stat_def, before.stat_def);
    EXPECT_DOUBLE_EQ(after.stat_spd, before.stat_spd * 1.02);
    EXPECT_DOUBLE_EQ(after.stat_crit, before.stat_crit * 1.01);
}

}  // namespace
