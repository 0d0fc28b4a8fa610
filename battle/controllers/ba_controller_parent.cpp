/*
 * Holds what battle controllers share, along with the moving backdrop behind them. Creation resets
 * the battle state in ba_globals, then sets the shot charge, places the crew and derives the
 * losing threshold from their number; a derived controller runs it first because its own set-up
 * reads the level. From then on the refill timer feeds the charge and each step adds stars and
 * reads the tilt control. The end of the scene empties the shared lists. Rocks and the planet set
 * themselves up with random looks, and rocks that leave at the bottom start again from the top.
 */
#include "battle/controllers/ba_controller_parent.hpp"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "battle/ba_globals.hpp"
#include "battle/registries.hpp"
#include "battle/units/add_cha.hpp"
#include "core/globals.hpp"
#include "core/particles_controller.hpp"
#include "core/sound.hpp"
#include "crew/crew_records.hpp"
#include "platform/audio.hpp"
#include "platform/particles.hpp"

namespace battle {

namespace {

// Derived controllers must leave this number free and pass it on to the parent's timer.
constexpr int timer_refill = 3;
constexpr double controller_depth = 9000;
constexpr double button_depth = 5000;
constexpr double rock_depth = 14000;
constexpr double planet_depth = 14500;

double scene_w(platform::engine& e) { return e.scene_definition() ? e.scene_definition()->width : 480; }
double scene_h(platform::engine& e) { return e.scene_definition() ? e.scene_definition()->height : 854; }

void stop_sounds(platform::engine& e) {
    if (e.sound()) e.sound()->stop_all();
}

// Fills the whole scene with 104 stars at once, then narrows the emitter to the top edge. The
// narrowing must come last, since step bursts single stars from whatever region is set.
void star_field(platform::engine& e) {
    const core::particle_globals& pg = core::part_globals(e);
    platform::particle_world& w = platform::particles(e);
    if (!w.emitter_exists(pg.part_emitter_star)) return;
    w.set_region(pg.part_emitter_star, 0, 0, scene_w(e), scene_h(e), platform::emitter_shape::rectangle,
                 platform::emitter_distribution::linear);
    w.burst(pg.part_emitter_star, pg.part_star1, 104);
    w.set_region(pg.part_emitter_star, 0, 0, scene_w(e), 0, platform::emitter_shape::line,
                 platform::emitter_distribution::linear);
}

void backdrop(platform::engine& e) {
    const double W = scene_w(e), H = scene_h(e);
    // Spaces the rocks evenly in height, 42.7 apart in a scene 854 tall, so the field is already
    // filled at the start.
    for (int i = 0; i < 20; ++i)
        e.create("ba_bg_ast", static_cast<double>(e.rng.irandom(static_cast<int64_t>(W))), i * H / 20).depth =
            rock_depth;
    platform::instance& p = e.create("ba_bg_pla", static_cast<double>(e.rng.irandom(static_cast<int64_t>(W))), H / 2);
    p.depth = planet_depth;
    const double r = e.rng.choose({0.0, 1.0, 2.0, 3.0});
    // Replaces the height set at creation. In a scene 854 tall, r = 0 puts the planet at 0 to 427,
    // while r = 3 puts it at -1281 to -854, so it drifts into view much later.
    p.y = H / 2 - r * H / 2 - static_cast<double>(e.rng.irandom(static_cast<int64_t>(H / 2)));
}

void place_crew(platform::engine& e, ba_controller_data& c) {
    ba_globals& b = ba(e);
    const auto& records = core::g(e).crew_data_map_list();
    for (int i = 0; i < static_cast<int>(records.size()); ++i) {
        // The record's values are plugged into the controller itself, so formation_pos is valid
        // only for this pass. A negative position means the member is not in the formation and
        // gets no unit.
        crew::cha_plug_data(e, c, i);
        if (c.formation_pos < 0) continue;
        const platform::point p = formation_point(e, c.formation_pos);
        unit& u = add_cha(e, p.x, p.y, records[i]->cha_prefix, "ally", records[i]->stat_lvl, i);
        // The index into the crew records, which ties the unit to its record.
        u.my_crew_i = i;
        b.cha_inplay_list.push_back(u.id);
    }
}

}  // namespace

std::string ba_controller_data::dump_fields() const {
    nlohmann::json j{{"my_mi_lvl", my_mi_lvl},
                     {"my_mi_code", my_mi_code},
                     {"cha_num_offset", cha_num_offset},
                     {"m_shot_recharge_rate", m_shot_recharge_rate},
                     {"e_team_list_list", e_team_list_list},
                     {"current_active_team", current_active_team},
                     {"enemy_total_num", enemy_total_num}};
    // Both pointers are set in create; before that, the shared fields are simply left out.
    if (battle_state) {
        j["m_shot_rdy"] = battle_state->m_shot_rdy;
        j["m_shot_max"] = battle_state->m_shot_max;
        j["game_result"] = battle_state->game_result;
        j["cha_num_start"] = battle_state->cha_num_start;
        j["cha_inplay_list"] = battle_state->cha_inplay_list;
        j["enemy_inplay_list"] = battle_state->enemy_inplay_list;
        nlohmann::json teams = nlohmann::json::object();
        // JSON object keys must be strings, hence the conversion of the team ids.
        for (const auto& [id, members] : battle_state->teams) teams[std::to_string(id)] = members;
        j["teams"] = teams;
    }
    if (game_over) j["game_over"] = *game_over;
    return j.dump();
}

// Rows of seven, 64 apart both ways. In a scene 854 tall, position 9 is column 2 of row 1: x = 48
// + 128 = 176 and y = 427 + 118 + 64 = 609.
platform::point formation_point(platform::engine& e, double pos) {
    const int p = static_cast<int>(pos);
    return {48.0 + (p % 7) * 64, scene_h(e) / 2 + 118 + (p / 7) * 64};
}

void ba_controller_parent::create(platform::engine& e, platform::instance& self) const {
    auto& c = self.as<ba_controller_data>();
    core::globals& gl = core::g(e);
    stop_sounds(e);
    c.depth = controller_depth;
    gl.rm_controller = c.id;
    e.log("ROOM BA START");

    ba_globals& b = ba(e);
    // Must come before place_crew, which adds the crew's ids to these lists.
    b.reset();  // new lists and teams; move_spd 4, no bonus, facing right, result "none"
    gl.game_over = 0;
    // Both pointers refer to shared state that the controller does not own; they let dump_fields
    // read it without an engine.
    c.battle_state = &b;
    c.game_over = &gl.game_over;
    c.my_mi_lvl = gl.mi_lvl;
    c.my_mi_code = gl.mi_code;
    e.create("part_controller", 0, 0);

    // Grows from just above 1 to the cap of 6 at level 40; level 20 gives 3.5.
    b.m_shot_max = std::min(6.0, 1 + c.my_mi_lvl / 40 * 5);
    b.m_shot_rdy = 0;
    // The charge gained per refill, not per frame: 0.05 at level 1 and 1.55 at level 21, with a
    // refill every 15 frames.
    c.m_shot_recharge_rate = 0.05 + (c.my_mi_lvl - 1) / 40 * 3;
    c.m_shot_recharge_alarm = 15;
    c.set_timer(timer_refill, c.m_shot_recharge_alarm);

    star_field(e);
    backdrop(e);
    place_crew(e, c);
    // Counted once the crew is placed, as the threshold and the morale bar depend on it. The
    // offset is 30 % rounded down: 2 for a crew of 7, 0 for a crew of 3.
    b.cha_num_start = static_cast<double>(b.cha_inplay_list.size());
    c.cha_num_offset = std::floor(b.cha_num_start * 0.3);

    if (e.types.find("but_pause")) e.create("but_pause", 444, e.view.view.y + 38).depth = button_depth;
    battle_links& l = links(e);
    // The links are hooks that may be unset, so each is tested before it is called.
    if (l.make_move_button) {
        l.make_move_button(e, scene_w(e) - 32, scene_h(e) / 2 + 288, 1, button_depth);
        l.make_move_button(e, 32, scene_h(e) / 2 + 288, -1, button_depth);
    }
    if (l.ba_reload_item) l.ba_reload_item(e, c);
    core::bgm(e, e.rng.choose({21, 22, 23, 24}), 0, 1);
}

void ba_controller_parent::step(platform::engine& e, platform::instance& self) const {
    // The star stream: one star from the top edge with a chance of 1 in 50 a frame.
    const core::particle_globals& pg = core::part_globals(e);
    platform::particle_world& w = platform::particles(e);
    if (w.emitter_exists(pg.part_emitter_star) && e.rng.irandom(49) == 0) w.burst(pg.part_emitter_star, pg.part_star1, 1);

    if (core::g(e).p_data_map.control_option != "tilt") return;
    // The sign is turned round on iOS so that one pair of thresholds serves every system. Readings
    // from -0.05 to 0.05 are a dead zone and move nothing.
    const double tilt = e.svc.os == "ios" ? -e.tilt : e.tilt;
    e.log("tilt " + std::to_string(tilt));
    auto& move = links(e).ba_move_player_formation;
    if (!move) return;
    if (tilt > 0.05)
        move(e, -1);
    else if (tilt < -0.05)
        move(e, 1);
}

void ba_controller_parent::timer(platform::engine& e, platform::instance& self, int k) const {
    if (k != timer_refill) return;
    auto& c = self.as<ba_controller_data>();
    ba_globals& b = ba(e);
    // Capped so that the last refill cannot overshoot the maximum.
    if (b.m_shot_rdy < b.m_shot_max) b.m_shot_rdy = std::min(b.m_shot_rdy + c.m_shot_recharge_rate, b.m_shot_max);
    // The refill speeds up as the battle goes on: from 0.05, a hundred refills bring the rate to
    // 0.85. It stops at 4.
    c.m_shot_recharge_rate = std::clamp(c.m_shot_recharge_rate + 0.008, 0.0, 4.0);
    c.set_timer(timer_refill, c.m_shot_recharge_alarm);
}

// The member lists belong to the shared state rather than to this instance, so they have to be
// emptied here to leave no ids of this scene's units behind.
void ba_controller_parent::scene_end(platform::engine& e, platform::instance& self) const {
    stop_sounds(e);
    ba_globals& b = ba(e);
    b.cha_inplay_list.clear();
    b.enemy_inplay_list.clear();
    b.teams.clear();
    self.as<ba_controller_data>().e_team_list_list.clear();
    e.log("ROOM BA END");
}

// Returns 1 for a shot and 0 for none. Enemy fire depends on the shared shot charge, so nobody
// shoots until the refill has taken it above 1; after that stat_atk_odd works roughly as a
// percentage, and 0 never fires.
int cha_enemy_shoot_odd(platform::engine& e, const unit& enemy) {
    return ba(e).m_shot_rdy > 1 && e.rng.random_range(0, 99) < enemy.stat_atk_odd ? 1 : 0;
}

// ---------------------------------------------------------------- backdrop

void ba_bg_ast::create(platform::engine& e, platform::instance& self) const { setup(e, self); }


namespace {

// A still, random frame of `sprite` at `scale`, moved to a random x and up by its drawn height.
void still_frame(platform::engine& e, platform::instance& self, const char* sprite, double scale) {
    self.sprite_index = e.sprites.find(sprite);
    const platform::sprite* s = e.sprites.get(self.sprite_index);
    // A missing sprite counts as one frame, which gives frame 0.
    self.image_index = static_cast<double>(e.rng.irandom((s ? s->frame_count() : 1) - 1));
    self.image_speed = 0;
    self.image_xscale = self.image_yscale = scale;
    self.set_hspeed(0);
}

// Relies on the sprite and scale already being set by still_frame, and moves up from the current y
// rather than to a fixed height.
void place_above(platform::engine& e, platform::instance& self) {
    const platform::sprite* s = e.sprites.get(self.sprite_index);
    self.x = static_cast<double>(e.rng.irandom(static_cast<int64_t>(scene_w(e))));
    self.y -= (s ? s->height : 0) * self.image_yscale;
}

// Mirrored with a chance of 1 in 2; each channel of the tint is `base` + `sign` × 0 to `spread`.
void mirror_and_tint(platform::engine& e, platform::instance& self, platform::colour base, int spread, int sign) {
    if (e.rng.irandom(1) == 0) self.image_xscale = -self.image_xscale;
    // The result is cast to a byte, so base and spread must stay within 0 to 255 or the channel
    // would wrap. The callers reach at most 88 + 100 = 188 and at least 255 - 20 = 235.
    auto channel = [&](uint8_t c) { return static_cast<uint8_t>(c + sign * e.rng.irandom(spread)); };
    const uint8_t r = channel(base.r), g = channel(base.g), b = channel(base.b);
    self.image_blend = {r, g, b};
}

}  // namespace

void ba_bg_ast::setup(platform::engine& e, platform::instance& self) const {
    // Scales run from 0.25 to 1.5 in quarter steps.
    still_frame(e, self, "spr_ba_bg_ast", static_cast<double>(e.rng.irandom_range(1, 6)) / 4);
    // Larger rocks fall faster, which gives an impression of depth. At scale 1 the speed is 0.5
    // times a factor from 0.5 to 1, so 0.25 to 0.5 a frame.
    self.set_vspeed(self.image_yscale / 2 * (1 - static_cast<double>(e.rng.irandom(5)) / 10));
    place_above(e, self);
    mirror_and_tint(e, self, {88, 19, 47}, 100, 1);
}

void ba_bg_ast::step(platform::engine& e, platform::instance& self) const {
    const platform::sprite* s = e.sprites.get(self.sprite_index);
    const double h = (s ? s->height : 0) * std::abs(self.image_yscale);
    if (self.y > scene_h(e) + h / 2) {
        // Needed before setup, which subtracts the new height from the current y; otherwise the
        // rock would restart near the bottom.
        self.y = 0;
        setup(e, self);
    }
}

void ba_bg_pla::setup(platform::engine& e, platform::instance& self) const {
    still_frame(e, self, "spr_ba_bg_pla", static_cast<double>(e.rng.irandom_range(1, 3)));
    self.set_vspeed(self.image_yscale / 8);
    place_above(e, self);
    // Lifts the planet a further 1.5 to 3 scene heights, 1281 to 2562 in a scene 854 tall. At
    // 0.125 to 0.375 a frame, this leaves a long gap before it shows.
    self.y -= static_cast<double>(e.rng.irandom_range(15, 30)) / 10 * scene_h(e);
    mirror_and_tint(e, self, {255, 255, 255}, 20, -1);
}

void install_ba_controller_parent(platform::engine& e) {
    e.types.add<ba_controller_parent>("ba_controller_parent", "");
    e.types.add<ba_bg_ast>("ba_bg_ast", "");
    e.types.add<ba_bg_pla>("ba_bg_pla", "");
}

}  // namespace battle
