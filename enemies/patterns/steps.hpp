#pragma once
// Step words the team patterns share beyond the framework's: an eased step followed by a count,
// a drift, the teleport blink and a side picked by the row's horizontal sense.
#include "battle/units/cha_parent.hpp"
#include "battle/units/unit.hpp"
#include "core/effects_blink.hpp"
#include "enemies/patterns/framework.hpp"

namespace enemies {

// `a` for a row that moves right (h > 0), `b` otherwise.
inline double by_h(double h, double a, double b) { return h > 0 ? a : b; }

inline void ease(battle::unit& u, double tx, double ty, double k) { battle::cha_set_move_lerp(u, tx, ty, k); }

// An eased step by (dx, dy) from where the unit stands at k, then a count of n.
inline void ease_by_then_count(battle::unit& u, double dx, double dy, double k, double n) {
    ease(u, u.x + dx, u.y + dy, k);
    count(u, n);
}

// One eased zigzag step of a weave: after the previous step's count of 30, the step by
// (dx, dy) at 0.2 and a new count of 30, then `next`.
inline void zig_step(battle::unit& u, double dx, double dy, int next) {
    if (!count_done(u)) return;
    ease_by_then_count(u, dx, dy, 0.2, 30);
    u.pat_state = next;
}

inline void drift(battle::unit& u, double speed, double direction) {
    u.set_speed(speed);
    u.set_direction(direction);
}

// The blink to (x + dx, y + dy) from where the unit stands; it arrives 3 frames later.
inline void blink_by(platform::engine& e, battle::unit& u, double dx, double dy) {
    core::efx_ba_blink_in_out(e, u, "to", u.x + dx, u.y + dy);
}

}  // namespace enemies
