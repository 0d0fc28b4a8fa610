/*
 * Works out the view for the next scene from the display size, and runs the curtain, whose bars
 * each shrink on their own timer and destroy themselves.
 */
#include "core/room_change.hpp"

#include <cmath>

#include "core/globals.hpp"

namespace core {

// The scene is taken by value: the reset scene passes `previous_room`, which this overwrites.
void room_change_p(platform::engine& e, std::string scene, double follow) {
    globals& gl = g(e);
    gl.previous_room = e.scene();
    // The desktop build always lays the game out for a 480 × 747 display.
    gl.dw = e.svc.os == "desktop" ? 480 : e.display_w;
    gl.dh = e.svc.os == "desktop" ? 747 : e.display_h;
    gl.aspect_ratio = gl.dh / gl.dw;
    gl.width = 480;
    // The height that keeps the display's shape at width 480: 1080 × 1920 gives 853.
    gl.height = std::floor(gl.dh / gl.dw * 480);
    const platform::scene_def* def = e.find_scene(scene);
    e.goto_scene(scene, platform::portrait_view(gl.dw, gl.dh, def ? def->height : 854));
}

void trans_curtain(platform::engine& e) {
    const double scene_h = e.scene_definition() ? e.scene_definition()->height : 854;
    const double left = e.view.view.x, top = e.view.view.y;
    // Bars lie 30 apart; a scene 854 high gets 30 of them, the last starting at 870.
    for (int i = 0; i < scene_h / 30 + 1; ++i) {
        auto& bar = e.create("trans_black", left, top + 30 * i).as<trans_black_data>();
        bar.i = i;
        // Integer pairs share a delay: bars 0 and 1 start after 1 frame, bars 2 and 3 after 2.
        bar.set_timer(1, std::floor(i / 2.0) + 1);
    }
}

void trans_black::create(platform::engine& e, platform::instance& self) const {
    self.sprite_index = e.sprites.find("spr_trans_black");
    self.image_speed = 0;
    self.image_xscale = 48;
    self.image_yscale = 3;
    self.depth = -1000000;  // over everything of the scene
}

void trans_black::timer(platform::engine& e, platform::instance& self, int k) const {
    if (k != 1) return;
    auto& bar = self.as<trans_black_data>();
    // With factor 1.5 each step leaves a third: 3, 1, 0.33, 0.11, 0.04, so a bar is gone at its
    // fourth step.
    bar.image_yscale -= bar.image_yscale / bar.decay_factor;
    if (bar.image_yscale < 0.05)
        e.destroy(bar);
    else
        bar.set_timer(1, 1);
}

void install_room_change(platform::engine& e) { e.types.add<trans_black>("trans_black", ""); }

}  // namespace core
