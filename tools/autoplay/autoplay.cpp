#include "tools/autoplay/autoplay.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <vector>

#include "app/install.hpp"
#include "battle/ba_globals.hpp"
#include "battle/items/ba_items.hpp"
#include "battle/units/unit.hpp"
#include "campaign/team/select_cha_controller.hpp"
#include "campaign/team/select_cha_pieces.hpp"
#include "campaign/world_map/map_reads.hpp"
#include "campaign/world_map/wm_block.hpp"
#include "campaign/world_map/wm_but_round.hpp"
#include "campaign/world_map/world_map_data.hpp"
#include "core/data_tables.hpp"
#include "core/globals.hpp"
#include "core/popup.hpp"
#include "crew/cabin/cabin_objects.hpp"
#include "crew/cabin_crew.hpp"
#include "crew/cabin_room.hpp"
#include "crew/feeding.hpp"
#include "crew/shops/gacha_controller.hpp"
#include "crew/shops/gacha_machine.hpp"
#include "platform/engine.hpp"
#include "platform/grid.hpp"
#include "tools/replay/replay.hpp"

namespace autoplay {

namespace {

using platform::engine;
using platform::instance;
using platform::instance_id;

constexpr double scene_w = 480;
constexpr const char* final_mission = "16sunra38";
constexpr double max_level = 40;  // members gain no level beyond it

// One frame's input, or nothing for a frame of waiting.
using act = std::function<void(engine&)>;

struct cell {
    int x = 0, y = 0;
};

class player {
public:
    player(engine& e, summary& s, const options& o) : e_(e), s_(s), trace_(o.trace), pass_over_(o.pass_over) {}

    // Decides this frame's input; runs before the frame.
    void before_frame() {
        const std::string scene = e_.scene();
        if (scene != scene_) {
            if (trace_) std::cerr << e_.frame() << " " << scene << " "
                                  << mission_key(core::g(e_).mi_code, core::g(e_).mi_grid_x, core::g(e_).mi_grid_y) << " day "
                                  << core::g(e_).p_data_map.calendar << " team " << team_level() << "\n";
            scene_ = scene;
            in_scene_ = 0;
            if (scene == "rm_ba") {
                battle_code_ = core::g(e_).mi_code;
                battle_key_ = mission_key(battle_code_, core::g(e_).mi_grid_x, core::g(e_).mi_grid_y);
                battle_lvl_ = core::g(e_).mi_lvl;
            }
            plan_.clear();
            result_seen_ = false;
            cleared_formation_ = false;
        }
        ++in_scene_;
        count_deaths();
        if (!plan_.empty()) {
            act a = std::move(plan_.front());
            plan_.pop_front();
            if (a) a(e_);
            return;
        }
        if (popup()) return;
        if (e_.any("sc_story_controller")) return story();
        if (scene == "rm_title_screen") return title();
        if (scene == "rm_wm") return world_map();
        if (scene == "rm_select_cha") return team();
        if (scene == "rm_ba") return battle();
        if (scene == "rm_cabin") return cabin();
        if (scene == "rm_gacha") return gacha();
    }

    // Fewer than a team can be fielded once the day's cabin visit is done: only a battle passes a
    // day, so no egg would hatch again.
    bool out_of_crew() {
        if (e_.scene() != "rm_wm" || in_scene_ < 200 || !plan_.empty()) return false;
        return cabin_day_ >= core::g(e_).p_data_map.calendar && fit_now() < team_size && !want_eggs();
    }

    bool final_story_over() {
        return campaign::mission_won(e_, final_mission) && !e_.any("sc_story_controller") && e_.scene() != "rm_story" &&
               e_.scene() != "rm_ba";
    }

private:
    engine& e_;
    summary& s_;
    const bool trace_;
    const std::set<std::string> pass_over_;  // main missions the run leaves for later
    std::string scene_;
    uint64_t in_scene_ = 0;
    std::deque<act> plan_;
    bool result_seen_ = false;
    std::string battle_code_;  // the mission of the battle on the screen
    std::string battle_key_;   // and its key for the losses and training below
    // Losses are kept by mission, and by cell for the sectors, which share one code; a sun
    // mission is offered by any sun cell.
    static std::string mission_key(const std::string& code, double x, double y) {
        if (code == "14sunreb32" || code == final_mission || code.rfind("15rag", 0) == 0) return code;
        return code + "@" + std::to_string(static_cast<int>(x)) + "," + std::to_string(static_cast<int>(y));
    }
    bool want_yes_ = false;  // the popup on the map is the offer of the cell we chose
    std::map<std::string, int> tries_;  // losses by mission key since its last win
    std::map<std::string, double> train_to_;  // team level to reach before trying it again
    std::map<std::string, int> rounds_;       // times it was lost twice in a row
    double battle_lvl_ = 0;                    // the level of the battle on the screen
    double lost_in_row_ = 0;                   // battles lost since the last win
    std::vector<std::string> prefixes_;

    // ---------------------------------------------------------------- input

    void wait(int frames) {
        for (int k = 0; k < frames; ++k) plan_.push_back({});
    }
    void tap(double x, double y, int settle = 3) {
        plan_.push_back([x, y](engine& e) {
            e.push_pointer(platform::pointer_edge::press, x, y);
            e.push_pointer(platform::pointer_edge::release, x, y);
        });
        wait(settle);
    }
    // A press, `steps` frames of moves to (x2, y2), the release there.
    void drag(double x1, double y1, double x2, double y2, int steps) {
        plan_.push_back([x1, y1](engine& e) { e.push_pointer(platform::pointer_edge::press, x1, y1); });
        for (int k = 1; k <= steps; ++k) {
            const double t = static_cast<double>(k) / steps;
            plan_.push_back([=](engine& e) { e.move_pointer(x1 + (x2 - x1) * t, y1 + (y2 - y1) * t); });
        }
        plan_.push_back([x2, y2](engine& e) { e.push_pointer(platform::pointer_edge::release, x2, y2); });
        wait(3);
    }

    // ---------------------------------------------------------------- screens

    bool popup() {
        instance* p = e_.first("popup_msg_confirmation");
        if (!p) return false;
        const auto& d = p->as<core::popup_msg_confirmation_data>();
        const instance* yes = e_.get(d.my_but_y);
        const instance* no = e_.get(d.my_but_n);
        // On the map only the offer of the chosen cell is taken; elsewhere every question is yes.
        const bool say_yes = scene_ != "rm_wm" || want_yes_ || !no;
        const instance* b = say_yes && yes ? yes : no ? no : yes;  // a notice has one button
        if (!b) {
            wait(1);
            return true;
        }
        want_yes_ = false;
        wait(12);  // the popup's buttons come in
        tap(b->x, b->y, 10);
        return true;
    }

    void story() {
        const instance* b = e_.first("sc_s_but_nex");
        if (b)
            tap(b->x, b->y, 17);
        else
            tap(100, 300, 17);
    }

    void title() {
        if (in_scene_ < 20) return;
        tap(240, 547, 30);
    }

    // ---------------------------------------------------------------- the crew and its eggs

    static constexpr int team_size = 5;      // the smallest formation the game takes
    static constexpr int crew_wanted = 7;    // fighters kept, eggs on the way counted in
    static constexpr double life_margin = 8; // days before its end a member stops counting

    static bool has(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

    // Can be fielded today: a member that is not an egg or the grave, and not sick or injured.
    static bool fit(const core::crew_record& r) {
        return r.cha_prefix != "p_0_none" && !has(r.cha_prefix, "egg") && r.cabin_current_feed < 99;
    }
    // A fighter for some days yet, sick or not (they heal): no ghost, and not near its end (the
    // hero never ages out).
    static bool lasting(const core::crew_record& r) {
        return r.cha_prefix != "p_0_none" && !has(r.cha_prefix, "egg") && !has(r.cha_prefix, "p_g_") &&
               (has(r.cha_prefix, "p_s_") || r.stat_life - r.stat_age > life_margin);
    }
    // Near its end and free to go: the fire button takes it (not the hero, a ghost, the sick, or
    // a member that has eaten today).
    static bool spent(const core::crew_record& r) {
        return fit(r) && !lasting(r) && !has(r.cha_prefix, "p_g_") && !has(r.cha_prefix, "p_s_") &&
               r.cabin_current_feed == -4;
    }

    template <class P>
    int count_crew(P&& pred) {
        int n = 0;
        for (const auto& r : core::g(e_).crew_data_map_list())
            if (r && pred(*r)) ++n;
        return n;
    }
    int fit_now() { return count_crew([](const core::crew_record& r) { return fit(r); }); }
    int eggs_in_stock() {
        double n = 0;
        for (double k : core::g(e_).egg_num_list()) n += std::max(0.0, k);
        return static_cast<int>(n);
    }
    // Eggs placed in rooms and eggs held.
    int eggs_coming() {
        return count_crew([](const core::crew_record& r) { return has(r.cha_prefix, "egg") && !has(r.cha_prefix, "p_g_"); }) +
               eggs_in_stock();
    }
    int empty_rooms() { return count_crew([](const core::crew_record& r) { return r.cha_prefix == "p_0_none"; }); }
    // Members that may be fired for an egg while a team can still be fielded.
    int rooms_to_free() {
        const int spare = std::max(0, fit_now() - team_size);
        return std::min(spare, count_crew([](const core::crew_record& r) { return spent(r); }));
    }
    // Fewer fighters than wanted (at least seven, and every room filled once the gold allows), a
    // room for one more egg, and the gold for it.
    bool want_eggs() {
        const int lasting_n = count_crew([](const core::crew_record& r) { return lasting(r); });
        const int rooms = static_cast<int>(core::g(e_).crew_data_map_list().size());
        const double gold = core::g(e_).p_data_map.gold, price = crew::gacha_price(e_);
        const bool short_handed = lasting_n + eggs_coming() < crew_wanted;
        // Beyond the seven, eggs only with the day's meals of a full cabin kept in hand.
        if (!short_handed && (lasting_n + eggs_coming() >= rooms || gold < price + 2 * rooms)) return false;
        // Members near their end give up their rooms only to a short-handed crew.
        if (eggs_in_stock() >= empty_rooms() + (short_handed ? rooms_to_free() : 0)) return false;
        return gold >= price;
    }
    // The room whose member to fire while the eggs held outnumber the empty rooms: the first near
    // its end, in the order the cabin is gone through.
    int fire_target() {
        if (eggs_in_stock() <= empty_rooms() || fit_now() <= team_size) return -1;
        const auto& list = core::g(e_).crew_data_map_list();
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i] && spent(*list[i])) return static_cast<int>(i);
        return -1;
    }

    // ---------------------------------------------------------------- the egg machine

    // A coin, the dial, the egg collected, as long as eggs are wanted; then back to the map, and
    // to the cabin to place them.
    void gacha() {
        if (in_scene_ < 20) return;
        if (const instance* egg = e_.first("gacha_egg_reveal")) {
            s_.eggs_bought += 1;
            tap(egg->x, egg->y - 8, 10);
            return;
        }
        const int stage = crew::gacha_stage(e_);
        if (stage == 2) return;  // the capsule rolls
        if (stage == 1) {
            if (const instance* dial = e_.first("gacha_dail")) tap(dial->x, dial->y, 10);
            return;
        }
        const instance* coin = e_.first("gacha_but_insert_coin");
        if (coin && want_eggs() && ++gacha_coins_ < 40) {
            tap(coin->x, coin->y + 4, 10);
            return;
        }
        if (const instance* exit = e_.first("gacha_but_exit")) {
            if (trace_) std::cerr << e_.frame() << " eggs held " << eggs_in_stock() << " gold " << core::g(e_).p_data_map.gold << "\n";
            cabin_day_ = -1;  // the eggs go into rooms next
            tap(exit->x, exit->y, 30);
        }
    }
    int gacha_coins_ = 0;

    // The egg machine's button on the map, once it is open and eggs are wanted.
    bool visit_gacha() {
        if (!want_eggs()) return false;
        for (instance_id id : e_.snapshot(e_.types.find("wm_but_round")))
            if (const auto* b = e_.find<campaign::wm_but_round_data>(id);
                b && b->my_type == "gacha" && b->visible && b->image_index != 0) {
                gacha_coins_ = 0;
                tap(b->x, b->y, 30);
                return true;
            }
        return false;
    }

    // ---------------------------------------------------------------- the cabin

    // The room is open: a meal of the feed that helps its lowest cabin stat most, an egg, or
    // nothing more to do there, and a tap outside it closes it.
    // The meal that brings the member nearest to its next form: of the forms it can evolve into
    // with the feeds on offer, the one fewest meals away, and of its meals the one most lacking.
    // None when no form wants a meal more (it waits for its age, or has none).
    std::optional<double> evolution_feed(const crew::cabin_room_data& r, const std::set<double>& offered) {
        const core::c_evo_map& evo = e_.state<core::data_tables>().c_evo_map;
        const std::vector<std::string>* targets = evo.find_tree(r.cha_prefix);
        if (!targets || !r.cabin_feed_list) return std::nullopt;
        std::optional<double> best;
        double best_short = 1e9;
        for (const std::string& t : *targets) {
            const core::evo_req_row* req = evo.find_req(t);
            if (!req) continue;
            double total = 0, most = 0;
            std::optional<double> feed;
            bool can = true;
            for (size_t j = 0; j < 10; ++j) {
                const double had = j < r.cabin_feed_list->size() ? (*r.cabin_feed_list)[j] : 0;
                const double lack = (*req)[j + 1] - had;
                if (lack <= 0) continue;
                if (!offered.count(static_cast<double>(j))) can = false;
                total += lack;
                if (lack > most) most = lack, feed = static_cast<double>(j);
            }
            if (can && feed && total < best_short) best = feed, best_short = total;
        }
        return best;
    }

    void in_open_room(const crew::cabin_room_data& r) {
        if (r.my_cabin_i == fire_target())
            if (const instance* f = e_.first("cabin_but_fire"); f && f->image_alpha >= 1) {
                cabin_done_.erase(r.my_cabin_i);  // its room takes an egg next
                cabin_tries_.erase(r.my_cabin_i);
                s_.fired += 1;
                if (trace_) std::cerr << e_.frame() << " fire room " << r.my_cabin_i << "\n";
                tap(f->x, f->y, 10);  // its question is answered yes
                return;
            }
        const crew::cabin_but_feed_data* best = nullptr;
        double best_low = -1e9;
        std::set<double> offered;
        for (instance_id id : e_.snapshot(e_.types.find("cabin_but_feed")))
            if (const auto* b = e_.find<crew::cabin_but_feed_data>(id); b && b->image_alpha >= 1) offered.insert(b->feed_i);
        // Toward a new form only while the member stays well: no cabin stat may fall near 0 by
        // that meal and the next day's hunger. -1: no such meal.
        double evolve = evolution_feed(r, offered).value_or(-1);
        if (evolve >= 0 && r.cabin_stat_list) {
            const auto& change = crew::feed_table[static_cast<size_t>(evolve)].stat_change;
            for (size_t k = 0; k < 3 && k < r.cabin_stat_list->size(); ++k)
                if ((*r.cabin_stat_list)[k] + change[k] - 5 < 20) evolve = -1;
        }
        for (instance_id id : e_.snapshot(e_.types.find("cabin_but_feed"))) {
            const auto* b = e_.find<crew::cabin_but_feed_data>(id);
            if (!b || b->image_alpha < 1 || !r.cabin_stat_list) continue;
            if (evolve >= 0) {
                if (b->feed_i == evolve) best = b;
                continue;
            }
            const auto& change = crew::feed_table[static_cast<size_t>(b->feed_i)].stat_change;
            double low = 1e9;
            for (size_t k = 0; k < 3 && k < r.cabin_stat_list->size(); ++k)
                low = std::min(low, std::min(100.0, (*r.cabin_stat_list)[k] + change[k]));
            if (low > best_low) best = b, best_low = low;
        }
        if (best && core::g(e_).p_data_map.gold >= 1) {
            tap(best->x, best->y, 10);
            return;
        }
        for (instance_id id : e_.snapshot(e_.types.find("cabin_but_egg")))
            if (const instance* b = e_.get(id); b && b->image_alpha >= 1) {
                tap(b->x, b->y, 10);  // its question is answered yes
                return;
            }
        const double below = r.y + 200, above = r.y - 40;
        tap(240, below < e_.view.view.y + e_.view.view.h - 120 ? below : above, 10);
    }

    void cabin() {
        if (in_scene_ < 30) return;
        const crew::cabin_room_data* open = nullptr;
        std::vector<const crew::cabin_room_data*> rooms;
        for (instance_id id : e_.snapshot(e_.types.find("cabin_cabin")))
            if (const auto* r = e_.find<crew::cabin_room_data>(id)) {
                rooms.push_back(r);
                if (r->selected != -1) open = r;
            }
        if (open) return in_open_room(*open);
        if (in_scene_ > 4000) return leave_cabin();
        const double top = e_.view.view.y + 80, bottom = e_.view.view.y + e_.view.view.h - 200;
        const auto& eggs = core::g(e_).egg_num_list();
        const bool egg_left = std::any_of(eggs.begin(), eggs.end(), [](double n) { return n > 0; });
        bool below = false;
        for (const crew::cabin_room_data* r : rooms) {
            if (cabin_done_.count(r->my_cabin_i)) continue;
            const double y = r->y + 100;
            if (y < top || y > bottom) {
                below = below || y > bottom;
                continue;
            }
            // A room is tried three times at most (a member walks while it is tapped).
            if (++cabin_tries_[r->my_cabin_i] >= 3) cabin_done_.insert(r->my_cabin_i);
            const std::string& k = r->cha_prefix;
            if (k == "p_0_none") {
                if (const instance* b = e_.get(r->but_add_crew); b && egg_left) {
                    tap(b->x, b->y, 10);
                    return;
                }
                cabin_done_.insert(r->my_cabin_i);
                continue;
            }
            // A member near its end waits unfed while eggs want its room.
            const auto& rec = core::g(e_).crew_data_map_list()[static_cast<size_t>(r->my_cabin_i)];
            const bool may_go = rec && spent(*rec) && eggs_in_stock() > empty_rooms();
            const bool to_fire = r->my_cabin_i == fire_target();
            if (!to_fire && (may_go || has(k, "egg") || has(k, "p_g_") || r->cabin_current_feed != -4 ||
                             core::g(e_).p_data_map.gold < 1)) {
                cabin_done_.insert(r->my_cabin_i);
                continue;
            }
            if (const instance* m = e_.get(r->my_crew)) tap(m->x, m->y - 20, 10);
            return;
        }
        if (below) {
            drag(240, 600, 240, 460, 24);  // slowly: the list glides on after a fast drag
            wait(30);
            return;
        }
        if (const instance* heal = e_.first("cabin_but_heal_all"); heal && heal->image_alpha >= 1 && !healed_) {
            healed_ = true;
            // The cabin opens again with the healed hungry: they are fed on the way down.
            cabin_done_.clear();
            cabin_tries_.clear();
            tap(heal->x, heal->y, 30);
            return;
        }
        leave_cabin();
    }
    std::set<int> cabin_done_;
    std::map<int, int> cabin_tries_;
    bool healed_ = false;
    double cabin_day_ = 0;  // the day of the last visit

    void leave_cabin() {
        // The cabin is left through its map button.
        const instance* b = e_.first("cabin_but_exit_follow");
        if (b) tap(b->x, b->y, 30);
    }

    // A visit a day, once the map shows its cabin button.
    bool visit_cabin() {
        const double day = core::g(e_).p_data_map.calendar;
        if (day <= cabin_day_) return false;
        for (instance_id id : e_.snapshot(e_.types.find("wm_but_round")))
            if (const auto* b = e_.find<campaign::wm_but_round_data>(id); b && b->my_type == "cabin" && b->visible) {
                cabin_day_ = day;
                cabin_done_.clear();
                cabin_tries_.clear();
                healed_ = false;
                tap(b->x, b->y, 30);
                return true;
            }
        return false;
    }

    // ---------------------------------------------------------------- the map

    std::optional<platform::ds_grid> codes() {
        return platform::ds_grid::from_text(core::g(e_).p_wm_map.wmg_mi_code);
    }

    // The next main mission's cells, as the beacon finds them, and the sun's for its missions.
    std::vector<cell> goals() {
        core::globals& gl = core::g(e_);
        std::string code = "none";
        for (const std::string& c : gl.main_mi_seq_list())
            if (campaign::mission_reads_0(e_, c) && !pass_over_.count(c)) {
                code = c;
                break;
            }
        // The last guardian won, the sun offers the final boss.
        if (code == "none" && campaign::mission_reads_0(e_, final_mission)) code = final_mission;
        std::vector<cell> out;
        if (code == "none") return out;
        if (code == "08spcsta18" && campaign::story_reads_0(e_, "efield_1")) code = "09plaa19";
        const auto grid = codes();
        if (!grid) return out;
        const auto& state = gl.wmg_mi_state;
        for (int y = 0; y < grid->height(); ++y)
            for (int x = 0; x < grid->width(); ++x) {
                const std::string c = grid->get(x, y).text();
                const bool sun = code == "14sunreb32" || code == "16sunra38";
                const bool match = code.rfind("15rag", 0) == 0 ? c.rfind("15rag", 0) == 0 : c == code;
                if (sun) {
                    const auto* b = e_.find<campaign::wm_block>(campaign::wm_block_grid(e_).at(x, y));
                    if (b && b->is_sun == 1) out.push_back({x, y});
                } else if (match && state.get(x, y).number() != campaign::mi_state_cleared) {
                    out.push_back({x, y});
                }
            }
        return out;
    }

    // The ready cell to play next: the one nearest to a goal through cells that are not
    // refused, or the goal itself when it is ready. Without a path, the lowest ready cell.
    std::optional<cell> next_cell() {
        core::globals& gl = core::g(e_);
        const auto& state = gl.wmg_mi_state;
        const int w = state.width(), h = state.height();
        if (w <= 0 || h <= 0) return std::nullopt;
        const auto st = [&](int x, int y) { return state.get(x, y).number(); };
        std::vector<int> dist(static_cast<size_t>(w * h), -1);
        std::deque<cell> q;
        for (const cell& g : goals()) {
            dist[static_cast<size_t>(g.y * w + g.x)] = 0;
            q.push_back(g);
        }
        std::optional<cell> best;
        while (!q.empty() && !best) {
            const cell c = q.front();
            q.pop_front();
            if ((st(c.x, c.y) == campaign::mi_state_ready && !passed_over(c)) ||
                (st(c.x, c.y) == campaign::mi_state_cleared && is_sun(c))) {
                best = c;
                break;
            }
            for (const auto& [nx, ny] : campaign::wm_neighbours(c.x, c.y, w, h)) {
                int& d = dist[static_cast<size_t>(ny * w + nx)];
                if (d >= 0 || st(nx, ny) == campaign::mi_state_blocked || st(nx, ny) == campaign::mi_state_cleared)
                    continue;
                d = dist[static_cast<size_t>(c.y * w + c.x)] + 1;
                q.push_back({nx, ny});
            }
        }
        return best;
    }

    // The average level of the five strongest members fit for battle.
    double team_level() {
        std::vector<double> lv;
        for (const auto& r : core::g(e_).crew_data_map_list())
            if (r && r->cha_prefix != "p_0_none" && r->cha_prefix.rfind("p_g_", 0) != 0 &&
                r->cha_prefix.find("egg") == std::string::npos && r->cabin_current_feed < 99)
                lv.push_back(r->stat_lvl);
        std::sort(lv.rbegin(), lv.rend());
        lv.resize(std::min<size_t>(lv.size(), 5));
        double sum = 0;
        for (double l : lv) sum += l;
        return lv.empty() ? 0 : sum / static_cast<double>(lv.size());
    }

    // The middle level of the members who last: training at it raises the young too.
    double crew_median_level() {
        std::vector<double> lv;
        for (const auto& r : core::g(e_).crew_data_map_list())
            if (r && lasting(*r)) lv.push_back(r->stat_lvl);
        if (lv.empty()) return 1;
        std::sort(lv.begin(), lv.end());
        return lv[lv.size() / 2];
    }

    bool passed_over(const cell& c) {
        const auto* b = e_.find<campaign::wm_block>(campaign::wm_block_grid(e_).at(c.x, c.y));
        return b && pass_over_.count(b->mi_code);
    }

    bool is_sun(const cell& c) {
        const auto* b = e_.find<campaign::wm_block>(campaign::wm_block_grid(e_).at(c.x, c.y));
        return b && b->is_sun == 1;
    }

    // A cleared cell to play again when the way on is too hard: the highest one below `lvl` (the
    // team's level, lower after each loss in a row), else the lowest one.
    std::optional<cell> training_cell(double lvl) {
        const auto& state = core::g(e_).wmg_mi_state;
        std::optional<cell> best;
        double best_lvl = -1;
        for (int y = 0; y < state.height(); ++y)
            for (int x = 0; x < state.width(); ++x) {
                if (state.get(x, y).number() != campaign::mi_state_cleared) continue;
                const auto* b = e_.find<campaign::wm_block>(campaign::wm_block_grid(e_).at(x, y));
                if (!b || b->is_sun == 1 || b->lvl >= lvl || b->lvl <= best_lvl) continue;
                best = cell{x, y};
                best_lvl = b->lvl;
            }
        if (!best && lvl > 1) return training_cell(1.5);
        return best;
    }

    void world_map() {
        if (in_scene_ < 40) return;
        // A map that has led nowhere for a while: through the cabin and back, which sets its view
        // afresh.
        if (in_scene_ % 4000 == 0) {
            if (trace_) {
                const auto n = next_cell();
                std::cerr << e_.frame() << " map: no way on, view " << e_.view.view.x << "," << e_.view.view.y;
                if (n) std::cerr << " cell " << n->x << "," << n->y;
                std::cerr << "\n";
            }
            cabin_day_ = -1;
        }
        if (visit_gacha() || visit_cabin()) return;
        if (fit_now() < team_size) {
            wait(30);  // no team to field: nothing to play
            return;
        }
        std::optional<cell> c = next_cell();
        if (!c) {
            wait(30);
            return;
        }
        const auto* b = e_.find<campaign::wm_block>(campaign::wm_block_grid(e_).at(c->x, c->y));
        if (!b) return;
        // After two losses in a row, cleared cells below it until the team has caught up with
        // it: the five strongest at its level, one more each time it is lost twice again.
        const std::string key = mission_key(b->mi_code, b->my_grid_x, b->my_grid_y);
        if (const auto t = train_to_.find(key); t != train_to_.end()) {
            if (team_level() >= t->second) {
                train_to_.erase(key);
            } else if (auto tc = training_cell(std::max(
                           2.0, std::min({b->lvl, team_level() + 2, crew_median_level() + 5}) - std::min(lost_in_row_, 6.0)))) {
                if (trace_ && in_scene_ % 100 == 40)
                    std::cerr << e_.frame() << " train for " << key << " to " << t->second << " at cell " << tc->x
                              << "," << tc->y << "\n";
                c = tc;
                b = e_.find<campaign::wm_block>(campaign::wm_block_grid(e_).at(c->x, c->y));
                if (!b) return;
            }
        }
        const double top = e_.view.view.y + 60, bottom = e_.view.view.y + e_.view.view.h - 140;
        if (b->x < 40 || b->x > scene_w - 40 || b->y < top || b->y > bottom) {
            // Bring the cell toward the middle of the screen first.
            const double cx = scene_w / 2, cy = (top + bottom) / 2;
            const double dx = std::clamp(cx - b->x, -200.0, 200.0), dy = std::clamp(cy - b->y, -250.0, 250.0);
            drag(cx, cy, cx + dx, cy + dy, 12);
            wait(20);
            return;
        }
        want_yes_ = true;
        tap(b->x, b->y, 1);
        plan_.push_back([this](engine&) {
            if (!e_.any("popup_msg_confirmation")) want_yes_ = false;
        });
        wait(5);
    }

    // ---------------------------------------------------------------- team selection

    void team() {
        if (in_scene_ < 20) return;
        campaign::select_cha_controller_data* c = campaign::select_cha_current(e_);
        if (!c) return;
        // Too few to field a team: back to the map.
        int can_fight = 0;
        for (instance_id id : c->my_cha_holder_list)
            if (const auto* h = e_.find<campaign::select_cha_holder_data>(id); h && h->flag_cant_battle == 0) ++can_fight;
        if (can_fight < team_size) {
            for (const char* kind : {"but_select_cha_back", "but_select_cha_exit"})
                if (const instance* b = e_.first(kind)) {
                    tap(b->x, b->y, 30);
                    return;
                }
        }
        // The formation is made afresh each time.
        if (!cleared_formation_) {
            cleared_formation_ = true;
            if (const instance* clear = e_.first("but_select_cha_clear")) {
                tap(clear->x, clear->y, 10);
                return;
            }
        }
        // Fill the first empty slot with the strongest member on the page who is not placed.
        // Beyond five, a member that lags the mission by more than five levels would only fall,
        // and every fall costs days of life: it comes along only to a cleared cell (an easy win
        // that raises it), and not again until a fall is mostly made up by meals.
        const campaign::select_cha_slot_data* empty = nullptr;
        std::set<double> placed;
        for (instance_id id : c->my_cha_slot_list)
            if (const auto* s = e_.find<campaign::select_cha_slot_data>(id)) {
                if (s->my_crew_i == campaign::no_crew) {
                    if (!empty) empty = s;
                } else {
                    placed.insert(s->my_crew_i);
                }
            }
        const core::globals& gl = core::g(e_);
        const bool replay = gl.wmg_mi_state.width() > gl.mi_grid_x && gl.mi_grid_x >= 0 && gl.mi_grid_y >= 0 &&
                            gl.wmg_mi_state.height() > gl.mi_grid_y &&
                            gl.wmg_mi_state.get(static_cast<int>(gl.mi_grid_x), static_cast<int>(gl.mi_grid_y)).number() ==
                                campaign::mi_state_cleared;
        const campaign::select_cha_holder_data* best = nullptr;
        for (instance_id id : c->my_cha_holder_list) {
            const auto* h = e_.find<campaign::select_cha_holder_data>(id);
            if (!h || h->flag_cant_battle != 0 || h->formation_pos >= 0 || placed.count(h->my_crew_i)) continue;
            if (h->x < 20 || h->x > scene_w - 20) continue;  // on another page
            if (tried_holders_.count(h->my_crew_i)) continue;
            if (static_cast<int>(placed.size()) >= team_size && h->stat_lvl < gl.mi_lvl - 5 &&
                (!replay || h->life_penalty_fac >= 1))
                continue;
            if (!best || h->stat_lvl > best->stat_lvl ||
                (h->stat_lvl == best->stat_lvl && h->max_hp + 4 * h->stat_atk > best->max_hp + 4 * best->stat_atk))
                best = h;
        }
        if (empty && best) {
            tried_holders_.insert(best->my_crew_i);
            // The member is held by its picture, above its feet; the slot takes the drop 30 px above
            // the finger, and its picture stands above its origin too.
            drag(best->x, best->y - 20, empty->x, empty->y - 2, 8);
            wait(5);
            return;
        }
        tried_holders_.clear();
        if (const instance* go = e_.first("but_select_cha_battle")) tap(go->x, go->y, 30);
    }
    std::set<double> tried_holders_;
    bool cleared_formation_ = false;

    // ---------------------------------------------------------------- the battle

    void battle() {
        battle::ba_globals& b = battle::ba(e_);
        if (e_.any("ba_result_screen")) {
            if (!result_seen_) {
                result_seen_ = true;
                const std::string code = battle_code_, key = battle_key_;
                if (trace_) std::cerr << e_.frame() << " result " << code << " " << b.game_result << "\n";
                lost_in_row_ = b.game_result == "win" ? 0 : lost_in_row_ + 1;
                if (b.game_result == "win") {
                    s_.won[code] += 1;
                    tries_[key] = 0;
                } else {
                    s_.lost[code] += 1;
                    if (++tries_[key] >= 2) {
                        tries_[key] = 0;
                        rounds_[key] += 1;
                        train_to_[key] = std::min(max_level, battle_lvl_ + rounds_[key] - 1);
                    }
                }
                wait(120);
                return;
            }
            if (const instance* exit = e_.first("ba_result_but_exit")) tap(exit->x, exit->y, 30);
            return;
        }
        // Touch the first charged member, one each other frame.
        double crew_x = 0, hurt = 0;
        int crew = 0;
        for (instance_id id : e_.snapshot(e_.types.find("cha_player_parent"))) {
            const auto* u = e_.find<battle::unit>(id);
            if (!u || u->cha_state == battle::cha_state_dying || u->is_ghost == 1) continue;
            if (u->atk_rdy == 1 && u->bullet_left > 0 && u->cha_state == battle::cha_state_idle) {
                tap(u->x, u->y - 16, 1);
                return;
            }
            crew_x += u->formation_x;
            crew += 1;
            if (u->max_hp > 0 && u->current_hp < 0.6 * u->max_hp) hurt += 1;
        }
        if (crew == 0) return;
        // An item when the crew is hurt, one a second at most.
        if (hurt > 0 && in_scene_ % 30 == 0)
            for (instance_id id : e_.snapshot(e_.types.find("ba_but_item")))
                if (const instance* b = e_.get(id); b && b->image_alpha >= 1) {
                    tap(b->x, b->y, 2);
                    return;
                }
        // The formation toward the enemies: a hold on the move button of their side.
        if (in_scene_ % 20 != 0) return;
        double enemy_x = 0;
        int enemies = 0;
        for (instance_id id : e_.snapshot(e_.types.find("cha_enemy_parent"))) {
            const auto* u = e_.find<battle::unit>(id);
            if (!u || u->cha_state == battle::cha_state_dying || u->x < 0 || u->x > scene_w || u->y < 0) continue;
            enemy_x += u->x;
            enemies += 1;
        }
        if (enemies == 0) return;
        const double d = enemy_x / enemies - crew_x / crew;
        if (std::abs(d) < 48) return;
        for (instance_id id : e_.snapshot(e_.types.find("ba_but_move"))) {
            const auto* b = e_.find<battle::ba_but_move_data>(id);
            if (!b || !b->visible || (b->move_dir > 0) != (d > 0)) continue;
            const double bx = b->x, by = b->y;
            plan_.push_back([bx, by](engine& e) { e.push_pointer(platform::pointer_edge::press, bx, by); });
            wait(std::min(15, static_cast<int>(std::abs(d) / 4)));
            plan_.push_back([bx, by](engine& e) { e.push_pointer(platform::pointer_edge::release, bx, by); });
            return;
        }
    }

    // ---------------------------------------------------------------- the record

    void count_deaths() {
        if (e_.frame() % 30 != 0) return;
        const auto& list = core::g(e_).crew_data_map_list();
        std::vector<std::string> now;
        for (const auto& r : list) now.push_back(r ? r->cha_prefix : "p_0_none");
        for (size_t i = 0; i < std::min(now.size(), prefixes_.size()); ++i) {
            const bool was_alive = prefixes_[i] != "p_0_none" && prefixes_[i].rfind("p_g_", 0) != 0;
            const bool gone = now[i] == "p_0_none" || now[i].rfind("p_g_", 0) == 0;
            if (was_alive && gone) s_.deaths += 1;
        }
        prefixes_ = std::move(now);
    }
};

bool to_u64(const std::string& s, uint64_t& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return !s.empty() && r.ec == std::errc() && r.ptr == s.data() + s.size();
}

bool write_text(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

}  // namespace

std::string summary::to_json() const {
    nlohmann::json j{{"won", won}, {"lost", lost}, {"days", days}, {"gold", gold},
                     {"deaths", deaths}, {"eggs_bought", eggs_bought}, {"fired", fired},
                     {"frames", frames}, {"end", end}};
    return j.dump(2);
}

int play(engine& e, const options& o, summary& out) {
    player p(e, out, o);
    core::globals& gl = core::g(e);
    const uint64_t start = e.frame();
    out.end = "frames";
    while (e.frame() - start < o.max_frames) {
        if (e.quitting() || e.failed()) {
            out.end = "failure";
            break;
        }
        if (o.until_day && gl.p_data_map.calendar >= *o.until_day) {
            out.end = "day";
            break;
        }
        if (!o.until_scene.empty() && e.scene() == o.until_scene) {
            out.end = "scene";
            break;
        }
        if (!o.until_mission.empty() && campaign::mission_won(e, o.until_mission) && e.scene() == "rm_wm" &&
            !e.any("sc_story_controller")) {
            out.end = "mission";
            break;
        }
        if (p.out_of_crew()) {
            out.end = "no crew";
            break;
        }
        if (p.final_story_over()) {
            out.end = "final story";
            break;
        }
        p.before_frame();
        e.run_frame();
    }
    out.frames = e.frame() - start;
    out.days = gl.p_data_map.calendar;
    out.gold = gl.p_data_map.gold;
    return out.end == "frames" || out.end == "failure" || out.end == "no crew" ? 1 : 0;
}

bool parse_args(int argc, char** argv, options& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--trace") {
            o.trace = true;
            continue;
        }
        const bool has_value = i + 1 < argc;
        const std::string v = has_value ? argv[i + 1] : "";
        uint64_t n = 0;
        if (!has_value) {
            error = a + " needs a value";
            return false;
        }
        if (a == "--save-dir") {
            o.save_dir = v;
        } else if (a == "--data") {
            o.data_dir = v;
        } else if (a == "--seed") {
            if (!to_u64(v, o.seed)) return error = "--seed needs a whole number", false;
        } else if (a == "--until-day") {
            if (!to_u64(v, n)) return error = "--until-day needs a whole number", false;
            o.until_day = static_cast<double>(n);
        } else if (a == "--until-scene") {
            o.until_scene = v;
        } else if (a == "--until-mission") {
            o.until_mission = v;
        } else if (a == "--max-frames") {
            if (!to_u64(v, o.max_frames)) return error = "--max-frames needs a whole number", false;
        } else if (a == "--pass-over") {
            for (size_t at = 0; at <= v.size();) {
                const size_t comma = std::min(v.find(',', at), v.size());
                if (comma > at) o.pass_over.insert(v.substr(at, comma - at));
                at = comma + 1;
            }
        } else if (a == "--summary") {
            o.summary = v;
        } else if (a == "--dump") {
            o.dump = v;
        } else {
            error = "unknown option " + a;
            return false;
        }
        ++i;
    }
    if (o.save_dir.empty()) {
        error = "--save-dir is required";
        return false;
    }
    return true;
}

int run(const options& o) {
    std::error_code ec;
    std::filesystem::create_directories(o.save_dir, ec);
    replay::options r;
    r.save_dir = o.save_dir;
    r.data_dir = o.data_dir;
    r.seed = o.seed;
    engine e;
    replay::configure(e, r);
    app::install_game(e);
    summary s;
    int rc = 1;
    try {
        e.start();
        rc = play(e, o, s);
        e.finish();
    } catch (const std::exception& ex) {
        e.fail(std::string("exception: ") + ex.what());
        s.end = "failure";
        rc = 1;
    }
    if (!o.summary.empty() && !write_text(o.summary, s.to_json())) {
        std::cerr << "autoplay: cannot write " << o.summary << "\n";
        return 2;
    }
    if (!o.dump.empty() && !write_text(o.dump, replay::dump_state(e))) {
        std::cerr << "autoplay: cannot write " << o.dump << "\n";
        return 2;
    }
    std::cout << s.to_json() << "\n";
    return rc;
}

}  // namespace autoplay
