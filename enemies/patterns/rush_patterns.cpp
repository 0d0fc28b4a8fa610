/*
 * Flies fast enemy team patterns as state machines kept in the unit, each call running at most one
 * state. State 0 hands the entry table to pattern_start, state 1 waits for the count and places
 * the unit, the middle states fly it, and state 7 takes it out of the scene. What must survive
 * between calls lives in the unit: pat_state, the line to cross in pat_y_check, speed and
 * direction. The installer registers each pattern under its name.
 */
#include "enemies/patterns/rush_patterns.hpp"

#include "battle/registries.hpp"
#include "enemies/patterns/framework.hpp"
#include "enemies/patterns/t_patterns.hpp"

namespace enemies {

using battle::unit;

namespace {

// Off-side on the side the unit is heading to, whatever its direction number.
bool off_ahead(platform::engine& e, const unit& u) {
    // The margin is the whole drawn width on either side. A horizontal speed of zero falls into
    // the left-hand test.
    const double w = drawn_width(e, u);
    return u.hspeed() > 0 ? u.x > battle_field(e).W + w : u.x < -w;
}

}  // namespace

void e_pat_rush_cross_x(platform::engine& e, unit& u) {
    if (!u.pat_state) return;
    const field f = battle_field(e);
    const double W = f.W, M = f.M;
    switch (*u.pat_state) {
    case 0:
        pattern_start(e, u, {{{-64, M - 448, 1, 1, 0}, {W + 64, M - 448, -1, 1, 15}, {-64, M - 448, 1, 1, 30},
                              {W + 64, M - 448, -1, 1, 45}, {-64, M - 448, 1, 1, 60},
                              {W + 64, M - 448, -1, 1, 75}}});
        break;
    case 1:
        if (!count_done(u)) return;
        u.pat_y_check = M;
        place(u);
        u.pat_state = 3;
        break;
    case 3:  // the diagonal, shooting
        // The vector sets only the angle, since the speed is given apart: pat_hdir 1 gives -45,
        // the same heading as 315. Falling 448 to the middle line therefore also carries the unit
        // 448 sideways, from x = -64 to about 384.
        u.set_speed(7);
        u.set_direction(screen_direction(5 * u.pat_hdir, 5));
        tick(u, 25);
        u.pat_state = 8;
        break;
    case 8:  // past the middle line: no more shots
        if (u.y > u.pat_y_check) {
            stop_attacks(u);
            u.pat_state = 7;
        }
        break;
    case 7:
        leave_onward(e, u);
        break;
    }
}

void e_pat_rush_topdown(platform::engine& e, unit& u) {
    if (!u.pat_state) return;
    const field f = battle_field(e);
    const double W = f.W;
    switch (*u.pat_state) {
    case 0:
        pattern_start(e, u, {{{W / 2, -64, 1, 1, 0}, {W / 2 + 64, -64, -1, 1, 15}, {W / 2 - 64, -64, 1, 1, 30},
                              {W / 2 + 128, -64, -1, 1, 45}, {W / 2 - 128, -64, 1, 1, 60},
                              {W / 2 + 192, -64, -1, 1, 75}}});
        break;
    case 1:
        if (!count_done(u)) return;
        u.pat_y_check = f.H;
        place(u);
        u.set_speed(8);
        u.set_direction(270);
        u.pat_state = 3;
        break;
    case 3:  // the blind plunge through the scene, then again from the top, armed
        u.set_speed(u.speed() + 1);
        if (u.y > u.pat_y_check) {
            // The same field served as the bottom limit for the plunge and now holds the middle
            // line, where state 8 stops the shooting.
            u.pat_y_check = f.M;
            place(u);
            // The plunge gained 1 on each call, so the speed must be set afresh here. The
            // direction of 270 from state 1 still holds.
            u.set_speed(5);
            tick(u, 15);
            u.pat_state = 8;
        }
        break;
    case 8:
        if (u.y > u.pat_y_check) {
            stop_attacks(u);
            u.pat_state = 7;
        }
        break;
    case 7:  // out at the bottom
        u.set_speed(u.speed() + 1);
        if (u.y > f.H) e_pat_ba_exit_rountine(e, u);
        break;
    }
}

void e_pat_rush_hori(platform::engine& e, unit& u) {
    if (!u.pat_state) return;
    const field f = battle_field(e);
    const double W = f.W, M = f.M;
    switch (*u.pat_state) {
    case 0:
        pattern_start(e, u, {{{-64, M - 32, 1, 1, 0}, {W + 64, M - 128, -1, 1, 10}, {-64, M - 64, 1, 1, 20},
                              {W + 64, M - 160, -1, 1, 30}, {-64, M - 96, 1, 1, 40},
                              {W + 64, M - 192, -1, 1, 50}}});
        break;
    case 1:  // the fast pass, the picture along the flight
        if (!count_done(u)) return;
        u.set_direction(u.pat_hdir > 0 ? 0 : 180);
        // This gives 90 when flying right and 270 when flying left; state 3 puts it back to 0 for
        // the armed run.
        u.image_angle = u.direction() + 90;
        place(u);
        u.set_speed(8);
        u.pat_state = 3;
        break;
    case 3:  // out ahead: turn back, slower and armed
        u.set_speed(u.speed() + 0.5);
        if (off_ahead(e, u)) {
            u.image_angle = 0;
            // The unit is still outside the scene at this point. Turning flips the sign of hspeed,
            // so off_ahead now tests the opposite edge; a test of both edges would end state 8 at
            // once.
            u.set_direction(u.direction() + 180);
            u.set_speed(5);
            tick(u, 15);
            u.pat_state = 8;
        }
        break;
    case 8:
        if (off_ahead(e, u)) u.pat_state = 7;
        break;
    case 7:
        if (off_side(e, u)) e_pat_ba_exit_rountine(e, u);
        break;
    }
}

void install_rush_patterns(platform::engine& e) {
    battle::pattern_registry& r = battle::patterns(e);
    // The string is the key of the pattern, so it has to change together with whatever asks for
    // the pattern by name.
    r.add("e_pat_rush_cross_x", e_pat_rush_cross_x);
    r.add("e_pat_rush_topdown", e_pat_rush_topdown);
    r.add("e_pat_rush_hori", e_pat_rush_hori);
}

}  // namespace enemies
