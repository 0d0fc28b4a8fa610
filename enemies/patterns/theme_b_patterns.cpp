/*
 * Flies teams that drop in from the top, sweep in from the sides or blink from point to point.
 * Each pattern is a state machine on the unit's pat_state, from the entry table in state 0 to the
 * exit in state 7. The b_2s drops share drop_and_hold for states 1 and 3, two patterns share
 * band_sweep after set_band has stored its limits, and the blinking patterns differ only in the
 * table and offsets they pass to one routine. Counts, eases and limits live in the unit, so a
 * state has to arm what the next one waits for.
 */
#include "enemies/patterns/theme_b_patterns.hpp"

#include "battle/registries.hpp"
#include "enemies/patterns/framework.hpp"
#include "enemies/patterns/steps.hpp"
#include "enemies/patterns/t_patterns.hpp"
#include "enemies/patterns/twos_patterns.hpp"

namespace enemies {

using battle::unit;

namespace {

// x has reached `to` moving in the sense `s` (s > 0: rightward).
bool reached_x(const unit& u, double to, double s) { return s > 0 ? u.x >= to : u.x <= to; }

// Drop to the hold, drift 90 frames while shooting; the states 1 and 3 of the b_2s drops.
// Returns true on the frame the drift starts.
bool drop_and_hold(unit& u, double drop) {
    // Any state other than 1 and 3 falls through to false untouched, so the caller must handle
    // state 8 and later itself.
    switch (*u.pat_state) {
    case 1:
        if (!count_done(u)) return false;
        place(u);
        // The drop is relative, which keeps the formation's shape: with 384, units entering at -64
        // and -128 come to rest at 320 and 256.
        ease(u, u.x, u.y + drop, 0.2);
        u.pat_state = 3;
        return false;
    case 3:
        if (!await_ease(u)) return false;
        // This count is not awaited here but by the caller's state 8. At a speed of 0.5 the unit
        // sinks about 45 px meanwhile.
        count(u, 90);
        drift(u, 0.5, 270);
        tick(u, 15);
        u.pat_state = 8;
        return true;
    }
    return false;
}

// A sweep across the centre band that turns back once the unit lies outside it; then onward.
void band_sweep(unit& u, double back_direction) {
    // The heading is set to a fixed value rather than flipped, so repeating this on each call
    // outside the band does no harm, and a unit back inside keeps the return heading. The edge
    // does not end the sweep; only the count does.
    if (u.x < u.pat_check_x_min || u.x > u.pat_check_x_max) u.set_direction(back_direction);
    if (!count_done(u)) return;
    u.pat_state = 7;
}

// Stores a band 384 wide around the centre. It has to run before the state that calls band_sweep,
// which reads both limits from the unit.
void set_band(platform::engine& e, unit& u) {
    const double W = battle_field(e).W;
    u.pat_check_x_min = W / 2 - 192;
    u.pat_check_x_max = W / 2 + 192;
}

// The offsets (times h, times v) of a blinking pattern's three hops and its leaving side.
struct hops {
    // The first hop has no vertical part, so a unit blinks in level with its entry point.
    double first_dx;
    // Vertical offsets are multiplied by pat_vdir: a row with 0 stays level, and one with -1
    // mirrors a row with 1.
    double second_dx, second_dy;
    double third_dx, third_dy;
    bool onward;  // leaves to the far side instead of the entry side
};

void blinking(platform::engine& e, unit& u, const entry_table& rows, const hops& p) {
    if (!u.pat_state) return;
    const double h = u.pat_hdir, v = u.pat_vdir;
    switch (*u.pat_state) {
    case 0:
        pattern_start(e, u, rows);
        break;
    case 1:  // the delay is counted in 3
        // The count is left untouched here, so this state costs one extra call on top of the
        // delay.
        u.pat_state = 3;
        break;
    case 3:  // placed beside the scene, then blinked in
        if (!count_done(u)) return;
        place(u);
        // The blink starts from the unit's position, so place must come first. It arrives 3 frames
        // later, and the count of 60 leaves time for that before state 8 measures the next hop
        // from the new position.
        blink_by(e, u, p.first_dx * h, 0);
        count(u, 60);
        tick(u, 15);
        u.pat_state = 8;
        break;
    case 8:
        if (!count_done(u)) return;
        blink_by(e, u, p.second_dx * h, p.second_dy * v);
        count(u, 60);
        u.pat_state = 9;
        break;
    case 9:
        if (!count_done(u)) return;
        blink_by(e, u, p.third_dx * h, p.third_dy * v);
        count(u, 60);
        u.pat_state = 4;
        break;
    case 4:
        // Waits out the count of the third hop, so the unit stays at its last point before
        // leaving.
        if (count_done(u)) u.pat_state = 7;
        break;
    case 7:  // level out of the scene, no more shots
        stop_attacks(u);
        // The entry side is left of the scene for h > 0, hence 180 for going back and 0 for going
        // onward.
        leave_sideways(e, u, p.onward ? by_h(h, 0, 180) : by_h(h, 180, 0));
        break;
    }
}

}  // namespace

// Flies a triangle on each half of the scene, mirrored by pat_hdir. For h = 1 the unit drops to y
// = 224 at W / 2 + 32, runs 160 right and down to about y = 384, goes level back to W / 2 + 64,
// climbs to M - 192 and leaves down to the right.
void e_pat_b_1s_2tri(platform::engine& e, unit& u) {
    if (!u.pat_state) return;
    const field f = battle_field(e);
    const double W = f.W, M = f.M, h = u.pat_hdir;
    switch (*u.pat_state) {
    case 0:
        pattern_start(e, u, {{{W / 2 - 32, -32, -1, 1, 0}, {W / 2 + 32, -32, 1, 1, 10}, {W / 2 - 32, -32, -1, 1, 20},
                              {W / 2 + 32, -32, 1, 1, 30}, {W / 2 - 32, -32, -1, 1, 40},
                              {W / 2 + 32, -32, 1, 1, 50}}});
        break;
    case 1:  // the delay, then down 256
        if (!count_done(u)) return;
        place(u);
        ease(u, u.x, u.y + 256, 0.2);
        u.pat_state = 3;
        break;
    case 3:  // out and down at 45 degrees
        if (!await_ease(u)) return;
        u.set_speed(5);
        u.set_direction(by_h(h, 315, 225));
        u.pat_check_x = by_h(h, W / 2 + 192, W / 2 - 192);
        tick(u, 1);
        u.pat_state = 8;
        break;
    case 8:  // back in level
        if (!reached_x(u, u.pat_check_x, h)) return;
        u.set_direction(by_h(h, 180, 0));
        u.pat_check_x = by_h(h, W / 2 + 64, W / 2 - 64);
        u.pat_state = 9;
        break;
    case 9:  // straight up
        // The sense passed is that of the travel, not of the row: this leg runs back, so h is
        // negated. With plain h the test would already hold on the first call and the level leg
        // would be skipped.
        if (!reached_x(u, u.pat_check_x, -h)) return;
        u.set_direction(90);
        u.pat_check_y = M - 192;
        u.pat_state = 10;
        break;
    case 10:  // away down the diagonal
        if (u.y > u.pat_check_y) return;
        u.set_direction(by_h(h, 315, 225));
        u.pat_state = 7;
        break;
    case 7:
        leave_onward(e, u);
        break;
    }
}

void e_pat_b_1s_zigzag_wide(platform::engine& e, unit& u) {
    if (!u.pat_state) return;
    const double W = battle_field(e).W, h = u.pat_hdir;
    switch (*u.pat_state) {
    case 0:
        pattern_start(e, u, {{{W / 2 - 192, -32, 1, 1, 0}, {W / 2 + 192, -32, -1, 1, 10},
                              {W / 2 - 192, -32, 1, 1, 20}, {W / 2 + 192, -32, -1, 1, 30},
                              {W / 2 - 192, -32, 1, 1, 40}, {W / 2 + 192, -32, -1, 1, 50}}});
        break;
    case 1:  // the delay, then down 224
        if (!count_done(u)) return;
        place(u);
        ease(u, u.x, u.y + 224, 0.2);
        u.pat_state = 3;
        break;
    case 3:  // the first leg in
        if (!await_ease(u)) return;
        u.set_speed(4);
        // The vector is the leg itself, 160 across and 64 down, about 22 degrees below level. From
        // W / 2 - 192 * h it ends at W / 2 - 32 * h, so each row turns back before the centre.
        u.set_direction(screen_direction(160 * h, 64));
        u.pat_check_x = W / 2 - 32 * h;
        tick(u, 1);
        u.pat_state = 8;
        break;
    case 8:  // back out
        if (!reached_x(u, u.pat_check_x, h)) return;
        // Each of the three bounded legs sinks about 64, so a unit that starts them at y = 192
        // begins its last way out near y = 384.
        u.set_direction(screen_direction(-160 * h, 64));
        u.pat_check_x = W / 2 - 192 * h;
        u.pat_state = 9;
        break;
    case 9:  // in again
        if (!reached_x(u, u.pat_check_x, -h)) return;
        u.set_direction(screen_direction(160 * h, 64));
        u.pat_check_x = W / 2 - 32 * h;
        u.pat_state = 10;
        break;
    case 10:  // out for good
        if (!reached_x(u, u.pat_check_x, h)) return;
        u.set_direction(screen_direction(-160 * h, 64));
        u.pat_state = 7;
        break;
    case 7:
        leave_onward(e, u);
        break;
    }
}

void e_pat_b_1s_cross_side(platform::engine& e, unit& u) {
    if (!u.pat_state) return;
    const field f = battle_field(e);
    const double W = f.W, M = f.M, h = u.pat_hdir;
    switch (*u.pat_state) {
    case 0:
        pattern_start(e, u, {{{-32, M, 1, 1, 0}, {W + 32, M, -1, 1, 10}, {-32, M, 1, 1, 40}, {W + 32, M, -1, 1, 50},
                              {-32, M, 1, 1, 80}, {W + 32, M, -1, 1, 90}}});
        break;
    case 1:  // the delay, then in by 110
        if (!count_done(u)) return;
        place(u);
        ease(u, u.x + 110 * h, u.y, 0.2);
        u.pat_state = 3;
        break;
    case 3:  // three wide sweeps, each 64 higher
        if (!await_ease(u)) return;
        // Each sweep is measured from where the last one ended, which is why the states wait for
        // the ease. From the left, x goes 78, 398, 78, 398 while y goes M, M - 64, M - 128, M -
        // 192.
        ease(u, u.x + 320 * h, u.y - 64, 0.1);
        tick(u, 15);
        u.pat_state = 8;
        break;
    case 8:
        if (!await_ease(u)) return;
        ease(u, u.x - 320 * h, u.y - 64, 0.1);
        u.pat_state = 9;
        break;
    case 9:
        if (!await_ease(u)) return;
        ease(u, u.x + 320 * h, u.y - 64, 0.1);
        u.pat_state = 10;
        break;
    case 10:  // out on the far side
        if (!await_ease(u)) return;
        // This gives 360 for h = 1, to the right, and 180 for h = -1, to the left.
        u.set_direction(270 + 90 * h);
        u.pat_state = 7;
        break;
    case 7:
        leave_onward(e, u);
        break;
    }
}

void e_pat_b_2s_2tri(platform::engine& e, unit& u) {
    if (!u.pat_state) return;
    const double W = battle_field(e).W;
    switch (*u.pat_state) {
    case 0:
        pattern_start(e, u, {{{W / 2 - 128, -64, 1, 1, 0}, {W / 2 + 128, -64, -1, 1, 5}, {W / 2 - 160, -128, 1, 1, 5},
                              {W / 2 + 96, -128, -1, 1, 10}, {W / 2 - 96, -128, 1, 1, 10},
                              {W / 2 + 160, -128, -1, 1, 15}}});
        break;
    case 1:
    case 3:
        drop_and_hold(u, 384);
        break;
    default:
        // State 8, set by drop_and_hold, and the states after it belong to slide_across, so the
        // numbering here has to agree with that function.
        slide_across(e, u, 90);
        break;
    }
}

void e_pat_b_2s_mid_diamond(platform::engine& e, unit& u) {
    if (!u.pat_state) return;
    const double W = battle_field(e).W, h = u.pat_hdir;
    switch (*u.pat_state) {
    case 0:
        pattern_start(e, u, {{{W / 2, -64, 1, 1, 0}, {W / 2, -128, -1, 1, 5}, {W / 2 - 64, -96, 1, 1, 5},
                              {W / 2 + 64, -96, -1, 1, 10}, {W / 2 - 192, -128, 1, 1, 10},
                              {W / 2 + 192, -128, -1, 1, 15}}});
        break;
    case 1:
    case 3:
        drop_and_hold(u, 384);
        break;
    case 8:  // the sweep, level and slightly down
        if (!count_done(u)) return;
        set_band(e, u);
        // For h = 1 this is 350, right and 10 degrees down; for h = -1 it is 190, left and 10
        // degrees down. The return heading in state 9 swaps the two, so the unit keeps sinking,
        // about 62 px over 90 frames at speed 4.
        u.set_direction(270 + 80 * h);
        u.set_speed(4);
        count(u, 90);
        u.pat_state = 9;
        break;
    case 9:
        band_sweep(u, 270 - 80 * h);
        break;
    case 7:
        leave_onward(e, u);
        break;
    }
}

void e_pat_b_2s_cross(platform::engine& e, unit& u) {
    if (!u.pat_state) return;
    const field f = battle_field(e);
    const double W = f.W, M = f.M, h = u.pat_hdir;
    switch (*u.pat_state) {
    case 0:
        pattern_start(e, u, {{{-64, M + 128, 1, 1, 0}, {W + 64, M + 128, -1, 1, 5}, {-64, M + 128, 1, 1, 20},
                              {W + 64, M + 128, -1, 1, 25}, {-64, M + 128, 1, 1, 40},
                              {W + 64, M + 128, -1, 1, 45}}});
        break;
    case 1:  // the delay, then up into the band
        if (!count_done(u)) return;
        place(u);
        ease(u, u.x + 128 * h, u.y - 192, 0.2);
        u.pat_state = 3;
        break;
    case 3:  // the sweep, level and slightly up
        if (!await_ease(u)) return;
        set_band(e, u);
        // This gives 370, the same as 10, for h = 1 and 170 for h = -1, so the unit rises on both
        // the way out and the way back. The ease ends 64 inside the edge, which lies within the
        // band only while W is at most 512; further out, band_sweep would turn the unit back at
        // once.
        u.set_direction(270 + 100 * h);
        u.set_speed(4);
        count(u, 180);
        tick(u, 15);
        u.pat_state = 8;
        break;
    case 8:
        band_sweep(u, 270 - 100 * h);
        break;
    case 7:
        leave_onward(e, u);
        break;
    }
}

void e_pat_b_b1s_scatter(platform::engine& e, unit& u) {
    const double W = battle_field(e).W, M = battle_field(e).M;
    // With h = 1 and v = 1 the unit enters at (-64, M - 256), appears at x = 32, hops to (288, M)
    // and then to (96, M - 192), and leaves to the left.
    blinking(e, u,
             {{{W + 64, M - 256, -1, 1, 0}, {-64, M - 256, 1, 1, 10}, {W + 64, M - 128, -1, 0, 20},
               {-64, M - 128, 1, 0, 30}, {W + 64, M, -1, -1, 40}, {-64, M, 1, -1, 50}}},
             {96, 256, 256, -192, -192, false});
}

void e_pat_b_b1s_star(platform::engine& e, unit& u) {
    const double W = battle_field(e).W, M = battle_field(e).M;
    // The row at (-64, M - 64) appears at x = 192, then hops to (384, M) and (192, M - 192); its
    // counterpart with v = -1, starting at M - 128, goes to (384, M - 192) and (192, M).
    blinking(e, u,
             {{{W + 64, M - 64, -1, 1, 0}, {-64, M - 64, 1, 1, 5}, {W + 128, M - 96, -1, 0, 20},
               {-128, M - 96, 1, 0, 25}, {W + 64, M - 128, -1, -1, 40}, {-64, M - 128, 1, -1, 45}}},
             {256, 192, 64, -192, -192, false});
}

void e_pat_b_b1s_2tri(platform::engine& e, unit& u) {
    const double W = battle_field(e).W, M = battle_field(e).M;
    // The left-hand units first stand at (208, M - 128), (144, M - 160) and (144, M - 96), a small
    // triangle pointing right. After the hops they form a larger one at (400, M - 128), (336, M -
    // 256) and (336, M), then leave onward.
    blinking(e, u,
             {{{W + 64, M - 128, -1, 0, 0}, {-64, M - 128, 1, 0, 15}, {W + 128, M - 160, -1, 1, 5},
               {-128, M - 160, 1, 1, 20}, {W + 128, M - 96, -1, -1, 10}, {-128, M - 96, 1, -1, 25}}},
             {272, 256, 64, -64, -160, true});
}

void install_theme_b_patterns(platform::engine& e) {
    battle::pattern_registry& r = battle::patterns(e);
    // Each key must be kept in step with the name used to ask for the pattern; the functions with
    // internal linkage above are not registered, as they only serve these.
    r.add("e_pat_b_1s_2tri", e_pat_b_1s_2tri);
    r.add("e_pat_b_1s_zigzag_wide", e_pat_b_1s_zigzag_wide);
    r.add("e_pat_b_1s_cross_side", e_pat_b_1s_cross_side);
    r.add("e_pat_b_2s_2tri", e_pat_b_2s_2tri);
    r.add("e_pat_b_2s_mid_diamond", e_pat_b_2s_mid_diamond);
    r.add("e_pat_b_2s_cross", e_pat_b_2s_cross);
    r.add("e_pat_b_b1s_scatter", e_pat_b_b1s_scatter);
    r.add("e_pat_b_b1s_star", e_pat_b_b1s_star);
    r.add("e_pat_b_b1s_2tri", e_pat_b_b1s_2tri);
}

}  // namespace enemies
