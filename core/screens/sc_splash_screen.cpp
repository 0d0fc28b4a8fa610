/*
 * Runs the splash as a chain of two timers. The first fires after 30 frames, marks the splash as
 * skippable and starts the second at 60 frames, which changes the room. Until the mark is set a
 * release is ignored, not remembered; afterwards it cuts the second timer to 2 frames.
 */
#include "core/screens/sc_splash_screen.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "core/room_change.hpp"

namespace core {

namespace {

constexpr int timer_skippable = 0;
constexpr int timer_title = 1;

class sc_splash_screen : public platform::typed<sc_splash_screen_data> {
public:
    void create(platform::engine& e, platform::instance& self) const override {
        self.sprite_index = e.sprites.find("spr_sc_splash_screen");
        self.depth = 1000;
        self.image_xscale = self.image_yscale = 2;
        self.image_alpha = 0;
        self.set_timer(timer_skippable, 30);
    }
    void step(platform::engine&, platform::instance& self) const override {
        // From 0 in steps of 0.05 the picture is opaque after 20 steps, before releases start to
        // count at frame 30.
        self.image_alpha = std::min(1.0, self.image_alpha + 0.05);
    }
    void timer(platform::engine& e, platform::instance& self, int k) const override {
        if (k == timer_skippable) {
            self.as<sc_splash_screen_data>().skippable = true;
            self.set_timer(timer_title, 60);
        } else if (k == timer_title) {
            room_change_p(e, "rm_title_screen", -1);
        }
    }
    void release(platform::engine&, platform::instance& self) const override {
        if (self.as<sc_splash_screen_data>().skippable) self.set_timer(timer_title, 2);
    }
};

}  // namespace

std::string sc_splash_screen_data::dump_fields() const { return nlohmann::json{{"skippable", skippable}}.dump(); }

void install_splash_screen(platform::engine& e) { e.types.add<sc_splash_screen>("sc_splash_screen", ""); }

}  // namespace core
