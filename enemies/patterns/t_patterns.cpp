/*
 * Moves enemy teams along curves, zigzags, a crossing diagonal and a loop, one state of the unit's
 * pat_state per call. A state that waits returns early and leaves pat_state alone, so it is tried
 * again on the next call. Waiting is done by a count, by the end of an ease or by a position limit
 * stored in the unit, and whichever the next state tests must be set before switching to it. Most
 * sideways values are multiplied by pat_hdir, which lets one state serve rows from both sides.
 * top_zigzag takes its entry table as a parameter so that other patterns can share the flight.
 */
#include "enemies/patterns/t_patterns.hpp"

#include <cmath>
#include <numbers>

#include "battle/registries.hpp"
#include "battle/units/cha_parent.hpp"
#include "enemies/patterns/framework.hpp"
#include "enemies/patterns/steps.hpp"

namespace enemies {

using battle::cha_set_move_lerp;
using battle::unit;

// b is negated because y grows downward while directions grow counterclockwise, with 90 pointing
// up. The result lies between -180 and 180: (7, 5) gives about -35.5, the same heading as 324.5,
// and (-7, 5) about -144.5.
double screen_direction(double a, double b) { return std::atan2(-b, a) * 180 / std::numbers::pi; }

namespace {

// The smallest turn between two directions, 0 to 180.
double turn_between(double a, double b) { return std::abs(std::remainder(a - b, 360.0)); }

// One eased zigzag step by (dx, dy) from where the unit stands, then a count of 30.
void zig(unit& u, double dx, double dy) {
    // The target is measured from the present position, so the caller has to wait out the previous
    // step first; a call made too early would shorten the path. Unlike zig_step, this neither
    // waits nor changes the state.
    cha_set_move_lerp(u, u.x + dx, u.y + dy, 0.2);
    count(u, 30);
}

}  // namespace

void e_pat_t_curve_in_uturn(platform::engine& e, unit& u) {
    if (!u.pat_state) return;
    const field f = battle_field(e);
    const double W = f.W;
    switch (*u.pat_state) {
    case 0:
        pattern_start(e, u, {{{-64, -64, 1, 1, 0}, {W + 64, -128, -1, 1, 30}, {-64, -64, 1, 1, 30},
                              {W + 64, -128, -1, 1, 60}, {-64, -64, 1, 1, 60}, {W + 64, -128, -1, 1, 90}}});
        break;
    case 1:  // the delay, then the dive
        if (!count_done(u)) return;
        place(u);
        u.speed_decay = 1.01;
        u.set_speed(18);
        u.set_direction(270);
        u.pat_init_dir = 270;
        // The sign makes both sides curve inward: from 270 a row with pat_hdir 1 turns up through
        // 360 to face right, and one with -1 turns down to 180 to face left.
        u.pat_increment = 2 * u.pat_hdir;
        u.pat_state = 3;
        break;
    case 3:  // the curve, a quarter turn
        u.set_speed(u.speed() / u.speed_decay);
        u.set_direction(u.direction() + u.pat_increment);
        // At 2 degrees a call the quarter turn takes 45 calls, while the speed falls from 18 to
        // about 11.5. turn_between copes with the wrap at 360: a direction of 0 against 270 counts
        // as 90, not 270.
        if (turn_between(u.direction(), u.pat_init_dir) >= 90) {
            u.set_speed(4);
            // The exact heading is set again from the start direction, so that no error from the
            // steps is carried into the level flight.
            u.set_direction(u.pat_init_dir + 90 * u.pat_hdir);
            tick(u, 1);
            u.pat_state = 8;
        }
        break;
    case 8:  // across to the far side
        // Both edges are tested whatever the heading, with a margin of 64, so the curve must have
        // brought the unit more than 64 inside its entry edge by now.
        if (u.x + 64 >= W || u.x - 64 <= 0) {
            u.set_direction(90);
            u.pat_check_y = u.y;
            u.pat_state = 9;
        }
        break;
    case 9:  // up 64, then back
        if (u.pat_check_y - u.y >= 64) {
            // From 90 this turns to 180 for a row that came from the left and to 0 for one from
            // the right, which completes the U-turn toward the entry side. At speed 4 the count of
            // 90 covers about 360 px before the exit begins.
            u.set_direction(u.direction() + 90 * u.pat_hdir);
            count(u, 90);
            u.pat_state = 4;
        }
        break;
    case 4:
        if (count_done(u)) u.pat_state = 7;
        break;
    case 7:
        leave_onward(e, u);
        break;
    }
}

// The zigzag down of four eased steps; `await_first` waits for the drop's ease instead of a
// count before the first step.
void top_zigzag(platform::engine& e, unit& u, const entry_table& rows, bool await_first) {
    if (!u.pat_state) return;
    const double M = battle_field(e).M, h = u.pat_hdir;
    switch (*u.pat_state) {
    case 0:
        pattern_start(e, u, rows);
        break;
    case 1:  // the delay, then the drop
        if (!count_done(u)) return;
        place(u);
        ease(u, u.x, M - 256, 0.2);
        // Only one of the two waits is armed for state 3. With await_first no count is started
        // here, and state 3 starts the first one itself.
        if (!await_first) count(u, 30);
        u.pat_state = 3;
        break;
    case 3:
        if (await_first ? !await_ease(u) : !count_done(u)) return;
        // The four steps alternate in x and cancel out, while y gains 4 * 64 = 256. The drop ended
        // at M - 256, so the weave finishes around the middle line under its starting column.
        ease_by_then_count(u, 64 * h, 64, 0.2, 30);
        tick(u, 15);
        u.pat_state = 8;
        break;
    case 8:
        zig_step(u, -64 * h, 64, 9);
        break;
    case 9:
        zig_step(u, 64 * h, 64, 10);
        break;
    case 10:
        zig_step(u, -64 * h, 64, 4);
        break;
    case 4:
        if (count_done(u)) u.pat_state = 7;
        break;
    case 7:  // out on its own side
        leave_sideways(e, u, h < 0 ? 0 : 180);
        break;
    }
}

void e_pat_t_top_zigzag(platform::engine& e, unit& u) {
    const double W = battle_field(e).W;
    // The table is built on each call but read only in state 0. top_zigzag also makes the check
    // for an empty pat_state.
    top_zigzag(e, u,
               {{{W - 128, -128, -1, 1, 0}, {128, -128, 1, 1, 0}, {W - 128, -128, -1, 1, 30}, {128, -128, 1, 1, 30},
                 {W - 128, -128, -1, 1, 60}, {128, -128, 1, 1, 60}}},
               false);
}

void e_pat_t_hori_zigzag(platform::engine& e, unit& u) {
    if (!u.pat_state) return;
    const field f = battle_field(e);
    const double W = f.W, M = f.M, h = u.pat_hdir, v = u.pat_vdir;
    switch (*u.pat_state) {
    case 0:
        pattern_start(e, u, {{{-128, M, 1, -1, 0}, {W + 128, M - 192, -1, 1, 0}, {-128, M, 1, -1, 30},
                              {W + 128, M - 192, -1, 1, 30}, {-128, M, 1, -1, 60}, {W + 128, M - 192, -1, 1, 60}}});
        break;
    case 1:  // the delay, then in from the side
        if (!count_done(u)) return;
        place(u);
        // The x target is absolute: W / 2 - 160 from the left, W / 2 + 160 from the right. Four
        // steps of 64 then carry the unit past the centre to 96 beyond it.
        cha_set_move_lerp(u, W / 2 - 160 * h, u.y, 0.2);
        count(u, 30);
        u.pat_state = 3;
        break;
    case 3:  // four steps across, alternating up and down
        if (!count_done(u)) return;
        // v keeps the two rows in separate lanes. The left row starts at M with v = -1 and weaves
        // between M and M - 64; the right row starts at M - 192 with v = 1 and weaves between M -
        // 192 and M - 128.
        zig(u, 64 * h, 64 * v);
        tick(u, 15);
        u.pat_state = 8;
        break;
    case 8:
        if (!count_done(u)) return;
        zig(u, 64 * h, -64 * v);
        u.pat_state = 9;
        break;
    case 9:
        if (!count_done(u)) return;
        zig(u, 64 * h, 64 * v);
        u.pat_state = 10;
        break;
    case 10:
        if (!count_done(u)) return;
        zig(u, 64 * h, -64 * v);
        u.pat_state = 4;
        break;
    case 4:
        if (count_done(u)) u.pat_state = 7;
        break;
    case 7:  // onward, out on the far side
        leave_sideways(e, u, h > 0 ? 0 : 180);
        break;
    }
}

void e_pat_t_cross_x(platform::engine& e, unit& u) {
    if (!u.pat_state) return;
    const field f = battle_field(e);
    const double W = f.W, M = f.M, h = u.pat_hdir;
    switch (*u.pat_state) {
    case 0:
        pattern_start(e, u, {{{-64, M - 320, 1, 1, 0}, {W + 64, M - 320, -1, 1, 0}, {-64, M - 320, 1, 1, 20},
                              {W + 64, M - 320, -1, 1, 20}, {-64, M - 320, 1, 1, 40},
                              {W + 64, M - 320, -1, 1, 40}}});
        break;
    case 1:  // the delay, then the diagonal in
        if (!count_done(u)) return;
        u.pat_y_check = M;
        place(u);
        u.set_speed(7);
        u.set_direction(screen_direction(7 * h, 5));
        u.pat_state = 3;
        break;
    case 3:  // past the middle: straight up
        if (u.y > u.pat_y_check) {
            u.set_direction(90);
            // The limit is reused for each leg, and the comparison turns with it: greater than M
            // on the way down, less than M - 256 on the way up, then M again.
            u.pat_y_check = M - 256;
            tick(u, 1);
            u.pat_state = 8;
        }
        break;
    case 8:  // high enough: the diagonal back
        if (u.y < u.pat_y_check) {
            u.set_direction(screen_direction(-7 * h, 5));
            u.pat_y_check = M;
            u.pat_state = 9;
        }
        break;
    case 9:
        if (u.y > u.pat_y_check) u.pat_state = 7;
        break;
    case 7:
        leave_onward(e, u);
        break;
    }
}

void e_pat_t_enter_circle(platform::engine& e, unit& u) {
    if (!u.pat_state) return;
    const field f = battle_field(e);
    const double W = f.W, M = f.M, h = u.pat_hdir;
    switch (*u.pat_state) {
    case 0:
        pattern_start(e, u, {{{-64, M - 192, 1, 1, 0}, {W + 64, M, -1, 1, 0}, {-64, M - 192, 1, 1, 20},
                              {W + 64, M, -1, 1, 20}, {-64, M - 192, 1, 1, 40}, {W + 64, M, -1, 1, 40}}});
        break;
    case 1:  // the delay, then in level
        if (!count_done(u)) return;
        u.set_direction(h > 0 ? 0 : 180);
        count(u, 30);
        place(u);
        u.set_speed(6);
        u.pat_state = 3;
        break;
    case 3:
        if (!count_done(u)) return;
        // The increment is not multiplied by h, so both sides loop clockwise: the row from the
        // left, entering at M - 192, bends down, and the row from the right, entering at M, bends
        // up.
        u.pat_increment = 4;
        count(u, 135);  // 540 degrees at 4 a frame
        u.pat_init_dir = u.direction();
        tick(u, 1);
        u.pat_state = 8;
        break;
    case 8:  // the loop, clockwise
        // The turn comes before the test, so it also happens on calls that return early.
        u.set_direction(u.direction() - u.pat_increment);
        if (!count_done(u)) return;
        // One and a half turns leave the unit facing back to its entry side; setting the heading
        // from pat_init_dir removes any surplus step.
        u.set_direction(u.pat_init_dir + 180);
        u.pat_state = 7;
        break;
    case 7:
        leave_onward(e, u);
        break;
    }
}

void install_t_patterns(platform::engine& e) {
    battle::pattern_registry& r = battle::patterns(e);
    r.add("e_pat_t_curve_in_uturn", e_pat_t_curve_in_uturn);
    r.add("e_pat_t_top_zigzag", e_pat_t_top_zigzag);
    r.add("e_pat_t_hori_zigzag", e_pat_t_hori_zigzag);
    r.add("e_pat_t_cross_x", e_pat_t_cross_x);
    r.add("e_pat_t_enter_circle", e_pat_t_enter_circle);
}

}  // namespace enemies
