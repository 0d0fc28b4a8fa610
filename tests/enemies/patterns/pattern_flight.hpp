#pragma once
// Flies one enemy on a team pattern from its dispatch frame D, frame by frame, through the real
// frame loop, and records where it was on every frame.
#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/battle_fixture.hpp"
#include "battle/registries.hpp"

namespace test {

// A unit as the dispatcher starts it: at its form position, state 0 on frame D.
inline battle::unit& dispatch(battle_scene& s, const std::string& pattern, int pos,
                              const std::string& kind = "e_a_1s") {
    battle::unit& u = s.enemy(kind, -500, -500);
    s.e.freeze(u);
    s.e.thaw(u);
    u.pat_form_pos = pos;
    battle::set_pattern(s.e, u, pattern);
    u.pat_state = 0;
    return u;
}

// What a unit was on one frame, after the platform moved it.
struct flight_frame {
    double x, y, speed, direction;
    std::optional<int> state;
    double tick;  // the attack tick's countdown, 0 when not armed
};

// frames[k] is frame D + k; D itself runs state 0. Stops once the unit parks or after `limit`.
struct flight {
    std::vector<flight_frame> frames;
    bool parked = false;
    const flight_frame& at(int k) const { return frames.at(static_cast<size_t>(k)); }
    // The first frame (from `from`) whose state is `state`, or -1.
    int first_in(int state, int from = 0) const {
        for (size_t k = static_cast<size_t>(from); k < frames.size(); ++k)
            if (frames[k].state && *frames[k].state == state) return static_cast<int>(k);
        return -1;
    }
    int last() const { return static_cast<int>(frames.size()) - 1; }
};

inline flight fly(battle_scene& s, battle::unit& u, int limit,
                  const std::function<void(int, battle::unit&)>& each = {}) {
    flight f;
    for (int k = 0; k <= limit; ++k) {
        s.frames(1);
        if (each) each(k, u);
        const double tick = std::max(u.timer(1), 0);
        f.frames.push_back({u.x, u.y, u.speed(), u.direction(), u.pat_state, tick});
        if (!u.pat_state) {
            f.parked = true;
            break;
        }
    }
    return f;
}

// Every row of every pattern, each flown alone: it comes into the scene, then parks frozen.
inline void expect_every_row_parks(const std::string& name, const std::vector<const char*>& patterns,
                                   int limit = 2000) {
    battle_scene s(name, 1, false);
    for (const char* p : patterns)
        for (int pos = 0; pos < 6; ++pos) {
            SCOPED_TRACE(std::string(p) + " row " + std::to_string(pos));
            battle::unit& u = dispatch(s, p, pos);
            bool inside = false;
            const flight f = fly(s, u, limit, [&](int, battle::unit& v) {
                inside = inside || (v.x > 0 && v.x < 480 && v.y > 0 && v.y < 854);
            });
            EXPECT_TRUE(f.parked);
            EXPECT_TRUE(inside);
            EXPECT_TRUE(u.frozen());
            EXPECT_EQ(u.x, -500);
            EXPECT_EQ(u.y, -500);
            s.e.destroy(u);
        }
}

}  // namespace test
