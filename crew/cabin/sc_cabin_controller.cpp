// The cabin's controller: it builds the screen from the records at every visit (the gold bar,
// the bridge with its panels and mascot, one room per record two to a row, the footer, and at
// most one tutorial), scrolls the list, and builds new rooms.
#include "crew/sc_cabin_controller.hpp"

#include <cmath>
#include <nlohmann/json.hpp>

#include "core/globals.hpp"
#include "core/hooks.hpp"
#include "core/saving.hpp"
#include "core/screens/screen_text.hpp"
#include "crew/cabin/cabin_objects.hpp"
#include "crew/cabin_room.hpp"
#include "crew/crew_records.hpp"
#include "platform/engine.hpp"

namespace crew {

namespace {

// Rooms stand two to a row. Room i is at x = (i % 2) * 240 and 220 + (i / 2) * 140 below the
// bridge, so room 5 is at x = 240, 500 below it.
constexpr double room_w = 240, room_h = 140, rooms_below_bridge = 220;
// The list's other depths are taken from this one: the footer's band at + 1, the panels and mascot
// at - 1, the footer's buttons at - 10.
constexpr double depth_rooms = 10000;

// Create builds the whole screen, the global press and release feed the scroll state, step moves
// the list by it, and user event 1 adds a room that has been paid for.
class sc_cabin_controller : public platform::typed<sc_cabin_controller_data> {
public:
    void create(platform::engine& e, platform::instance& self) const override;
    void user(platform::engine& e, platform::instance& self, int n) const override;
    void step(platform::engine& e, platform::instance& self) const override;
    void global_press(platform::engine& e, platform::instance& self) const override {
        auto& c = self.as<sc_cabin_controller_data>();
        // A selected_cabin of -4 means that no room is selected; the scroll helper is told when
        // one is.
        scroll_list_press(e, c.scroll, c.selected_cabin != -4);
    }
    void global_release(platform::engine& e, platform::instance& self) const override {
        scroll_list_release(self.as<sc_cabin_controller_data>().scroll);
    }
    void draw(platform::engine&, platform::instance&, platform::canvas&) const override {}
};

// Counts the entries that are exactly 1, the mark of an unlocked feed or egg.
double count_ones(const std::vector<double>& v) {
    double n = 0;
    for (double x : v) n += x == 1 ? 1 : 0;
    return n;
}

// Makes the room of record i without filling it. It also becomes last_cabin, from which the footer
// and the next new room are placed, so rooms have to be made in index order.
platform::instance& make_room(platform::engine& e, sc_cabin_controller_data& c, int i, double x, double y) {
    auto& r = cabin_make(e, "cabin_cabin", x, y, depth_rooms).as<cabin_room_data>();
    r.my_cabin_i = r.my_crew_i = i;
    c.last_cabin = r.id;
    return r;
}

// Kept apart from make_room so that a caller can set more fields first, as the new room's
// blink_counter.
void fill_room(platform::engine& e, platform::instance& r) { r.type->user(e, r, 0); }

// The new-room button goes at 100 rooms, and the heal-all button takes the middle.
void drop_new_room_at_full_cabin(platform::engine& e, sc_cabin_controller_data& c) {
    if (core::g(e).p_data_map.cabin_total < 100) return;
    if (platform::instance* b = e.get(c.but_new_room)) e.destroy(*b);
    // With the id cleared, later lookups of the button find nothing and are skipped.
    c.but_new_room = platform::none;
    if (platform::instance* h = e.get(c.but_heal_all)) h->x = 240;
}

// Places everything from the y of the last room, so the rooms must be made first. Below 12 rooms
// the main buttons stand 200 under that room and the exit 270; from 12 on the feed-all row pushes
// them to 300 and 370.
void build_footer(platform::engine& e, sc_cabin_controller_data& c) {
    const double total = core::g(e).p_data_map.cabin_total;
    const platform::instance* last = e.get(c.last_cabin);
    // Without any room the controller's own y serves as the starting point.
    const double ly = last ? last->y : c.y;
    double f = ly + 180;
    if (total >= 12) {
        auto& bg = cabin_make(e, "cabin_feed_all_bg", 240, ly + 150, depth_rooms + 1).as<cabin_feed_all_bg_data>();
        // The half width follows the row of feed buttons, 40 apart, with 40 to spare past the
        // outer centres: 5 feeds give 4 * 20 + 40 = 120. With one or two feeds the minimum of 60
        // holds.
        bg.rect_w_half = std::max(60.0, (c.total_feed_unlocked - 1) * 20 + 40);
        c.feed_all_bg = bg.id;
        c.but_select_all = cabin_make(e, "cabin_but_select_all", 240, ly + 180, depth_rooms - 10).id;
        const auto& unlocked = core::g(e).feed_unlocked_list();
        const double t = c.total_feed_unlocked;
        int k = 0;
        for (size_t feed = 0; feed < unlocked.size(); ++feed) {
            if (unlocked[feed] != 1) continue;
            // Centres the row on x = 240: three feeds stand at 200, 240 and 280. The position goes
            // by k, which counts unlocked feeds only, so a locked one leaves no gap.
            auto& b = cabin_make(e, "cabin_but_feed_all", 240 - (t - 1) * 20 + 40 * k, ly + 220, depth_rooms - 10)
                          .as<cabin_but_feed_all_data>();
            b.feed_i = static_cast<double>(feed);
            // The feed pictures start at frame 1, so feed 0 shows frame 1.
            b.image_index = b.feed_i + 1;
            ++k;
        }
        f = ly + 280;
    }
    c.but_crew_record = cabin_make(e, "cabin_but_crew_record", 120, f + 20, depth_rooms - 10).id;
    c.but_new_room = cabin_make(e, "cabin_but_new_room", 240, f + 20, depth_rooms - 10).id;
    // Event 1 works out the first price; until then build_cost is 0.
    if (platform::instance* b = e.get(c.but_new_room)) b->type->user(e, *b, 1);
    c.but_heal_all = cabin_make(e, "cabin_but_heal_all", 380, f + 20, depth_rooms - 10).id;
    c.but_exit = cabin_make(e, "cabin_but_exit_follow", 240, f + 90, depth_rooms - 10).id;
    drop_new_room_at_full_cabin(e, c);
}

// The first tutorial that applies, once a visit.
void show_tutorial(platform::engine& e) {
    core::globals& gl = core::g(e);
    auto& story = gl.story_map();
    // A key that is absent from the story map fails the test, so its tutorial is not shown; the
    // entry has to exist with the value 0.
    auto value_is = [&](const char* key, double v) {
        auto it = story.find(key);
        return it != story.end() && it->second == v;
    };
    auto special_is_1 = [&](const char* key) {
        auto it = gl.special_mi_state_map().find(key);
        return it != gl.special_mi_state_map().end() && it->second == 1;
    };
    bool someone_laid_up = false;
    for (const auto& r : gl.crew_data_map_list()) someone_laid_up = someone_laid_up || (r && r->cabin_current_feed >= 99);
    const char* key = nullptr;
    // The order of the tests is the priority: a later tutorial gets its turn only on a visit where
    // no earlier one applies.
    if (value_is("0tutcab_1", 0))
        key = "0tutcab_1";
    else if (value_is("0tutcab_1c", 0) && special_is_1("01pla1"))
        key = "0tutcab_1c";
    else if (value_is("0tutcab_1b", 0) && gl.p_data_map.total_cleared_block > 3)
        key = "0tutcab_1b";
    else if (value_is("0tutcab_2", 0) && someone_laid_up)
        key = "0tutcab_2";
    if (!key) return;
    if (auto& show = core::core_hooks(e).show_story_overlay) show(e, key, 0, core::scene_height(e) / 2 - 100, 1000);
    // Marked and saved at once, so the next visit goes on to another tutorial.
    story[key] = 1;
    core::save_all(e);
}

void sc_cabin_controller::create(platform::engine& e, platform::instance& self) const {
    auto& c = self.as<sc_cabin_controller_data>();
    core::globals& gl = core::g(e);
    gl.rm_controller = c.id;
    c.selected_cabin = -4;
    // Counted before the footer is built, which takes the band's width and the button positions
    // from it.
    c.total_feed_unlocked = count_ones(gl.feed_unlocked_list());
    c.total_egg_unlocked = count_ones(gl.egg_unlocked_list());

    const double top = e.view.view.y;
    e.create("ui_counter_gold", 0, top);
    // The hull's plating behind the list.
    platform::background_layer& back = e.layer(0);
    back.sprite_name = "spr_bg_cabin";
    back.sprite = e.sprites.find(back.sprite_name);
    back.htiled = back.vtiled = true;
    back.visible = true;

    auto& bridge = e.create("cabin_bridge", 0, top).as<cabin_room_parent_data>();
    bridge.depth = depth_rooms;
    // The bridge is its own bridge at distance 0. It belongs to the scrolling family, so the loop
    // in step that puts objects back by their offset leaves it where it is.
    bridge.my_bridge = bridge.id;
    bridge.offset_y = 0;
    // Has to be set before the first cabin_make, whose objects take their distance from the
    // bridge.
    c.bridge = bridge.id;
    const double by = bridge.y;
    for (const auto& [kind, dy] : {std::pair{"dom", 34.0}, std::pair{"crew", 78.0}}) {
        auto& p = cabin_make(e, "cabin_panel_crew", 280, by + dy, depth_rooms - 1).as<cabin_panel_crew_data>();
        // The kind is set before event 0 is sent to the panel.
        p.my_type = kind;
        p.type->user(e, p, 0);
    }
    cabin_make(e, "cabin_quorl", 104, by + 182, depth_rooms - 1);

    const int n = static_cast<int>(gl.p_data_map.cabin_total);
    c.bridge_y_max = by;
    // The furthest up the bridge may go. A half-filled row counts as a whole one: 11 and 12 rooms
    // both give 6 rows. With by = 0 and a view 800 high that is -220 - 7 * 140 + 800 - 270 = -670.
    // Event 1 lowers it by the same 140 for each new row.
    c.bridge_y_min = by - rooms_below_bridge - (std::ceil(n / 2.0) + 1) * room_h + e.view.view.h - 20 - 250;

    const int records = static_cast<int>(gl.crew_data_map_list().size());
    // Bounded by both counts, so a cabin_total larger than the list makes no room without a
    // record; the difference is logged below.
    for (int i = 0; i < n && i < records; ++i)
        fill_room(e, make_room(e, c, i, (i % 2) * room_w, by + rooms_below_bridge + (i / 2) * room_h));
    if (n != records) e.log("[cabin] cabin_total " + std::to_string(n) + " but " + std::to_string(records) + " records");

    build_footer(e, c);
    show_tutorial(e);
}

void sc_cabin_controller::step(platform::engine& e, platform::instance& self) const {
    auto& c = self.as<sc_cabin_controller_data>();
    if (c.scroll.stepping != 1) return;
    // Moves the whole family first, bridge included; the limits are then checked on the bridge
    // alone.
    scroll_list_move(e, "cabin_room_parent", scroll_list_step(e, c.scroll));
    platform::instance* bridge = e.get(c.bridge);
    if (!bridge) return;
    if (const auto held = scroll_list_clamp(bridge->y, c.bridge_y_min, c.bridge_y_max)) {
        bridge->y = *held;
        e.with_each("cabin_room_parent", [&](platform::instance& o) {
            // Positions are set anew from the stored offsets instead of being shifted back, so the
            // list cannot drift apart at its ends.
            o.y = bridge->y + o.as<cabin_room_parent_data>().offset_y;
        });
    }
}

// 1: one more room, after the player paid for it.
void sc_cabin_controller::user(platform::engine& e, platform::instance& self, int n) const {
    if (n != 1) return;
    auto& c = self.as<sc_cabin_controller_data>();
    core::globals& gl = core::g(e);
    // The new record's index is the old list size, so it must be read before the record is added.
    cabin_add_new_crew(e, static_cast<int>(gl.crew_data_map_list().size()), "p_0_none", 0);
    gl.p_data_map.cabin_total += 1;
    core::save_all(e);
    const platform::instance* last = e.get(c.last_cabin);
    // Without a last room, lx counts as the right column, so the new room opens a row on the left.
    const double lx = last ? last->x : room_w, ly = last ? last->y : c.y;
    double x = 0, y = ly + room_h;
    // A last room in the left column leaves the place beside it free: the row exists already, and
    // neither the footer nor the scroll limit changes.
    if (lx < 240) {
        x = lx + room_w;
        y = ly;
    } else {
        c.bridge_y_min -= room_h;
        e.with_each("cabin_footer_parent", [](platform::instance& o) {
            o.y += room_h;
            // The offset has to move with y, or the next clamp in step would pull the footer back
            // up over the new row.
            o.as<cabin_room_parent_data>().offset_y += room_h;
        });
    }
    // cabin_total has already been raised, so the index is one less: going from 12 to 13 rooms
    // makes room 12.
    auto& r = make_room(e, c, static_cast<int>(gl.p_data_map.cabin_total) - 1, x, y).as<cabin_room_data>();
    r.blink_counter = 10;
    fill_room(e, r);
    // Sets the price of the following room, before the button is dropped if this was the 100th.
    if (platform::instance* b = e.get(c.but_new_room)) b->type->user(e, *b, 1);
    drop_new_room_at_full_cabin(e, c);
}

}  // namespace

std::string sc_cabin_controller_data::dump_fields() const {
    return nlohmann::json{{"selected_cabin", selected_cabin},
                          {"start_drag", scroll.start_drag},
                          {"mouse_y_speed", scroll.mouse_y_speed},
                          {"bridge_y_min", bridge_y_min},
                          {"bridge_y_max", bridge_y_max},
                          {"total_feed_unlocked", total_feed_unlocked},
                          {"total_egg_unlocked", total_egg_unlocked}}
        .dump();
}

void install_cabin_controller(platform::engine& e) {
    e.types.add<sc_cabin_controller>("sc_cabin_controller", "");
}

}  // namespace crew
