// The cabin's rooms and what lives in them: the room (`cabin_cabin`) with its opening, meal
// display, egg placement and firing; the walking member (`cabin_crew`); the food
// (`cabin_feed`); the feed-all checkbox (`cabin_checkbox`).
#include <cmath>
#include <string>

#include "core/globals.hpp"
#include "core/input_guard.hpp"
#include "core/screens/screen_text.hpp"
#include "core/sound.hpp"
#include "crew/cabin/cabin_objects.hpp"
#include "crew/cabin_crew.hpp"
#include "crew/cabin_room.hpp"
#include "crew/cabin_stat_view.hpp"
#include "crew/crew_records.hpp"
#include "crew/feeding.hpp"
#include "crew/sc_cabin_controller.hpp"
#include "crew/stat_derivation.hpp"
#include "platform/fonts.hpp"

namespace crew {

namespace {

// Smaller depths lie in front, so an open room at 9000, with its pieces at 8999 and 8998, covers
// each closed room at 10000.
constexpr double depth_closed = 10000, depth_open = 9000;
constexpr platform::colour dark_grey{64, 64, 64};

bool contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

// Clearing the id matters as much as the destroying: later tests such as e.exists(r.my_check_box)
// then see an empty slot. An id whose instance is already gone is simply cleared.
void destroy_id(platform::engine& e, platform::instance_id& id) {
    if (platform::instance* o = e.get(id)) e.destroy(*o);
    id = platform::none;
}

void set_depth(platform::engine& e, platform::instance_id id, double depth) {
    if (platform::instance* o = e.get(id)) o->depth = depth;
}

// The room's depths, and those of its member, food and add-crew button one step in front each.
void room_depths(platform::engine& e, cabin_room_data& r, double depth) {
    r.depth = depth;
    set_depth(e, r.my_crew, depth - 1);
    set_depth(e, r.my_feed_obj, depth - 2);
    set_depth(e, r.but_add_crew, depth - 1);
}

// Controls laid out over the other column of the room's row: fewer than 6 in one row, else two.
platform::point control_place(const cabin_room_data& r, int k, int t, double row_gap, double one_row_dy,
                              double two_rows_dy) {
    // Six or more controls split into two rows, the first taking the odd one: t = 7 gives 4 and 3.
    // The caller passes t of at least 1, since it calls this once per unlocked item; t = 0 would
    // divide by zero below.
    const int per_row = t < 6 ? t : (t + 1) / 2;
    // The wrap at 480 is applied to the row's start, not to each control, so a row stays in one
    // piece. With r.x = 240 and four per row, 600 - 60 = 540 wraps to 60, and the controls stand
    // at 60, 100, 140 and 180, centred on 120.
    const double start = std::fmod((r.x + 360) - (per_row - 1) * 20, 480.0);
    const double y0 = r.y + (t < 6 ? one_row_dy : two_rows_dy);
    return {start + 40 * (k % per_row), y0 + row_gap * (k / per_row)};
}

// Dims the buttons without asking which room they belong to. It finds nothing when no panel is
// open, as when a ticked checkbox feeds a closed room. The release handlers of both buttons
// consult cabin_enabled before acting.
void disable_feed_and_fire(platform::engine& e) {
    e.with_each("cabin_but_feed", [](platform::instance& b) { b.image_alpha = 0.3; });
    e.with_each("cabin_but_fire", [](platform::instance& b) { b.image_alpha = 0.5; });
}

// Builds the controls for a room with a member. A first pass counts the unlocked feeds, because
// control_place needs the total to centre the rows; a second pass creates the buttons.
void open_member_panel(platform::engine& e, cabin_room_data& r) {
    const double cx = std::fmod(r.x + 360, 480.0);
    cabin_make(e, "cabin_feed_notice", cx, r.y + 10, depth_open - 10);
    const auto& unlocked = core::g(e).feed_unlocked_list();
    int t = 0;
    for (double u : unlocked) t += u == 1 ? 1 : 0;
    int k = 0;
    for (size_t feed = 0; feed < unlocked.size(); ++feed) {
        // Locked feeds leave no gap: k advances for unlocked ones alone, while feed_i keeps the
        // index in the full list. With feeds 0 and 3 unlocked, the places are 0 and 1 but feed_i
        // is 0 and 3.
        if (unlocked[feed] != 1) continue;
        const platform::point p = control_place(r, k++, t, 40, 60, 40);
        auto& b = e.create("cabin_but_feed", p.x, p.y).as<cabin_but_feed_data>();
        b.depth = depth_open - 10;
        b.feed_i = static_cast<double>(feed);
        b.image_index = b.feed_i + 1;
        b.my_cabin = r.id;
        b.my_crew = r.my_crew;
        b.my_crew_i = r.my_crew_i;
    }
    auto& fire = e.create("cabin_but_fire", cx, r.y + 120).as<cabin_but_feed_data>();
    fire.depth = depth_open - 11;
    fire.my_cabin = r.id;
    fire.my_crew = r.my_crew;
    fire.my_crew_i = r.my_crew_i;
    if (contains(r.cha_prefix, "p_s")) fire.image_alpha = 0.5;  // heroes cannot be fired
    // This has to come after the buttons are created, since it touches existing instances only. A
    // my_feed_i of -4 means the room has no meal, so any other value leaves the panel visible but
    // dimmed.
    if (r.my_feed_i != -4 || contains(r.cha_prefix, "p_g_")) disable_feed_and_fire(e);
}

// Builds the egg buttons for an empty room, with the same two passes as the member panel. An
// unlocked egg gets its button even when none is in stock. The picture frame is the egg index
// itself, whereas feed buttons use the index plus one.
void open_egg_choice(platform::engine& e, cabin_room_data& r) {
    const auto& unlocked = core::g(e).egg_unlocked_list();
    int t = 0;
    for (double u : unlocked) t += u == 1 ? 1 : 0;
    int k = 0;
    for (size_t egg = 0; egg < unlocked.size(); ++egg) {
        if (unlocked[egg] != 1) continue;
        const platform::point p = control_place(r, k++, t, 50, 60, 40);
        auto& b = e.create("cabin_but_egg", p.x, p.y).as<cabin_but_egg_data>();
        b.depth = depth_open - 10;
        b.egg_i = static_cast<double>(egg);
        b.image_index = b.egg_i;
        b.my_cabin = r.id;
        // Event 0 looks up the stock by egg_i, so it must run after that field is set.
        b.type->user(e, b, 0);
    }
}

// Returns the room to its closed state and drops any pending close. Setting the controller's
// selected_cabin to -4 is what makes cabin_room_is_open false, so that members, checkboxes and
// add-crew buttons take presses again. The panel controls are destroyed by type, which suits a
// screen with one open room at a time.
void close_room(platform::engine& e, cabin_room_data& r) {
    r.selected = -1;
    r.close_frame = -1;
    if (sc_cabin_controller_data* c = cabin_controller(e)) c->selected_cabin = -4;
    room_depths(e, r, depth_closed);
    for (const char* type : {"cabin_but_feed", "cabin_but_fire", "cabin_arrow", "cabin_but_egg", "cabin_feed_notice"})
        e.with_each(type, [&](platform::instance& o) { e.destroy(o); });
}

class cabin_cabin : public platform::typed<cabin_room_data> {
public:
    // The picture does not animate: its frame tells the room's state, 0 without a meal and 1 to 4
    // according to the meal, as set in eat_and_show_food.
    void create(platform::engine& e, platform::instance& self) const override {
        self.sprite_index = e.sprites.find("spr_cabin_cabin");
        self.image_speed = 0;
    }
    void user(platform::engine& e, platform::instance& self, int n) const override;
    void step(platform::engine& e, platform::instance& self) const override {
        auto& r = self.as<cabin_room_data>();
        // A close_frame of -1 means no close is pending. A release in frame 100 stores 100; a step
        // still in frame 100 returns here, and the step of frame 101 closes the room. Event 1 may
        // have closed it in between, which resets the field.
        if (r.close_frame < 0 || static_cast<double>(e.frame()) <= r.close_frame) return;
        r.close_frame = -1;
        if (r.selected != -1) {
            r.selected = -1;
            user(e, self, 1);
        }
    }
    // The closing watch: a release outside the open room's strip closes it in the next frame's
    // step, after any popup answer of this release has reached its button.
    void global_release(platform::engine& e, platform::instance& self) const override {
        auto& r = self.as<cabin_room_data>();
        if (r.selected == -1) return;
        const double py = e.pointer_y();
        // Only the height is compared, because the open room's controls lie in the other column of
        // the same strip; testing x as well would close the room when one of them is used. Both
        // edges, r.y and r.y + 140, count as inside.
        if (py < r.y || py > r.y + 140) r.close_frame = static_cast<double>(e.frame());
    }
    void draw(platform::engine& e, platform::instance& self, platform::canvas& c) const override;

private:
    void fill(platform::engine& e, cabin_room_data& r) const;
    void eat_and_show_food(platform::engine& e, cabin_room_data& r) const;
};

// Rebuilds the room from its crew record, either as an empty room with an add-crew button or with
// a member. It creates new objects without removing old ones, so events 3 and 4 destroy theirs
// before calling it.
void cabin_cabin::fill(platform::engine& e, cabin_room_data& r) const {
    cabin_join_list(e, r);
    // The record is loaded first, since the stat call after it takes the prefix, level and offsets
    // held in the room.
    cha_plug_data(e, r, r.my_cabin_i);
    cha_plug_stat(e, r, r.cha_prefix, r.stat_lvl, r.stat_hp_cabin_offset, r.stat_atk_cabin_offset,
                  r.stat_def_cabin_offset);
    r.image_index = 0;
    if (r.cha_prefix == "p_0_none") {
        r.flag_no_stat_bar = 1;
        auto& b = cabin_make(e, "cabin_but_add_crew", r.x + 120, r.y + 100, r.depth - 1).as<cabin_but_add_crew_data>();
        b.my_cabin = r.id;
        r.but_add_crew = b.id;
        // An empty room stops here, without a member, bars, food or checkbox. This is why event 3
        // clears my_feed_i itself.
        return;
    }
    r.flag_no_stat_bar = contains(r.cha_prefix, "egg") ? 1 : 0;
    auto& m = cabin_make(e, "cabin_crew", r.x + 120, r.y + 130, r.depth - 1).as<cabin_crew_data>();
    m.my_cabin = r.id;
    m.my_crew_i = r.my_crew_i;
    r.my_crew = m.id;
    // The member reads its record through my_crew_i and takes its walking range from its present
    // x, so both must be in place before this event.
    m.type->user(e, m, 0);
    cabin_plug_cabin_bar_scale(e, r);
    cabin_update_stat_txt(e, r);
    // Runs last because a meal moves, stops or hides the member, which must exist and have had its
    // event 0, or its walk timer would be set again.
    eat_and_show_food(e, r);
}

// Serves two uses: with tar_feed_i set it gives that meal and then shows it; with -4 it only shows
// the meal already on record.
void cabin_cabin::eat_and_show_food(platform::engine& e, cabin_room_data& r) const {
    if (r.cha_prefix == "p_0_none") return;
    if (r.tar_feed_i != -4) cabin_meal(e, r, static_cast<int>(r.tar_feed_i));
    // The request is used up here, so a later call for display does not feed the member again.
    r.tar_feed_i = -4;
    // The meal shown is read back from the record after cabin_meal, not copied from the request.
    // The room's own field serves when it has no cha_data_map.
    r.my_feed_i = r.cha_data_map ? r.cha_data_map->cabin_current_feed : r.cabin_current_feed;
    cabin_crew_data* m = cabin_room_member(e, r);
    if (r.my_feed_i != -4) {
        r.image_index = 1;
        // An earlier food object goes first, so that the room holds one at most.
        destroy_id(e, r.my_feed_obj);
        // The member moves 30 to the left to make space, from r.x + 120 to r.x + 90, which puts
        // the food at r.x + 122. Without a member the food stands at r.x + 152.
        const double mx = m ? r.x + 90 : r.x + 120, my = m ? m->y : r.y + 130;
        if (m) {
            m->x = mx;
            // A positive scale faces the member right, towards the food. The speed and timer lines
            // then end its walk, including the timer its event 0 has just started.
            m->image_xscale = std::abs(m->image_xscale);
            m->set_speed(0);
            m->set_timer(0, 0);
            m->expression = 0;
        }
        auto& food = cabin_make(e, "cabin_feed", mx + 32, my - 32, (m ? m->depth : r.depth - 1) - 1);
        // Sprite names count from 1: feed 0 uses spr_cabin_feed_1 and feed 99 uses
        // spr_cabin_feed_100.
        food.sprite_index = e.sprites.find("spr_cabin_feed_" + platform::format_number(r.my_feed_i + 1));
        r.my_feed_obj = food.id;
        // 99 is the sick state and 100 the injured one, as the captions in draw show. They share
        // the meal field, so a laid-up member counts as having a meal and gets no checkbox.
        const bool laid_up = r.my_feed_i == 99 || r.my_feed_i == 100;
        if (r.my_feed_i == 0 || laid_up) {
            r.image_index = r.my_feed_i == 0 ? 2 : r.my_feed_i == 99 ? 3 : 4;
            food.x = r.x + 50;
            food.y = r.y + 50;
            // cabin_make measured offset_y at the first place. For a member at r.y + 130 that was
            // r.y + 98, so after the move to r.y + 50 the old offset would be 48 too large;
            // joining again measures it anew.
            cabin_join_list(e, food.as<cabin_room_parent_data>());
            if (m) m->visible = false;
        }
        if (r.my_feed_i == 2) food.image_speed = 0.2;
        disable_feed_and_fire(e);
        // With a meal shown the room must not be fed again, so its checkbox goes along with the
        // use of the buttons.
        destroy_id(e, r.my_check_box);
    }
    const bool feedable = r.cha_prefix != "p_0_none" && !contains(r.cha_prefix, "egg") && !contains(r.cha_prefix, "p_g_");
    // The checkbox needs a cabin_total of at least 12 and a member that is neither an egg nor a
    // "p_g_" kind. The exists test keeps repeated calls from stacking a second box on the first.
    if (feedable && core::g(e).p_data_map.cabin_total >= 12 && r.my_feed_i == -4 && !e.exists(r.my_check_box)) {
        auto& box = cabin_make(e, "cabin_checkbox", r.x + 18, r.y + 122, r.depth - 3).as<cabin_checkbox_data>();
        box.my_cabin = r.id;
        r.my_check_box = box.id;
    }
}

// 0 fill, 1 show `selected`, 2 eat and show the food, 3 fire, 4 place the chosen egg.
void cabin_cabin::user(platform::engine& e, platform::instance& self, int n) const {
    auto& r = self.as<cabin_room_data>();
    switch (n) {
        case 0:
            fill(e, r);
            break;
        case 1: {
            // The caller sets selected before sending this event: -1 closes, 1 opens the member
            // panel and 2 the egg choice. Opening also registers the room with the controller,
            // which blocks the other rooms, and stops the list's scrolling.
            sc_cabin_controller_data* c = cabin_controller(e);
            if (r.selected == -1) {
                close_room(e, r);
                break;
            }
            if (c) {
                c->selected_cabin = r.my_cabin_i;
                scroll_list_stop(c->scroll);
            }
            r.close_frame = -1;
            room_depths(e, r, depth_open);
            if (r.selected == 1) open_member_panel(e, r);
            if (r.selected == 2) open_egg_choice(e, r);
            break;
        }
        case 2:
            eat_and_show_food(e, r);
            break;
        case 3:
            // The record is emptied before fill reads it, and the old member, food and checkbox
            // are destroyed before fill can overwrite their ids.
            cabin_replace_crew(e, r.my_crew_i, "p_0_none", 0);
            destroy_id(e, r.my_crew);
            destroy_id(e, r.my_feed_obj);
            destroy_id(e, r.my_check_box);
            r.my_feed_i = -4;
            fill(e, r);
            // Closing comes after fill, so that room_depths also takes the new add-crew button
            // back, from 8999 to 9999.
            r.selected = -1;
            user(e, self, 1);
            break;
        case 4:
            destroy_id(e, r.but_add_crew);
            // Egg kinds count from 1, so tar_egg_i 2 becomes "p_3_egg". The add-crew button is
            // removed above because fill creates a member without looking for one.
            cabin_replace_crew(e, r.my_cabin_i, "p_" + platform::format_number(r.tar_egg_i + 1) + "_egg", 1);
            fill(e, r);
            r.selected = -1;
            user(e, self, 1);
            break;
        default:
            break;
    }
}

// A stat bar: its frame, its fill growing up from the bottom by the scale, and its cap.
void draw_bar(platform::engine& e, platform::canvas& c, double x, double y, double size, double scale, bool warn) {
    const double h = 40 * size;
    c.draw_sprite(e.sprites.find("spr_cabin_bar_frame"), 0, x, y, size, size);
    c.draw_sprite(e.sprites.find("spr_cabin_bar_fill"), 0, x, y + h, size, -size * scale);
    c.draw_sprite(e.sprites.find(warn ? "spr_cabin_bar_cap_warn" : "spr_cabin_bar_cap"), 0, x, y + h - h * scale, size,
                  size);
}

// Draws the room in its open or closed form. Skipping a room off the screen also holds its blink,
// since blink_counter is counted down here.
void cabin_cabin::draw(platform::engine& e, platform::instance& self, platform::canvas& c) const {
    if (cabin_off_screen(e, self)) return;
    auto& r = self.as<cabin_room_data>();
    platform::font_registry& fonts = platform::fonts(e);
    const bool open = r.selected != -1;
    const double x = r.x, y = r.y;
    // The open room lies in front of the closed ones, so this shade darkens them and leaves its
    // own picture, drawn afterwards, bright. The strip is shaded twice: 0.3 * 0.3 = 0.09 of what
    // was there remains visible, which sets the controls off.
    if (open) {
        const platform::view_rect& v = e.view.view;
        c.fill_rect(v.x, v.y, v.x + v.w, v.y + v.h, platform::colour::black(), 0.7);
        c.fill_rect(0, y, 479, y + 140, platform::colour::black(), 0.7);
    }
    c.draw_sprite(r.sprite_index, r.image_index, x, y);
    platform::text_style number;
    number.font = fonts.find("font_large");
    number.h = platform::halign::center;
    number.col = dark_grey;
    number.alpha = 0.5;
    c.draw_text(x + 200, y + 5, std::to_string(r.my_cabin_i + 1), number);
    if (open) {
        // Large bars, the stat table and the experience bar appear for a member only; an egg or an
        // empty room has flag_no_stat_bar at 1.
        if (r.flag_no_stat_bar == 0) {
            draw_bar(e, c, x + 20, y + 40, 2, r.cabin_bar_scale_1, r.c_bar_f_num_1 == 1);
            draw_bar(e, c, x + 60, y + 40, 2, r.cabin_bar_scale_2, r.c_bar_f_num_2 == 1);
            draw_bar(e, c, x + 100, y + 40, 2, r.cabin_bar_scale_3, r.c_bar_f_num_3 == 1);
            c.fill_round_rect(x + 140, y + 5, x + 235, y + 135, 6, platform::colour::black(), 0.7);
            platform::text_style st;
            st.font = fonts.find("font_small");
            st.line_sep = 15;
            c.draw_text(x + 150, y + 10, r.txt_stat_title, st);
            st.h = platform::halign::right;
            c.draw_text(x + 225, y + 10, r.txt_stat_value, st);
            c.draw_sprite(e.sprites.find("spr_cabin_exp_frame"), 0, x + 190, y + 133);
            c.draw_sprite(e.sprites.find("spr_cabin_exp_fill"), 0, x + 190, y + 133, r.crew_exp_bar_scale, 1.2);
        }
        c.outline_rect(0, y, 479, y + 140, platform::colour{0, 255, 255});
    } else {
        if (r.flag_no_stat_bar == 0) {
            draw_bar(e, c, x + 20, y + 25, 1, r.cabin_bar_scale_1, r.c_bar_f_num_1 == 1);
            draw_bar(e, c, x + 40, y + 25, 1, r.cabin_bar_scale_2, r.c_bar_f_num_2 == 1);
            draw_bar(e, c, x + 60, y + 25, 1, r.cabin_bar_scale_3, r.c_bar_f_num_3 == 1);
        }
        // The captions belong to the closed view; opening the room replaces them with the stat
        // table.
        if (r.my_feed_i == 99 || r.my_feed_i == 100) {
            platform::text_style st;
            st.font = core::g(e).lang_font;
            st.h = platform::halign::center;
            st.v = platform::valign::bottom;
            const char* text = r.my_feed_i == 99
                                   ? core::lang_text(e, "[Sick]#recover in 1 turn", "[生病]#1回合后康复", "[生病]#1回合後康復")
                                   : core::lang_text(e, "[Injured]#recover in 1 turn", "[伤患]#1回合后康复", "[傷患]#1回合後康復");
            c.draw_text(x + 140, y + 100, text, st);
        }
    }
    if (r.blink_counter > 0) {
        // White shows on odd counts and nothing on even ones, so a counter of 5 gives three
        // flashes, at 5, 3 and 1. It falls by one per draw.
        const bool odd = static_cast<long long>(r.blink_counter) % 2 == 1;
        c.white_flash(r.sprite_index, r.image_index, x, y, 1, 1, 0, odd ? 1 : 0);
        r.blink_counter -= 1;
    }
}

// The member figure of a room: it fills itself from the crew record, walks about until a meal
// stops it, and opens its room when pressed. An egg uses the same type but gets no walk timer and
// ignores presses.
class cabin_crew : public platform::typed<cabin_crew_data> {
public:
    // 0: fill from the record.
    void user(platform::engine& e, platform::instance& self, int n) const override {
        if (n != 0) return;
        auto& m = self.as<cabin_crew_data>();
        cabin_join_list(e, m);
        cha_plug_data(e, m, m.my_crew_i);
        cha_plug_stat(e, m, m.cha_prefix, m.stat_lvl, m.stat_hp_cabin_offset, m.stat_atk_cabin_offset,
                      m.stat_def_cabin_offset);
        m.sprite_index = e.sprites.find("spr_cha_" + m.cha_prefix + "_idle");
        m.image_speed = m.stat_img_spd;
        m.image_xscale = m.image_yscale = 2;
        // The range is 50 to each side of the starting x, so a member made at r.x + 120 walks
        // between r.x + 70 and r.x + 170.
        m.walk_min_x = m.x - 50;
        m.walk_max_x = m.x + 50;
        if (contains(m.cha_prefix, "egg")) {
            m.flag_no_stat_bar = 1;
        } else {
            m.flag_no_stat_bar = 0;
            // A count of 1 brings the first choice of walk almost at once; timer then sets itself
            // again after each choice.
            m.set_timer(0, 1);
        }
    }
    // The walk: stand, walk right or walk left, for 3 to 5 seconds.
    void timer(platform::engine& e, platform::instance& self, int k) const override {
        if (k != 0) return;
        auto& m = self.as<cabin_crew_data>();
        switch (e.rng.irandom_range(0, 2)) {
            case 0:
                m.set_speed(0);
                break;
            case 1:
                m.motion_set(0, m.walk_speed);
                m.image_xscale = std::abs(m.image_xscale);
                break;
            default:
                m.motion_set(180, m.walk_speed);
                m.image_xscale = -std::abs(m.image_xscale);
                break;
        }
        // The delay is counted in frames: at 30 frames a second it is 90, 120 or 150.
        m.set_timer(0, static_cast<double>(e.rng.irandom_range(3, 5)) * e.frame_rate);
    }
    void step(platform::engine&, platform::instance& self) const override {
        auto& m = self.as<cabin_crew_data>();
        if (m.speed() == 0) return;
        // The direction is tested together with the bound, so a member already heading back is not
        // turned again. Putting x back on the bound keeps a long step from leaving it outside.
        if (m.hspeed() < 0 && m.x < m.walk_min_x) {
            m.x = m.walk_min_x;
            m.motion_set(0, m.walk_speed);
            m.image_xscale = std::abs(m.image_xscale);
        } else if (m.hspeed() > 0 && m.x > m.walk_max_x) {
            m.x = m.walk_max_x;
            m.motion_set(180, m.walk_speed);
            m.image_xscale = -std::abs(m.image_xscale);
        }
    }
    void press(platform::engine& e, platform::instance& self) const override {
        auto& m = self.as<cabin_crew_data>();
        // The press is dropped while input is blocked, for an egg, and while any room is open, so
        // a second room cannot open over the first.
        if (core::input_blocked(e) || m.flag_no_stat_bar == 1 || cabin_room_is_open(e)) return;
        cabin_room_data* r = cabin_room_of(e, m.my_cabin);
        if (!r) return;
        core::sfx(e, snd_tap, 1);
        r->selected = 1;
        r->type->user(e, *r, 1);
    }
    void draw(platform::engine& e, platform::instance& self, platform::canvas& c) const override {
        if (cabin_off_screen(e, self)) return;
        auto& m = self.as<cabin_crew_data>();
        if (m.expression == 1) {
            const int face = e.sprites.find("spr_cabin_face_unhappy");
            // The face advances by 0.1 per draw, so each of its frames lasts ten draws. It stands
            // still while the member is off the screen.
            m.face_image_index += 0.1;
            c.draw_sprite(face, m.face_image_index, m.x + 32, m.y - 64, 2, 2);
        }
        c.draw_sprite(m.sprite_index, m.image_index, m.x, m.y, m.image_xscale, m.image_yscale, m.image_angle,
                      m.image_blend, m.image_alpha);
        if (!m.cabin_notification.empty()) {
            platform::text_style st;
            st.font = platform::fonts(e).find("font_tiny");
            st.h = platform::halign::center;
            st.v = platform::valign::middle;
            // The label has 5 to spare on each side: a text 50 wide gives a half width of 30. Its
            // box runs from y - 10 to y + 5, which puts the middle at y - 2.5, where the text is
            // drawn.
            const double half = (c.text_width(m.cabin_notification, st) + 10) / 2;
            c.fill_round_rect(m.x - half, m.y - 10, m.x + half, m.y + 5, 4, platform::colour{128, 0, 0}, 0.8);
            c.draw_text(m.x, m.y - 2.5, m.cabin_notification, st);
        }
    }
};

// Pictures of the list that skip drawing off the screen.
template <class T>
class cabin_picture : public platform::typed<T> {
public:
    // Without a sprite name, create leaves the sprite alone and the maker chooses it, as
    // eat_and_show_food does for cabin_feed.
    explicit cabin_picture(const char* sprite = nullptr, double speed = 1, double scale = 1)
        : sprite_(sprite), speed_(speed), scale_(scale) {}
    void create(platform::engine& e, platform::instance& self) const override {
        if (sprite_) self.sprite_index = e.sprites.find(sprite_);
        self.image_speed = speed_;
        self.image_xscale = self.image_yscale = scale_;
    }
    void draw(platform::engine& e, platform::instance& self, platform::canvas& c) const override {
        if (!cabin_off_screen(e, self)) platform::object_type::draw(e, self, c);
    }

private:
    const char* sprite_;
    double speed_, scale_;
};

class cabin_checkbox : public cabin_picture<cabin_checkbox_data> {
public:
    // Speed 0 keeps the picture on the frame that press sets from is_checked.
    cabin_checkbox() : cabin_picture("spr_cabin_checkbox", 0, 1.5) {}
    void press(platform::engine& e, platform::instance& self) const override {
        if (core::input_blocked(e) || cabin_room_is_open(e)) return;
        auto& b = self.as<cabin_checkbox_data>();
        core::sfx(e, snd_tap, 1);
        b.is_checked = b.is_checked == 1 ? 0 : 1;
        b.image_index = b.is_checked;
    }
    // 1: a ticked box feeds its room the feed it was given.
    void user(platform::engine& e, platform::instance& self, int n) const override {
        auto& b = self.as<cabin_checkbox_data>();
        if (n != 1 || b.is_checked != 1) return;
        cabin_room_data* r = cabin_room_of(e, b.my_cabin);
        if (!r) return;
        r->tar_feed_i = b.tar_feed_i;
        // When a meal results, event 2 destroys this very checkbox, so nothing here may use b
        // after the call.
        r->type->user(e, *r, 2);
    }
};

class cabin_bridge : public platform::typed<cabin_list_data> {
public:
    void create(platform::engine& e, platform::instance& self) const override {
        self.sprite_index = e.sprites.find("spr_cabin_bridge");
        self.image_xscale = self.image_yscale = 2;
    }
    void draw(platform::engine& e, platform::instance& self, platform::canvas& c) const override {
        // The limit is wider than that of cabin_off_screen, because the labels hang far below the
        // origin: at y = -200 their centres are still at 5.
        if (self.y < -440) return;
        platform::object_type::draw(e, self, c);
        // Colours, labels and the bonus list are matched by position, so a change of order in one
        // must be made in all three.
        static constexpr platform::colour fills[] = {
            {10, 152, 216}, {181, 45, 27}, {89, 179, 45}, {152, 30, 130}, {240, 117, 8}};
        static constexpr const char* labels[] = {"HP+", "ATK+", "DEF+", "SPD+", "CRIT+"};
        const auto& bonus = core::g(e).puz_base_bonus_total_list();
        platform::text_style st;
        st.font = platform::fonts(e).find("font_small");
        st.h = platform::halign::center;
        st.v = platform::valign::bottom;
        for (int k = 0; k < 5; ++k) {
            const double cx = 90 + 75 * k, cy = self.y + 205;
            c.fill_round_rect(cx - 37.5, cy - 12.5, cx + 37.5, cy + 12.5, 6, fills[k]);
            // A bonus list shorter than five shows 0 for the missing entries.
            const double b = static_cast<size_t>(k) < bonus.size() ? bonus[static_cast<size_t>(k)] : 0;
            c.draw_text(cx, cy + 12.5 - 2, std::string(labels[k]) + platform::format_number(b) + "%", st);
        }
    }
};

}  // namespace

void install_cabin_rooms(platform::engine& e) {
    // The two families are parents only: every member type keeps its own data.
    e.types.add<platform::object_type>("cabin_room_parent", "");
    e.types.add<platform::object_type>("cabin_footer_parent", "cabin_room_parent");
    e.types.add<cabin_bridge>("cabin_bridge", "cabin_room_parent");
    e.types.add<cabin_cabin>("cabin_cabin", "cabin_room_parent");
    e.types.add<cabin_crew>("cabin_crew", "cabin_room_parent");
    // The feed gets no sprite here because it depends on the meal; the 0.1 speed is the usual one,
    // which feed 2 raises to 0.2.
    e.types.add<cabin_picture<cabin_list_data>>("cabin_feed", "cabin_room_parent", nullptr, 0.1, 2);
    e.types.add<cabin_picture<cabin_list_data>>("cabin_quorl", "cabin_room_parent", "spr_cabin_quorl", 0.1, 2);
    e.types.add<cabin_checkbox>("cabin_checkbox", "cabin_room_parent");
}

}  // namespace crew
