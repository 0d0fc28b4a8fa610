#pragma once
// Shared by the tests of scene switching, audio, effects, particles, popups and the HUD: the whole
// game booted headless and moved to an empty scene, and a canvas that records what is drawn.
#include <memory>
#include <string>
#include <vector>

#include "core/room_change.hpp"
#include "platform/headless_canvas.hpp"
#include "support/game.hpp"
#include "support/probe.hpp"

namespace test {

// Records the draw calls of a frame; measures text like the headless canvas.
class recording_canvas : public platform::canvas {
public:
    struct sprite_call {
        int spr;
        double image_index, x, y, xscale, yscale, angle, alpha;
        bool white;
    };
    struct rect_call {
        double x1, y1, x2, y2;
        platform::colour c;
        double alpha;
    };
    struct text_call {
        double x, y;
        std::string text;
        platform::text_style st;
    };
    std::vector<sprite_call> sprites;
    std::vector<rect_call> rects;
    std::vector<text_call> texts;

    explicit recording_canvas(platform::engine& e) : inner_(platform::make_headless_canvas(e)) {}
    void clear() {
        sprites.clear();
        rects.clear();
        texts.clear();
    }
    void draw_sprite(int spr, double image_index, double x, double y, double xscale, double yscale, double angle,
                     platform::colour, double alpha) override {
        sprites.push_back({spr, image_index, x, y, xscale, yscale, angle, alpha, false});
    }
    void white_flash(int spr, double image_index, double x, double y, double xscale, double yscale, double angle,
                     double amount, double alpha) override {
        sprites.push_back({spr, image_index, x, y, xscale, yscale, angle, alpha, amount == 1});
    }
    void fill_rect(double x1, double y1, double x2, double y2, platform::colour c, double alpha) override {
        rects.push_back({x1, y1, x2, y2, c, alpha});
    }
    void draw_text(double x, double y, std::string_view text, const platform::text_style& st) override {
        texts.push_back({x, y, std::string(text), st});
    }
    double text_width(std::string_view text, const platform::text_style& st) override {
        return inner_->text_width(text, st);
    }
    double text_height(std::string_view text, const platform::text_style& st) override {
        return inner_->text_height(text, st);
    }
    // The calls of one picture.
    std::vector<sprite_call> of(int spr) const {
        std::vector<sprite_call> v;
        for (const auto& s : sprites)
            if (s.spr == spr) v.push_back(s);
        return v;
    }

private:
    std::unique_ptr<platform::canvas> inner_;
};

// The game booted in a fresh save folder, then moved to an empty scene of its own, so that no
// controller of another screen acts while a test runs.
struct game_scene {
    save_folder dir;
    platform::engine e;
    explicit game_scene(const std::string& name, const std::string& scene = "rm_fx_test") : dir(name) {
        boot(e, game_options(dir.path));
        platform::scene_def s;
        s.name = scene;
        e.add_scene(s);
        core::room_change_p(e, scene, -1);
    }
    void frames(int n) { run_frames(e, n); }
    // A press at one frame and the release at the next, through the real input path.
    void tap(double x, double y) {
        e.push_pointer(platform::pointer_edge::press, x, y);
        e.push_pointer(platform::pointer_edge::release, x, y);
    }
    int sprite(const std::string& name) const { return e.sprites.find(name); }
};

}  // namespace test
