#pragma once
// What a player's finger does in a whole-game scenario: a tap (press and release, then three
// frames for the control to act) and waiting for the game to reach a state.
#include <functional>

#include "support/game.hpp"

namespace test {

inline void tap(platform::engine& e, double x, double y) {
    e.push_pointer(platform::pointer_edge::press, x, y);
    e.push_pointer(platform::pointer_edge::release, x, y);
    run_frames(e, 3);
}

// Runs frames until `done` holds, at most `limit`; whether it holds.
inline bool run_until(platform::engine& e, const std::function<bool()>& done, int limit = 300) {
    for (int k = 0; k < limit && !done(); ++k) e.run_frame();
    return done();
}

}  // namespace test
