#pragma once
// What every movement pattern shares: the entry rows, the step helpers (count N acts N + 1 frames
// later, await the ease, the attack tick, off-side, leaving), the start of a pass, the exit
// routine that parks a unit and hands the field to the next team, and a boss's own choice.
#include <array>

#include "battle/units/unit.hpp"

namespace enemies {

// One row of a pattern's entry table: the entry point, the senses and the delay.
struct entry_row {
    double x, y, h, v, delay;
};
using entry_table = std::array<entry_row, 6>;

// The battle scene's width W, height H and middle M = H / 2.
struct field {
    double W, H, M;
};
field battle_field(platform::engine& e);

inline constexpr int timer_attack_tick = 1;
inline constexpr int user_pass_reset = 1;

void e_pat_step_init_value(battle::unit& u, double x, double y, double hdir, double vdir, double delay);
// State 0 of every team pattern: the row for the unit's form position, the pass reset, state 1.
void pattern_start(platform::engine& e, battle::unit& u, const entry_table& rows);

// Count down N: true on the first frame that finds the countdown at 0; earlier frames take 1.
bool count_done(battle::unit& u);
inline void count(battle::unit& u, double n) { u.pat_timer = n; }
// Await the ease: true once no eased move runs.
inline bool await_ease(const battle::unit& u) { return u.move_lerp_complete == 1; }
inline void tick(battle::unit& u, double t) { u.set_timer(timer_attack_tick, t); }
inline void stop_attacks(battle::unit& u) { u.set_timer(timer_attack_tick, 0); }
// Puts the unit at its row's entry point.
inline void place(battle::unit& u) {
    u.x = u.pat_init_x;
    u.y = u.pat_init_y;
}

double drawn_width(platform::engine& e, const battle::unit& u);
// Beyond the right edge by the drawn width, or left of -drawn width.
bool off_side(platform::engine& e, const battle::unit& u);
// Speed + 1 along `direction`; the exit routine once off-side.
void leave_sideways(platform::engine& e, battle::unit& u, double direction);
// Speed + 1 along the current direction; the exit routine once off-side.
void leave_onward(platform::engine& e, battle::unit& u);

// Ends the unit's pass: parked at (-500, -500), still, `pat_state` empty, the dispatcher woken
// when this team was the active one, then frozen.
void e_pat_ba_exit_rountine(platform::engine& e, battle::unit& u);
// A boss's own pattern: entry `pick` mod its list, state 0.
void cha_e_boss_set_self_pat(platform::engine& e, battle::unit& u, int pick, int form_pos);

}  // namespace enemies
