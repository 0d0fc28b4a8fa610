/*
 * Moves enemy units along scripted team paths, running one state of a small state machine per call
 * and keeping all progress in the unit itself. A path begins at state 0 with a table of six
 * entries, waits out the unit's delay, eases into the field, then glides or zigzags and leaves.
 * Most paths are one parameter row handed to slow_sweep, so a change there reaches six patterns at
 * once. The state numbers are labels, not an order: a sweep runs 0, 1, 3, 8, 9, 7. Mirroring comes
 * from pat_hdir, which is 1 or -1 in the tables.
 */
#include "enemies/patterns/theme_cd_patterns.hpp"

#include "battle/registries.hpp"
#include "enemies/patterns/framework.hpp"
#include "enemies/patterns/steps.hpp"
#include "enemies/patterns/t_patterns.hpp"

namespace enemies {

using battle::unit;

namespace {

// Where the first ease ends: v_rows and m_minus_192 aim at a fixed height, the other two move by
// an offset from the entry point.
enum class hold_at { v_rows, m_minus_192, drop_384, rise_from_side };

// One slow sweep: the hold it eases to, then its two glides (a speed of 0 keeps the speed).
struct sweep {
    hold_at hold;
    // Turns are degrees off straight down (270), multiplied by pat_hdir: a turn of 60 gives 330,
    // down and right, for 1 and 210, down and left, for -1.
    double hold_count, hold_speed, hold_turn, hold_tick;
    double glide_count, glide_speed, glide_turn;
    bool stops_attacks;
    bool drills;       // shakes and dives when the unit's attack starts it
    bool exits_below;  // leaves 64 px below the bottom edge too, not only off a side
};

// Three pairs mirrored about the middle, the left unit with hdir 1 and the right with -1. Table
// order matters, as the hold row is worked out from the position in the formation.
entry_table v_rows(double W) {
    return {{{W / 2 - 64, -128, 1, 1, 1}, {W / 2 + 64, -128, -1, 1, 10}, {W / 2 - 128, -128, 1, 1, 20},
             {W / 2 + 128, -128, -1, 1, 1}, {W / 2 - 192, -128, 1, 1, 10}, {W / 2 + 192, -128, -1, 1, 20}}};
}

// Three columns in two rows. The front row has hdir 1 and the back row -1, so the rows part to
// opposite sides once the glide turns.
entry_table block_rows(double W) {
    return {{{W / 2, -64, 1, 1, 0}, {W / 2, -128, -1, 1, 10}, {W / 2 - 64, -64, 1, 1, 5},
             {W / 2 - 64, -128, -1, 1, 15}, {W / 2 + 64, -64, 1, 1, 10}, {W / 2 + 64, -128, -1, 1, 20}}};
}

// The shake in place where the attack began, then the dive through the bottom edge.
void shake_and_dive(platform::engine& e, unit& u, double H) {
    // Neither state sets up its own start: the check point and the count must be in place before
    // state 5 is entered. The shake is offset from that fixed point rather than from the current
    // position, so the unit can't wander off.
    switch (*u.pat_state) {
    case 5:  // shake
        u.x = u.pat_check_x + static_cast<double>(e.rng.irandom_range(-2, 2));
        u.y = u.pat_check_y + static_cast<double>(e.rng.irandom_range(-2, 2));
        if (count_done(u)) u.pat_state = 6;
        break;
    case 6:  // dive
        // Speed grows by 1 a call and the heading is left as it was.
        u.set_speed(u.speed() + 1);
        if (u.y > H + 64) e_pat_ba_exit_rountine(e, u);
        break;
    }
}

// With the numbers of e_pat_c_1s_v and hdir 1, a unit drifts at 0.5 straight down for a count of
// 30, then glides at 1.5 towards 340 for 120, and goes on that way until it is out. Its mirrored
// partner glides towards 200.
void slow_sweep(platform::engine& e, unit& u, const entry_table& rows, const sweep& p) {
    if (!u.pat_state) return;
    const field f = battle_field(e);
    const double M = f.M, h = u.pat_hdir;
    switch (*u.pat_state) {
    case 0:
        pattern_start(e, u, rows);
        break;
    case 1:  // the delay, then the ease to the hold
        if (!count_done(u)) return;
        place(u);
        switch (p.hold) {
        // Pairs share a row: positions 0 and 1 hold at M - 160, 2 and 3 at M - 192, 4 and 5 at M -
        // 224, which makes the V.
        case hold_at::v_rows: ease(u, u.x, M - 160 - 32 * (u.pat_form_pos / 2), 0.2); break;
        case hold_at::m_minus_192: ease(u, u.x, M - 192, 0.2); break;
        case hold_at::drop_384: ease(u, u.x, u.y + 384, 0.2); break;
        // An entry at x -64, y M + 128 with hdir 1 ends at x 128, y M - 64.
        case hold_at::rise_from_side: ease(u, u.x + 192 * h, u.y - 192, 0.2); break;
        }
        u.pat_state = 3;
        break;
    case 3:  // arrived: the first glide, shooting
        if (!await_ease(u)) return;
        count(u, p.hold_count);
        drift(u, p.hold_speed, 270 + p.hold_turn * h);
        tick(u, p.hold_tick);
        u.pat_state = 8;
        break;
    case 8:  // the second glide
        if (!count_done(u)) return;
        count(u, p.glide_count);
        if (p.glide_speed > 0) u.set_speed(p.glide_speed);
        u.set_direction(270 + p.glide_turn * h);
        u.pat_state = 9;
        break;
    case 9:
        if (!count_done(u)) return;
        if (p.stops_attacks) stop_attacks(u);
        u.pat_state = 7;
        break;
    case 7:  // onward along the last glide
        // The return keeps a unit that has just left through the bottom from being handed to
        // leave_onward as well.
        if (p.exits_below && u.y > f.H + 64) {
            e_pat_ba_exit_rountine(e, u);
            return;
        }
        leave_onward(e, u);
        break;
    // No transition in this switch leads to 5 or 6; they are entered from outside, and a sweep
    // without drills does nothing in them.
    case 5:
    case 6:
        if (p.drills) shake_and_dive(e, u, f.H);
        break;
    }
}

// In from a side to 160 px from the middle, four eased steps across, out on the far side.
void hori_zigzag(platform::engine& e, unit& u, const entry_table& rows) {
    if (!u.pat_state) return;
    const double W = battle_field(e).W, h = u.pat_hdir, v = u.pat_vdir;
    switch (*u.pat_state) {
    case 0:
        pattern_start(e, u, rows);
        break;
    case 1:
        if (!count_done(u)) return;
        place(u);
        // Units stop on their own side of the middle: W / 2 - 160 for hdir 1, W / 2 + 160 for -1.
        ease(u, W / 2 - 160 * h, u.y, 0.2);
        count(u, 30);
        u.pat_state = 3;
        break;
    case 3:
        // This state can last several calls, so the timer is set only while it is still 0.
        if (u.pat_timer == 0) tick(u, 15);
        // The four steps alternate the sign of v, so they add up to 256 across and nothing in
        // height.
        zig_step(u, 64 * h, 64 * v, 8);
        break;
    case 8:
        zig_step(u, 64 * h, -64 * v, 9);
        break;
    case 9:
        zig_step(u, 64 * h, 64 * v, 10);
        break;
    case 10:
        zig_step(u, 64 * h, -64 * v, 4);
        break;
    case 4:
        if (count_done(u)) u.pat_state = 7;
        break;
    case 7:
        leave_sideways(e, u, h > 0 ? 0 : 180);
        break;
    }
}

}  // namespace

void e_pat_c_1s_v(platform::engine& e, unit& u) {
    slow_sweep(e, u, v_rows(battle_field(e).W),
               {hold_at::v_rows, 30, 0.5, 0, 15, 120, 1.5, 70, true, false, false});
}

void e_pat_c_drill_v(platform::engine& e, unit& u) {
    slow_sweep(e, u, v_rows(battle_field(e).W),
               {hold_at::v_rows, 30, 0.5, 0, 30, 120, 2, 70, true, true, true});
}

// Pairs enter from the outermost to the innermost. A glide speed of 0 keeps 1.5, so with hdir 1
// only the heading changes, from 330 to 210.
void e_pat_c_1s_top_down(platform::engine& e, unit& u) {
    const double W = battle_field(e).W;
    slow_sweep(e, u,
               {{{W / 2 - 192, -128, 1, 1, 0}, {W / 2 + 192, -128, -1, 1, 5}, {W / 2 - 128, -128, 1, 1, 20},
                 {W / 2 + 128, -128, -1, 1, 25}, {W / 2 - 64, -128, 1, 1, 40}, {W / 2 + 64, -128, -1, 1, 45}}},
               {hold_at::m_minus_192, 90, 1.5, 60, 15, 90, 0, -60, false, false, false});
}

void e_pat_c_bomb_3x3(platform::engine& e, unit& u) {
    slow_sweep(e, u, block_rows(battle_field(e).W),
               {hold_at::drop_384, 120, 1.5, 70, 15, 90, 1.5, -70, true, false, false});
}

void e_pat_c_drill_3x3(platform::engine& e, unit& u) {
    slow_sweep(e, u, block_rows(battle_field(e).W),
               {hold_at::drop_384, 120, 1.5, 85, 15, 90, 1.5, -85, true, true, false});
}

// Turns beyond 90 point upward: with hdir 1 the first glide heads for 270 + 110 = 380, which is
// 20, and the second for 160, so the block keeps climbing after its rise.
void e_pat_c_bomb_3x3_back(platform::engine& e, unit& u) {
    const field f = battle_field(e);
    const double W = f.W, M = f.M;
    slow_sweep(e, u,
               {{{-64, M + 128, 1, 1, 0}, {W + 64, M + 128, -1, 1, 10}, {-128, M + 128, 1, 1, 5},
                 {W + 128, M + 128, -1, 1, 15}, {-96, M + 64, 1, 1, 10}, {W + 96, M + 64, -1, 1, 20}}},
               {hold_at::rise_from_side, 90, 1.5, 110, 15, 120, 1.5, -110, true, false, false});
}

void e_pat_d_2s_top_zigzag(platform::engine& e, unit& u) {
    const double W = battle_field(e).W;
    top_zigzag(e, u,
               {{{W - 128, -128, -1, 1, 0}, {128, -128, 1, 1, 5}, {W - 64, -128, -1, 1, 30}, {64, -128, 1, 1, 35},
                 {W - 128, -128, -1, 1, 60}, {128, -128, 1, 1, 65}}},
               true);
}

// Left units start with v -1 and step up first, right units with 1 and step down first, so the two
// sides weave in opposite phase.
void e_pat_d_2s_hori_zigzag(platform::engine& e, unit& u) {
    const field f = battle_field(e);
    const double W = f.W, M = f.M;
    hori_zigzag(e, u,
                {{{-128, M, 1, -1, 0}, {W + 128, M - 192, -1, 1, 0}, {-128, M - 64, 1, -1, 30},
                  {W + 128, M - 128, -1, 1, 30}, {-128, M - 128, 1, -1, 60}, {W + 128, M - 64, -1, 1, 60}}});
}

void e_pat_d_r1s_2cricle(platform::engine& e, unit& u) {
    if (!u.pat_state) return;
    const field f = battle_field(e);
    const double W = f.W, M = f.M, h = u.pat_hdir;
    switch (*u.pat_state) {
    case 0:
        pattern_start(e, u, {{{-64, M, 1, 1, 0}, {W + 64, M, -1, 1, 5}, {-64, M, 1, 1, 20}, {W + 64, M, -1, 1, 25},
                              {-64, M, 1, 1, 40}, {W + 64, M, -1, 1, 45}}});
        break;
    case 1:  // the delay, then in level
        if (!count_done(u)) return;
        u.set_direction(by_h(h, 0, 180));
        place(u);
        u.pat_state = 3;
        break;
    case 3:  // fast, shooting
        count(u, 60);
        // Two degrees a call over a count of 60 turn the heading by about 120: from 0 to 120 with
        // hdir 1, from 180 to 60 with -1. Both ends point upward, which is why state 7 need only
        // watch the top edge.
        u.pat_increment = 2;
        u.set_direction(270 + 90 * h);
        u.set_speed(8);
        tick(u, 15);
        u.pat_state = 8;
        break;
    case 8:  // the arc upward
        u.set_direction(u.direction() + u.pat_increment * h);
        if (count_done(u)) u.pat_state = 7;
        break;
    case 7:  // out through the top edge only
        if (u.y < 0) e_pat_ba_exit_rountine(e, u);
        break;
    }
}

// The strings are the registry's keys and match the function names letter for letter; renaming a
// function does not change its key.
void install_theme_cd_patterns(platform::engine& e) {
    battle::pattern_registry& r = battle::patterns(e);
    r.add("e_pat_c_1s_v", e_pat_c_1s_v);
    r.add("e_pat_c_drill_v", e_pat_c_drill_v);
    r.add("e_pat_c_1s_top_down", e_pat_c_1s_top_down);
    r.add("e_pat_c_bomb_3x3", e_pat_c_bomb_3x3);
    r.add("e_pat_c_drill_3x3", e_pat_c_drill_3x3);
    r.add("e_pat_c_bomb_3x3_back", e_pat_c_bomb_3x3_back);
    r.add("e_pat_d_2s_top_zigzag", e_pat_d_2s_top_zigzag);
    r.add("e_pat_d_2s_hori_zigzag", e_pat_d_2s_hori_zigzag);
    r.add("e_pat_d_r1s_2cricle", e_pat_d_r1s_2cricle);
}

}  // namespace enemies
