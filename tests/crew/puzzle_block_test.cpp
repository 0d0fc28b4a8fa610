// The puzzle blocks on the real block and board pictures: the nine-point fit test at several
// rotations, returning a block to the box, and a block's record read and written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "assets/pictures.hpp"
#include "core/globals.hpp"
#include "crew/puzzle_block.hpp"
#include "crew/puzzle_screen_state.hpp"
#include "support/probe.hpp"

namespace {

using crew::puzzle_block_data;

// Shape 1 is the corner of three cells: the centre, the cell above it and the cell to its right.
constexpr int corner = 1;
constexpr int square = 4;  // the four cells right of and below the centre

class PuzzleFit : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The shipped block picture and a full 4 × 4 board drawn by the same generator.
        const std::filesystem::path dir = std::filesystem::temp_directory_path() / "starcrew_puzzle_fit";
        std::filesystem::create_directories(dir);
        {
            std::ifstream shipped(std::string(STARCREW_DATA_DIR) + "/sprites.csv");
            std::ofstream out(dir / "sprites.csv");
            for (std::string line; std::getline(shipped, line);)
                if (line.rfind("spr_puzzle_block,", 0) == 0) out << line << "\n";
            out << "spr_puzzle_base_4,-1,2,68,68,34,34,precise,puzzle_base,222a4e,9aa6c0,cells=####/####/####/####,board\n";
        }
        pictures = new platform::sprite_bank;
        assets::load_pictures(*pictures, dir.string(), [](const std::string&) {});
    }
    static void TearDownTestSuite() {
        delete pictures;
        pictures = nullptr;
    }
    static platform::sprite_bank* pictures;

    platform::engine e;
    // Base 4 is a full 4 × 4 board; its cell (gx, gy) has its centre at (192 + 32 gx, 519 + 32 gy).
    const double base_x = 240, base_y = 567, grid_x = 192, grid_y = 519;

    void SetUp() override {
        for (const char* name : {"spr_puzzle_block", "spr_puzzle_base_4"}) {
            const int i = pictures->find(name);
            ASSERT_GE(i, 0) << name;
            e.sprites.add(*pictures->get(i));
        }
        using block_type = platform::typed<puzzle_block_data>;
        e.types.add<block_type>("puzzle_block", "");
        e.types.add<block_type>("puzzle_block_carrier", "");
        e.types.add<block_type>("puzzle_block_mounted", "");
        e.types.add<platform::object_type>("puzzle_base", "");
        e.types.add<platform::object_type>("but_puzzle_rotate", "");
        test::start_empty(e);
        platform::instance& base = e.create("puzzle_base", base_x, base_y);
        base.sprite_index = e.sprites.find("spr_puzzle_base_4");
        base.image_xscale = base.image_yscale = 2;
        base.image_speed = 0;
    }

    // A block of `type` for a new record of `shape` turned by `angle`, centred on cell (gx, gy).
    puzzle_block_data& block(const std::string& type, int shape, double angle, int gx, int gy) {
        auto& records = core::g(e).puz_block_data_map_list();
        core::puzzle_block_record r;
        r.block_shape = shape;
        r.block_angle = angle;
        records.push_back(r);
        auto& b = e.create(type, grid_x + 32 * gx, grid_y + 32 * gy).as<puzzle_block_data>();
        b.my_block_i = static_cast<double>(records.size() - 1);
        crew::puzzle_block_plug_data(e, b, static_cast<int>(b.my_block_i));
        b.image_xscale = b.image_yscale = 2;
        return b;
    }
};

platform::sprite_bank* PuzzleFit::pictures = nullptr;

TEST_F(PuzzleFit, TheCornerAtThreeRotations) {
    struct c {
        double angle;
        int gx, gy;
        int fits;
    } cases[] = {
        // Unturned: the centre, above, right.
        {0, 0, 1, 1},
        {0, 0, 0, 0},     // the cell above lies off the board
        {0, 3, 2, 0},     // the cell to the right lies off the board
        {0, 0, 3, 1},     // the empty cells of its square hang over the edge
        // A quarter turn anticlockwise: the centre, left, above.
        {90, 1, 1, 1},
        {90, 0, 1, 0},
        {90, 3, 3, 1},
        // Five clockwise turns, drawn like one: the centre, right, below.
        {-450, 2, 2, 1},
        {-450, 3, 1, 0},
        {-450, 1, 3, 0},
        {-450, 0, 0, 1},
    };
    for (const c& k : cases) {
        SCOPED_TRACE(std::to_string(k.angle) + " at " + std::to_string(k.gx) + "," + std::to_string(k.gy));
        puzzle_block_data& carrier = block("puzzle_block_carrier", corner, k.angle, k.gx, k.gy);
        EXPECT_EQ(crew::block_carrier_check_hit(e, carrier), k.fits);
        e.destroy(carrier);
    }
}

TEST_F(PuzzleFit, PlacedBlocksStopOnlyTheCellsOfTheShape) {
    // A square placed on cell (2, 2) covers cells (2..3, 2..3).
    block("puzzle_block_mounted", square, 0, 2, 2);
    struct c {
        double angle;
        int gx, gy;
        int fits;
    } cases[] = {
        {-450, 2, 2, 0},  // its centre lands on the square
        {-90, 1, 2, 0},   // its right cell lands on the square
        {0, 1, 2, 0},
        {0, 1, 1, 1},     // only its empty lower-right cell lies over the square
        {90, 1, 1, 1},
        {-90, 1, 1, 1},
        {-90, 0, 0, 1},
    };
    for (const c& k : cases) {
        SCOPED_TRACE(std::to_string(k.angle) + " at " + std::to_string(k.gx) + "," + std::to_string(k.gy));
        puzzle_block_data& carrier = block("puzzle_block_carrier", corner, k.angle, k.gx, k.gy);
        EXPECT_EQ(crew::block_carrier_check_hit(e, carrier), k.fits);
        e.destroy(carrier);
    }
    // Once lifted from the board (removed) the square stops nothing.
    e.destroy(*e.first("puzzle_block_mounted"));
    puzzle_block_data& carrier = block("puzzle_block_carrier", corner, -450, 2, 2);
    EXPECT_EQ(crew::block_carrier_check_hit(e, carrier), 1);
}

TEST_F(PuzzleFit, ReleasingReturnsTheBoxEntryAndRemovesTheCaller) {
    // Box entries 0 and 1 with their rotate buttons; both placed on base 0.
    auto& box = e.state<crew::puzzle_screen_state>().my_puz_block_list;
    std::vector<puzzle_block_data*> entries;
    for (int k = 0; k < 2; ++k) {
        puzzle_block_data& b = block("puzzle_block", k == 0 ? corner : square, -90 * k, 0, 0);
        b.image_xscale = b.image_yscale = 1;
        b.my_but_rotate = e.create("but_puzzle_rotate", b.x, b.y + 39).id;
        b.base_mounted_i = 0;
        b.base_gx = 1 + k;
        b.base_gy = 2;
        crew::puzzle_block_refresh(e, b);
        box.push_back(b.id);
        entries.push_back(&b);
    }
    EXPECT_EQ(entries[1]->image_alpha, 0.3);
    EXPECT_EQ(e.get(entries[1]->my_but_rotate)->image_alpha, 0.3);
    EXPECT_EQ(core::g(e).puz_block_data_map_list()[1].base_mounted_i, 0);

    // A carrier lifted from entry 1, dropped where it does not fit.
    puzzle_block_data& carrier = block("puzzle_block_carrier", square, -90, 3, 3);
    carrier.my_block_i = 1;
    crew::block_carrier_release(e, carrier);
    EXPECT_FALSE(e.exists(carrier.id));
    EXPECT_EQ(entries[1]->base_mounted_i, -4);
    EXPECT_EQ(entries[1]->image_alpha, 1);
    EXPECT_EQ(e.get(entries[1]->my_but_rotate)->image_alpha, 1);
    const core::puzzle_block_record& r = core::g(e).puz_block_data_map_list()[1];
    EXPECT_EQ(r.base_mounted_i, -4);
    EXPECT_EQ(r.base_gx, 2);  // the old cell is kept
    EXPECT_EQ(r.base_gy, 2);
    EXPECT_EQ(r.block_angle, -90);
    // Entry 0 is untouched.
    EXPECT_EQ(entries[0]->image_alpha, 0.3);
    EXPECT_EQ(core::g(e).puz_block_data_map_list()[0].base_mounted_i, 0);

    // A placed block returns the same way (the clear button).
    puzzle_block_data& placed = block("puzzle_block_mounted", corner, 0, 1, 2);
    placed.my_block_i = 0;
    crew::block_carrier_release(e, placed);
    EXPECT_FALSE(e.exists(placed.id));
    EXPECT_EQ(entries[0]->base_mounted_i, -4);
    EXPECT_EQ(core::g(e).puz_block_data_map_list()[0].base_mounted_i, -4);
}

TEST_F(PuzzleFit, ABlockReadsAndWritesItsRecordWithItsRotationUnwrapped) {
    auto& records = core::g(e).puz_block_data_map_list();
    core::puzzle_block_record r;
    r.block_shape = 3;
    r.block_angle = -450;
    r.base_mounted_i = 7;
    r.base_gx = 2;
    r.base_gy = -1;
    r.to_be_deleted = 1;
    records.push_back(r);
    auto& b = e.create("puzzle_block", 48, 171).as<puzzle_block_data>();
    b.image_index = 0.5;
    crew::puzzle_block_plug_data(e, b, 0);
    EXPECT_EQ(b.sprite_index, e.sprites.find("spr_puzzle_block"));
    EXPECT_EQ(b.image_index, 3);
    EXPECT_EQ(b.image_speed, 0);
    EXPECT_EQ(b.image_angle, -450);
    EXPECT_EQ(b.base_mounted_i, 7);
    EXPECT_EQ(b.base_gx, 2);
    EXPECT_EQ(b.base_gy, -1);

    // One more turn on the screen, then the record is written back; "to_be_deleted" stays.
    b.image_angle -= 90;
    b.base_mounted_i = -4;
    records[0].to_be_deleted = -1;
    crew::puzzle_block_update_data(e, b, 0);
    EXPECT_EQ(records[0].block_angle, -540);
    EXPECT_EQ(records[0].block_shape, 3);
    EXPECT_EQ(records[0].base_mounted_i, -4);
    EXPECT_EQ(records[0].base_gx, 2);
    EXPECT_EQ(records[0].to_be_deleted, -1);
}

}  // namespace
