#pragma once
// Screenshots of the effects, popups and HUD, drawn by the software renderer. They are written to
// the folder named by STARCREW_SHOTS when it is set (to look at them), else to a folder removed
// after the test. Pixels are read back to check what the picture must show.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "effects_fixture.hpp"
#include "platform/sdl/screenshot.hpp"
#include "support/png.hpp"

namespace test {

struct shot_pixels {
    int w = 0, h = 0;
    std::vector<uint8_t> rgb;
    // A pixel at scene coordinates (the shot shows the view, whose top is at `top`).
    platform::colour at(double x, double y, double top = 53) const {
        const int px = int(x), py = int(y - top);
        if (px < 0 || py < 0 || px >= w || py >= h) return {};
        const size_t k = (size_t(py) * w + px) * 3;
        return {rgb[k], rgb[k + 1], rgb[k + 2]};
    }
    // Pixels of a scene rectangle that pass a test.
    template <class F>
    int count(double x1, double y1, double x2, double y2, F f, double top = 53) const {
        int n = 0;
        for (double y = y1; y < y2; ++y)
            for (double x = x1; x < x2; ++x) n += f(at(x, y, top)) ? 1 : 0;
        return n;
    }
};

inline bool whitish(platform::colour c) { return c.r > 200 && c.g > 200 && c.b > 200; }
inline int brightness(platform::colour c) { return c.r + c.g + c.b; }

class shot_folder {
public:
    shot_folder() {
        if (const char* d = std::getenv("STARCREW_SHOTS")) {
            path_ = d;
            std::filesystem::create_directories(path_);
        } else {
            temp_ = std::make_unique<save_folder>("shots");
            path_ = temp_->path;
        }
    }
    // Runs the engine's next frame through the software renderer and reads the picture back.
    shot_pixels take(platform::engine& e, const std::string& name) const {
        const std::string file = (std::filesystem::path(path_) / (name + ".png")).string();
        shot_pixels out;
        if (!platform::sdl::screenshot(e, file)) return out;
        png_pixels png = read_png(file);
        out.w = png.w;
        out.h = png.h;
        out.rgb = std::move(png.rgb);
        return out;
    }

private:
    std::string path_;
    std::unique_ptr<save_folder> temp_;
};

// A dark sky with a row of crew and enemies, so that dimming and effects show against something.
inline void add_backdrop(platform::engine& e) {
    if (!e.types.find("shot_backdrop")) {
        auto& sky = add_probe(e, "shot_backdrop");
        sky.on_draw = [](platform::engine& eng, platform::instance&, platform::canvas& c) {
            for (int k = 0; k < 16; ++k)
                c.fill_rect(0, 53 + k * 47, 480, 53 + (k + 1) * 47, platform::colour{uint8_t(10 + k * 3), 16, uint8_t(60 + k * 6)});
            const char* kinds[] = {"p_s_tom", "p_1_1", "p_2_1", "p_3_2", "p_7_4", "p_9_3"};
            for (int k = 0; k < 6; ++k)
                c.draw_sprite(eng.sprites.find(std::string("spr_cha_") + kinds[k] + "_idle"), 0, 60 + k * 72, 720, 2, 2);
            const char* foes[] = {"e_a_1s", "e_b_2s", "e_c_r1s", "e_d_claw"};
            for (int k = 0; k < 4; ++k)
                c.draw_sprite(eng.sprites.find(std::string("spr_cha_") + foes[k] + "_idle"), 0, 90 + k * 100, 150, 2, 2);
        };
    }
    e.create("shot_backdrop", 0, 0).depth = 100000;
}

}  // namespace test
