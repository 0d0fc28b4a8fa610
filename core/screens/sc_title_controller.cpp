/*
 * Builds the title screen and repairs old saves. The controller's creation runs the repair first,
 * then places the scenery and buttons by type name and scatters the stars; from then on each
 * instance acts through its own handlers. The ship and the two hidden holds share one data type
 * but use different fields of it. The install function must have registered these types before the
 * controller is created.
 */
#include "core/screens/sc_title_controller.hpp"

#include <nlohmann/json.hpp>

#include "core/globals.hpp"
#include "core/hooks.hpp"
#include "core/input_guard.hpp"
#include "core/popup.hpp"
#include "core/room_change.hpp"
#include "core/saving.hpp"
#include "core/screens/screen_text.hpp"
#include "core/sound.hpp"
#include "platform/grid.hpp"

namespace core {

namespace {

constexpr int start_sound = 0;
constexpr int tap_sound = 6;

class sc_title_controller : public platform::object_type {
public:
    void create(platform::engine& e, platform::instance& self) const override;
    void draw(platform::engine& e, platform::instance& self, platform::canvas& c) const override {
        c.draw_sprite(self.sprite_index, 0, self.x, self.y, self.image_xscale, self.image_yscale);
        // The frame keeps its scale of 2 whatever scale the sky below it has.
        c.draw_sprite(e.sprites.find("spr_sc_title_frame"), 0, self.x, self.y, 2, 2);
    }
};

// Scenery that only shows its picture.
class sc_title_picture : public platform::object_type {};

class sc_title_pla : public platform::object_type {
public:
    void step(platform::engine&, platform::instance& self) const override {
        // The planets drift left and come back in from the right. At speed 0.1 the 680 pixels from
        // 580 to -100 take about 6800 frames.
        if (self.x < -100) self.x = 580;
    }
};

class sc_title_ufo : public platform::typed<sc_title_data> {
public:
    void step(platform::engine&, platform::instance& self) const override {
        auto& s = self.as<sc_title_data>();
        // Counted before the return below, so the bobbing goes on after the ship has arrived.
        s.bob_frames += 1;
        if (!s.moving) return;
        // Looks one step ahead so that the ship lands exactly on 240. From 0 it reaches 238 after
        // 119 steps, and the next step sets 240 and ends the flight.
        if (s.x + 2 >= 240) {
            s.x = 240;
            s.moving = false;
        } else {
            s.x += 2;
        }
    }
    // Bobs a pixel below and above its place, the side flipping every 10 frames.
    void draw(platform::engine&, platform::instance& self, platform::canvas& c) const override {
        const auto& s = self.as<sc_title_data>();
        // The cast drops the fraction: counts 0 to 9 give 0 and an offset of 1, counts 10 to 19
        // give 1 and an offset of -1. Only the drawing is shifted; the stored y stays as it is.
        const double bob = static_cast<long long>(s.bob_frames / 10) % 2 == 0 ? 1 : -1;
        c.draw_sprite(s.sprite_index, s.image_index, s.x, s.y + bob, s.image_xscale, s.image_yscale, s.image_angle,
                      s.image_blend, s.image_alpha);
    }
};

class sc_title_but_play : public platform::object_type {
public:
    void release(platform::engine& e, platform::instance&) const override {
        sfx(e, start_sound, 1);
        room_change_p(e, "rm_wm", -1);
    }
};

class sc_title_but_game : public platform::object_type {
public:
    void release(platform::engine& e, platform::instance&) const override { room_change_p(e, "rm_info", -1); }
};

class sc_title_but_leaderboard : public platform::object_type {
public:
    void press(platform::engine& e, platform::instance&) const override {
        if (popup_exists(e)) return;
        sfx(e, tap_sound, 1);
        // Signing in and posting the high score happen only when the player is not signed in yet.
        // The hook may be unset, so it is tested before the call. The leaderboard is then
        // requested on both paths.
        if (!e.svc.leaderboard_signed_in) {
            e.svc.leaderboard_sign_in();
            if (auto& post = core_hooks(e).post_highscore) post(e);
        }
        e.svc.leaderboard_show();
    }
};

class sc_title_but_exit : public platform::object_type {
public:
    void release(platform::engine& e, platform::instance&) const override { e.quit(); }
};

// A hidden hold acts once every 90 frames of holding, the first time after 89.
class sc_title_debug_hold : public platform::typed<sc_title_data> {
public:
    explicit sc_title_debug_hold(bool skip_battle) : skip_battle_(skip_battle) {}
    void hold(platform::engine& e, platform::instance& self) const override {
        auto& s = self.as<sc_title_data>();
        s.hold_count += 1;
        // The count starts at 1, so it reaches 90 after 89 held frames and 180 after 90 more.
        // Nothing in this class sets it back, so several short holds add up.
        if (static_cast<long long>(s.hold_count) % 90 != 0) return;
        globals& gl = g(e);
        if (skip_battle_) {
            sfx(e, tap_sound, 1);
            // Any value other than 1 counts as off and becomes 1.
            gl.debug_skip_ba = gl.debug_skip_ba == 1 ? 0 : 1;
        } else {
            gl.my_debug_overlay = gl.my_debug_overlay == 1 ? 0 : 1;
            e.debug_overlay = !e.debug_overlay;
        }
    }

private:
    bool skip_battle_;
};

// Creates an instance and gives it `sprite` only if its own creation left it without one (index
// below 0). With a null `sprite` it keeps what it has, which the language buttons below rely on.
// Depth and both scales are overwritten in every case, so a type cannot choose them in its own
// create.
platform::instance& place(platform::engine& e, const char* type, const char* sprite, double x, double y,
                          double depth, double scale = 1) {
    platform::instance& i = e.create(type, x, y);
    if (i.sprite_index < 0 && sprite) i.sprite_index = e.sprites.find(sprite);
    i.depth = depth;
    i.image_xscale = i.image_yscale = scale;
    return i;
}

void sc_title_controller::create(platform::engine& e, platform::instance& self) const {
    self.depth = 10000;
    title_save_repair(e, self);
    self.sprite_index = e.sprites.find("spr_sc_title_controller");
    const double y = self.y, d = self.depth;

    place(e, "sc_title_sun", "spr_sc_title_sun", 240, y + 140, d - 200, 3);
    place(e, "sc_title_title", "spr_sc_title_title", 240, y + 140, d - 201);
    // Starts at the left edge; its step handler brings it to the centre.
    platform::instance& ship = place(e, "sc_title_ufo", "spr_sc_title_ufo", 0, y + 240, d - 201, 2);
    ship.image_speed = 0.3;
    struct planet {
        double x, dy, depth, scale, speed;
    };
    // The depths are relative to the controller's, so -101 becomes 9899. The planets drawn at
    // scale 2 move twice as fast as those at scale 1.
    constexpr planet planets[] = {{57, 80, -101, 1, 0.1},  {111, 188, -102, 2, 0.2}, {420, 53, -102, 2, 0.2},
                                  {390, 170, -101, 1, 0.1}, {580, 140, -101, 1, 0.1}};
    for (int k = 0; k < 5; ++k) {
        const planet& p = planets[k];
        platform::instance& pl = place(e, "sc_title_pla", "spr_sc_title_pla", p.x, y + p.dy, d + p.depth, p.scale);
        // The animation is stopped so that the frame number set next stays put and each planet
        // keeps its own picture.
        pl.image_speed = 0;
        pl.image_index = k;
        pl.motion_set(180, p.speed);
    }

    place(e, "sc_title_but_play", "spr_sc_title_but_play", 240, y + 320, d - 100);
    for (const auto& [type, lx] : {std::pair{"but_lang_en", 188.0}, std::pair{"but_lang_cn", 240.0},
                                   std::pair{"but_lang_zh", 292.0}})
        place(e, type, nullptr, lx, y + 375, d - 100);
    // On iOS there is no exit button, so the remaining two are centred around 240 (205 and 275)
    // instead of the row of three at 170, 240 and 310.
    if (e.svc.os == "ios") {
        place(e, "sc_title_but_game", "spr_sc_title_but_game", 205, y + 440, d - 100);
        place(e, "sc_title_but_leaderboard", "spr_sc_title_but_leaderboard", 275, y + 440, d - 100);
    } else {
        place(e, "sc_title_but_game", "spr_sc_title_but_game", 170, y + 440, d - 100);
        place(e, "sc_title_but_leaderboard", "spr_sc_title_but_leaderboard", 240, y + 440, d - 100);
        place(e, "sc_title_but_exit", "spr_sc_title_but_exit", 310, y + 440, d - 100);
    }
    if (e.svc.os == "desktop") {
        place(e, "sc_title_debug_overlay", "spr_sc_title_debug_hold", 16, y + 320, d - 100).visible = false;
        place(e, "sc_title_debug_skip_ba", "spr_sc_title_debug_hold", 464, y + 320, d - 100).visible = false;
    }

    // The star grid over the sky.
    const platform::sprite* sky = e.sprites.get(self.sprite_index);
    // Counts the whole 64-pixel cells that fit in the drawn sky: a width of 480 would give 7
    // columns. Without a sky sprite both counts are 0 and no star is made.
    const int columns = sky ? static_cast<int>(sky->width * self.image_xscale) / 64 : 0;
    const int rows = sky ? static_cast<int>(sky->height * self.image_yscale) / 64 : 0;
    constexpr platform::colour tints[] = {platform::colour::white(), {0, 255, 255},   {255, 125, 125},
                                          {255, 228, 79},            {255, 253, 79}, {255, 166, 229}};
    for (int k = 0; columns > 0 && k < columns * rows; ++k) {
        // Walks the cells row by row. With 7 columns, k = 9 is column 2 of row 1, so the star is
        // centred on x 168. The shift of up to 16 pixels keeps neighbours in a row at least 32
        // apart.
        const double sx = 40 + 64 * (k % columns) + double(e.rng.irandom_range(-16, 16));
        const double sy = y + 32 + 64 * (k / columns) + double(e.rng.irandom_range(-16, 16));
        platform::instance& star = e.create("wm_star", sx, sy);
        // Picks one of the four sprites numbered 7 to 10.
        star.sprite_index = e.sprites.find_number(7 + static_cast<int>(e.rng.irandom_range(0, 3)));
        star.image_blend = tints[e.rng.irandom_range(0, 5)];
        star.depth = d - 1;
    }
}

}  // namespace

std::string sc_title_data::dump_fields() const {
    return nlohmann::json{{"moving", moving}, {"hold_count", hold_count}}.dump();
}

// The two tutorial marks are checked on every call, while the puzzle part runs once per save,
// guarded by `patch_1`. That single run shows the notice and saves even when no cell needed
// anything.
void title_save_repair(platform::engine& e, platform::instance& owner) {
    globals& gl = g(e);
    // Only a missing key is set; one that is present keeps its value, even 0.
    for (const char* key : {"0tutcab_1b", "0tutwm_1b"})
        if (!gl.story_map().count(key)) gl.story_map()[key] = 1;
    if (gl.p_puzzle_map.patch_1) return;
    gl.p_puzzle_map.patch_1 = 1;
    // The cells' codes, read into a grid of the size of the state grid; a damaged text reads as
    // cells without a code.
    const auto read = platform::ds_grid::from_text(gl.p_wm_map.wmg_mi_code);
    // The repair goes on without the codes: every cell then reads as empty text, which matches
    // neither case below, so nothing is counted.
    if (!read) e.log("[title] the cells' mission codes cannot be read");
    const platform::ds_grid& state = gl.wmg_mi_state;
    int blocks = 0;
    for (int yy = 0; yy < state.height(); ++yy)
        for (int xx = 0; xx < state.width(); ++xx) {
            const std::string code = read && read->inside(xx, yy) ? read->get(xx, yy).text() : "";
            // Only cells in state 3 count, and those whose code is literally "code" are passed
            // over.
            if (code == "code" || state.get(xx, yy).number() != 3) continue;
            if (code == "asteroid") {
                ++blocks;
                gl.but_note_puzzle = 1;
            }
            // Matches any code that contains "droid", adding 2 for each such cell. "asteroid" does
            // not contain it, so no cell is counted in both cases.
            if (code.find("droid") != std::string::npos) gl.p_puzzle_map.base_unlocked += 2;
        }
    // One call for each asteroid cell found, so three cells give three blocks when the hook is
    // set.
    for (int k = 0; k < blocks; ++k)
        if (auto& give = core_hooks(e).puzzle_block_random) give(e);
    pop_notificaton(e, owner, 240, scene_height(e) / 2 - 150, "yes", 0, 0, 0, "-Update-##Space puzzle bug fixed.");
    // Saving comes last, when the marks, the counts and the blocks are all in place.
    save_all(e);
}

void install_title_controller(platform::engine& e) {
    e.types.add<sc_title_controller>("sc_title_controller", "");
    e.types.add<sc_title_picture>("sc_title_sun", "");
    e.types.add<sc_title_picture>("sc_title_title", "");
    e.types.add<sc_title_pla>("sc_title_pla", "");
    e.types.add<sc_title_ufo>("sc_title_ufo", "");
    e.types.add<sc_title_but_play>("sc_title_but_play", "");
    e.types.add<sc_title_but_game>("sc_title_but_game", "");
    e.types.add<sc_title_but_leaderboard>("sc_title_but_leaderboard", "");
    e.types.add<sc_title_but_exit>("sc_title_but_exit", "");
    // Both holds are the same class; the flag decides whether it switches the overlay or the
    // battle skip.
    e.types.add<sc_title_debug_hold>("sc_title_debug_overlay", "", false);
    e.types.add<sc_title_debug_hold>("sc_title_debug_skip_ba", "", true);
}

}  // namespace core
