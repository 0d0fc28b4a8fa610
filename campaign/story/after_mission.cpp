/*
 * Applies what a won mission changes in the campaign, keyed on the mission code held in the shared
 * globals. after_mission_win runs the steps in a fixed order: the map cell first, then two steps
 * that act only while the code's special state is zero, then the write of 1 that closes that gate,
 * then story, rewards and tip. The two reward steps do nothing unless first_cleared is 1.
 * after_m_reset_mi_info wipes the globals the win steps read, so it has to come after them.
 */
#include "campaign/story/after_mission.hpp"

#include <optional>
#include <string>

#include "campaign/world_map/world_map_data.hpp"
#include "core/globals.hpp"
#include "core/popup.hpp"
#include "core/saving.hpp"
#include "core/sound.hpp"
#include "crew/crew_records.hpp"
#include "crew/puzzle_data.hpp"
#include "platform/grid.hpp"

namespace campaign {

namespace {

constexpr int reward_sound = 17;
constexpr int puzzle_piece_picture = 723;

// The special state of a code: nothing when the code is not a key.
std::optional<double> special_state(core::globals& gl, const std::string& code) {
    // Looked up with find because operator[] would insert a missing code as 0, which reads_zero
    // would take for a real entry.
    const auto& m = gl.special_mi_state_map();
    const auto it = m.find(code);
    if (it == m.end()) return std::nullopt;
    return it->second;
}

// An empty optional does not equal 0.0, so a code that is not a key reads false, just like one
// already set to 1.
bool reads_zero(core::globals& gl, const std::string& code) { return special_state(gl, code) == 0.0; }

// Returns a reference to one of its arguments. Callers pass literals, whose temporaries die at the
// end of the full expression, so the result must be used within that expression.
const std::string& pick(core::globals& gl, const std::string& en, const std::string& cn, const std::string& zh) {
    const std::string& lang = gl.p_data_map.r_language;
    return lang == "cn" ? cn : lang == "zh" ? zh : en;
}

void reward_popup(platform::engine& e, platform::instance& caller, const std::string& text) {
    const double w = e.scene_definition() ? e.scene_definition()->width : 480;
    const double h = e.scene_definition() ? e.scene_definition()->height : 854;
    core::pop_notification_unlock(e, caller, w / 2, h / 2 - 100, e.sprites.find_number(puzzle_piece_picture), 0, 40,
                                  1, 0, text);
    core::sfx(e, reward_sound, 1);
    core::g(e).but_note_puzzle = 1;
}

// "plan2" ... "plan8" give k = 2 ... 8; -1 for any other code.
int digit_after(const std::string& code, const std::string& stem, int lo, int hi) {
    // The length test admits exactly one character after the stem, so "plan10" gives -1 instead of
    // being read by its last digit.
    if (code.size() != stem.size() + 1 || code.compare(0, stem.size(), stem) != 0) return -1;
    const int d = code.back() - '0';
    return d >= lo && d <= hi ? d : -1;
}

// Pads the list with zeros up to k before writing: index 3 on an empty list leaves four entries. A
// negative k is ignored.
void set_at(std::vector<double>& list, int k, double v, bool add) {
    if (k < 0) return;
    if (list.size() <= size_t(k)) list.resize(size_t(k) + 1, 0);
    list[size_t(k)] = add ? list[size_t(k)] + v : v;
}

}  // namespace

void after_m_sun(platform::engine& e) {
    core::globals& gl = core::g(e);
    if (!reads_zero(gl, gl.mi_code)) return;
    const int gx = int(gl.mi_grid_x), gy = int(gl.mi_grid_y);
    if (gl.mi_code == "13reb29") {
        gl.p_wm_map.dark_sun_alpha = 0;
    } else if (gl.mi_code == "14sunreb32") {
        gl.p_wm_map.dark_sun_alpha = 1;
        // Replaces the cleared state after_mission_win has just given this cell, so this step must
        // stay behind that update.
        gl.wmg_mi_state.set(gx, gy, mi_state_ready);
    } else if (gl.mi_code == "16sunra38") {
        gl.p_wm_map.dark_sun_alpha = -1;
        gl.wmg_mi_state.set(gx, gy, mi_state_ready);
    }
}

void after_m_unlock_next(platform::engine& e) {
    core::globals& gl = core::g(e);
    if (!reads_zero(gl, gl.mi_code)) return;
    const std::optional<platform::ds_grid> req = platform::ds_grid::from_text(gl.p_wm_map.wmg_req_mi);
    if (!req) {
        e.log("[after_m_unlock_next] damaged wmg_req_mi");
        return;
    }
    platform::ds_grid& state = gl.wmg_mi_state;
    for (int y = 0; y < req->height(); ++y)
        for (int x = 0; x < req->width(); ++x)
            if (req->get(x, y).is_text() && req->get(x, y).text() == gl.mi_code &&
                state.get(x, y).number() == mi_state_cleared)
                state.set(x, y, mi_state_ready);
}

void after_m_check_story(platform::engine& e) {
    core::globals& gl = core::g(e);
    if (gl.mi_code == "code") return;
    const std::string key = gl.mi_code + "_2";
    auto& stories = gl.story_map();
    const auto it = stories.find(key);
    // A missing key means there is no closing story, and a value other than 0 means it was already
    // started.
    if (it == stories.end() || it->second != 0) return;
    gl.script_current = key;
    it->second = 1;
    core::save_all(e);
}

void after_m_asteroid_droid_dinorob(platform::engine& e, platform::instance& caller, int first_cleared) {
    if (first_cleared != 1) return;
    core::globals& gl = core::g(e);
    const std::string& code = gl.mi_code;
    if (code == "asteroid") {
        crew::player_acquire_puzzle_block(e, crew::puzzle_determine_drop_shape(e));
        reward_popup(e, caller, pick(gl, "New puzzle piece acquired.", "获得拼图方块！", "獲得拼圖方塊！"));
    }
    if (code == "dinrob") {
        for (int i = 0; i < 10; ++i) crew::player_acquire_puzzle_block(e, i % crew::puzzle_shape_count);
        reward_popup(e, caller, pick(gl, "10 puzzle pieces acquired.", "获得10x拼图方块！", "獲得10x拼圖方塊！"));
    }
    // Matches anywhere in the code. "asteroid" does not match, since an e precedes its "roid".
    if (code.find("droid") != std::string::npos) {
        gl.p_puzzle_map.base_unlocked += 2;
        core::save_all(e);
        gl.but_note_puzzle = 1;
    }
}

void after_m_special_mi(platform::engine& e, int first_cleared) {
    if (first_cleared != 1) return;
    core::globals& gl = core::g(e);
    const std::string& code = gl.mi_code;
    static constexpr std::pair<const char*, const char*> heroes[] = {
        {"02spcsta2", "p_s_swolf"}, {"05rebhq11", "p_s_sis"},      {"11plab24", "p_s_mp870"},
        {"azaline", "p_s_azaline"}, {"bthin", "p_s_bobothin"},     {"uman2", "p_s_beatleman"},
        {"blonde", "p_s_zaza1"},
    };
    if (code == "02shop2") {
        gl.but_note_gacha = 1;
        gl.but_note_item = 1;
        return;
    }
    for (const auto& [c, hero] : heroes) {
        if (code != c) continue;
        crew::cabin_insert_hero_crew(e, hero);
        gl.but_note_cabin = 1;
        return;
    }
    if (code == "01pla1") {
        set_at(gl.egg_unlocked_list(), 2, 1, false);
        set_at(gl.egg_num_list(), 2, 1, true);
        gl.but_cursor_cabin = 1;
        return;
    }
    if (const int d = digit_after(code, "plan", 2, 8); d >= 0) {
        // The slot is the digit plus one: plan2 fills slot 3 and plan8 slot 9, while 01pla1 above
        // takes slot 2. Repeated unlocks stay at 1, but counts add up.
        set_at(gl.egg_unlocked_list(), d + 1, 1, false);
        set_at(gl.egg_num_list(), d + 1, 1, true);
        return;
    }
    if (const int d = digit_after(code, "trad", 1, 7); d >= 0) set_at(gl.feed_unlocked_list(), d + 2, 1, false);
}

void after_m_dnatip(platform::engine& e) {
    core::globals& gl = core::g(e);
    if (gl.mi_code.find("dnatip") == std::string::npos) return;
    std::string digits;
    for (char ch : gl.mi_code)
        if (ch >= '0' && ch <= '9') digits += ch;
    // Codes carry at most two digits; a longer run is capped rather than overflowing.
    const int n = digits.empty() ? 0 : std::stoi(digits.substr(0, 6));
    const auto& list = gl.dnatip_unlocked_list();
    // A number past the end of the list counts as not yet unlocked, so its tip is still offered. A
    // code without digits asks for tip 0.
    if (size_t(n) < list.size() && list[size_t(n)] == 1) return;
    // In a win this runs after after_m_check_story, so a tip offer replaces any story key that
    // step put in script_current.
    gl.script_current = "dnatip_2";
    gl.tip_current_i = n;
}

void after_m_reset_mi_info(platform::engine& e) {
    core::globals& gl = core::g(e);
    gl.mi_grid_x = gl.mi_grid_y = gl.mi_n = gl.mi_lvl = -1;
    gl.mi_code = "";
    gl.game_over = 0;
}

void after_mission_win(platform::engine& e, platform::instance& caller, int first_cleared) {
    core::globals& gl = core::g(e);
    if (gl.mi_code.empty()) {
        e.log("after mission: no mission code, the campaign is left as it is");
        return;
    }
    wm_update_wmg_state_adjacent(e, int(gl.mi_grid_x), int(gl.mi_grid_y), mi_state_cleared);
    after_m_sun(e);
    after_m_unlock_next(e);
    // Must follow the two steps above, which need the state to read 0. A code that was not a key
    // becomes one here, with the value 1.
    gl.special_mi_state_map()[gl.mi_code] = 1;
    after_m_check_story(e);
    after_m_asteroid_droid_dinorob(e, caller, first_cleared);
    after_m_special_mi(e, first_cleared);
    after_m_dnatip(e);
}

}  // namespace campaign
