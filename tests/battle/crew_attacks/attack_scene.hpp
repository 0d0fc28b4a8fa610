#pragma once
// One crew unit of a kind in a booted battle, made to attack by a real touch on it when charged,
// with the frames (after the touch) at which a sound played.
#include <string>
#include <vector>

#include "battle/shots/shot_maker.hpp"
#include "platform/audio.hpp"

namespace test {

struct attack_scene {
    shot_scene sc;
    battle::unit& u;
    uint64_t touch_frame = 0;
    attack_scene(const std::string& name, const std::string& kind, double def = 20, double x = 240, double y = 600,
                 int crew_i = -4, double atk = 100)
        : sc(name), u(battle::add_cha(sc.s.e, x, y, kind, "ally", 1, crew_i)) {
        battle_scene::stats(u, 1000, atk, def, 1);
        sc.s.frames(1);
    }
    // Touches the charged unit; returns after the frame in which it starts its attack.
    void attack() {
        u.atk_rdy = 1;
        sc.s.e.push_pointer(platform::pointer_edge::press, u.x, u.y - 32);
        sc.s.frames(1);
        sc.s.e.push_pointer(platform::pointer_edge::release, u.x, u.y - 32);
        touch_frame = sc.s.e.frame();
    }
    bool idle() const { return u.cha_state == battle::cha_state_idle; }
    // Frames (after the touch) at which sound `n` played.
    std::vector<int> sound_frames(int n) {
        std::vector<int> v;
        for (const auto& c : static_cast<platform::channel_audio&>(*sc.s.e.sound()).calls())
            if (c.call == "play" && c.sound == n && c.frame >= touch_frame)
                v.push_back(static_cast<int>(c.frame - touch_frame));
        return v;
    }
};

}  // namespace test
