#pragma once
// The game driven as a player drives it: taps, popup answers, stories tapped through, from a new
// game or from a save crafted by a first game with the game's own writer.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "battle/units/unit.hpp"
#include "campaign/world_map/wm_block.hpp"
#include "core/popup.hpp"
#include "core/saving.hpp"
#include "scenarios/taps.hpp"
#include "support/game.hpp"

namespace scenario {

struct road {
    test::save_folder dir;
    platform::engine e;
    // A new game; with `craft`, a save written first by a game that `craft` has changed.
    explicit road(const std::string& name = "new_game_road", const std::function<void(platform::engine&)>& craft = {})
        : dir(name) {
        if (craft) {
            platform::engine c;
            test::boot(c, test::game_options(dir.path));
            craft(c);
            core::save_all(c);
            c.run_frame();
        }
        test::boot(e, test::game_options(dir.path));
    }
    void frames(int n) { test::run_frames(e, n); }
    void tap(double x, double y) { test::tap(e, x, y); }
    bool until(const std::function<bool()>& done, int limit = 300) { return test::run_until(e, done, limit); }
    void tap_first(const char* type) {
        const platform::instance* b = e.first(type);
        ASSERT_NE(b, nullptr) << type;
        tap(b->x, b->y);
    }
    // From the title: play, then the map's cell (`col`, `row`) tapped once the map stands.
    void tap_map_cell_from_title(int col, int row) {
        ASSERT_TRUE(until([&] { return e.scene() == "rm_title_screen"; }));
        frames(10);
        tap(240, 547);  // play
        ASSERT_TRUE(until([&] { return e.scene() == "rm_wm"; }));
        frames(20);
        const auto* cell = e.find<campaign::wm_block>(campaign::wm_block_grid(e).at(col, row));
        ASSERT_NE(cell, nullptr);
        tap(cell->x, cell->y);
    }
    std::string popup_text() {
        platform::instance* p = e.first("popup_msg_confirmation");
        return p ? p->as<core::popup_msg_confirmation_data>().my_text : "";
    }
    void answer(bool yes) {
        platform::instance* p = e.first("popup_msg_confirmation");
        ASSERT_NE(p, nullptr);
        const auto& d = p->as<core::popup_msg_confirmation_data>();
        const platform::instance* b = e.get(yes ? d.my_but_y : d.my_but_n);
        ASSERT_NE(b, nullptr);
        tap(b->x, b->y);
        frames(2);
    }
    // Taps a story through: its lines, its notices, then its next button, until it ends or its
    // scene does; false when it never ends.
    bool play_story() {
        const std::string scene = e.scene();
        for (int k = 0; k < 60 && e.scene() == scene && e.any("sc_story_controller"); ++k) {
            const platform::instance* b = e.first("sc_s_but_nex");
            if (!popup_text().empty())
                answer(true);  // a reward notice holds the story until it is closed
            else if (b)
                tap(b->x, b->y);
            else
                tap(100, 300);
            frames(17);
        }
        return e.scene() != scene || !e.any("sc_story_controller");
    }
    // A battle fought as a player fights it: every 2 frames one charged crew member is touched,
    // nothing else, until the result screen stands (at most `steps` touches); `each` after each.
    void touch_charged_crew_until_result(int steps, const std::function<void(int)>& each = {}) {
        for (int f = 0; f < steps && !e.any("ba_result_screen"); ++f) {
            platform::instance_id ready = platform::none;
            for (platform::instance_id id : e.snapshot(e.types.find("cha_player_parent"))) {
                const auto* u = e.find<battle::unit>(id);
                if (u && u->atk_rdy == 1 && u->bullet_left > 0 && u->cha_state == battle::cha_state_idle) ready = id;
            }
            if (const auto* u = e.find<battle::unit>(ready)) {
                // The touch point sits in the member's picture, a little above its feet.
                e.push_pointer(platform::pointer_edge::press, u->x, u->y - 16);
                e.push_pointer(platform::pointer_edge::release, u->x, u->y - 16);
            }
            frames(2);
            if (each) each(f);
        }
    }
};


}  // namespace scenario
