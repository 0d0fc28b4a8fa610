#pragma once
// The whole game booted headless for the screens' tests, driven frame by frame through the
// real input path. Options are those of the replay tool (operating system, network, videos).
#include <functional>
#include <string>
#include <vector>

#include "core/globals.hpp"
#include "platform/audio.hpp"
#include "support/game.hpp"
#include "support/probe.hpp"

namespace test {

// Scene positions of the title's controls (the controller stands at y = 854 / 2 - 200).
inline constexpr double title_y = 227;
// The pause screen's centre.
inline constexpr double pause_y = 427;

struct screen_run {
    platform::engine e;
    explicit screen_run(const std::string& save_dir, const std::function<void(replay::options&)>& tweak = {}) {
        replay::options o = game_options(save_dir);
        if (tweak) tweak(o);
        boot(e, o);
    }
    core::globals& gl() { return core::g(e); }
    // The opening story and the map's tutorials seen, so that the map stays the map.
    void skip_openings() {
        for (const char* k : {"0_start_1", "0tutwm_1", "0tutwm_1b"}) gl().story_map()[k] = 1;
    }
    void frames(int n) { run_frames(e, n); }
    // Frames until the scene is `scene` (at most `limit`); false when it never comes.
    bool until_scene(const std::string& scene, int limit = 200) {
        for (int k = 0; k < limit && e.scene() != scene; ++k) e.run_frame();
        return e.scene() == scene;
    }
    // The press acts in the next frame, the release in the one after.
    void tap(double x, double y) {
        e.push_pointer(platform::pointer_edge::press, x, y);
        e.push_pointer(platform::pointer_edge::release, x, y);
    }
    // Presses, keeps the pointer down for `frames` frames in all (the press frame included), releases.
    void hold(double x, double y, int frames) {
        e.push_pointer(platform::pointer_edge::press, x, y);
        run_frames(e, frames);
        e.push_pointer(platform::pointer_edge::release, x, y);
        e.run_frame();
    }
    // A tap that has fully acted: the press, the release, and the frame after.
    void tap_and_settle(double x, double y, int after = 1) {
        tap(x, y);
        frames(2 + after);
    }
    platform::instance* first(const std::string& type) { return e.first(type); }
    std::vector<platform::instance*> all(const std::string& type) {
        std::vector<platform::instance*> v;
        const platform::object_type* t = e.types.find(type);
        for (platform::instance* i : e.all_instances())
            if (t && i->type->is_a(t)) v.push_back(i);
        return v;
    }
    int plays(int sound) { return plays_of(e, sound); }
    // From the start to the title screen, untouched.
    void to_title() { until_scene("rm_title_screen", 120); }
};

}  // namespace test
