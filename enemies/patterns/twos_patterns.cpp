/*
 * Runs three team paths in which units enter by an eased move, drift slowly while shooting, and
 * leave sideways. Progress lives in pat_state, with state 0 reading the entry table and state 7
 * leaving. The V hands its states from 8 on to slide_across, which is shared through the header,
 * while the other two paths finish on their own.
 */
#include "enemies/patterns/twos_patterns.hpp"

#include "battle/registries.hpp"
#include "enemies/patterns/framework.hpp"
#include "enemies/patterns/steps.hpp"

namespace enemies {

using battle::unit;

// The caller must have checked that pat_state holds a value, since it is read here untested, and
// must have started the count that state 8 waits for.
void slide_across(platform::engine& e, unit& u, double second_hold) {
    const double h = u.pat_hdir;
    switch (*u.pat_state) {
    case 8:  // the slide of 256, the formations crossing
        if (!count_done(u)) return;
        // Ends the drift first, so that the ease alone moves the unit.
        u.set_speed(0);
        // Partners swap sides: from W / 2 - 64 with hdir 1 to W / 2 + 192, from W / 2 + 64 with -1
        // to W / 2 - 192.
        ease(u, u.x + 256 * h, u.y, 0.1);
        u.pat_state = 9;
        break;
    case 9:
        if (!await_ease(u)) return;
        count(u, second_hold);
        drift(u, 0.5, 270);
        u.pat_state = 10;
        break;
    case 10:
        if (count_done(u)) u.pat_state = 7;
        break;
    case 7:  // onward in the sliding direction
        leave_sideways(e, u, h < 0 ? 180 : 0);
        break;
    }
}

void e_pat_2s_v(platform::engine& e, unit& u) {
    if (!u.pat_state) return;
    const field f = battle_field(e);
    const double W = f.W, M = f.M;
    switch (*u.pat_state) {
    case 0:
        pattern_start(e, u, {{{W / 2 - 64, -128, 1, 1, 1}, {W / 2 + 64, -128, -1, 1, 10},
                              {W / 2 - 128, -128, 1, 1, 20}, {W / 2 + 128, -128, -1, 1, 1},
                              {W / 2 - 192, -128, 1, 1, 10}, {W / 2 + 192, -128, -1, 1, 20}}});
        break;
    case 1:  // the delay, then the drop to the pair's row
        if (!count_done(u)) return;
        place(u);
        // Integer halves of the position give rows M - 160, M - 192 and M - 224, the outer pairs
        // higher.
        ease(u, u.x, M - 160 - 32 * (u.pat_form_pos / 2), 0.2);
        u.pat_state = 3;
        break;
    case 3:  // arrived: drift and shoot
        if (!await_ease(u)) return;
        count(u, 90);
        drift(u, 0.5, 270);
        tick(u, 15);
        u.pat_state = 8;
        break;
    // States 8, 9, 10 and 7 belong to slide_across, so new states of this path must avoid those
    // numbers.
    default:
        slide_across(e, u, 60);
        break;
    }
}

void e_pat_2s_v_center(platform::engine& e, unit& u) {
    if (!u.pat_state) return;
    const double W = battle_field(e).W, h = u.pat_hdir;
    switch (*u.pat_state) {
    case 0:
        pattern_start(e, u, {{{W / 2, -128, 1, 1, 0}, {W / 2 + 64, -160, -1, 1, 10}, {W / 2 - 64, -160, 1, 1, 10},
                              {W / 2, -192, -1, 1, 15}, {W / 2 - 64, -224, 1, 1, 25},
                              {W / 2 + 64, -224, -1, 1, 25}}});
        break;
    case 1:  // the delay, then straight down 448
        if (!count_done(u)) return;
        place(u);
        // Every unit drops by the same amount, so the arrow keeps its shape: the tip goes from
        // -128 to 320, the last pair from -224 to 224.
        ease(u, u.x, u.y + 448, 0.2);
        u.pat_state = 3;
        break;
    case 3:  // five seconds of drifting fire
        if (!await_ease(u)) return;
        count(u, 150);
        drift(u, 0.5, 270);
        tick(u, 15);
        u.pat_state = 8;
        break;
    case 8:
        if (count_done(u)) u.pat_state = 7;
        break;
    case 7:  // out to both sides
        leave_sideways(e, u, h < 0 ? 180 : 0);
        break;
    }
}

void e_pat_2s_hori(platform::engine& e, unit& u) {
    if (!u.pat_state) return;
    const field f = battle_field(e);
    const double W = f.W, M = f.M, h = u.pat_hdir;
    switch (*u.pat_state) {
    case 0:
        // The first pair leads in the middle row; the other two start 64 farther out, 32 above and
        // below it, forming an arrowhead on either side.
        pattern_start(e, u, {{{-128, M - 128, 1, 1, 0}, {W + 128, M - 128, -1, 1, 5}, {-192, M - 160, 1, 1, 10},
                              {W + 192, M - 160, -1, 1, 15}, {-192, M - 96, 1, 1, 20},
                              {W + 192, M - 96, -1, 1, 25}}});
        break;
    case 1:  // the delay, then in from the side by 256
        if (!count_done(u)) return;
        place(u);
        ease(u, u.x + 256 * h, u.y, 0.2);
        u.pat_state = 3;
        break;
    case 3:  // drifting inward, shooting
        if (!await_ease(u)) return;
        count(u, 150);
        // Drifts on in the direction of entry, about 75 px over the count of 150, and state 7 then
        // keeps the same heading.
        drift(u, 0.5, by_h(h, 0, 180));
        tick(u, 15);
        u.pat_state = 8;
        break;
    case 8:
        if (count_done(u)) u.pat_state = 7;
        break;
    case 7:  // onward to the far side
        leave_sideways(e, u, h < 0 ? 180 : 0);
        break;
    }
}

// The keys equal the function names, and slide_across is left out because it is a helper and no
// full path.
void install_twos_patterns(platform::engine& e) {
    battle::pattern_registry& r = battle::patterns(e);
    r.add("e_pat_2s_v", e_pat_2s_v);
    r.add("e_pat_2s_v_center", e_pat_2s_v_center);
    r.add("e_pat_2s_hori", e_pat_2s_hori);
}

}  // namespace enemies
