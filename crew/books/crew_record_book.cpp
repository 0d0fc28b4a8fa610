/*
 * Builds the crew discovery screen and registers its types. The controller's `create` makes the
 * title first, then one holder per kind from `crew_record_kinds`, then the exit, all placed as
 * followers of the title; the place of the last holder sets both the exit's place and the scroll
 * bounds. From then on the shared `book_controller` does the scrolling. What a holder shows is
 * settled once by `show_kind`, when the screen is made.
 */
#include "crew/books/crew_record_book.hpp"

#include <nlohmann/json.hpp>

#include "core/data_tables.hpp"
#include "core/globals.hpp"
#include "crew/shops/shop_pieces.hpp"

namespace crew {

namespace {

constexpr const char* followers = "crew_record_follow_parent";
constexpr int per_row = 6;
constexpr double cell = 80, exit_floor = 697;
constexpr double unknown_anim = 0.1;

class sc_crew_record_controller : public book_controller<sc_crew_record_controller_data> {
public:
    sc_crew_record_controller() : book_controller(followers) {}
    void create(platform::engine& e, platform::instance& self) const override;
};

// A holder shows its kind; it does not react to presses.
class crew_record_cha_holder : public platform::typed<crew_record_cha_holder_data> {};

// Needs `cha_prefix` set beforehand. A kind is known only when its entry in the map is exactly 1;
// a missing entry or another value gives the unknown picture. A known kind without a base stat row
// gets speed 0.
void show_kind(platform::engine& e, crew_record_cha_holder_data& h) {
    const auto& m = core::g(e).crew_unlocked_map();
    const auto it = m.find(h.cha_prefix);
    h.known = it != m.end() && it->second == 1;
    h.image_xscale = h.image_yscale = 2;
    h.image_index = 0;
    if (h.known) {
        const core::base_stat_record* r = e.state<core::data_tables>().base_stat_map.find(h.cha_prefix);
        h.sprite_index = e.sprites.find("spr_cha_" + h.cha_prefix + "_idle");
        h.image_speed = r ? r->stat_img_spd : 0;
    } else {
        h.sprite_index = e.sprites.find("spr_crew_record_unknown");
        h.image_speed = unknown_anim;
    }
}

void sc_crew_record_controller::create(platform::engine& e, platform::instance& self) const {
    auto& c = self.as<sc_crew_record_controller_data>();
    // `crew_record_current` finds this controller through the same id.
    core::g(e).rm_controller = c.id;
    c.visible = false;
    shop_drifting_backdrop(e, "spr_bg_crew_record");
    const double top = e.view.view.y, view_h = e.view.view.h;
    e.create("ui_counter_gold", 0, top);
    auto& title = e.create("sc_crew_record_title", 0, top);
    title.depth = 10000;
    c.book.title = title.id;
    const std::vector<std::string> kinds = crew_record_kinds(e);
    double last_y = top;
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        // Counting from 0, kind 8 falls in column 2 of row 1: x = 40 + 80 * 2 = 200 and y = top +
        // 164 + 80 = top + 244.
        const double x = 40 + cell * static_cast<double>(i % per_row);
        const double y = top + 164 + cell * static_cast<double>(i / per_row);
        auto& h = book_follower(e, "crew_record_cha_holder", x, y, title).as<crew_record_cha_holder_data>();
        h.cha_prefix = kinds[i];
        // Taken from the opening place; scrolling changes `y` but leaves the depth alone, so the
        // order among the holders stays fixed.
        h.depth = 10000 - h.y;
        show_kind(e, h);
        last_y = h.y;
    }
    // Seven or more kinds put the exit 120 below the last row, fewer put it 25 above the view's
    // lower edge, and in both cases its y is at least 697. With top 0 and 13 kinds, the last row
    // is at 324, so 444 is raised to 697.
    const double exit_y = kinds.size() > per_row ? last_y + 120 : top + view_h - 25;
    auto& exit = book_follower(e, "sc_crew_record_but_exit", 240, std::max(exit_floor, exit_y), title);
    exit.depth = 5000;
    c.book.title_y_max = top;
    // At this bound the last row stands 250 above the view's lower edge. With top 0, a view height
    // of 854 and a last row at 1124, the bound is -520 and that row ends at 604. A single row at
    // 164 gives 440, which is above `title_y_max`.
    c.book.title_y_min = top - 100 - last_y + view_h - 150;
}

}  // namespace

std::string crew_record_cha_holder_data::dump_fields() const {
    return nlohmann::json{{"cha_prefix", cha_prefix}, {"known", known}, {"offset_y", offset_y}}.dump();
}

std::vector<std::string> crew_record_kinds(platform::engine& e) {
    std::vector<std::string> out;
    for (const std::string& k : e.state<core::data_tables>().cha_prefix_full_list())
        if (k.find("p_") != std::string::npos && k != "p_0_none") out.push_back(k);
    return out;
}

sc_crew_record_controller_data* crew_record_current(platform::engine& e) { return book_current<sc_crew_record_controller_data>(e); }

// The holder and the exit are added under the `followers` family because the scroll moves only
// that family and the title; a piece added outside it would stay behind.
void install_crew_record_book(platform::engine& e) {
    e.types.add<sc_crew_record_controller>("sc_crew_record_controller", "");
    e.types.add<book_title>("sc_crew_record_title", "", "CREW DISCOVERY", true);
    e.types.add<platform::object_type>("crew_record_follow_parent", "");  // no behaviour of its own
    e.types.add<crew_record_cha_holder>("crew_record_cha_holder", followers);
    e.types.add<book_exit_button<crew_record_exit_data>>("sc_crew_record_but_exit", followers,
                                                         "spr_sc_crew_record_but_exit", "rm_cabin");
}

}  // namespace crew
