/*
 * Holds the rules that units share: easing towards a target, finding and damaging units, drawing
 * with hit flash and health bar, and dying. Whoever deals damage writes dmg_value into the unit
 * and calls its damage handler, which lowers the HP and, at zero, runs the death routine and
 * changes the unit to its died type. The death routine takes the unit off the lists in the battle
 * globals and sets controller timers, so the controllers react on a later frame. Being dead is
 * judged by type, not by HP.
 */
#include "battle/units/cha_parent.hpp"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "battle/ba_globals.hpp"
#include "battle/controllers/ba_controller_parent.hpp"
#include "battle/registries.hpp"
#include "battle/units/ba_text.hpp"
#include "core/effects_screenshake.hpp"
#include "core/globals.hpp"
#include "core/particles_controller.hpp"
#include "core/saving.hpp"
#include "core/sound.hpp"

namespace battle {

namespace {

constexpr int snd_hit = 38;
constexpr int snd_death = 53;
constexpr int timer_end_check = 1;   // of the battle controller
constexpr int timer_dispatch = 2;    // of the battle controller
constexpr platform::colour bar_back{64, 64, 64};
constexpr platform::colour bar_fill{0, 255, 0};

void wake(platform::engine& e, platform::instance_id controller, int k, double frames) {
    // A controller that no longer exists is skipped.
    if (platform::instance* c = e.get(controller)) c->set_timer(k, frames);
}

}  // namespace

bool list_remove(std::vector<platform::instance_id>& list, platform::instance_id id) {
    const auto n = list.size();
    // Removes repeated entries too; the result tells whether the list got shorter.
    list.erase(std::remove(list.begin(), list.end(), id), list.end());
    return list.size() != n;
}

bool list_has(const std::vector<platform::instance_id>& list, platform::instance_id id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

std::string unit::dump_fields() const {
    nlohmann::json j{{"hp", current_hp},
                     {"max_hp", max_hp},
                     {"cha_state", cha_state},
                     {"cha_prefix", cha_prefix},
                     {"my_side", my_side},
                     {"formation_pos", formation_pos},
                     {"pat_scr", pat_scr},
                     {"pat_form_pos", pat_form_pos},
                     {"team", my_team_mem_list},
                     {"atk_rdy", atk_rdy},
                     {"atk_speed_count", atk_speed_count},
                     {"bullet_left", bullet_left},
                     {"is_ghost", is_ghost}};
    j["pat_state"] = pat_state ? nlohmann::json(*pat_state) : nlohmann::json(nullptr);
    return j.dump();
}

// ---------------------------------------------------------------- operations

void cha_set_move_lerp(platform::instance& o, double tx, double ty, double k) {
    o.tar_x = tx;
    o.tar_y = ty;
    o.lerp_decay = k;
    o.move_lerp_complete = 0;
    // Starts the easing on the next frame. ease_step sets this timer again until the target is
    // reached.
    o.set_timer(timer_ease, 1);
}

void ease_step(platform::instance& o, bool zero_speed) {
    // Clears the unit's own speed so that it does not add to the eased movement.
    if (zero_speed) o.set_speed(0);
    // Each step covers the share lerp_decay of what is left. From 100 pixels at 0.5 the rest is
    // 50, 25, 12.5 and so on, below 1 after seven steps. Both axes must be within 1 before the
    // position snaps to the target, without which the easing would only creep closer.
    o.x += (o.tar_x - o.x) * o.lerp_decay;
    o.y += (o.tar_y - o.y) * o.lerp_decay;
    if (std::abs(o.tar_x - o.x) < 1 && std::abs(o.tar_y - o.y) < 1) {
        o.x = o.tar_x;
        o.y = o.tar_y;
        o.move_lerp_complete = 1;
    } else {
        o.set_timer(timer_ease, 1);
    }
}

// Straight up and straight down, 90 and 270, both count as left.
bool faces_left(double direction) { return direction >= 90 && direction <= 270; }

void cha_change_xscale_according_direction(platform::instance& self) {
    // Starting from the absolute value keeps the size and lets repeated calls give the same
    // facing.
    const double s = std::abs(self.image_xscale);
    self.image_xscale = faces_left(self.direction()) ? -s : s;
}

void cha_cancel_action_alarm(platform::instance& self) {
    // Only timers 0 to 4 are touched; higher ones keep running.
    for (int k = 0; k <= 4; ++k) self.set_timer(k, 0);
}

void cha_e_clear_self_from_team_list(platform::engine& e, unit& u) {
    if (u.my_team_mem_list == -4) return;
    ba_globals& b = ba(e);
    std::vector<platform::instance_id>* team = b.team(u.my_team_mem_list);
    if (!team) return;
    // The unit leaves its team first, so the tests below see only the survivors.
    list_remove(*team, u.id);
    auto* ctl = e.find<ba_controller_data>(u.my_team_list_list);
    if (!ctl) return;
    auto& teams = ctl->e_team_list_list;
    const auto listed = std::find(teams.begin(), teams.end(), u.my_team_mem_list);
    // An emptied team is dropped from the controller's list, and the dispatch timer is set so the
    // controller can go on without it.
    if (team->empty() && listed != teams.end()) {
        teams.erase(listed);
        // If the team still has members and is the active one, the lost unit may have been the
        // last that had not finished moving. The others are then complete, and the controller has
        // to be woken here as well.
        wake(e, u.my_ba_controller, timer_dispatch, 1);
    } else if (ctl->current_active_team == u.my_team_mem_list &&
               e_check_team_move_complete(e, u.my_team_mem_list) == 1) {
        wake(e, u.my_ba_controller, timer_dispatch, 1);
    }
}

void cha_post_die_routine(platform::engine& e, unit& u) {
    ba_globals& b = ba(e);
    core::globals& gl = core::g(e);
    if (u.my_side == "ally") {
        list_remove(b.cha_inplay_list, u.id);
        auto& records = gl.crew_data_map_list();
        // Only a crew member with a valid record index is marked injured, and a ghost is not. The
        // save follows at once, so the injury is stored before the battle ends.
        if (u.my_crew_i >= 0 && u.is_ghost != 1 && u.my_crew_i < static_cast<int>(records.size())) {
            records[u.my_crew_i]->injured = 1;
            u.injured = 1;
            core::save_all(e);
        }
        wake(e, gl.rm_controller, timer_end_check, 1);
    } else {
        cha_e_clear_self_from_team_list(e, u);
        list_remove(b.enemy_inplay_list, u.id);
        // One frame longer than the dispatch delay used in the team clean-up above.
        wake(e, gl.rm_controller, timer_end_check, 2);
    }
}

bool is_died(platform::engine& e, const platform::instance& i) {
    struct died_types {
        const platform::object_type* types[3] = {};
    };
    auto& d = e.state<died_types>();
    // The types are looked up on the first call and kept in the engine's state, because this test
    // runs for many units. They must be registered before that call.
    if (!d.types[0]) {
        const char* names[] = {"cha_p_gen_died", "cha_p_gen_died_ghost", "cha_e_gen_died"};
        for (int k = 0; k < 3; ++k) d.types[k] = e.types.find(names[k]);
    }
    for (const platform::object_type* t : d.types)
        if (i.type->is_a(t)) return true;
    return false;
}

unit* nearest_unit(platform::engine& e, const std::string& family, double x, double y,
                   platform::instance_id except) {
    const platform::object_type* t = e.types.find(family);
    unit* best = nullptr;
    double best_d = 0;
    // Walks a snapshot of ids and finds each unit again, so an id that no longer leads to a unit
    // is skipped.
    for (platform::instance_id id : e.snapshot(t)) {
        auto* u = e.find<unit>(id);
        if (!u || id == except || is_died(e, *u)) continue;
        const double d = std::hypot(u->x - x, u->y - y);
        // The strict comparison keeps the first unit found when two are equally far away.
        if (!best || d < best_d) {
            best = u;
            best_d = d;
        }
    }
    return best;
}

void damage_every_unit(platform::engine& e, const std::string& family, double amount, bool in_scene) {
    const platform::scene_def* sc = e.scene_definition();
    // The size falls back to 480 by 854 when there is no scene definition.
    const double w = sc ? sc->width : 480, h = sc ? sc->height : 854;
    for (platform::instance_id id : e.snapshot(e.types.find(family))) {
        auto* u = e.find<unit>(id);
        if (!u || !u->alive() || is_died(e, *u)) continue;
        // Units exactly on the scene's edge still count as inside.
        if (in_scene && (u->x < 0 || u->x > w || u->y < 0 || u->y > h)) continue;
        u->dmg_value = amount;
        // This can kill units and change their types during the loop, which is why the loop runs
        // over a snapshot and checks each unit anew.
        u->type->user(e, *u, user_damage);
    }
}

double bbox_top(platform::engine& e, const platform::instance& i) { return e.bbox(i).top; }

// ---------------------------------------------------------------- cha_parent

void cha_parent::step(platform::engine&, platform::instance& self) const { self.depth = 10000 - self.y; }

void cha_parent::draw_unit(platform::engine& e, unit& u, platform::canvas& c) {
    if (u.blink_counter > 0) {
        // The counter runs from 5 down to 1, so the amount goes 1, 0, 1, 0, 1 and the picture
        // jumps between 5 pixels left and 5 right.
        const double amount = static_cast<int>(u.blink_counter) % 2;
        const double dx = amount == 0 ? 5 : -5;
        const double dy = e.rng.choose({-5.0, 0.0, 5.0});
        c.white_flash(u.sprite_index, u.image_index, u.x + dx, u.y + dy, u.image_xscale, u.image_yscale,
                      u.image_angle, amount, u.image_alpha);
        // Counted in draws, not steps: this and the bar's counter fall each time the unit is
        // drawn.
        u.blink_counter -= 1;
    } else {
        c.draw_sprite(u.sprite_index, u.image_index, u.x, u.y, u.image_xscale, u.image_yscale, u.image_angle,
                      u.image_blend, u.image_alpha);
    }
    if (u.show_hp > 0) {
        // The bar is 32 pixels wide: 25 of 100 HP fills 8. Negative HP is held at an empty bar,
        // and a maximum of 0 avoids the division.
        const double w = u.max_hp > 0 ? std::max(0.0, u.current_hp / u.max_hp * 32) : 0;
        c.fill_rect(u.x - 16, u.y, u.x + 16, u.y + 3, bar_back);
        c.fill_rect(u.x - 16, u.y, u.x - 16 + w, u.y + 3, bar_fill);
        u.show_hp -= 1;
    }
}

void cha_parent::draw(platform::engine& e, platform::instance& self, platform::canvas& c) const {
    draw_unit(e, self.as<unit>(), c);
}

void cha_parent::timer(platform::engine& e, platform::instance& self, int k) const {
    auto& u = self.as<unit>();
    if (k == timer_ease) {
        ease_step(u, true);
    } else if (k == timer_ghost) {
        // A ghost whose time is up leaves play as in a normal death, but without damage, sound or
        // explosion. Its is_ghost flag also keeps the crew record from being marked injured.
        cha_post_die_routine(e, u);
        e.change_type(u, "cha_p_gen_died_ghost");
    }
}

void cha_parent::take_damage(platform::engine& e, unit& u) {
    // Measured once, before the type can change; debris and explosion both appear halfway between
    // this edge and the unit's y.
    const double top = bbox_top(e, u);
    core::efx_debris_part(e, u.x, (u.y + top) / 2);
    u.blink_counter = 5;
    // Doubled before it is subtracted and shown, so 12 costs 24 HP and the text reads 24.
    if (u.hit_value == 2) u.dmg_value *= 2;
    core::sfx(e, snd_hit, 3);
    u.current_hp -= u.dmg_value;
    spawn_ba_text(e, u, u.x, u.y - 64, u.dmg_value, "dmg", u.hit_value);
    u.show_hp = 30;
    core::efx_screenshake(e, 1, 1, 2, &u);
    // Exactly 0 HP is a death.
    if (u.current_hp > 0) return;
    core::sfx(e, snd_death, 3);
    core::efx_screenshake(e, 2, 2, 6, &u);
    e.create("explosion_top", u.x, (u.y + top) / 2).depth = u.depth - 1;
    // Runs while the unit still has its living type. The type is changed afterwards, and only if
    // the unit still exists and has a died type.
    cha_post_die_routine(e, u);
    if (u.alive() && u.my_obj_died) e.change_type(u, u.my_obj_died);
}

void cha_parent::user(platform::engine& e, platform::instance& self, int n) const {
    auto& u = self.as<unit>();
    // A dead unit ignores further damage; otherwise each new hit would repeat the explosion and
    // the death routine.
    if (n == user_damage && !is_died(e, u)) take_damage(e, u);
}

void install_cha_parent(platform::engine& e) {
    // The base type is registered first, since the two side types name it as their parent.
    // Searches by family name, such as nearest_unit, rely on these names.
    e.types.add<cha_parent>("cha_parent", "");
    e.types.add<cha_player_parent>("cha_player_parent", "cha_parent");
    e.types.add<cha_enemy_parent>("cha_enemy_parent", "cha_parent");
    e.types.add<empty_type>("empty", "");
}

}  // namespace battle
