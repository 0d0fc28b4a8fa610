/*
 * Carries a unit through one pass of a pattern. pattern_start loads an entry row, resets the pass
 * and sets state 1; patterns then wait with count_done and leave through the sideways helpers,
 * which end in the exit routine. All progress is kept in the unit's own fields.
 */
#include "enemies/patterns/framework.hpp"

#include <cmath>

#include "battle/ba_globals.hpp"
#include "battle/controllers/ba_controller_parent.hpp"
#include "battle/registries.hpp"
#include "battle/units/cha_parent.hpp"

namespace enemies {

namespace {
constexpr int timer_dispatch = 2;  // of the battle controller
constexpr double parked = -500;
}  // namespace

field battle_field(platform::engine& e) {
    const platform::scene_def* s = e.scene_definition();
    // Without a scene definition the field is 480 by 854, which puts M at 427.
    const double W = s ? s->width : 480, H = s ? s->height : 854;
    return {W, H, H / 2};
}

void e_pat_step_init_value(battle::unit& u, double x, double y, double hdir, double vdir, double delay) {
    u.pat_init_x = x;
    u.pat_init_y = y;
    u.pat_hdir = hdir;
    u.pat_vdir = vdir;
    u.pat_timer = delay;
    battle::cha_cancel_action_alarm(u);
}

void pattern_start(platform::engine& e, battle::unit& u, const entry_table& rows) {
    // A form position outside 0 to 5 uses row 0, which keeps the index inside the table.
    const int pos = u.pat_form_pos >= 0 && u.pat_form_pos < 6 ? u.pat_form_pos : 0;
    const entry_row& r = rows[pos];
    e_pat_step_init_value(u, r.x, r.y, r.h, r.v, r.delay);
    u.type->user(e, u, user_pass_reset);
    u.pat_state = 1;
}

bool count_done(battle::unit& u) {
    // A count of 2 gives false, false, then true, and stays true until a new count is set.
    if (u.pat_timer > 0) {
        u.pat_timer -= 1;
        return false;
    }
    return true;
}

double drawn_width(platform::engine& e, const battle::unit& u) {
    const platform::sprite* s = e.sprites.get(u.sprite_index);
    // Mirrored units have a negative scale, hence the absolute value; with no sprite the width is
    // 0.
    return (s ? s->width : 0) * std::abs(u.image_xscale);
}

bool off_side(platform::engine& e, const battle::unit& u) {
    const double w = drawn_width(e, u);
    return u.x > battle_field(e).W + w || u.x < -w;
}

void leave_sideways(platform::engine& e, battle::unit& u, double direction) {
    // Speed builds up by 1 per call, so a pattern has to keep calling until the unit is off-side.
    u.set_speed(u.speed() + 1);
    u.set_direction(direction);
    if (off_side(e, u)) e_pat_ba_exit_rountine(e, u);
}

void leave_onward(platform::engine& e, battle::unit& u) { leave_sideways(e, u, u.direction()); }

void e_pat_ba_exit_rountine(platform::engine& e, battle::unit& u) {
    u.x = u.y = parked;
    u.set_speed(0);
    u.set_direction(0);
    // shooter_idle takes an empty state as parked and stops its attack tick.
    u.pat_state.reset();
    auto* ctl = e.find<battle::ba_controller_data>(u.my_team_list_list);
    if (ctl && u.my_team_mem_list != -4 && ctl->current_active_team == u.my_team_mem_list) {
        platform::instance* dispatcher = e.get(u.my_ba_controller);
        // With more than one team listed the dispatcher is woken at once; otherwise the team's
        // move must be complete.
        if (dispatcher && (ctl->e_team_list_list.size() > 1 ||
                           battle::e_check_team_move_complete(e, u.my_team_mem_list) == 1))
            dispatcher->set_timer(timer_dispatch, 1);
    }
    e.freeze(u);
}

void cha_e_boss_set_self_pat(platform::engine& e, battle::unit& u, int pick, int form_pos) {
    u.pat_form_pos = form_pos;
    // The pick wraps round: 4 in a list of 3 takes entry 1. An empty list keeps the current
    // pattern and avoids a modulo by zero.
    if (!u.pat_list.empty()) battle::set_pattern(e, u, u.pat_list[pick % u.pat_list.size()]);
    u.pat_state = 0;
}

}  // namespace enemies
