#pragma once
// One crew unit of a kind in a booted battle, made to attack by a real touch on it when charged,
// with the frames (after the touch) at which a sound played.
#include <string>
#include <vector>

#include "battle/controllers/ba_controller_parent.hpp"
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

// Crew placed at their formation slots in a battle scene, touched as a finger touches them: the
// unit is made ready and pressed at its middle, so its idle state starts its attack.
struct crew_scene {
    shot_scene sc;
    uint64_t touch_frame = 0;

    explicit crew_scene(const std::string& name) : sc(name) {}

    // A crew unit of `kind` at formation slot `slot` (0 to 20), in play, at 500 of 1000 HP.
    battle::unit& place(int slot, const std::string& kind, double atk = 100, double def = 20) {
        const platform::point p = battle::formation_point(sc.s.e, slot);
        battle::unit& u = battle::add_cha(sc.s.e, p.x, p.y, kind, "ally", 1, -4);
        battle_scene::stats(u, 1000, atk, def, 1);
        u.current_hp = 500;
        sc.s.b().cha_inplay_list.push_back(u.id);
        return u;
    }
    // Touches the charged unit; returns after the frame in which it starts its attack.
    void touch(battle::unit& u) {
        u.atk_rdy = 1;
        sc.s.e.push_pointer(platform::pointer_edge::press, u.x, u.y - 32);
        sc.s.frames(1);
        sc.s.e.push_pointer(platform::pointer_edge::release, u.x, u.y - 32);
        touch_frame = sc.s.e.frame();
    }
    // Frames (after the touch) at which sound `n` played.
    std::vector<int> sound_frames(int n) {
        std::vector<int> v;
        for (const auto& c : static_cast<platform::channel_audio&>(*sc.s.e.sound()).calls())
            if (c.call == "play" && c.sound == n && c.frame >= touch_frame) v.push_back(static_cast<int>(c.frame - touch_frame));
        return v;
    }
    void until_idle(battle::unit& u, int limit = 120) {
        for (int k = 0; k < limit && u.cha_state != battle::cha_state_idle; ++k) sc.s.frames(1);
    }
};

}  // namespace test
