// The puzzle screen driven through its real input: an empty box, used-up blocks leaving the list,
// drops that do not fit or miss every board, lifting a placed block back to the box, a placed
// block's inert rotate button, and exit.
#include <gtest/gtest.h>

#include "campaign/world_map/wm_fixture.hpp"
#include "core/saving.hpp"
#include "crew/puzzle/sc_puzzle_controller.hpp"
#include "crew/puzzle_block.hpp"
#include "crew/puzzle_screen_state.hpp"

using namespace test;

namespace {

core::puzzle_block_record block_of(int shape) {
    core::puzzle_block_record r;
    r.block_shape = shape;
    return r;
}

struct puzzle_game : wm_game {
    explicit puzzle_game(const std::string& name, const craft_fn& craft)
        : wm_game(name, [craft](platform::engine& e, core::globals& gl) {
              seen_openings(e, gl);
              gl.story_map()["0tutpuz_1"] = 1;
              craft(e, gl);
          }, false) {
        core::room_change_p(e, "rm_puzzle", -1);
        frames(2);
    }
    crew::sc_puzzle_controller_data* c() { return crew::puzzle_current(e); }
    crew::puzzle_base_data* base(int i) {
        return e.find<crew::puzzle_base_data>(c()->my_puz_base_list[static_cast<std::size_t>(i)]);
    }
    platform::instance* box(int i) {
        return e.get(e.state<crew::puzzle_screen_state>().my_puz_block_list[static_cast<std::size_t>(i)]);
    }
    void drag(double x1, double y1, double x2, double y2) {
        press(x1, y1);
        move((x1 + x2) / 2, (y1 + y2) / 2);
        move(x2, y2);
        release(x2, y2);
        frames(1);
    }
};

}  // namespace

TEST(PuzzleScreen, AnEmptyBoxReadsPageOneOfNoneWithBothTabsDisabled) {
    puzzle_game g("pz_empty", [](platform::engine&, core::globals&) {});
    ASSERT_EQ(g.e.scene(), "rm_puzzle");
    EXPECT_EQ(g.c()->page_current, 1);
    EXPECT_EQ(g.c()->page_total_num, 0);
    EXPECT_EQ(g.c()->page_total_num_base, 3);
    g.e.with_each("but_puzzle_block_box_backnext", [](platform::instance& t) { EXPECT_EQ(t.image_index, 1); });
    // The base buttons: back faded on the first page, next live.
    int live = 0;
    g.e.with_each("but_puzzle_base_backnext", [&](platform::instance& t) { live += t.image_alpha == 1 ? 1 : 0; });
    EXPECT_EQ(live, 1);
    g.tap(440, 443);
    EXPECT_EQ(plays_of(g.e, 6), 0);
}

TEST(PuzzleScreen, OpeningDropsUsedUpBlocksAndSaves) {
    puzzle_game g("pz_used", [](platform::engine&, core::globals& gl) {
        auto& list = gl.puz_block_data_map_list();
        list = {block_of(0), block_of(1), block_of(2)};
        list[1].to_be_deleted = 1;
    });
    const auto& list = g.gl().puz_block_data_map_list();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].block_shape, 0);
    EXPECT_EQ(list[1].block_shape, 2);
    EXPECT_EQ(g.e.count("puzzle_block"), 2);
    EXPECT_GE(core::save_all_calls(g.e), 1u);
}

TEST(PuzzleScreen, DropsThatMissOrDoNotFitGoBackToTheBox) {
    // Base 0 is the 2 × 2 board: its top-left cell centre is (224, 551) with the board at (240, 567).
    struct drop_case {
        const char* what;
        int shape;
        double to_x, to_y;  // the pointer at the release; the block's centre is 48 px above it
        int drop_sounds;
    };
    const drop_case cases[] = {
        {"the bar hangs over the board's edge", 0, 240, 599, 1},
        {"dropped on the box, far from every board", 0, 240, 300, 0},
        {"dropped between the boards", 4, 240, 700, 0},
    };
    for (const drop_case& k : cases) {
        SCOPED_TRACE(k.what);
        puzzle_game g("pz_drop", [&](platform::engine&, core::globals& gl) {
            gl.puz_block_data_map_list() = {block_of(k.shape)};
        });
        g.drag(48, 171, k.to_x, k.to_y);
        EXPECT_EQ(plays_of(g.e, 38), k.drop_sounds);
        EXPECT_EQ(g.e.count("puzzle_block_carrier"), 0);
        EXPECT_EQ(g.e.count("puzzle_block_mounted"), 0);
        EXPECT_EQ(g.box(0)->image_alpha, 1);
        EXPECT_EQ(g.gl().puz_block_data_map_list()[0].base_mounted_i, -4);
        EXPECT_EQ(g.base(0)->solved_state, 0);
    }
}

TEST(PuzzleScreen, APlacedBlockLiftedOntoTheBoxReturnsKeepingItsCell) {
    // The third board takes a corner and a T; the corner stands on its top-left cell.
    puzzle_game g("pz_lift", [](platform::engine&, core::globals& gl) {
        auto r = block_of(1);
        r.block_angle = -90;
        r.base_mounted_i = 2;
        r.base_gx = r.base_gy = 0;
        gl.puz_block_data_map_list() = {r};
    });
    ASSERT_EQ(g.e.count("puzzle_block_mounted"), 1);
    EXPECT_EQ(g.base(2)->bonus_list[1], 1);
    EXPECT_EQ(g.box(0)->image_alpha, 0.3);
    // Its rotate button is inert while it is placed.
    g.tap(48, 210);
    EXPECT_EQ(plays_of(g.e, 39), 0);
    EXPECT_EQ(g.gl().puz_block_data_map_list()[0].block_angle, -90);
    // Page to the third board and lift the block off it.
    g.tap(400, 567);
    g.frames(10);
    g.tap(400, 567);
    g.frames(10);
    platform::instance* placed = g.e.first("puzzle_block_mounted");
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->x, 192);
    g.drag(placed->x + 8, placed->y, 240, 250);
    EXPECT_EQ(g.e.count("puzzle_block_mounted"), 0);
    const auto& r = g.gl().puz_block_data_map_list()[0];
    EXPECT_EQ(r.base_mounted_i, -4);
    EXPECT_EQ(r.base_gx, 0);
    EXPECT_EQ(r.base_gy, 0);
    EXPECT_EQ(g.base(2)->bonus_list[1], 0);
    EXPECT_EQ(g.box(0)->image_alpha, 1);
}

TEST(PuzzleScreen, ExitSavesAndGoesBackToTheMap) {
    puzzle_game g("pz_exit", [](platform::engine&, core::globals& gl) { gl.puz_block_data_map_list() = {block_of(3)}; });
    g.tap(48, 210);  // turned: kept in memory until the exit saves it
    const auto saves = core::save_all_calls(g.e);
    g.tap(275, 723);
    g.frames(40);
    EXPECT_EQ(plays_of(g.e, 1), 1);
    EXPECT_GT(core::save_all_calls(g.e), saves);
    EXPECT_EQ(g.e.scene(), "rm_wm");
}

TEST(PuzzleScreen, TheFirstVisitPlaysItsTutorialWhichHoldsTheBoxButNotTheRotateButtons) {
    puzzle_game g("pz_tutorial", [](platform::engine&, core::globals& gl) {
        gl.story_map()["0tutpuz_1"] = 0;
        gl.puz_block_data_map_list() = {block_of(2)};
    });
    ASSERT_TRUE(g.e.any("sc_story_controller"));
    EXPECT_EQ(g.gl().story_map().at("0tutpuz_1"), 1);
    g.drag(48, 171, 224, 599);
    EXPECT_EQ(g.e.count("puzzle_block_carrier"), 0);
    EXPECT_EQ(plays_of(g.e, 38), 0);
    g.tap(48, 210);
    EXPECT_EQ(g.gl().puz_block_data_map_list()[0].block_angle, -90);
}
