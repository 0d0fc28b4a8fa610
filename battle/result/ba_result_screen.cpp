/*
 * Runs the end of a battle: it clears the field, works out and books the rewards, then shows them
 * on a gliding panel with counting numbers. Creating the screen does all the bookkeeping at once,
 * so the later counting is display only. The holders, buttons and extra-EXP line are separate
 * instances listed in riders, which the ease timer keeps at their offsets from the panel. The
 * video button can pay a further EXP share through the same holders.
 */
#include "battle/result/ba_result_screen.hpp"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "battle/ba_globals.hpp"
#include "battle/controllers/ba_controller_normal_mi.hpp"
#include "battle/controllers/ba_test_skip_controller.hpp"
#include "battle/hooks.hpp"
#include "battle/result/ba_result_holder.hpp"
#include "battle/result/ba_result_tags.hpp"
#include "battle/units/cha_parent.hpp"
#include "core/globals.hpp"
#include "core/hooks.hpp"
#include "core/progress_rates.hpp"
#include "core/room_change.hpp"
#include "core/saving.hpp"
#include "core/screens/rewarded_videos.hpp"
#include "core/screens/screen_text.hpp"
#include "core/sound.hpp"
#include "crew/day_cycle.hpp"
#include "platform/audio.hpp"
#include "platform/fonts.hpp"

namespace battle {

namespace {

constexpr double screen_depth = 4000;
constexpr int timer_count = 1;
constexpr int timer_reward = 1;  // of the EXP+50% button
constexpr int snd_tap = 1;
constexpr int snd_reward = 17;
constexpr int snd_win = 35;
constexpr int snd_lose = 36;
constexpr int snd_count = 37;
constexpr int user_yes = 7;
constexpr double count_frames = 60;

double scene_w(platform::engine& e) { return e.scene_definition() ? e.scene_definition()->width : 480; }

void stop_sounds(platform::engine& e) {
    if (e.sound()) e.sound()->stop_all();
}

// Creates a button that travels with the panel. offset_y and the entry in riders are both needed,
// since the ease timer sets the height of listed instances from their offset.
ba_result_rider& rider(platform::engine& e, ba_result_data& s, const char* type, double dx, double dy) {
    auto& r = e.create(type, s.x + dx, s.y + dy).as<ba_result_rider>();
    r.offset_y = dy;
    r.depth = s.depth - 1;
    s.riders.push_back(r.id);
    return r;
}

// Every holder with a crew member, in order.
std::vector<ba_result_holder_data*> placed_holders(platform::engine& e) {
    std::vector<ba_result_holder_data*> v;
    for (platform::instance_id id : e.snapshot(e.types.find("ba_result_cha_holder")))
        if (auto* h = e.find<ba_result_holder_data>(id); h && h->my_crew_i >= 0) v.push_back(h);
    return v;
}

void clear_field(platform::engine& e) {
    e.thaw_all();
    // Loops over a snapshot of ids and looks each one up again, so an instance that vanished
    // meanwhile is skipped.
    for (platform::instance_id id : e.snapshot(e.types.find("cha_parent")))
        if (platform::instance* u = e.get(id)) e.destroy(*u);
}

double controller_total(platform::engine& e) {
    platform::instance* c = e.get(core::g(e).rm_controller);
    // A missing controller, or one not derived from ba_controller_data, counts as 0 enemies, which
    // makes every gain 0.
    auto* m = c ? dynamic_cast<ba_controller_data*>(c) : nullptr;
    return m ? m->enemy_total_num : 0;
}

// Lays out 21 slots in three rows of seven and puts each crew member into the slot numbered by
// formation_pos. Position 9 is row 1, column 2: 40 left of the panel's centre and 310 below its
// origin. by_pos keeps pointers while more instances are created, so it relies on the engine not
// moving them.
void place_holders(platform::engine& e, ba_result_data& s) {
    std::vector<ba_result_holder_data*> by_pos;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 7; ++col) {
            auto& h = e.create("ba_result_cha_holder", s.x - 120 + col * 40, s.y + 270 + row * 40)
                          .as<ba_result_holder_data>();
            h.offset_y = 270 + row * 40;
            h.depth = s.depth - 1;
            s.riders.push_back(h.id);
            by_pos.push_back(&h);
        }
    const auto& records = core::g(e).crew_data_map_list();
    for (int i = 0; i < static_cast<int>(records.size()); ++i) {
        const int pos = static_cast<int>(records[i]->formation_pos);
        // Members without a place in the grid get no holder and so no EXP from this screen.
        if (pos < 0 || pos >= static_cast<int>(by_pos.size())) continue;
        ba_result_holder_data& h = *by_pos[pos];
        h.my_crew_i = i;
        h.gain_exp_individual = s.gain_exp_individual;
        h.gain_exp_plus_individual = s.gain_exp_plus_individual;
        // Fills the holder and pays its EXP straight away, so the crew index and both gains must
        // be set before this call.
        h.type->user(e, h, 0);
    }
}

void promotion(platform::engine& e, ba_result_data& s) {
    core::p_data_map& d = core::g(e).p_data_map;
    // Offers a promotion after games 2, 6, 10 and so on; the caller has already counted the
    // current game.
    if (std::fmod(d.r_game_played, 4) != 2) return;
    std::vector<std::string> draw = {"vintoll", "tobble_dask", "tobble_grast"};
    // Doubled entries weight the draw. With both conditions met the pool holds seven entries, so
    // "rate" and "like" each come up with a chance of 2 in 7.
    if (d.higest_mi_lvl > 7 && d.r_clicked_rate == 0) draw.insert(draw.end(), {"rate", "rate"});
    if (d.higest_mi_lvl > 9 && d.r_clicked_like == 0) draw.insert(draw.end(), {"like", "like"});
    e.rng.shuffle(draw);
    const std::string& pick = draw.front();
    const char* type = pick == "vintoll"       ? "but_vintoll"
                       : pick == "tobble_dask" ? "but_tobbledask"
                       : pick == "tobble_grast" ? "but_grast"
                       : pick == "like"        ? "but_like"
                                               : "but_rate";
    // A button type that is not registered means no promotion this time.
    if (!e.types.find(type)) return;
    platform::instance& b = e.create(type, 50, e.view.view.y + 100);
    b.depth = s.depth - 1;
    b.type->user(e, b, 0);
}

// The video reward: half of each member's share once more, heroes included.
void pay_exp_plus(platform::engine& e, bool shown, double depth) {
    for (ba_result_holder_data* h : placed_holders(e)) {
        // Uses the plain share without the halving for heroes: a share of 120 pays 60 to every
        // placed member. Each call also saves and schedules arrows for any new levels.
        ba_result_cha_holder_add_exp(e, *h, h->gain_exp_individual * 0.5);
        if (shown) e.create("ba_result_show_exp_plus_float", h->x, h->y).depth = depth - 1;
    }
}

}  // namespace

// A win at level 10 against 20 enemies with 5 starting members gives floor(1.25 * 20) = 25 gold
// and 30 * 20 = 600 EXP, plus 300 extra. That is 120 and 60 per member, and a first clear adds
// round(12.5) = 13 gold. A loss returns the untouched default gains.
result_gains ba_result_gains(bool win, double level, double enemy_total_num, double cha_num_start,
                             int first_cleared) {
    result_gains g;
    if (!win) return g;
    g.gold = std::floor((1 + level / 40) * enemy_total_num);
    g.exp_total = std::floor((10 + 2 * level) * enemy_total_num);
    g.exp_plus_total = g.exp_total / 2;
    g.bonus_gold = first_cleared == 1 ? std::round(g.gold * 0.5) : 0;
    // Guards the division; with no starting members the individual shares keep their defaults.
    if (cha_num_start > 0) {
        g.exp_individual = g.exp_total / cha_num_start;
        g.exp_plus_individual = g.exp_plus_total / cha_num_start;
    }
    return g;
}

std::string ba_result_data::dump_fields() const {
    return nlohmann::json{{"first_cleared", first_cleared},
                          {"enemy_total_num", enemy_total_num},
                          {"mi_lvl", mi_lvl},
                          {"gain_gold", gain_gold},
                          {"gain_exp_total", gain_exp_total},
                          {"gain_exp_plus_total", gain_exp_plus_total},
                          {"gain_exp_individual", gain_exp_individual},
                          {"gain_exp_plus_individual", gain_exp_plus_individual},
                          {"gain_bonus_gold", gain_bonus_gold},
                          {"display_gain_gold", display_gain_gold},
                          {"display_gain_exp_total", display_gain_exp_total},
                          {"display_gain_bonus_gold", display_gain_bonus_gold}}
        .dump();
}

std::string ba_result_rider::dump_fields() const { return nlohmann::json{{"offset_y", offset_y}}.dump(); }

// The order of steps matters. The field is cleared first, then the first-clear state and enemy
// total are read for the gains. Gold is booked and saved before the holders pay out EXP, and the
// win hook, the reset hook and the day change follow, so holders are filled from the crew as it
// stood before those ran.
void ba_result_screen::create(platform::engine& e, platform::instance& self) const {
    auto& s = self.as<ba_result_data>();
    core::globals& gl = core::g(e);
    core::p_data_map& d = gl.p_data_map;
    ba_globals& b = ba(e);
    const double H = core::scene_height(e);

    s.depth = screen_depth;
    s.image_xscale = s.image_yscale = 2;
    s.sprite_index = e.sprites.find("spr_ba_result_screen");
    cha_set_move_lerp(s, scene_w(e) / 2, H / 2 - 220, 0.5);
    rider(e, s, "ba_result_but_exit", 0, 400);
    clear_field(e);

    e.log(gl.mi_code + " cleared");
    s.first_cleared = ba_mission_first_cleared(e);
    s.enemy_total_num = controller_total(e);
    s.mi_lvl = gl.mi_lvl;

    d.r_game_played += 1;
    d.r_blimps_counter += 1;
    e.svc.analytics_event("result_screen", b.game_result);

    const bool win = b.game_result == "win";
    stop_sounds(e);
    core::sfx(e, win ? snd_win : snd_lose, 1);
    // Languages other than "cn" and "zh" use the English title, for example
    // "spr_ba_result_title_win_en".
    const std::string lang = gl.r_language == "cn" || gl.r_language == "zh" ? gl.r_language : "en";
    s.title = e.sprites.find(std::string("spr_ba_result_title_") + (win ? "win_" : "lost_") + lang);
    const result_gains g = ba_result_gains(win, s.mi_lvl, s.enemy_total_num, b.cha_num_start, int(s.first_cleared));
    s.gain_gold = g.gold;
    s.gain_exp_total = g.exp_total;
    s.gain_exp_plus_total = g.exp_plus_total;
    s.gain_exp_individual = g.exp_individual;
    s.gain_exp_plus_individual = g.exp_plus_individual;
    s.gain_bonus_gold = g.bonus_gold;
    if (win) {
        d.r_game_won += 1;
        d.team_exp += s.gain_exp_total + s.gain_exp_plus_total;
        // The highest level never drops when an easier mission is replayed.
        d.higest_mi_lvl = std::max(d.higest_mi_lvl, s.mi_lvl);
    }

    s.display_gain_gold = s.display_gain_exp_total = s.display_gain_bonus_gold = 0;
    // Steps are whole and at least 1, so small gains still move. A gain of 600 counts by 10 and
    // needs 60 ticks, while 119 counts by 1 and needs 119.
    s.inc_gain_gold = std::max(1.0, std::floor(s.gain_gold / count_frames));
    s.inc_gain_exp_total = std::max(1.0, std::floor(s.gain_exp_total / count_frames));
    s.inc_gain_bonus_gold = std::max(1.0, std::floor(s.gain_bonus_gold / count_frames));
    s.set_timer(timer_count, 1);

    // The full amount is booked and saved here, so leaving during the count loses no gold.
    d.gold += s.gain_gold + s.gain_bonus_gold;
    core::save_all(e);
    place_holders(e, s);

    if (win) {
        if (auto& steps = battle_hooks(e).after_mission_win) steps(e, s, int(s.first_cleared));
        // Reported for first clears of a mission with a real code; an empty one or the literal
        // "code" is left out.
        if (s.first_cleared == 1 && gl.mi_code != "code" && !gl.mi_code.empty())
            e.svc.analytics_event("first_clear", gl.mi_code);
    }
    if (auto& reset = core::core_hooks(e).after_mission_reset) reset(e);
    crew::pass_a_day(e);

    // Until level 5 has been won there is no promotion, no video button and no highscore post.
    // Anything that must happen after every battle belongs above this line.
    if (d.higest_mi_lvl < 5) return;
    promotion(e, s);
    // r_game_won already includes this win, so the button comes with wins 1, 5, 9 and so on.
    if (win && std::fmod(d.r_game_won, 4) == 1) rider(e, s, "ba_result_but_exp_plus", -80, 400);
    core::post_highscore(e);
}

void ba_result_screen::timer(platform::engine& e, platform::instance& self, int k) const {
    auto& s = self.as<ba_result_data>();
    if (k == timer_ease) {
        ease_step(s, false);
        for (platform::instance_id id : s.riders)
            if (platform::instance* r = e.get(id)) {
                // offset_y sits in three unrelated structs, so the family name decides which cast
                // is valid. A new kind of rider with its own data struct needs a branch here, or
                // the last cast would be wrong for it.
                const double dy = std::string(r->type->family()) == ba_result_holder_data::family_name
                                      ? r->as<ba_result_holder_data>().offset_y
                                  : std::string(r->type->family()) == "ba_result_tag"
                                      ? r->as<ba_result_tag_data>().offset_y
                                      : r->as<ba_result_rider>().offset_y;
                r->y = s.y + dy;
            }
        return;
    }
    if (k != timer_count) return;
    core::sfx(e, snd_count, 1);
    bool more = false;
    // Moves one number towards its gain without overshooting. It returns true only on a tick that
    // starts with the gain already reached; reaching it sets more, so that further tick is sure to
    // come.
    auto step = [&](double& shown, double gain, double inc) {
        if (shown < gain) {
            shown = std::min(shown + inc, gain);
            more = true;
            return false;
        }
        shown = gain;
        return true;
    };
    step(s.display_gain_gold, s.gain_gold, s.inc_gain_gold);
    const bool exp_done = step(s.display_gain_exp_total, s.gain_exp_total, s.inc_gain_exp_total);
    step(s.display_gain_bonus_gold, s.gain_bonus_gold, s.inc_gain_bonus_gold);
    // The extra-EXP line appears once the EXP count is finished, and the stored id stops later
    // ticks from adding another. After a loss the gain is 0, so it appears on the first tick with
    // an amount of 0.
    if (exp_done && !e.exists(s.exp_plus_line)) {
        auto& line = e.create("ba_result_show_exp_plus_perma", s.x + 120, s.y + 150).as<ba_result_tag_data>();
        line.depth = s.depth - 1;
        line.amount = s.gain_exp_plus_total;
        line.offset_y = 150;  // rides with the panel while it still glides
        s.riders.push_back(line.id);
        s.exp_plus_line = line.id;
        // Called last because the line's amount and offset have to be in place before its setup
        // event.
        line.type->user(e, line, 0);
    }
    // Re-arms only while a number is still moving, which also ends the counting sound.
    if (more) s.set_timer(timer_count, 1);
}

void ba_result_screen::draw(platform::engine& e, platform::instance& self, platform::canvas& c) const {
    auto& s = self.as<ba_result_data>();
    c.fill_rect(0, 0, scene_w(e), core::scene_height(e), platform::colour{0, 0, 0}, 0.7);
    c.draw_sprite(s.sprite_index, 0, s.x, s.y, s.image_xscale, s.image_yscale);
    c.draw_sprite(s.title, 0, s.x, s.y + 70, 1.25, 1.25);
    const char* icons[] = {"spr_ba_result_icon_gold", "spr_ba_result_icon_exp", "spr_ba_result_icon_bonus"};
    const double shown[] = {s.display_gain_gold, s.display_gain_exp_total, s.display_gain_bonus_gold};
    platform::text_style st;
    st.font = platform::fonts(e).find("font_large_number");
    st.h = platform::halign::right;
    st.v = platform::valign::middle;
    // icons and shown are matched by index, so a new row needs an entry in both and a higher loop
    // bound.
    for (int i = 0; i < 3; ++i) {
        const double y = s.y + 100 + i * 40;
        c.draw_sprite(e.sprites.find(icons[i]), 0, s.x - 100, y, 2, 2);
        c.draw_text(s.x + 120, y - 6, shown_number(shown[i]), st);  // clear of the extra-EXP line
    }
}

// ---------------------------------------------------------------- buttons

void ba_result_but_exit::create(platform::engine& e, platform::instance& self) const {
    self.sprite_index = e.sprites.find("spr_ba_result_but_exit");
}

void ba_result_but_exit::press(platform::engine& e, platform::instance&) const {
    core::sfx(e, snd_tap, 1);
    // Goes back to the story room while a script is current, otherwise to rm_wm.
    core::room_change_p(e, core::g(e).script_current.empty() ? "rm_wm" : "rm_story", -1);
}

void ba_result_but_exp_plus::create(platform::engine& e, platform::instance& self) const {
    self.sprite_index = e.sprites.find("spr_ba_result_but_exp_plus");
}

void ba_result_but_exp_plus::release(platform::engine& e, platform::instance& self) const {
    // Ignores the tap while a story or popup is open, and once the offer was accepted, which the
    // alpha of 0.5 set in user marks.
    if (e.any("sc_story_controller") || e.any("popup_msg_parent") || self.image_alpha < 1) return;
    core::rewarded_offer_tap(e, self, self.as<ba_result_rider>().ad_type,
                             {"Watch a video for#EXP+50% ?", "观看影片？#EXP+50%", "觀看影片？#EXP+50%", 125});
}

void ba_result_but_exp_plus::user(platform::engine& e, platform::instance& self, int n) const {
    if (n != user_yes) return;
    core::rewarded_offer_yes(e, self, self.as<ba_result_rider>().ad_type);
    self.image_alpha = 0.5;
}

void ba_result_but_exp_plus::timer(platform::engine& e, platform::instance& self, int k) const {
    if (k != timer_reward) return;
    core::sfx(e, snd_reward, 1);
    pay_exp_plus(e, true, self.depth);
}

void ba_result_but_exp_plus::scene_end(platform::engine& e, platform::instance& self) const {
    // Pays without the floating labels, since the scene is ending. The lambda captures self and
    // the engine by reference, so it must be called before this method returns.
    core::rewarded_offer_scene_end(self, [&] { pay_exp_plus(e, false, self.depth); });
}

void install_ba_result_screen(platform::engine& e) {
    e.types.add<ba_result_screen>("ba_result_screen", "");
    e.types.add<ba_result_but_exit>("ba_result_but_exit", "");
    e.types.add<ba_result_but_exp_plus>("ba_result_but_exp_plus", "");
    // The screen creates holders and tags by type name, so their types are registered along with
    // it.
    install_ba_result_holder(e);
    install_ba_result_tags(e);
}

}  // namespace battle
