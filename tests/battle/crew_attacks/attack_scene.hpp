#pragma once
// One crew unit in a battle, started by a real touch once charged; the sounds it played since.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/shots/shot_maker.hpp"
#include "platform/audio.hpp"

namespace test {

struct attack_scene {
    shot_scene sc;
    battle::unit& u;
    uint64_t touch_frame = 0;
    attack_scene(const std::string& name, const std::string& kind, double def = 20, double atk = 100)
        : sc(name), u(battle::add_cha(sc.s.e, 240, 600, kind, "ally", 1, -4)) {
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
    // The usual end of a creation-only attack: the recoil shows in the next frame, and the unit
    // is idle at its place from frame 8.
    void expect_recoil_then_back_at_frame_8() {
        sc.s.frames(1);
        EXPECT_GT(u.y, u.formation_y);
        sc.s.frames(6);
        EXPECT_FALSE(idle());
        sc.s.frames(1);
        EXPECT_TRUE(idle());
        EXPECT_EQ(u.y, u.formation_y);
    }
    // Frames (after the touch) at which sound `n` played.
    std::vector<int> sound_frames(int n) {
        std::vector<int> v;
        for (const auto& c : static_cast<platform::channel_audio&>(*sc.s.e.sound()).calls())
            if (c.call == "play" && c.sound == n && c.frame >= touch_frame) v.push_back(static_cast<int>(c.frame - touch_frame));
        return v;
    }
};

}  // namespace test
