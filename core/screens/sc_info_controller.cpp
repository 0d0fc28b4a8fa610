/*
 * Sets up the info screen through a controller that starts the moving background and then creates
 * four buttons by type name. Three of them share one class and differ only in the settings field
 * they read their address from; the fourth returns to the title. Since the buttons are created by
 * name, the install function must run before the controller is created.
 */
#include "core/screens/sc_info_controller.hpp"

#include <string>

#include "core/globals.hpp"
#include "core/input_guard.hpp"
#include "core/room_change.hpp"
#include "core/sound.hpp"

namespace core {

namespace {

constexpr int tap_sound = 6;

class sc_info_controller : public platform::object_type {
public:
    void create(platform::engine& e, platform::instance& self) const override {
        self.depth = 10000;
        self.sprite_index = e.sprites.find("spr_sc_splash_screen");
        // The background drifts a pixel a frame each way, the directions chosen now.
        platform::background_layer& bg = e.layer(0);
        bg.sprite = e.sprites.find("spr_bg_info");
        bg.sprite_name = "spr_bg_info";
        bg.htiled = bg.vtiled = true;
        bg.visible = true;
        // Each axis picks -1 or 1 on its own and never 0, so the drift is diagonal in one of four
        // directions.
        bg.hspeed = e.rng.choose({-1.0, 1.0});
        bg.vspeed = e.rng.choose({-1.0, 1.0});
        for (const auto& [type, y] : {std::pair{"but_fb_illus", 555.0}, std::pair{"but_fb_games", 595.0},
                                      std::pair{"but_link_ig", 635.0}, std::pair{"sc_info_but_exit", 714.0}})
            e.create(type, 240, y).depth = self.depth - 100;
    }
    // The studio's emblem at the top of the view.
    void draw(platform::engine& e, platform::instance& self, platform::canvas& c) const override {
        c.draw_sprite(self.sprite_index, 0, 240, e.view.view.y + 200, 2, 2);
    }
};

class info_link : public platform::object_type {
public:
    explicit info_link(std::string settings::*url) : url_(url) {}
    void create(platform::engine& e, platform::instance& self) const override {
        // The sprite is found through the type's name, so a new link needs a sprite called "spr_"
        // plus that name.
        self.sprite_index = e.sprites.find("spr_" + name());
    }
    void release(platform::engine& e, platform::instance&) const override {
        // While a popup is up, a release neither sounds nor opens a page.
        if (popup_exists(e)) return;
        sfx(e, tap_sound, 1);
        e.svc.open_url(e.state<settings>().*url_);
    }

private:
    // Holds which field to read rather than its text, so the address is taken from the settings at
    // the moment of the release.
    std::string settings::*url_;
};

class sc_info_but_exit : public platform::object_type {
public:
    void create(platform::engine& e, platform::instance& self) const override {
        self.sprite_index = e.sprites.find("spr_sc_info_but_exit");
    }
    void release(platform::engine& e, platform::instance&) const override { room_change_p(e, "rm_title_screen", -1); }
};

}  // namespace

void install_info_controller(platform::engine& e) {
    e.types.add<sc_info_controller>("sc_info_controller", "");
    e.types.add<info_link>("but_fb_illus", "", &settings::url_social_illustration);
    e.types.add<info_link>("but_fb_games", "", &settings::url_social_games);
    e.types.add<info_link>("but_link_ig", "", &settings::url_photo_page);
    e.types.add<sc_info_but_exit>("sc_info_but_exit", "");
}

}  // namespace core
