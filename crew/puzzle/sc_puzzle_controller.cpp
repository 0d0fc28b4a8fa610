/*
 * Runs the puzzle screen, where blocks from a paged box are dragged onto bases and a filled base
 * turns its blocks into a bonus. The controller builds the screen from the saved records and
 * slides the pages. Each record has a box entry that stays for the whole visit; a placed one also
 * has a mounted object, and a drag uses a carrier that drop either mounts or releases. All three
 * carry the record's index, so a used record is only marked, and leaves the list when the screen
 * is next built. Mounting a block tests whether its base is solved.
 */
#include "crew/puzzle/sc_puzzle_controller.hpp"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "core/globals.hpp"
#include "core/hooks.hpp"
#include "core/paged_list.hpp"
#include "core/room_change.hpp"
#include "core/saving.hpp"
#include "core/scene_backdrop.hpp"
#include "core/sound.hpp"
#include "crew/puzzle_block.hpp"
#include "crew/puzzle_data.hpp"
#include "crew/puzzle_screen_state.hpp"
#include "platform/fonts.hpp"
#include "platform/text_layout.hpp"

namespace crew {

namespace {

// Equal to the 7 columns by 3 rows laid out in create; the two must change together.
constexpr int per_page = 21;
// The size of a grid cell on the screen; puzzle_base_check_solved uses the same 32 to count
// columns and rows.
constexpr double cell = 32;
constexpr double lifted_alpha = 0.3;
constexpr int button_sound = 1;
constexpr int clear_sound = 3;
constexpr int tab_sound = 6;
constexpr int drop_sound = 38;
constexpr int rotate_sound = 39;
constexpr int solved_sound = 67;
// The value of base_mounted_i for a block that is on no base.
constexpr double in_box = -4;

constexpr platform::colour box_colours[puzzle_shape_count] = {
    {10, 152, 216}, {181, 45, 27}, {89, 179, 45}, {152, 30, 130}, {240, 117, 8}};
const char* const box_labels[puzzle_shape_count] = {"HP+", "ATK+", "DEF+", "SPD+", "CRIT+"};

double scene_h(platform::engine& e) { return e.scene_definition() ? e.scene_definition()->height : 854; }

bool story_running(platform::engine& e) { return e.any("sc_story_controller"); }

// An id may give no object or one of another family, so both are checked before the cast; the
// answer is null then.
template <class T>
T* find_as(platform::engine& e, platform::instance_id id) {
    platform::instance* i = e.get(id);
    return i && i->type && std::string(i->type->family()) == T::family_name ? &i->as<T>() : nullptr;
}

// A record's index is also its place in this list, since create adds one entry for each record in
// order.
puzzle_block_data* box_entry(platform::engine& e, double block_i) {
    const auto& box = e.state<puzzle_screen_state>().my_puz_block_list;
    if (block_i < 0 || block_i >= static_cast<double>(box.size())) return nullptr;
    return find_as<puzzle_block_data>(e, box[static_cast<std::size_t>(block_i)]);
}

puzzle_base_data* base_of(platform::engine& e, double base_i) {
    sc_puzzle_controller_data* c = puzzle_current(e);
    if (!c || base_i < 0 || base_i >= static_cast<double>(c->my_puz_base_list.size())) return nullptr;
    return find_as<puzzle_base_data>(e, c->my_puz_base_list[static_cast<std::size_t>(base_i)]);
}

// The base's grid origin and bottom edge from where it stands.
void place_grid(platform::engine& e, puzzle_base_data& b) {
    const platform::sprite* s = e.sprites.get(b.sprite_index);
    if (!s) return;
    // The grid begins 20 pixels inside the sprite's top left corner. With x 240, an x origin of
    // 100 and scale 2, the left edge is 40 and grid_x is 60. Bases slide between pages, so this is
    // worked out again before the grid is used.
    const double left = b.x - s->xorigin * b.image_xscale, top = b.y - s->yorigin * b.image_yscale;
    b.grid_x = left + 20;
    b.grid_y = top + 20;
    b.bottom = top + s->height * b.image_yscale;
}

// Shapes outside the list are ignored. Mounting adds 1 and lifting or clearing takes 1 away, so
// for an unsolved base the list holds the blocks now on it, by shape.
void count_shape(puzzle_base_data& b, double shape, double by) {
    if (shape >= 0 && shape < static_cast<double>(b.bonus_list.size())) b.bonus_list[static_cast<std::size_t>(shape)] += by;
}

// A placed block for record `block_i` on `base` at the record's cell.
void make_mounted(platform::engine& e, puzzle_base_data& base, int block_i) {
    auto& m = e.create("puzzle_block_mounted", 0, 0).as<puzzle_block_data>();
    m.my_block_i = block_i;
    // Loads the record's values, among them the cell read below, so it must come before the
    // position is set.
    puzzle_block_plug_data(e, m, block_i);
    m.my_base = base.id;
    m.image_xscale = m.image_yscale = 2;
    m.depth = 8000;
    place_grid(e, base);
    m.x = base.grid_x + cell * m.base_gx;
    m.y = base.grid_y + cell * m.base_gy;
    if (sc_puzzle_controller_data* c = puzzle_current(e))
        if (platform::instance* first = e.get(c->first_base)) m.x_offset = m.x - first->x;
    count_shape(base, m.block_shape, 1);
    // The block is counted first, so that the one completing the base is part of the bonus. The
    // test may destroy m, which must not be used after it.
    puzzle_base_check_solved(e, base);
}

void refresh_pages(platform::engine& e) {
    sc_puzzle_controller_data* c = puzzle_current(e);
    if (!c) return;
    // Box tabs show their state by picture, 0 for on, and base buttons by opacity, 1 for on. Their
    // press methods read these values back to decide whether a page turn is allowed.
    const core::paged_tabs tabs = core::paged_tab_states(c->page_current, c->page_total_num);
    for (const auto& [id, on] : {std::pair{c->tab_back, tabs.back}, std::pair{c->tab_next, tabs.next}})
        if (platform::instance* t = e.get(id)) t->image_index = on ? 0 : 1;
    const core::paged_tabs bases = core::paged_tab_states(c->page_current_base, c->page_total_num_base);
    for (const auto& [id, on] : {std::pair{c->base_back, bases.back}, std::pair{c->base_next, bases.next}})
        if (platform::instance* t = e.get(id)) t->image_alpha = on ? 1 : lifted_alpha;
}

// The dragged block for record `block_i`, lifted from `origin`.
void start_carry(platform::engine& e, platform::instance& origin, double block_i) {
    auto& k = e.create("puzzle_block_carrier", e.pointer_x(), e.pointer_y() - 48).as<puzzle_block_data>();
    k.my_block_i = block_i;
    k.my_creator = origin.id;
    puzzle_block_plug_data(e, k, static_cast<int>(block_i));
    k.image_xscale = k.image_yscale = 2;
    k.depth = -100;
}

// The base whose box holds the point, or null.
puzzle_base_data* base_at(platform::engine& e, double px, double py) {
    sc_puzzle_controller_data* c = puzzle_current(e);
    if (!c) return nullptr;
    for (platform::instance_id id : c->my_puz_base_list)
        if (puzzle_base_data* b = find_as<puzzle_base_data>(e, id)) {
            const platform::rect_d r = e.bbox(*b);
            if (px >= r.left && px <= r.right && py >= r.top && py <= r.bottom) return b;
        }
    return nullptr;
}

// The nearest cell by the screen's snap: the quotient cut toward zero, one more when the
// remainder (signed like d) passes half a cell.
double snap_cell(double d) {
    // With cells of 32, 70 gives 2 (remainder 6), 90 gives 3 (remainder 26), and a remainder of
    // exactly 16 adds nothing. -20 gives 0, because a negative remainder never adds a cell.
    const double q = std::trunc(d / cell);
    return std::fmod(d, cell) > cell / 2 ? q + 1 : q;
}

// Ends a drag: outside a base, on a solved base or where the hit test fails, the block is
// released; otherwise its box entry takes the new place and a mounted block replaces the carrier.
void drop(platform::engine& e, puzzle_block_data& k) {
    puzzle_base_data* target = base_at(e, k.x, k.y);
    if (!target) {
        block_carrier_release(e, k);
        return;
    }
    core::sfx(e, drop_sound, 1);
    if (target->solved_state == 1) {
        block_carrier_release(e, k);
        return;
    }
    place_grid(e, *target);
    const double gx = snap_cell(k.x - target->grid_x), gy = snap_cell(k.y - target->grid_y);
    // The carrier moves to the snapped place before the hit test, which is given the carrier
    // itself.
    k.x = target->grid_x + cell * gx;
    k.y = target->grid_y + cell * gy;
    if (block_carrier_check_hit(e, k) == 0) {
        block_carrier_release(e, k);
        return;
    }
    const int block_i = static_cast<int>(k.my_block_i);
    if (puzzle_block_data* entry = box_entry(e, block_i)) {
        // A base_mounted_i other than -4 also stops the entry from being lifted or turned while
        // its block is placed.
        entry->base_mounted_i = target->base_i;
        entry->base_gx = gx;
        entry->base_gy = gy;
        entry->image_angle = k.image_angle;
        puzzle_block_refresh(e, *entry);
    }
    e.destroy(k);
    make_mounted(e, *target, block_i);
}

void draw_boxes(platform::engine& e, platform::canvas& c, const puzzle_base_data& b, double white) {
    platform::text_style st;
    st.font = platform::fonts(e).find("font_small");
    st.h = platform::halign::center;
    st.v = platform::valign::bottom;
    st.col = platform::colour::white();
    st.alpha = b.box_alpha;
    for (int k = 0; k < puzzle_shape_count; ++k) {
        // Five boxes 75 apart and 75 wide touch each other around the base's x: with x 240 the
        // centres run from 90 to 390.
        const double cx = b.x - 150 + 75 * k;
        platform::colour col = box_colours[k];
        if (white > 0) col = platform::colour::white();
        c.fill_round_rect(cx - 37.5, b.bottom + 10, cx + 37.5, b.bottom + 35, 4, col, b.box_alpha);
        const double n = k < static_cast<int>(b.bonus_list.size()) ? b.bonus_list[static_cast<std::size_t>(k)] : 0;
        c.draw_text(cx, b.bottom + 33, box_labels[k] + platform::format_number(n) + "%", st);
    }
}

// ---------------------------------------------------------------- types

class sc_puzzle_controller : public platform::typed<sc_puzzle_controller_data> {
public:
    void create(platform::engine& e, platform::instance& self) const override;
    void step(platform::engine& e, platform::instance& self) const override;
    void draw(platform::engine& e, platform::instance& self, platform::canvas& c) const override;
    void scene_end(platform::engine& e, platform::instance& self) const override;
};

class puzzle_base : public platform::typed<puzzle_base_data> {
public:
    void step(platform::engine& e, platform::instance& self) const override {
        place_grid(e, self.as<puzzle_base_data>());
    }
    void draw(platform::engine& e, platform::instance& self, platform::canvas& c) const override {
        auto& b = self.as<puzzle_base_data>();
        if (b.x > 580 || b.x < -100) return;
        place_grid(e, b);
        if (b.flash > 0) {
            // From 10 the count gives 0, 1, 0, 1 and so on, so the base blinks white on every
            // second of ten draws.
            const double amount = std::fmod(b.flash, 2);
            b.flash -= 1;
            c.white_flash(b.sprite_index, b.image_index, b.x, b.y, b.image_xscale, b.image_yscale, 0, amount);
            draw_boxes(e, c, b, amount);
            return;
        }
        c.draw_sprite(b.sprite_index, b.image_index, b.x, b.y, b.image_xscale, b.image_yscale);
        draw_boxes(e, c, b, 0);
    }
};

class puzzle_block : public platform::typed<puzzle_block_data> {
public:
    void press(platform::engine& e, platform::instance& self) const override {
        auto& b = self.as<puzzle_block_data>();
        if (b.base_mounted_i != in_box || story_running(e) || e.any("puzzle_block_carrier")) return;
        // The entry stays in the box, dimmed, while a separate carrier follows the pointer.
        start_carry(e, b, b.my_block_i);
        b.image_alpha = lifted_alpha;
    }
};

class puzzle_block_mounted : public platform::typed<puzzle_block_data> {
public:
    void press(platform::engine& e, platform::instance& self) const override {
        auto& m = self.as<puzzle_block_data>();
        if (e.any("puzzle_block_carrier")) return;
        // Takes back the count that make_mounted added, so that putting the block down again does
        // not count it twice.
        if (puzzle_base_data* base = find_as<puzzle_base_data>(e, m.my_base)) count_shape(*base, m.block_shape, -1);
        start_carry(e, m, m.my_block_i);
        e.destroy(m);
    }
};

class puzzle_block_carrier : public platform::typed<puzzle_block_data> {
public:
    void step(platform::engine& e, platform::instance& self) const override {
        auto& k = self.as<puzzle_block_data>();
        if (!k.following) return;
        k.x = e.pointer_x();
        k.y = e.pointer_y() - 48;
    }
    void global_release(platform::engine& e, platform::instance& self) const override {
        auto& k = self.as<puzzle_block_data>();
        if (!k.following) return;
        // Clearing the flag makes the drop happen once and stops step from moving the block.
        k.following = false;
        k.x = e.pointer_x();
        k.y = e.pointer_y() - 48;
        drop(e, k);
    }
};

struct puzzle_button_data : platform::instance {
    static constexpr const char* family_name = "puzzle_button";
    std::string my_type;  // "back" or "next" for the page buttons
    double x_offset = 0;
};

class but_puzzle_rotate : public platform::typed<puzzle_button_data> {
public:
    void press(platform::engine& e, platform::instance& self) const override {
        puzzle_block_data* b = find_as<puzzle_block_data>(e, self.my_creator);
        // Turning is limited to blocks in the box, so a placed block keeps the angle it had when
        // its cells were tested.
        if (!b || b->base_mounted_i != in_box) return;
        core::sfx(e, rotate_sound, 1);
        b->image_angle -= 90;
        puzzle_block_update_data(e, *b, static_cast<int>(b->my_block_i));
    }
};

class but_puzzle_block_box_backnext : public platform::typed<puzzle_button_data> {
public:
    void press(platform::engine& e, platform::instance& self) const override {
        sc_puzzle_controller_data* c = puzzle_current(e);
        // The page number is not clamped below, so this test of the state set by refresh_pages is
        // what limits it.
        if (!c || self.image_index != 0) return;
        core::sfx(e, tab_sound, 1);
        c->page_current += self.as<puzzle_button_data>().my_type == "back" ? -1 : 1;
        refresh_pages(e);
    }
};

class but_puzzle_base_backnext : public platform::typed<puzzle_button_data> {
public:
    void press(platform::engine& e, platform::instance& self) const override {
        sc_puzzle_controller_data* c = puzzle_current(e);
        if (!c || self.image_alpha != 1 || story_running(e)) return;
        core::sfx(e, tab_sound, 1);
        c->page_current_base += self.as<puzzle_button_data>().my_type == "back" ? -1 : 1;
        refresh_pages(e);
    }
};

class but_puzzle_clear : public platform::typed<puzzle_button_data> {
public:
    void press(platform::engine& e, platform::instance&) const override {
        if (story_running(e)) return;
        core::sfx(e, clear_sound, 1);
        // Solved bases keep their counts, since their mounted blocks were destroyed when they were
        // solved.
        e.with_each("puzzle_block_mounted", [&](platform::instance& i) {
            auto& m = i.as<puzzle_block_data>();
            if (puzzle_base_data* base = find_as<puzzle_base_data>(e, m.my_base)) count_shape(*base, m.block_shape, -1);
            block_carrier_release(e, m);
        });
    }
};

class but_puzzle_exit : public platform::typed<puzzle_button_data> {
public:
    void press(platform::engine& e, platform::instance&) const override {
        if (story_running(e)) return;
        core::sfx(e, button_sound, 1);
        core::save_all(e);
        core::room_change_p(e, "rm_wm", -1);
    }
};

// Buttons get depth 8000, in front of the box blocks at 9000; the rotate buttons are set back to
// 9000 by the caller.
platform::instance& make_button(platform::engine& e, const char* type, const char* sprite, double x, double y,
                                const std::string& kind = "") {
    auto& b = e.create(type, x, y).as<puzzle_button_data>();
    b.sprite_index = e.sprites.find(sprite);
    b.image_speed = 0;
    b.my_type = kind;
    b.depth = 8000;
    return b;
}

void sc_puzzle_controller::create(platform::engine& e, platform::instance& self) const {
    auto& c = self.as<sc_puzzle_controller_data>();
    core::globals& gl = core::g(e);
    // Registered first: puzzle_current finds the controller through this id, and the base lookup,
    // mounting and page refresh below depend on it.
    gl.rm_controller = c.id;
    c.x = 0;
    c.y = 107;
    c.sprite_index = e.sprites.find("spr_sc_puzzle_controller");
    c.image_xscale = c.image_yscale = 2;
    c.depth = 10000;
    const double h = scene_h(e);
    // 1. Blocks used up by a solved base leave the list.
    auto& records = gl.puz_block_data_map_list();
    // Erasing shifts the indexes, so it happens before any object is given one.
    std::erase_if(records, [](const core::puzzle_block_record& r) { return r.to_be_deleted == 1; });
    core::save_all(e);
    // 2. The unlocked bases, one a page.
    const int bases = std::clamp(static_cast<int>(gl.p_puzzle_map.base_unlocked), 0, 15);
    for (int i = 0; i < bases; ++i) {
        auto& b = e.create("puzzle_base", 240 + core::page_width * i, h / 2 + 140).as<puzzle_base_data>();
        b.base_i = i;
        b.sprite_index = e.sprites.find("spr_puzzle_base_" + std::to_string(i + 1));
        b.image_xscale = b.image_yscale = 2;
        b.image_speed = 0;
        b.depth = 9000 - b.y;
        if (i == 0) c.first_base = b.id;
        // Offsets from the first base let step slide only that one and place the rest from it; its
        // own offset is 0.
        if (platform::instance* first = e.get(c.first_base)) b.x_offset = b.x - first->x;
        const auto& solved = gl.puz_base_solved_state_list();
        if (i < static_cast<int>(solved.size()) && solved[static_cast<std::size_t>(i)] == 1) {
            b.solved_state = 1;
            b.image_index = 1;
            b.box_alpha = 1;
            const auto& kept = gl.puz_base_bonus_list_list();
            if (i < static_cast<int>(kept.size())) b.bonus_list = kept[static_cast<std::size_t>(i)];
            b.bonus_list.resize(puzzle_shape_count, 0);
        }
        place_grid(e, b);
        // Listed before the blocks are made, because base_of looks bases up here by number.
        c.my_puz_base_list.push_back(b.id);
    }
    c.page_total_num_base = bases;
    // 3. The box: 7 columns by 3 rows a page.
    auto& box = e.state<puzzle_screen_state>().my_puz_block_list;
    box.clear();
    const int n = static_cast<int>(records.size());
    for (int i = 0; i < n; ++i) {
        // Record 30 is on page 30 / 21 + 1 = 2, in column 30 % 7 = 2 and row (30 / 7) % 3 = 1,
        // both counted from 0, so its y is 171 + 91 = 262.
        const int p = i / per_page + 1;
        auto& b = e.create("puzzle_block", 48 + core::page_width * (p - 1) + 64 * (i % 7), 171 + 91 * ((i / 7) % 3))
                      .as<puzzle_block_data>();
        b.my_block_i = i;
        b.depth = 9000;
        if (i == 0) c.first_block = b.id;
        if (platform::instance* first = e.get(c.first_block)) b.x_offset = b.x - first->x;
        box.push_back(b.id);
        puzzle_block_plug_data(e, b, i);
        auto& r = make_button(e, "but_puzzle_rotate", "spr_but_puzzle_rotate", b.x, b.y + 39);
        r.my_creator = b.id;
        r.depth = 9000;
        b.my_but_rotate = r.id;
        // A block whose base is not shown goes back to the box.
        puzzle_base_data* base = b.base_mounted_i == in_box ? nullptr : base_of(e, b.base_mounted_i);
        if (!base || base->solved_state == 1) b.base_mounted_i = in_box;
        puzzle_block_refresh(e, b);
        if (base && b.base_mounted_i != in_box) make_mounted(e, *base, i);
    }
    // No blocks give 0 pages, 21 give 1 and 22 give 2.
    c.page_total_num = n == 0 ? 0 : (n - 1) / per_page + 1;
    // 4. Tabs and buttons.
    auto& back = make_button(e, "but_puzzle_block_box_backnext", "spr_but_box_back", 40, 443, "back");
    auto& next = make_button(e, "but_puzzle_block_box_backnext", "spr_but_box_next", 440, 443, "next");
    auto& bback = make_button(e, "but_puzzle_base_backnext", "spr_but_puzzle_base_back", 80, h / 2 + 140, "back");
    auto& bnext = make_button(e, "but_puzzle_base_backnext", "spr_but_puzzle_base_next", 400, h / 2 + 140, "next");
    for (platform::instance* t : {&back, &next, &bback, &bnext}) t->image_xscale = t->image_yscale = 2;
    c.tab_back = back.id;
    c.tab_next = next.id;
    c.base_back = bback.id;
    c.base_next = bnext.id;
    make_button(e, "but_puzzle_clear", "spr_but_puzzle_clear", 205, 723);
    make_button(e, "but_puzzle_exit", "spr_but_puzzle_exit", 275, 723);
    refresh_pages(e);
    const std::string& lang = gl.r_language;
    c.caption = e.sprites.find(lang == "cn"   ? "spr_puzzle_caption_cn"
                               : lang == "zh" ? "spr_puzzle_caption_zh"
                                              : "spr_puzzle_caption_en");
    // 5. The first visit's tutorial.
    auto& story = gl.story_map();
    // Runs only when the key exists with 0. It is then set to 1 and saved, also when no overlay
    // hook is installed, so the tutorial is not tried again.
    if (const auto it = story.find("0tutpuz_1"); it != story.end() && it->second == 0) {
        if (const auto& show = core::core_hooks(e).show_story_overlay) show(e, "0tutpuz_1", 0, h / 2 - 150, 1000);
        it->second = 1;
        core::save_all(e);
    }
}

void sc_puzzle_controller::step(platform::engine& e, platform::instance& self) const {
    auto& c = self.as<sc_puzzle_controller_data>();
    if (platform::instance* first = e.get(c.first_block)) {
        // Only the first block slides toward its page's place, 48 minus one page width for each
        // page passed; the others are set from it, so the spacing stays the same.
        first->x = core::paged_slide(first->x, 48 - core::page_width * (c.page_current - 1));
        for (platform::instance_id id : e.state<puzzle_screen_state>().my_puz_block_list)
            if (puzzle_block_data* b = find_as<puzzle_block_data>(e, id)) {
                b->x = first->x + b->x_offset;
                if (platform::instance* r = e.get(b->my_but_rotate)) r->x = b->x;
            }
    }
    if (platform::instance* first = e.get(c.first_base)) {
        first->x = core::paged_slide(first->x, 240 - core::page_width * (c.page_current_base - 1));
        for (platform::instance_id id : c.my_puz_base_list)
            if (puzzle_base_data* b = find_as<puzzle_base_data>(e, id)) {
                b->x = first->x + b->x_offset;
                place_grid(e, *b);
            }
        // Mounted blocks are moved in the same step as the bases, from the same first base, so
        // they do not drift off their cells.
        e.with_each("puzzle_block_mounted", [&](platform::instance& i) {
            i.x = first->x + i.as<puzzle_block_data>().x_offset;
        });
    }
}

void sc_puzzle_controller::draw(platform::engine& e, platform::instance& self, platform::canvas& c) const {
    const auto& s = self.as<sc_puzzle_controller_data>();
    core::draw_paged_box(e, c, s, s.page_current, s.page_total_num, s.caption);
}

void sc_puzzle_controller::scene_end(platform::engine& e, platform::instance& self) const {
    self.as<sc_puzzle_controller_data>().my_puz_base_list.clear();
    // This list lives in the engine's state, not in the controller, so without the clearing it
    // would keep ids from a scene that has ended.
    e.state<puzzle_screen_state>().my_puz_block_list.clear();
}

}  // namespace

std::string sc_puzzle_controller_data::dump_fields() const {
    return nlohmann::json{{"page_current", page_current},           {"page_total_num", page_total_num},
                          {"page_current_base", page_current_base}, {"page_total_num_base", page_total_num_base},
                          {"my_puz_base_list", my_puz_base_list}}
        .dump();
}

std::string puzzle_base_data::dump_fields() const {
    return nlohmann::json{{"base_i", base_i}, {"solved_state", solved_state}, {"bonus_list", bonus_list},
                          {"box_alpha", box_alpha}, {"flash", flash}}
        .dump();
}

// Null whenever the current room's controller is of another family; the callers here test for it
// and then do nothing.
sc_puzzle_controller_data* puzzle_current(platform::engine& e) {
    return find_as<sc_puzzle_controller_data>(e, core::g(e).rm_controller);
}

// Solves the base when each grid point inside its shape is covered by a mounted block. From then
// on solved_state makes the function return at once, so the bonus is given once for a base.
void puzzle_base_check_solved(platform::engine& e, puzzle_base_data& base) {
    e.log("base check solved");
    if (base.solved_state == 1) return;
    const platform::sprite* s = e.sprites.get(base.sprite_index);
    if (!s) return;
    place_grid(e, base);
    // A sprite 150 wide at scale 2 gives 300 / 32 = 9 columns.
    const int cols = static_cast<int>(s->width * base.image_xscale) / 32;
    const int rows = static_cast<int>(s->height * base.image_yscale) / 32;
    for (int gy = 0; gy < rows; ++gy)
        for (int gx = 0; gx < cols; ++gx) {
            // The tested points are those at which make_mounted places blocks. Points outside the
            // base's shape are passed over, and the first bare one inside ends the test.
            const double px = base.grid_x + cell * gx, py = base.grid_y + cell * gy;
            if (e.point_in(base, px, py) && !e.collision_point(px, py, "puzzle_block_mounted")) return;
        }
    core::sfx(e, solved_sound, 1);
    core::sfx(e, solved_sound, 1);
    base.flash = 10;
    auto& records = core::g(e).puz_block_data_map_list();
    // Records are marked, not erased, since the other blocks still hold indexes into the list. The
    // box entries of the used blocks remain, and their base_mounted_i keeps them from being lifted
    // again.
    e.with_each("puzzle_block_mounted", [&](platform::instance& i) {
        auto& m = i.as<puzzle_block_data>();
        if (m.my_base != base.id) return;
        if (m.my_block_i >= 0 && m.my_block_i < static_cast<double>(records.size()))
            records[static_cast<std::size_t>(m.my_block_i)].to_be_deleted = 1;
        e.destroy(m);
    });
    base.image_index = 1;
    base.box_alpha = 1;
    base.solved_state = 1;
    auto& solved = core::g(e).puz_base_solved_state_list();
    if (base.base_i < static_cast<double>(solved.size())) solved[static_cast<std::size_t>(base.base_i)] = 1;
    e.svc.analytics_event("puzzle_solved", std::to_string(static_cast<int>(base.base_i)));
    puzzle_base_add_bonus(e, static_cast<int>(base.base_i), base.bonus_list);
    core::save_all(e);
}

void install_puzzle_screen(platform::engine& e) {
    // The names given here are those that create, any and with_each are called with as strings, so
    // a rename must reach both.
    e.types.add<sc_puzzle_controller>("sc_puzzle_controller", "");
    e.types.add<puzzle_base>("puzzle_base", "");
    e.types.add<puzzle_block>("puzzle_block", "");
    e.types.add<puzzle_block_mounted>("puzzle_block_mounted", "");
    e.types.add<puzzle_block_carrier>("puzzle_block_carrier", "");
    e.types.add<but_puzzle_rotate>("but_puzzle_rotate", "");
    e.types.add<but_puzzle_block_box_backnext>("but_puzzle_block_box_backnext", "");
    e.types.add<but_puzzle_base_backnext>("but_puzzle_base_backnext", "");
    e.types.add<but_puzzle_clear>("but_puzzle_clear", "");
    e.types.add<but_puzzle_exit>("but_puzzle_exit", "");
    // The map's sky stands behind the screen.
    core::set_scene_backdrop(e, "rm_puzzle", "spr_bg_map");
}

}  // namespace crew
