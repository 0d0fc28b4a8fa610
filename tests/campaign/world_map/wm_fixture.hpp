#pragma once
// The world map driven through the real game: a save folder crafted with the game's own writer
// (a game booted once, its maps changed and saved, the frame that saved ended), then a second
// game booted from that folder and moved to the map. Input goes through the engine's pointer.
#include <functional>
#include <string>

#include "campaign/world_map/wm_block.hpp"
#include "campaign/world_map/wm_controller.hpp"
#include "campaign/world_map/wm_dragable.hpp"
#include "core/globals.hpp"
#include "core/room_change.hpp"
#include "core/saving.hpp"
#include "platform/grid.hpp"
#include "support/game.hpp"

namespace test {

using craft_fn = std::function<void(platform::engine&, core::globals&)>;

// Marks the opening story and the first tutorials seen, so the map opens without them.
inline void seen_openings(platform::engine&, core::globals& gl) {
    for (const char* k : {"0_start_1", "0tutwm_1", "0tutwm_1b", "01pla1_1", "0tutba_1"}) gl.story_map()[k] = 1;
}

// Sets the stored state of a cell.
inline void set_cell(core::globals& gl, int x, int y, double state) { gl.wmg_mi_state.set(x, y, state); }

// Writes a save folder: a fresh game, changed by `craft`, saved, its frame ended.
inline void craft_save(const std::string& dir, const craft_fn& craft) {
    platform::engine e;
    boot(e, game_options(dir));
    run_frames(e, 1);
    core::globals& gl = core::g(e);
    if (craft) craft(e, gl);
    core::save_all(e);
    run_frames(e, 1);
}

struct wm_game {
    save_folder dir;
    platform::engine e;
    explicit wm_game(const std::string& name, const craft_fn& craft = seen_openings, bool enter = true) : dir(name) {
        craft_save(dir.path, craft);
        boot(e, game_options(dir.path));
        run_frames(e, 1);
        if (enter) enter_map();
    }
    core::globals& gl() { return core::g(e); }
    void enter_map() {
        core::room_change_p(e, "rm_wm", -1);
        run_frames(e, 2);
    }
    void frames(int n) { run_frames(e, n); }
    // A press at one frame and the release at the next, through the real input path.
    void tap(double x, double y) {
        e.push_pointer(platform::pointer_edge::press, x, y);
        e.run_frame();
        e.push_pointer(platform::pointer_edge::release, x, y);
        e.run_frame();
    }
    void press(double x, double y) {
        e.push_pointer(platform::pointer_edge::press, x, y);
        e.run_frame();
    }
    void move(double x, double y) {
        e.move_pointer(x, y);
        e.run_frame();
    }
    void release(double x, double y) {
        e.push_pointer(platform::pointer_edge::release, x, y);
        e.run_frame();
    }
    campaign::wm_block* block(int gx, int gy) {
        return e.find<campaign::wm_block>(campaign::wm_block_grid(e).at(gx, gy));
    }
    platform::instance* ship() { return e.get(campaign::wm_scene_state(e).my_ship); }
    campaign::wm_controller_data* controller() {
        platform::instance* c = e.first("wm_controller");
        return c ? &c->as<campaign::wm_controller_data>() : nullptr;
    }
    // Taps a story overlay through to its end (its next button, or the text to go on).
    void close_overlay() {
        for (int k = 0; k < 100 && e.any("sc_story_controller"); ++k) {
            const platform::instance* b = e.first("sc_s_but_nex");
            const double x = b ? b->x : 240, y = b ? b->y : 600;
            tap(x, y);
            frames(3);
        }
    }
    // The open popup's text, "" for none.
    std::string popup_text();
    // Releases on the popup's yes (true) or no button, and lets the answer arrive.
    void answer(bool yes);
};

}  // namespace test

#include "core/popup.hpp"

namespace test {

inline std::string wm_game::popup_text() {
    platform::instance* p = e.first("popup_msg_confirmation");
    return p ? p->as<core::popup_msg_confirmation_data>().my_text : "";
}

inline void wm_game::answer(bool yes) {
    frames(10);  // the map settles on the tapped cell, the popup with it
    platform::instance* p = e.first("popup_msg_confirmation");
    if (!p) return;
    const auto& d = p->as<core::popup_msg_confirmation_data>();
    const platform::instance* b = e.get(yes ? d.my_but_y : d.my_but_n);
    if (!b) return;
    const double x = b->x, y = b->y;
    tap(x, y);
    frames(2);
}

}  // namespace test
