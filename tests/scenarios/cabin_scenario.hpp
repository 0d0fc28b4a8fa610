#pragma once
// The cabin reached from a crafted save folder: a first game writes the save with the game's
// own writer, a second game loads it and enters the cabin, and a replay script of taps and
// drags (tests/scenarios/scripts, frames counted from the cabin's entry) is played through the
// real input path. Dumps and screenshots can be taken at any frame of the script.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "campaign/world_map/wm_but_round.hpp"
#include "core/globals.hpp"
#include "core/room_change.hpp"
#include "core/saving.hpp"
#include "crew/crew_records.hpp"
#include "support/game.hpp"
#include "tools/replay/replay.hpp"

namespace test {

inline std::string cabin_script_text(const std::string& name) {
    return read_file_text(std::string(STARCREW_SOURCE_DIR) + "/tests/scenarios/scripts/" + name + ".replay");
}

struct cabin_scenario {
    save_folder dir;
    std::unique_ptr<platform::engine> e;

    // Crafts the save (`craft` runs on a booted game, which then saves), then boots on it.
    explicit cabin_scenario(const std::string& name, const std::function<void(platform::engine&)>& craft = {},
                            const std::string& os = "desktop")
        : dir(name) {
        {
            platform::engine c;
            boot(c, game_options(dir.path));
            seen_tutorials(c);
            if (craft) craft(c);
            core::save_all(c);
            c.run_frame();
        }
        replay::options o = game_options(dir.path);
        o.os = os;
        e = std::make_unique<platform::engine>();
        boot(*e, o);
    }

    core::globals& gl() { return core::g(*e); }

    // The opening, the map's tutorials and every cabin tutorial marked seen (a craft may clear one
    // again), as for a player who has found the cabin.
    static void seen_tutorials(platform::engine& c) {
        for (const char* k : {"0_start_1", "0tutwm_1", "0tutwm_1b", "0tutcab_1", "0tutcab_1c", "0tutcab_1b", "0tutcab_2"})
            core::g(c).story_map()[k] = 1;
    }
    // Rooms up to `n`, the new ones empty, "cabin_total" with them.
    static void rooms(platform::engine& c, int n) {
        auto& list = core::g(c).crew_data_map_list();
        while (static_cast<int>(list.size()) < n) crew::cabin_add_new_crew(c, static_cast<int>(list.size()), "p_0_none", 0);
        core::g(c).p_data_map.cabin_total = static_cast<double>(list.size());
    }

    // Enters the cabin as a player does: the title's play button, then the map's cabin button.
    // The save needs two cleared cells for the map to show its menu.
    void enter_through_the_map() {
        const auto until = [&](const char* scene) {
            for (int k = 0; k < 300 && e->scene() != scene; ++k) e->run_frame();
            ASSERT_EQ(e->scene(), scene);
        };
        const auto tap = [&](double x, double y) {
            e->push_pointer(platform::pointer_edge::press, x, y);
            e->push_pointer(platform::pointer_edge::release, x, y);
            run_frames(*e, 3);
        };
        ASSERT_NO_FATAL_FAILURE(until("rm_title_screen"));
        run_frames(*e, 10);
        tap(240, 547);
        ASSERT_NO_FATAL_FAILURE(until("rm_wm"));
        run_frames(*e, 5);
        const platform::instance* cabin = nullptr;
        for (platform::instance_id id : e->snapshot(e->types.find("wm_but_round")))
            if (const auto* b = e->find<campaign::wm_but_round_data>(id); b && b->my_type == "cabin") cabin = b;
        ASSERT_NE(cabin, nullptr);
        tap(cabin->x, cabin->y);
        ASSERT_NO_FATAL_FAILURE(until("rm_cabin"));
        e->run_frame();
    }

    // Enters the cabin and runs the frame that builds it.
    void enter() {
        core::room_change_p(*e, "rm_cabin", -1);
        e->run_frame();
    }

    using at_frame = std::function<void(uint64_t)>;
    // Plays a script: frame k's events are applied before the k-th frame after the entry runs;
    // `each` is called after every frame. Runs `frames` frames (the script's last + 1 at least).
    void play(const std::string& name, uint64_t frames = 0, const at_frame& each = {}) {
        std::string error;
        const auto events = replay::parse_script(cabin_script_text(name), error);
        ASSERT_TRUE(events.has_value()) << name << ": " << error;
        const auto by_frame = replay::expand(*events);
        const uint64_t last = by_frame.empty() ? 0 : by_frame.rbegin()->first;
        const uint64_t n = std::max(frames, last + 1);
        for (uint64_t k = 1; k <= n; ++k) {
            auto [a, b] = by_frame.equal_range(k);
            for (auto it = a; it != b; ++it) replay::apply_event(*e, it->second);
            e->run_frame();
            if (each) each(k);
        }
    }
    void frames(int n) { run_frames(*e, n); }

    nlohmann::json dump() { return nlohmann::json::parse(replay::dump_state(*e)); }
    template <class T = platform::instance>
    std::vector<T*> all(const std::string& type) {
        std::vector<T*> v;
        for (platform::instance* i : e->all_instances())
            if (i->alive() && i->type->is_a(e->types.find(type))) v.push_back(static_cast<T*>(i));
        return v;
    }
    core::crew_record& rec(int i) { return *gl().crew_data_map_list().at(static_cast<size_t>(i)); }
};

}  // namespace test
