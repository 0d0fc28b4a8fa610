#include "enemies/patterns/missle_shield_patterns.hpp"

#include <algorithm>

#include "battle/controllers/ba_controller_parent.hpp"
#include "battle/registries.hpp"
#include "enemies/patterns/framework.hpp"
#include "enemies/patterns/steps.hpp"

namespace enemies {

using battle::unit;

namespace {

constexpr int timer_dispatch = 2;  // of the battle controller
constexpr double redispatch_frames = 30;

// The first member of a shield team takes its team out of the rotation; the dispatcher runs
// again 30 frames later. The team itself lives on with the battle's team store.
void leave_rotation(platform::engine& e, unit& u) {
    if (u.pat_form_pos != 0) return;
    if (auto* ctl = e.find<battle::ba_controller_data>(u.my_team_list_list)) {
        std::erase(ctl->e_team_list_list, u.my_team_mem_list);
    }
    if (platform::instance* dispatcher = e.get(u.my_ba_controller))
        dispatcher->set_timer(timer_dispatch, redispatch_frames);
}

// The sway of a held shield unit: 32 px either side of its hold point at 1 px a frame.
void sway(unit& u) {
    switch (*u.pat_state) {
    case 3:
        if (!await_ease(u)) return;
        u.pat_x_check_max = u.x + 32;
        u.pat_x_check_min = u.x - 32;
        drift(u, 1, 0);
        u.pat_state = 8;
        break;
    case 8:  // to the right end, then back
        if (u.x >= u.pat_x_check_max) {
            u.set_direction(u.direction() + 180);
            u.pat_state = 9;
        }
        break;
    case 9:  // to the left end, then back
        if (u.x <= u.pat_x_check_min) {
            u.set_direction(u.direction() + 180);
            u.pat_state = 8;
        }
        break;
    }
}

}  // namespace

void e_pat_missle_topdown_zigzag(platform::engine& e, unit& u) {
    if (!u.pat_state) return;
    const double W = battle_field(e).W, h = u.pat_hdir;
    switch (*u.pat_state) {
    case 0:
        pattern_start(e, u, {{{W / 2 + 128, -64, 1, 1, 0}, {W / 2, -64, 1, 1, 3}, {W / 2 - 128, -64, 1, 1, 6},
                              {W / 2 + 128, -128, -1, 1, 15}, {W / 2, -128, -1, 1, 18},
                              {W / 2 - 128, -128, -1, 1, 21}}});
        break;
    case 1:  // the delay, then the drop of 320
        if (!count_done(u)) return;
        place(u);
        ease_by_then_count(u, 32 * h, 320, 0.2, 30);
        u.pat_state = 3;
        break;
    case 3:  // three zigzag steps down, shooting from the first
        if (u.pat_timer == 0) tick(u, 15);
        zig_step(u, 64 * h, 64, 8);
        break;
    case 8:
        zig_step(u, -64 * h, 64, 9);
        break;
    case 9:
        zig_step(u, 64 * h, 64, 4);
        break;
    case 4:
        if (count_done(u)) u.pat_state = 7;
        break;
    case 7:  // the first row out to the left, the second to the right
        leave_sideways(e, u, h < 0 ? 0 : 180);
        break;
    }
}

void e_pat_missle_2side(platform::engine& e, unit& u) {
    if (!u.pat_state) return;
    const field f = battle_field(e);
    const double W = f.W, M = f.M, h = u.pat_hdir;
    switch (*u.pat_state) {
    case 0:
        pattern_start(e, u, {{{W + 96, M + 192, -1, 1, 0}, {-96, M + 192, 1, 1, 0}, {W + 128, M + 128, -1, 1, 10},
                              {-128, M + 128, 1, 1, 10}, {W + 64, M + 128, -1, 1, 20},
                              {-64, M + 128, 1, 1, 20}}});
        break;
    case 1:  // the delay, then up into the field
        if (!count_done(u)) return;
        place(u);
        ease(u, u.x + 192 * h, u.y - 384, 0.1);
        u.pat_state = 3;
        break;
    case 3:  // sinking while shooting
        if (!await_ease(u)) return;
        u.pat_y_check = M;
        drift(u, 2, 270);
        tick(u, 15);
        u.pat_state = 8;
        break;
    case 8:  // at the middle line: back to the entry side
        if (u.y > u.pat_y_check) {
            stop_attacks(u);
            u.set_direction(by_h(h, 180, 0));
            u.pat_state = 7;
        }
        break;
    case 7:
        leave_onward(e, u);
        break;
    }
}

void e_pat_missle_rec(platform::engine& e, unit& u) {
    if (!u.pat_state) return;
    const field f = battle_field(e);
    const double W = f.W, M = f.M, h = u.pat_hdir;
    switch (*u.pat_state) {
    case 0:
        pattern_start(e, u, {{{W + 64, M + 192, -1, 1, 0}, {-64, M + 192, 1, 1, 0}, {W + 64, M + 192, -1, 1, 20},
                              {-64, M + 192, 1, 1, 20}, {W + 64, M + 192, -1, 1, 40},
                              {-64, M + 192, 1, 1, 40}}});
        break;
    case 1:  // the delay, then up along the side
        if (!count_done(u)) return;
        place(u);
        ease(u, u.x + 128 * h, u.y - 384, 0.2);
        u.pat_state = 3;
        break;
    case 3:  // down to the middle line, shooting
        if (!await_ease(u)) return;
        u.pat_y_check = M;
        drift(u, 4, 270);
        tick(u, 15);
        u.pat_state = 8;
        break;
    case 8:  // in toward the centre
        if (u.y > u.pat_y_check) {
            u.set_direction(by_h(h, 0, 180));
            u.pat_x_check = by_h(h, W / 2 - 32, W / 2 + 32);
            u.pat_state = 9;
        }
        break;
    case 9:  // 32 short of the centre: up 192
        if (h > 0 ? u.x >= u.pat_x_check : u.x <= u.pat_x_check) {
            u.pat_y_check = M - 192;
            u.set_direction(90);
            u.pat_state = 10;
        }
        break;
    case 10:  // out on its own side
        if (u.y < u.pat_y_check) {
            u.set_direction(by_h(h, 180, 0));
            stop_attacks(u);
            u.pat_state = 7;
        }
        break;
    case 7:
        leave_onward(e, u);
        break;
    }
}

void e_pat_shield_hori_line(platform::engine& e, unit& u) {
    if (!u.pat_state) return;
    const double W = battle_field(e).W;
    switch (*u.pat_state) {
    case 0:
        pattern_start(e, u, {{{W / 2 - 32, -64, -1, 1, 0}, {W / 2 + 32, -64, 1, 1, 5}, {W / 2 - 96, -64, -1, 1, 10},
                              {W / 2 + 96, -64, 1, 1, 15}, {W / 2 - 160, -96, -1, 1, 20},
                              {W / 2 + 160, -96, 1, 1, 25}}});
        break;
    case 1:  // out of the rotation, then the drop of 480
        if (!count_done(u)) return;
        leave_rotation(e, u);
        place(u);
        ease(u, u.x, u.y + 480, 0.1);
        u.pat_state = 3;
        break;
    default:
        sway(u);
        break;
    }
}

void e_pat_shield_centre(platform::engine& e, unit& u) {
    if (!u.pat_state) return;
    const field f = battle_field(e);
    const double W = f.W, M = f.M;
    switch (*u.pat_state) {
    case 0:
        pattern_start(e, u, {{{W + 96, M - 32, -1, 1, 0}, {-96, M - 32, 1, 1, 0}, {W + 64, M - 64, -1, 1, 10},
                              {-64, M - 64, 1, 1, 10}, {W + 128, M - 64, -1, 1, 10},
                              {-128, M - 64, 1, 1, 10}}});
        break;
    case 1:  // out of the rotation, then in from the side
        if (!count_done(u)) return;
        leave_rotation(e, u);
        place(u);
        ease(u, u.x + 4.2 * 64 * u.pat_hdir, u.y, 0.1);
        u.pat_state = 3;
        break;
    default:
        sway(u);
        break;
    }
}

void e_pat_shield_2rec(platform::engine& e, unit& u) {
    if (!u.pat_state) return;
    const field f = battle_field(e);
    const double W = f.W, M = f.M, h = u.pat_hdir;
    switch (*u.pat_state) {
    case 0:
        pattern_start(e, u, {{{W / 2 - 32, -64, -1, 1, 0}, {W / 2 + 32, -64, 1, 1, 30}, {W / 2 - 96, -64, -1, 1, 60},
                              {W / 2 + 96, -64, 1, 1, 0}, {W / 2 - 160, -96, -1, 1, 30},
                              {W / 2 + 160, -96, 1, 1, 60}}});
        break;
    case 1:  // out of the rotation, then to the rectangle's corner
        if (!count_done(u)) return;
        leave_rotation(e, u);
        place(u);
        ease(u, W / 2 + 32 * h, M + 20, 0.2);
        u.pat_state = 3;
        break;
    case 3:  // outward first
        if (!await_ease(u)) return;
        u.set_direction(by_h(h, 0, 180));
        count(u, 60);
        u.set_speed(3);
        u.pat_state = 8;
        break;
    case 8:  // up
        if (!count_done(u)) return;
        u.set_direction(90);
        count(u, 12);
        u.pat_state = 9;
        break;
    case 9:  // inward
        if (!count_done(u)) return;
        u.set_direction(by_h(h, 180, 0));
        count(u, 60);
        u.pat_state = 10;
        break;
    case 10:  // down
        if (!count_done(u)) return;
        u.set_direction(270);
        count(u, 12);
        u.pat_state = 11;
        break;
    case 11:  // outward again
        if (!count_done(u)) return;
        u.set_direction(by_h(h, 0, 180));
        count(u, 60);
        u.pat_state = 8;
        break;
    }
}

void install_missle_shield_patterns(platform::engine& e) {
    battle::pattern_registry& r = battle::patterns(e);
    r.add("e_pat_missle_topdown_zigzag", e_pat_missle_topdown_zigzag);
    r.add("e_pat_missle_2side", e_pat_missle_2side);
    r.add("e_pat_missle_rec", e_pat_missle_rec);
    r.add("e_pat_shield_hori_line", e_pat_shield_hori_line);
    r.add("e_pat_shield_centre", e_pat_shield_centre);
    r.add("e_pat_shield_2rec", e_pat_shield_2rec);
}

}  // namespace enemies
