/*
 * Builds the row of item buttons from the carried inventory, applies a pressed item to the crew in
 * play, and shifts the crew formation sideways. ba_reload_item creates a button, gives it its
 * number and then calls its setup event, which looks up the record and category that a later press
 * needs. A button's image_alpha doubles as its lock: below 1 it ignores presses until its timer
 * restores it. Other battle code can reach these functions through the hooks that install_ba_items
 * puts into battle_links.
 */
#include "battle/items/ba_items.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>

#include <nlohmann/json.hpp>

#include "battle/ba_globals.hpp"
#include "battle/registries.hpp"
#include "battle/units/status_effects.hpp"
#include "battle/units/unit.hpp"
#include "core/globals.hpp"

namespace battle {

namespace {

constexpr int user_setup = 0;
constexpr int timer_enable = 1;
constexpr int timer_mirror = 0;
constexpr double item_depth = 5000;

// Without a scene definition the layout sums use 480 by 854.
double scene_w(platform::engine& e) { return e.scene_definition() ? e.scene_definition()->width : 480; }
double scene_h(platform::engine& e) { return e.scene_definition() ? e.scene_definition()->height : 854; }

// The battle has ended once its result screen stands or the game is over: controls are dead.
bool battle_over(platform::engine& e) { return core::g(e).game_over == 1 || e.any("ba_result_screen"); }

// Drops everything but letters, so a prefix such as "atk_2" gives the category "atk". The cast
// matters because std::isalpha is undefined for negative char values.
std::string letters_of(const std::string& s) {
    std::string out;
    for (char ch : s)
        if (std::isalpha(static_cast<unsigned char>(ch))) out += ch;
    return out;
}

void glow_on(platform::engine& e, const unit& u) {
    platform::instance& glow = e.create("efx_stat_glow", u.x, u.y);
    glow.my_creator = u.id;
    glow.depth = u.depth - 1;
}

// Scales each boost by the unit's own stat: with item_efx 20 and stat_atk 50, pct is 0.2 and the
// unit gains 10. The "move" category uses the shared move_spd instead, and "heal" has no duration.
// An id whose unit is gone is skipped, and an unlisted category changes nothing.
void apply_item(platform::engine& e, const std::string& category, const core::item_record& item) {
    const double d = item.item_duration * 30, pct = item.item_efx / 100;
    const ba_globals& b = ba(e);
    const std::vector<platform::instance_id> crew = b.cha_inplay_list;
    for (platform::instance_id id : crew) {
        auto* u = e.find<unit>(id);
        if (!u) continue;
        if (category == "atk") {
            glow_on(e, *u);
            cha_add_stat(e, id, "atk_up", d, u->stat_atk * pct);
        } else if (category == "def") {
            glow_on(e, *u);
            cha_add_stat(e, id, "def_up", d, u->stat_def * pct);
        } else if (category == "spd") {
            glow_on(e, *u);
            cha_add_stat(e, id, "spd_up", d, u->stat_spd * pct);
        } else if (category == "heal") {
            ba_heal_unit(e, *u, u->max_hp * pct);
        } else if (category == "move") {
            glow_on(e, *u);
            cha_add_stat(e, id, "move_up", d, b.move_spd * pct);
        }
    }
}

class ba_but_item : public platform::typed<ba_but_item_data> {
public:
    void create(platform::engine& e, platform::instance& self) const override {
        self.sprite_index = e.sprites.find("spr_item");
        self.image_xscale = self.image_yscale = 2;
        self.image_speed = 0;
    }
    void user(platform::engine& e, platform::instance& self, int n) const override {
        if (n != user_setup) return;
        auto& b = self.as<ba_but_item_data>();
        // Set before the range check, so the picture index follows item_i even for an unknown
        // number. In that case my_category stays empty, and press ignores the button.
        b.image_index = b.item_i;
        const auto& items = e.state<core::data_tables>().base_item_map_list();
        if (b.item_i < 0 || b.item_i >= static_cast<int>(items.size())) return;  // an unknown number does nothing
        b.item_map = items[b.item_i];
        b.my_category = letters_of(b.item_map.item_prefix);
    }
    void press(platform::engine& e, platform::instance& self) const override {
        auto& b = self.as<ba_but_item_data>();
        if (b.image_alpha < 1 || b.my_category.empty() || battle_over(e)) return;
        e.log("item used " + b.item_map.item_prefix);
        for (platform::instance_id id : e.snapshot(e.types.find("ba_but_item"))) {
            auto* other = e.find<ba_but_item_data>(id);
            if (!other || other->my_category != b.my_category) continue;
            // Locks every button of this category, the pressed one included, until its timer
            // fires. A duration of 5 at a frame_rate of 60 sets the timer to 300.
            other->image_alpha = other->disabled_alpha;
            other->set_timer(timer_enable, b.item_map.item_duration * e.frame_rate);
        }
        // Has to come before the destroy below, because the category and record passed here live
        // inside this button.
        apply_item(e, b.my_category, b.item_map);
        auto& inv = core::g(e).inventory_item_list();
        // Erases a single matching entry, so a second carried item of the same number stays in the
        // inventory.
        if (auto it = std::find(inv.begin(), inv.end(), static_cast<double>(b.item_i)); it != inv.end())
            inv.erase(it);
        e.destroy(b);
    }
    void timer(platform::engine&, platform::instance& self, int k) const override {
        if (k == timer_enable) self.image_alpha = 1;
    }
};

class ba_but_move : public platform::typed<ba_but_move_data> {
public:
    void create(platform::engine& e, platform::instance& self) const override {
        self.sprite_index = e.sprites.find("spr_ba_but_move");
        self.image_alpha = 0.5;
        self.image_xscale = self.image_yscale = 2;
        // move_dir is assigned after create returns, so the mirroring waits for a timer; here it
        // would still read the default 1. For a left button the scale then goes from 2 to -2.
        self.set_timer(timer_mirror, 1);
    }
    void timer(platform::engine&, platform::instance& self, int k) const override {
        if (k == timer_mirror) self.image_xscale *= self.as<ba_but_move_data>().move_dir;
    }
    void step(platform::engine& e, platform::instance& self) const override {
        self.visible = core::g(e).p_data_map.control_option == "but";
    }
    void hold(platform::engine& e, platform::instance& self) const override {
        if (core::g(e).p_data_map.control_option != "but" || e.any("ba_result_screen")) return;
        ba_move_player_formation(e, self.as<ba_but_move_data>().move_dir);
    }
};

}  // namespace

std::string ba_but_item_data::dump_fields() const {
    return nlohmann::json{{"item_i", item_i}, {"slot_i", slot_i}, {"my_category", my_category}}.dump();
}

std::string ba_but_move_data::dump_fields() const { return nlohmann::json{{"move_dir", move_dir}}.dump(); }

void ba_reload_item(platform::engine& e) {
    for (platform::instance_id id : e.snapshot(e.types.find("ba_but_item")))
        if (platform::instance* i = e.get(id)) e.destroy(*i);
    // Works on a copy of the list, so the count and the indexes below stay fixed while buttons are
    // created.
    const std::vector<double> inv = core::g(e).inventory_item_list();
    const int n = static_cast<int>(inv.size());
    for (int i = 0; i < n; ++i) {
        // With three items in a scene 480 wide the buttons land at 176, 240 and 304.
        const double x = scene_w(e) / 2 - (n - 1) / 2.0 * 64 + i * 64;
        auto& b = e.create("ba_but_item", x, scene_h(e) / 2 + 288).as<ba_but_item_data>();
        b.depth = item_depth;
        b.slot_i = i;
        b.item_i = static_cast<int>(inv[i]);
        // The setup event reads item_i, so it must follow the assignment above.
        b.type->user(e, b, user_setup);
    }
}

void ba_move_player_formation(platform::engine& e, double dir) {
    ba_globals& b = ba(e);
    if (!e.any("cha_player_parent") || core::g(e).game_over == 1 || b.cha_inplay_list.empty()) return;
    std::vector<unit*> crew;
    // Ids without a living unit are left out, so they cannot affect the edge test.
    for (platform::instance_id id : b.cha_inplay_list)
        if (auto* u = e.find<unit>(id)) crew.push_back(u);
    if (crew.empty()) return;
    double lo = crew.front()->formation_x, hi = lo;
    for (const unit* u : crew) {
        lo = std::min(lo, u->formation_x);
        hi = std::max(hi, u->formation_x);
    }
    double step = 0;
    if (dir == 1) {
        // The edge is tested before the step, so the outermost member may end up to one step past
        // 480; the next move right is then refused. The left edge at 0 works the same way.
        if (hi <= 480) {
            b.formation_dir = 1;
            step = b.move_spd + b.move_spd_bonus;
        }
    } else if (lo >= 0) {
        b.formation_dir = -1;
        step = -(b.move_spd + b.move_spd_bonus);
    }
    for (unit* u : crew) {
        // Every member's formation place moves, but only idle members are put on it and turned to
        // formation_dir. At an edge step stays 0, and idle members are still snapped to their
        // place.
        u->formation_x += step;
        if (u->cha_state != cha_state_idle) continue;
        u->x = u->formation_x;
        u->image_xscale = std::abs(u->image_xscale) * b.formation_dir;
    }
}

void install_ba_items(platform::engine& e) {
    e.types.add<ba_but_item>("ba_but_item", "");
    e.types.add<ba_but_move>("ba_but_move", "");
    battle_links& l = links(e);
    l.ba_reload_item = [](platform::engine& en, platform::instance&) { ba_reload_item(en); };
    l.make_move_button = [](platform::engine& en, double x, double y, double dir, double depth) {
        auto& m = en.create("ba_but_move", x, y).as<ba_but_move_data>();
        m.move_dir = dir;
        m.depth = depth;
    };
    l.ba_move_player_formation = ba_move_player_formation;
}

}  // namespace battle
