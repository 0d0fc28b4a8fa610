/*
 * Builds the evolution tips screen: a title, one entry per unlocked tip and an exit, scrolled
 * together by the shared `book_controller`. The controller's `create` walks the tip numbers, makes
 * an entry for each one that is unlocked and has a table row, and lets `read_tip` copy names,
 * sprites, age and needs into it. Drawing then works from that copy, so a change in the tables or
 * in the discovered kinds does not show until the screen is made again.
 */
#include "crew/books/dnatip_book.hpp"

#include <nlohmann/json.hpp>

#include "core/data_tables.hpp"
#include "core/globals.hpp"
#include "crew/shops/shop_pieces.hpp"
#include "platform/fonts.hpp"
#include "platform/text_layout.hpp"

namespace crew {

namespace {

constexpr const char* followers = "dnatip_follower_parent";
constexpr double entry_h = 100, exit_floor = 697;
constexpr double idle_anim = 0.1;

class sc_dnatip_controller : public book_controller<sc_dnatip_controller_data> {
public:
    sc_dnatip_controller() : book_controller(followers) {}
    void create(platform::engine& e, platform::instance& self) const override;
};

class dnatip_entry : public platform::typed<dnatip_entry_data> {
public:
    void step(platform::engine&, platform::instance& self) const override {
        // One counter drives both pictures of the entry, so they advance together, by one whole
        // frame every ten steps.
        self.as<dnatip_entry_data>().anim += idle_anim;
    }
    void draw(platform::engine& e, platform::instance& self, platform::canvas& c) const override;
};

bool discovered(platform::engine& e, const std::string& kind) {
    const auto& m = core::g(e).crew_unlocked_map();
    const auto it = m.find(kind);
    return it != m.end() && it->second == 1;
}

// A number outside the list counts as locked, so a list shorter than `tips_shown` needs no
// padding.
bool tip_unlocked(const std::vector<double>& list, int n) {
    return n >= 0 && n < static_cast<int>(list.size()) && list[static_cast<std::size_t>(n)] == 1;
}

void read_tip(platform::engine& e, dnatip_entry_data& en);

void sc_dnatip_controller::create(platform::engine& e, platform::instance& self) const {
    auto& c = self.as<sc_dnatip_controller_data>();
    core::globals& gl = core::g(e);
    gl.rm_controller = c.id;
    gl.but_note_dnatip = 0;
    c.visible = false;
    shop_drifting_backdrop(e, "spr_bg_dnatip");
    const double top = e.view.view.y, view_h = e.view.view.h;
    e.create("ui_counter_gold", 0, top);
    auto& title = e.create("dnatip_title", 0, top);
    title.depth = 10000;
    c.book.title = title.id;
    const auto& tips = e.state<core::data_tables>().c_evo_tip_list_list();
    int n = 0;
    double last_y = -1;
    for (int tip = 1; tip <= tips_shown; ++tip) {
        // A tip without a row in the table is not shown.
        if (!tip_unlocked(gl.dnatip_unlocked_list(), tip) || tip > static_cast<int>(tips.size())) continue;
        // `n` counts only the entries made, so locked tips leave no gap: with just tips 2 and 5
        // unlocked, the entries lie at top + 100 and top + 200.
        auto& en = book_follower(e, "dnatip_entry", 0, top + 100 + entry_h * n, title).as<dnatip_entry_data>();
        // Tips are numbered from 1 and table rows from 0: tip 3 tests slot 3 of the unlocked list
        // but reads row 2. This must be set before `read_tip`, which uses it as its index.
        en.my_data_i = tip - 1;
        en.my_pos_i = n;
        en.depth = 10000;
        read_tip(e, en);
        last_y = en.y;
        ++n;
    }
    // The exit lies 150 below the last entry but never starts above 697. With top 0, five entries
    // end at 500 and 650 is raised to 697, while six end at 600 and give 750. Without entries the
    // floor is used and the -1 in `last_y` plays no part.
    auto& exit = book_follower(e, "dnatip_but_exit_follow", 240, std::max(exit_floor, n ? last_y + 150 : exit_floor), title);
    exit.depth = 9000;
    c.book.title_y_max = top;
    // With top 0, a view height of 854 and ten entries this is -100 - 1200 + 854 - 20 = -466,
    // which brings the last entry from 1000 to 534 and the exit from 1150 to 684. Three entries
    // give 234, above `title_y_max`.
    c.book.title_y_min = top - 100 - entry_h * (n + 2) + view_h - 20;
}

// An entry reads its tip when it is made.
void read_tip(platform::engine& e, dnatip_entry_data& en) {
    const core::data_tables& t = e.state<core::data_tables>();
    // The index is not checked here; the loop in `create` has already skipped tips beyond the
    // table.
    const auto& row = t.c_evo_tip_list_list()[static_cast<std::size_t>(en.my_data_i)];
    en.from_kind = row[0];
    en.to_kind = row[1];
    en.spr_from = e.sprites.find("spr_cha_" + en.from_kind + "_idle");
    en.spr_to = e.sprites.find("spr_cha_" + en.to_kind + "_idle");
    en.from_known = discovered(e, en.from_kind);
    en.to_known = discovered(e, en.to_kind);
    // Slots that are not filled below keep these values and are still drawn, as frame 0 with the
    // count "0".
    en.feed_frame.fill(0);
    en.feed_count.fill("0");
    // A kind without requirements shows no age and no needs.
    const core::evo_req_row* req = t.c_evo_map.find_req(en.to_kind);
    en.age_text = req ? platform::format_number((*req)[0]) : "";
    if (!req) return;
    std::size_t k = 0;
    // Column 0 is the age, and columns 1 to 10 are needs whose column number doubles as the frame
    // of the feed picture. Columns at 0 or less are skipped and the rest packed to the left: needs
    // of 3 in column 2 and 1 in column 5 fill slots 0 and 1 with frames 2 and 5. Once the slots
    // are full, later columns are ignored.
    for (std::size_t i = 1; i <= 10 && k < en.feed_frame.size(); ++i) {
        if ((*req)[i] <= 0) continue;
        en.feed_frame[k] = static_cast<double>(i);
        en.feed_count[k] = platform::format_number((*req)[i]);
        ++k;
    }
}

void dnatip_entry::draw(platform::engine& e, platform::instance& self, platform::canvas& c) const {
    auto& en = self.as<dnatip_entry_data>();
    if (!book_on_screen(e, en.y)) return;
    const double x = en.x, y = en.y;
    // The panel is 99 high while entries are 100 apart, which keeps neighbours from touching.
    c.fill_round_rect(x, y, x + 480, y + 99, 8, platform::colour{64, 64, 64}, 0.8);
    // Blending with black leaves only the outline shape of a kind that is not yet discovered.
    const auto silhouette = [](bool known) { return known ? platform::colour::white() : platform::colour::black(); };
    c.draw_sprite(en.spr_from, en.anim, x + 70, y + 90, 2, 2, 0, silhouette(en.from_known));
    platform::text_style st;
    st.font = platform::fonts(e).find("font_small");
    st.h = platform::halign::center;
    st.v = platform::valign::middle;
    st.col = platform::colour::white();
    c.draw_text(x + 115, y + 50, "AGE", st);
    c.draw_text(x + 115, y + 70, en.age_text, st);
    const int feeds = e.sprites.find("spr_cabin_but_feed");
    for (std::size_t k = 0; k < en.feed_frame.size(); ++k) {
        const double cx = x + 160 + 50 * static_cast<double>(k);
        c.draw_text(cx, y + 30, en.feed_count[k], st);
        c.draw_sprite(feeds, en.feed_frame[k], cx, y + 60);
    }
    c.draw_sprite(e.sprites.find("spr_dnatip_arrow"), 0, x + 360, y + 60);
    c.draw_sprite(en.spr_to, en.anim, x + 410, y + 90, 2, 2, 0, silhouette(en.to_known));
}

}  // namespace

std::string dnatip_entry_data::dump_fields() const {
    return nlohmann::json{{"my_data_i", my_data_i}, {"my_pos_i", my_pos_i}, {"from_kind", from_kind},
                          {"to_kind", to_kind},     {"from_known", from_known}, {"to_known", to_known},
                          {"age_text", age_text},   {"feed_frame", feed_frame}, {"feed_count", feed_count},
                          {"offset_y", offset_y}}
        .dump();
}

sc_dnatip_controller_data* dnatip_current(platform::engine& e) { return book_current<sc_dnatip_controller_data>(e); }

// Entries and exit share the `followers` family so that the scroll carries them. The title is
// added with culling off and is drawn wherever it lies, whereas each entry tests its own place in
// `draw`.
void install_dnatip_book(platform::engine& e) {
    e.types.add<sc_dnatip_controller>("sc_dnatip_controller", "");
    e.types.add<book_title>("dnatip_title", "", "EVOLUTION TIPS", false);
    e.types.add<platform::object_type>("dnatip_follower_parent", "");  // no behaviour of its own
    e.types.add<dnatip_entry>("dnatip_entry", followers);
    e.types.add<book_exit_button<dnatip_exit_data>>("dnatip_but_exit_follow", followers, "spr_dnatip_but_exit_follow",
                                                    "rm_wm");
}

}  // namespace crew
