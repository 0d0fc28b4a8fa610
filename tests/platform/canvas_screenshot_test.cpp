// Screenshots: a frame of the engine rendered by the software renderer and written as PNG.
#include <gtest/gtest.h>


#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/headless_canvas.hpp"
#include "platform/sdl/screenshot.hpp"
#include "support/png.hpp"
#include "support/probe.hpp"

using namespace test;

namespace {

// Runs an engine frame through the software renderer, writes it as a PNG and reads the file back
// to compare its size and colours. A shot is also a real frame of the game, so the tests watch the
// frame counter and the canvas the engine holds as well. File names carry the process id, so test
// processes running side by side do not overwrite each other's pictures.
std::string temp_png(const char* name) {
    return (std::filesystem::temp_directory_path() / (std::string("starcrew_") + name + "_" +
                                                      std::to_string(::getpid()) + ".png"))
        .string();
}

TEST(Screenshot, TheShotFrameRunsOnceAndIsWrittenAtTheDisplaySize) {
    engine e;
    e.data_dir = STARCREW_DATA_DIR;
    const int box = add_box_picture(e, "spr_box", 20, 10, 0, 0);
    auto& t = add_probe(e, "obj_drawn");
    int draws = 0;
    t.on_draw = [&](engine&, instance& self, platform::canvas& c) {
        ++draws;
        c.fill_rect(0, 53, 480, 800, platform::colour{0, 0, 90});
        c.draw_sprite(self.sprite_index, 0, self.x, self.y, 1, 1, 0, platform::colour{255, 0, 0}, 1);
    };
    start_empty(e);
    instance& i = e.create("obj_drawn", 100, 200);
    i.sprite_index = box;
    auto headless = platform::make_headless_canvas(e);
    e.set_canvas(headless.get());
    e.run_frame();

    const std::string path = temp_png("shot");
    const uint64_t before = e.frame();
    ASSERT_TRUE(platform::sdl::screenshot(e, path));
    EXPECT_EQ(e.frame(), before + 1);
    // One draw came from run_frame on the headless canvas, the other from the shot.
    EXPECT_EQ(draws, 2);
    // The engine must hold its earlier canvas again after the shot.
    EXPECT_EQ(e.canvas_ptr(), headless.get());

    const png_pixels p = read_png(path);
    ASSERT_EQ(p.w, 480);
    ASSERT_EQ(p.h, 747);
    EXPECT_EQ(p.at(105, 200 - 53 + 5), 0xFF0000u);  // the tinted box, scene y 200 at row 147
    // The fill's blue of 90 is 0x5A; the box spans x 100 to 120, so 125 is past it.
    EXPECT_EQ(p.at(125, 200 - 53 + 5), 0x00005Au);  // the background beside it
    // The box is 10 high, so 12 rows down is below it.
    EXPECT_EQ(p.at(105, 200 - 53 + 12), 0x00005Au);
    std::filesystem::remove(path);

    // A second shot reuses the renderer and still shows the moved box.
    i.x = 300;
    ASSERT_TRUE(platform::sdl::screenshot(e, path));
    const png_pixels q = read_png(path);
    EXPECT_EQ(q.at(305, 152), 0xFF0000u);
    // The handler fills the background before the sprite, so the old place is painted over.
    EXPECT_EQ(q.at(105, 152), 0x00005Au);
    std::filesystem::remove(path);
}

TEST(Screenshot, AnUnwritablePathIsReportedAndTheFrameStillRuns) {
    engine e;
    start_empty(e);
    const uint64_t before = e.frame();
    EXPECT_FALSE(platform::sdl::screenshot(e, "/nonexistent-dir/shot.png"));
    // A failed write still advances the game by exactly one frame.
    EXPECT_EQ(e.frame(), before + 1);
    ASSERT_FALSE(e.log_lines().empty());
    EXPECT_NE(e.log_lines().back().find("screenshot"), std::string::npos);
}

}  // namespace
