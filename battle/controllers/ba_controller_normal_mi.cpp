/*
 * Runs a team battle from set-up to result. Creation draws a theme, lets the boss table override
 * it by mission code, and builds the enemy teams; timers then send teams in, bring on queued
 * bosses and drop hazards. The controller keeps only team ids, while the member lists and
 * enemy_inplay_list live in ba_globals. That list counts parked and flying enemies alike, and the
 * boss threshold, the progress bar and the win all read it. The verdict, bars and result screen
 * functions also serve the asteroid controller.
 */
#include "battle/controllers/ba_controller_normal_mi.hpp"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "battle/ba_globals.hpp"
#include "battle/registries.hpp"
#include "battle/units/add_cha.hpp"
#include "core/effects_end_slow.hpp"
#include "core/globals.hpp"
#include "core/sound.hpp"

namespace battle {

namespace {

// Number 3 is left out because the parent uses it for the shot refill, and a clash would stop one
// of the two from being handled.
constexpr int timer_end_check = 1;
constexpr int timer_dispatch = 2;
constexpr int timer_boss = 4;
constexpr int timer_hazard = 5;
constexpr double boss_period = 30;
constexpr double retry_frames = 30;
constexpr double result_delay = 45;
// Used for both x and y; it has to lie between the -600 and -400 that create passes to
// freeze_region.
constexpr double parked = -500;
constexpr int battle_music = 0;  // the boss table's "battle": keep the battle music
constexpr double cleared = 3;

// One row serves every mission code in `codes`. `bosses` is a queue spawned from front to back; it
// may be empty, in which case the row still fixes the theme and the music.
struct boss_row {
    std::vector<std::string> codes;
    std::string theme;
    std::vector<std::string> bosses;
    int music;
};

// Built once on the first call and kept, so the reference returned stays valid. Rows are searched
// in order and the first match wins.
const std::vector<boss_row>& boss_table() {
    static const std::vector<boss_row> rows = [] {
        std::vector<boss_row> r = {
            {{"02spcsta2"}, "a", {"e_a_boss_2s"}, battle_music},
            {{"02shop2"}, "d", {}, battle_music},
            {{"03flt5"}, "a", {"e_a_boss_colonel"}, 26},
            {{"04rebhid8"}, "c", {"e_c_boss_sis"}, 26},
            {{"05rebhq11"}, "c", {"e_c_boss_leader"}, 26},
            {{"06bat12"}, "a", {"e_a_boss_colonel"}, 26},
            {{"07flt15"}, "a", {"e_a_boss_colonel", "e_a_boss_general"}, 30},
            {{"08spcsta18"}, "b", {}, 26},
            {{"09plaa19"}, "a", {"e_a_boss_2s", "e_a_boss_2s", "e_a_boss_emperor"}, 30},
            {{"10reb22"}, "c", {"e_c_boss_sidekick", "e_c_boss_sidekick"}, 26},
            {{"11plab24"}, "b", {"e_b_boss_oracle"}, 26},
            {{"12rui28"}, "a", {"e_a_boss_2s", "e_a_boss_2s", "e_a_boss_colonel", "e_a_boss_general"}, 30},
            {{"13reb29"}, "c", {"e_c_boss_sidekick", "e_c_boss_sidekick", "e_c_boss_leader"}, 26},
            {{"14sunreb32"}, "c", {"e_c_boss_sidekick", "e_c_boss_sidekick", "e_c_boss_leader"}, 26},
            {{"15rag1", "15rag2", "15rag3", "15rag4"}, "d", {"e_z_boss_guard"}, 26},
            {{"16sunra38"}, "d", {"e_z_boss_ra"}, 25},
            {{"dinrob"}, "d", {"e_z_boss_dinorobo"}, 25},
            {{"azaline"}, "d", {"e_z_boss_arc_white", "e_z_boss_arc_white", "e_z_boss_arc_ai", "e_z_boss_arc_black"},
             battle_music},
            {{"bfat"}, "a", {"e_a_boss_bobofat"}, battle_music},
            {{"bthin"}, "a", {"e_a_boss_bobothin"}, 26},
            {{"uman1"}, "d", {"e_z_boss_uman1"}, battle_music},
            {{"uman2"}, "d", {"e_z_boss_uman1", "e_z_boss_uman2", "e_z_boss_uman3"}, 26},
            {{"blonde"}, "d", {"e_z_boss_blonde1", "e_z_boss_blonde2"}, 26},
            {{"droid10", "droid16", "droid23", "droid28", "droid32", "droid33"}, "d", {"e_z_boss_droidsilver"},
             battle_music},
        };
        // Each number gets its own row and boss: "din3" meets "e_z_boss_dino3".
        for (int i = 1; i <= 5; ++i)
            r.push_back({{"din" + std::to_string(i)}, "d", {"e_z_boss_dino" + std::to_string(i)}, battle_music});
        // Missions with no boss share one row, which pins their theme to "d": planet_2 to planet_8
        // and trade_4 to trade_10.
        boss_row plain{{}, "d", {}, battle_music};
        for (int i = 2; i <= 8; ++i) plain.codes.push_back("planet_" + std::to_string(i));
        for (int i = 4; i <= 10; ++i) plain.codes.push_back("trade_" + std::to_string(i));
        r.push_back(plain);
        return r;
    }();
    return rows;
}

// Falls back to a width of 480 when the scene has no definition.
double scene_w(platform::engine& e) { return e.scene_definition() ? e.scene_definition()->width : 480; }

std::string joined(const std::vector<std::string>& v) {
    std::string s;
    for (const auto& x : v) s += (s.empty() ? "" : ", ") + x;
    return s;
}

// The first `n` entries, without the "none" places.
std::vector<std::string> take(const std::vector<std::string>& list, int n) {
    // `n` counts places before the "none" entries are dropped, so a "none" uses up a place: the
    // first three hazards of theme "c" yield only the asteroid.
    std::vector<std::string> out;
    for (int i = 0; i < n && i < static_cast<int>(list.size()); ++i)
        if (list[i] != "none") out.push_back(list[i]);
    return out;
}

// Widens the choice with the level. Above 11, theme "b" joins in unless cell (14, 28) of the
// mission state reads as cleared; the inside() test comes first so that get() is not asked for a
// cell outside the grid.
std::string draw_theme(platform::engine& e, double L) {
    if (L < 2) return "a";
    if (L <= 6) return e.rng.choose<std::string>({"a", "d"});
    if (L <= 11) return e.rng.choose<std::string>({"a", "c", "d"});
    const platform::ds_grid& state = core::g(e).wmg_mi_state;
    if (state.inside(14, 28) && state.get(14, 28).number() == cleared) return e.rng.choose<std::string>({"a", "c", "d"});
    return e.rng.choose<std::string>({"a", "b", "c", "d"});
}

// The wanted size only: build_teams cuts the last team short when the planned total runs out.
int team_size(platform::engine& e, double L) {
    if (L <= 2) return e.rng.choose({2, 4});
    if (L <= 5) return e.rng.choose({4, 6});
    return 6;
}

// Makes one parked enemy and sets its links back to the controller and the team. It does not enter
// the unit in any list; the caller must add it to both the team's members and enemy_inplay_list.
unit& team_unit(platform::engine& e, ba_normal_mi_data& c, const std::string& kind, int team) {
    unit& u = add_cha(e, parked, parked, kind, "enemy", c.my_mi_lvl, -4);
    u.my_ba_controller = c.id;
    u.my_team_list_list = c.id;
    u.my_team_mem_list = team;
    return u;
}

// Fills teams until the planned total is reached, giving each team one kind and going round the
// kinds in turn. With 10 enemies and teams of 6, the first team gets 6 and the second 4. An empty
// kind list makes no teams, which also keeps the modulo from dividing by zero.
void build_teams(platform::engine& e, ba_normal_mi_data& c) {
    ba_globals& b = ba(e);
    const int total = static_cast<int>(c.enemy_total_num);
    int made = 0;
    for (int n = 0; made < total && !c.mi_e_type_list.empty(); ++n) {
        const int size = team_size(e, c.my_mi_lvl);
        const std::string& kind = c.mi_e_type_list[n % c.mi_e_type_list.size()];
        const int team = b.new_team();
        c.e_team_list_list.push_back(team);
        for (int i = 0; i < size && made < total; ++i, ++made) {
            unit& u = team_unit(e, c, kind, team);
            b.team(team)->push_back(u.id);
            b.enemy_inplay_list.push_back(u.id);
        }
    }
}

// Every fourth team from a drawn offset becomes a team of the shield kind of the same size; its
// old members stay parked, out of the count.
void make_shield_teams(platform::engine& e, ba_normal_mi_data& c) {
    // Empty below level 15, and for theme "c" at any level, because its only shield entry is
    // "none".
    if (c.mi_e_type_shield_list.empty()) return;
    ba_globals& b = ba(e);
    // Gives 0 or 1, so the replaced positions are 0, 4, 8 and so on, or 1, 5, 9 and so on. A lone
    // team is replaced only when 0 is drawn.
    const int offset = static_cast<int>(e.rng.irandom(1));
    for (size_t pos = 0; pos < c.e_team_list_list.size(); ++pos) {
        if (static_cast<int>(pos % 4) != offset) continue;
        const int team = c.e_team_list_list[pos];
        std::vector<platform::instance_id>& members = *b.team(team);
        // Read before the clear, so that as many units come in as go out and enemy_total_num stays
        // right.
        const size_t size = members.size();
        for (platform::instance_id id : members) {
            // The old members are never dispatched again, so leaving them in this list would keep
            // it from emptying and the battle could not be won. Their team link goes to -4, the
            // value for no team.
            list_remove(b.enemy_inplay_list, id);
            if (auto* old = e.find<unit>(id)) old->my_team_mem_list = -4;
        }
        members.clear();
        for (size_t i = 0; i < size; ++i) {
            unit& u = team_unit(e, c, c.mi_e_type_shield_list.front(), team);
            members.push_back(u.id);
            b.enemy_inplay_list.push_back(u.id);
        }
    }
}

void log_remaining(platform::engine& e, const ba_normal_mi_data& c, const std::string& what) {
    e.log("remaining team: " + std::to_string(c.e_team_list_list.size()) + " >>>> " + what);
}

}  // namespace

// Order matters within each list: create takes the first few entries by level, so later kinds
// appear only at higher levels. Any theme other than "b", "c" or "d" gets the kinds of "a". The
// lists are static, so the reference may be kept.
const theme_kinds& kinds_of_theme(const std::string& theme) {
    static const theme_kinds a{{"e_a_1s", "e_a_r1s", "e_a_2s", "e_a_missle", "e_a_saber"},
                               {"e_a_shield"},
                               {"e_z_asteroid", "e_a_turret", "e_a_hurdle", "e_z_mine_shot", "e_z_mine_emp"}};
    static const theme_kinds b{{"e_b_1s", "e_b_2s", "e_b_b1s", "e_b_laser"},
                               {"e_b_shield"},
                               {"e_z_asteroid", "e_b_turret", "e_b_hurdle", "e_z_mine_shot", "e_z_mine_emp"}};
    static const theme_kinds c{{"e_c_1s", "e_c_r1s", "e_c_bomb", "e_c_drill", "e_c_suicide"},
                               {"none"},
                               {"e_z_asteroid", "none", "none", "e_z_mine_shot", "e_z_mine_emp"}};
    static const theme_kinds d{{"e_d_1s", "e_d_r1s", "e_d_b1s", "e_d_2s", "e_d_suicide", "e_d_claw"},
                               {"e_d_shield"},
                               {"e_z_asteroid", "none", "none", "e_z_mine_shot", "e_z_mine_emp"}};
    if (theme == "b") return b;
    if (theme == "c") return c;
    if (theme == "d") return d;
    return a;
}

// Parses the base class's text back into an object so that the new fields sit beside the base ones
// in one flat JSON object.
std::string ba_normal_mi_data::dump_fields() const {
    nlohmann::json j = nlohmann::json::parse(ba_controller_data::dump_fields());
    j["my_mi_theme"] = my_mi_theme;
    j["boss_list"] = boss_list;
    j["mi_e_type_list"] = mi_e_type_list;
    j["mi_e_type_shield_list"] = mi_e_type_shield_list;
    j["mi_e_type_other_list"] = mi_e_type_other_list;
    return j.dump();
}

// Overrides the theme only when the code has a row. Otherwise the drawn theme stands and the boss
// queue is left empty, so the theme must be drawn before this call.
void ba_setup_boss_list(platform::engine& e, ba_normal_mi_data& c) {
    c.boss_list.clear();
    for (const boss_row& r : boss_table()) {
        if (std::find(r.codes.begin(), r.codes.end(), c.my_mi_code) == r.codes.end()) continue;
        c.my_mi_theme = r.theme;
        c.boss_list = r.bosses;
        // The parent's create has already started a track by now, so a row with its own music
        // replaces it here.
        if (r.music != battle_music) core::bgm(e, r.music, 1, 1);
        return;
    }
}

void ba_controller_normal_mi::create(platform::engine& e, platform::instance& self) const {
    ba_controller_parent::create(e, self);
    auto& c = self.as<ba_normal_mi_data>();
    const double L = c.my_mi_lvl;
    // The order is fixed: draw the theme, let the boss table override it, then look up the kinds.
    // Looking them up earlier would give enemies of the wrong theme.
    c.my_mi_theme = draw_theme(e, L);
    ba_setup_boss_list(e, c);
    c.set_timer(timer_boss, boss_period);

    const theme_kinds& k = kinds_of_theme(c.my_mi_theme);
    // Each comparison adds 1 when true. Level 20 gives 2 + 1 + 1 = 4 team kinds, 1 shield kind and
    // 3 hazard places. A count beyond the list's length is harmless, as take stops at its end.
    const int n_teams = 2 + (L >= 5) + (L >= 18) + (L >= 22) + (L >= 26);
    const int n_shield = L >= 15 ? 1 : 0;
    const int n_hazards = (L >= 3) + (L >= 9) + (L >= 11) + (L >= 24) + (L >= 29);
    c.mi_e_type_list = take(k.teams, n_teams);
    c.mi_e_type_shield_list = take(k.shield, n_shield);
    c.mi_e_type_other_list = take(k.hazards, n_hazards);
    c.enemy_other_type_total = static_cast<double>(c.mi_e_type_other_list.size());

    c.current_active_team = -4;
    c.e_team_list_list.clear();
    // Level 19 gives 10 + floor(25) = 35 enemies. Bosses are added to this figure as they arrive;
    // hazards are not.
    c.enemy_total_num = 10 + std::floor(L / 38 * 50);
    build_teams(e, c);
    // build_teams goes through the kinds in a fixed cycle and dispatch scans from the front, so
    // the shuffle is what varies the order of attack. Done before the shield teams, it also varies
    // which kinds they replace.
    e.rng.shuffle(c.e_team_list_list);
    make_shield_teams(e, c);
    c.set_timer(timer_dispatch, 1);
    // Comes after both builders so that the shield units are covered too. dispatch thaws a team's
    // members when their turn comes.
    e.freeze_region(-600, -600, -400, -400, true);
    // The first hazard comes after 90, 120 or 150 frames less the level: 70, 100 or 130 at level
    // 20.
    if (!c.mi_e_type_other_list.empty())
        c.set_timer(timer_hazard, static_cast<double>(e.rng.irandom_range(3, 5) * 30) - L);

    e.log("BOSS LIST: " + joined(c.boss_list));
    e.log("THEME (my_mi_theme): " + c.my_mi_theme);
    e.log("MI LV (my_mi_lvl): " + std::to_string(static_cast<int>(L)));
    e.log("TEAM KINDS: " + joined(c.mi_e_type_list));
    e.log("SHIELD KIND: " + joined(c.mi_e_type_shield_list));
    e.log("HAZARD KINDS: " + joined(c.mi_e_type_other_list));
    e.log("TOTAL ENEMY(enemy_total_num): " + std::to_string(static_cast<int>(c.enemy_total_num)));
}

// Sends in the first team in list order that has finished its last move. The chosen team stays in
// e_team_list_list, so it can be sent again later.
void ba_controller_normal_mi::dispatch(platform::engine& e, ba_normal_mi_data& c) {
    if (c.e_team_list_list.empty()) {
        log_remaining(e, c, "no more team available");
        return;
    }
    int chosen = -4;
    for (int team : c.e_team_list_list) {
        if (e_check_team_move_complete(e, team) != 1) continue;
        // Keeps one team from attacking twice running while others remain. If those others are
        // still moving, nothing is chosen and the timer retries; a sole remaining team may repeat.
        if (team == c.current_active_team && c.e_team_list_list.size() > 1) continue;
        chosen = team;
        break;
    }
    if (chosen == -4) {
        c.set_timer(timer_dispatch, retry_frames);
        log_remaining(e, c, "no ready team, retrying in a sec");
        return;
    }
    c.current_active_team = chosen;
    const int r = static_cast<int>(e.rng.irandom(5));
    // Works on a copy, so the indexes hold even if something called in the loop changes the team's
    // own list.
    const std::vector<platform::instance_id> members = *ba(e).team(chosen);
    for (size_t i = 0; i < members.size(); ++i) {
        platform::instance* m = e.get(members[i]);
        // A missing member still uses up its index, so the others keep their places: with member 1
        // of three gone, positions 0 and 2 are given out.
        if (!m) continue;
        e.thaw(*m);
        auto& u = m->as<unit>();
        u.pat_r = r;
        u.pat_form_pos = static_cast<int>(i);
        if (!u.pat_list.empty()) {
            // One draw from 0 to 5 serves the whole team, so members with pattern lists of equal
            // length fly the same pattern. It is wrapped to the list's length: 5 with four
            // patterns gives 1.
            u.pat_r = r % static_cast<int>(u.pat_list.size());
            set_pattern(e, u, u.pat_list[u.pat_r]);
        }
        // Reset after set_pattern, so that every member begins from state 0, including those
        // without patterns.
        u.pat_state = 0;
    }
}

void ba_controller_normal_mi::spawn_boss(platform::engine& e, ba_normal_mi_data& c) {
    // Returning without re-arming stops this timer once the queue is used up.
    if (c.boss_list.empty()) return;
    ba_globals& b = ba(e);
    // With 35 enemies the limit is 24.5, so the first boss comes when 24 are left. That makes 25
    // in play of 36, and 25 is below 25.2, so a second queued boss can follow 30 frames later.
    if (static_cast<double>(b.enemy_inplay_list.size()) < c.enemy_total_num * 0.7) {
        unit& boss = add_cha(e, -100, -100, c.boss_list.front(), "enemy", c.my_mi_lvl, -4);
        boss.my_ba_controller = c.id;
        b.enemy_inplay_list.push_back(boss.id);
        // Raised together with the list so that the number beaten is unchanged: 35 - 24 and 36 -
        // 25 are both 11.
        c.enemy_total_num += 1;
        c.boss_list.erase(c.boss_list.begin());
    }
    c.set_timer(timer_boss, boss_period);
}

// Hazards are not entered in enemy_inplay_list, so they neither delay the win nor move the
// progress bar. Once the battle is decided, the early return also leaves the timer unset.
void ba_controller_normal_mi::drop_hazard(platform::engine& e, ba_normal_mi_data& c) {
    if (core::g(e).game_over == 1 || c.mi_e_type_other_list.empty()) return;
    const auto& kinds = c.mi_e_type_other_list;
    // The upper bound of irandom is included, hence the size less 1.
    const std::string& kind = kinds[static_cast<size_t>(e.rng.irandom(static_cast<int64_t>(kinds.size()) - 1))];
    const double x = static_cast<double>(e.rng.irandom_range(32, static_cast<int64_t>(scene_w(e)) - 32));
    add_cha(e, x, -100, kind, "enemy", c.my_mi_lvl, -4).my_ba_controller = c.id;
    // Later hazards are 300 to 450 frames apart, less the level: 280 to 430 at level 20.
    c.set_timer(timer_hazard, static_cast<double>(e.rng.irandom_range(10, 15) * 30) - c.my_mi_lvl);
}

// Handles two phases. While the battle is open it looks for a verdict; after ba_decide has set
// game_over, the next call shows the result and sets the hazard and boss timers to 0.
void ba_controller_normal_mi::end_check(platform::engine& e, ba_normal_mi_data& c) {
    core::globals& gl = core::g(e);
    ba_globals& b = ba(e);
    if (gl.game_over == 1) {
        ba_show_result(e);
        c.set_timer(timer_hazard, 0);
        c.set_timer(timer_boss, 0);
        return;
    }
    // Tested before the win, so a battle in which both sides run out together counts as lost. A
    // crew of 7 has an offset of 2, so it loses when 2 are left, not 0.
    if (static_cast<double>(b.cha_inplay_list.size()) - c.cha_num_offset <= 0)
        ba_decide(e, c, "lost", "GAME OVER: LOST", true);
    else if (b.enemy_inplay_list.empty())
        ba_decide(e, c, "win", "GAME OVER: WIN", true);
}

void ba_controller_normal_mi::timer(platform::engine& e, platform::instance& self, int k) const {
    auto& c = self.as<ba_normal_mi_data>();
    switch (k) {
    case timer_end_check: end_check(e, c); break;
    case timer_dispatch: dispatch(e, c); break;
    case timer_boss: spawn_boss(e, c); break;
    case timer_hazard: drop_hazard(e, c); break;
    // Needed for the parent's refill timer; without this call the shot charge would stop growing.
    default: ba_controller_parent::timer(e, self, k); break;
    }
}

void ba_controller_normal_mi::draw(platform::engine& e, platform::instance& self, platform::canvas& c) const {
    auto& m = self.as<ba_normal_mi_data>();
    const double inplay = static_cast<double>(ba(e).enemy_inplay_list.size());
    // Parked enemies count as in play, so the bar starts at 0 and moves only as units leave the
    // list. The test on the total avoids dividing by zero.
    ba_draw_bars(e, m, c, m.enemy_total_num > 0 ? (m.enemy_total_num - inplay) / m.enemy_total_num : 0);
}

// Does not show the result itself. It sets game_over and re-arms timer 1, and the controller's
// next end check acts on the flag, so any controller passed in must handle its end check under
// that number.
void ba_decide(platform::engine& e, ba_controller_data& c, const char* result, const char* line, bool slow) {
    core::g(e).game_over = 1;
    ba(e).game_result = result;
    c.set_timer(timer_end_check, result_delay);
    if (slow) core::end_slow(e);
    core::set_current_bgm_volume(e, 0, 2000);
    e.log(line);
}

void ba_draw_bars(platform::engine& e, const ba_controller_data& m, platform::canvas& c, double progress) {
    const ba_globals& b = ba(e);
    const double x = e.view.view.x + 16;
    // Draws background, fill and frame in that order, so the frame covers the edges of the fill.
    // The clamp keeps a value outside 0 to 1 from spilling past the bar.
    auto bar = [&](const char* name, double y, double fill) {
        const std::string base = std::string("spr_ba_bar_") + name;
        c.draw_sprite(e.sprites.find(base + "_bg"), 0, x, y);
        c.draw_sprite(e.sprites.find(base + "_fill"), 0, x, y, std::clamp(fill, 0.0, 1.0), 1);
        c.draw_sprite(e.sprites.find(base + "_frame"), 0, x, y);
    };
    bar("progress", e.view.view.y + 15, progress);
    // Measures the crew above the losing offset, so the bar is empty exactly when the battle is
    // lost. With 7 at the start and an offset of 2, a crew of 4 shows (4 - 2) / 5 = 0.4.
    const double span = b.cha_num_start - m.cha_num_offset;
    const double crew = static_cast<double>(b.cha_inplay_list.size()) - m.cha_num_offset;
    bar("morale", e.view.view.y + 23, span > 0 ? std::max(0.0, crew / span) : 0);
}

void ba_show_result(platform::engine& e) {
    ba_globals& b = ba(e);
    if (e.exists(b.result_screen)) return;
    // Catches a screen that was made and has since gone: its id is still stored, so no second one
    // appears.
    if (b.result_screen != platform::none) return;
    if (!e.types.find("ba_result_screen")) {
        e.log("[ba_show_result] no result screen");
        return;
    }
    // Starts far above the scene, centred across its width.
    b.result_screen = e.create("ba_result_screen", scene_w(e) / 2, -1000).id;
}

void install_ba_controller_normal_mi(platform::engine& e) {
    e.types.add<ba_controller_normal_mi>("ba_controller_normal_mi", "ba_controller_parent");
}

}  // namespace battle
