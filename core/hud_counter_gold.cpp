/*
 * Draws two translucent boxes along the top of the view, gold on the left and the turn on the
 * right, each as wide as its text. The texts are kept in the instance: creation and a repeating
 * timer rebuild them from the player data, and drawing only reads them, so a change can take up to
 * 15 frames to show.
 */
#include "core/hud_counter_gold.hpp"

#include <nlohmann/json.hpp>

#include "core/globals.hpp"
#include "platform/fonts.hpp"
#include "platform/text_layout.hpp"

namespace core {

namespace {

constexpr double refresh_frames = 15;
constexpr double bar_h = 20;
constexpr double scene_w = 480;
constexpr platform::colour box_colour{64, 64, 64};

void make_texts(platform::engine& e, ui_counter_gold_data& bar) {
    const p_data_map& d = g(e).p_data_map;
    bar.str_gold_num = platform::format_number(d.gold);
    bar.str_calendar_num = "Turn " + platform::format_number(d.calendar);
}

}  // namespace

std::string ui_counter_gold_data::dump_fields() const {
    return nlohmann::json{{"str_gold_num", str_gold_num}, {"str_calendar_num", str_calendar_num}}.dump();
}

void ui_counter_gold::create(platform::engine& e, platform::instance& self) const {
    make_texts(e, self.as<ui_counter_gold_data>());
    self.set_timer(1, refresh_frames);
}

void ui_counter_gold::timer(platform::engine& e, platform::instance& self, int k) const {
    if (k != 1) return;
    make_texts(e, self.as<ui_counter_gold_data>());
    // Each firing arms the next one; without this the texts would be refreshed once and then stay
    // as they are.
    self.set_timer(1, refresh_frames);
}

void ui_counter_gold::draw(platform::engine& e, platform::instance& self, platform::canvas& c) const {
    auto& bar = self.as<ui_counter_gold_data>();
    bar.x = 0;
    bar.y = e.view.view.y;
    const double y = bar.y;
    platform::text_style st;
    st.font = platform::fonts(e).find("font_g9k_12");
    st.h = platform::halign::left;
    st.v = platform::valign::middle;
    // The 40 is 28 px for the icon and the gap before the text, plus 12 px after it. A turn text
    // 50 px wide gives a 90 px box from x 390 to 480, with the text from 418 to 468.
    const double left_w = c.text_width(bar.str_gold_num, st) + 40;
    const double right_w = c.text_width(bar.str_calendar_num, st) + 40;
    c.fill_rect(e.view.view.x, y, e.view.view.x + left_w, y + bar_h, box_colour, 0.7);
    c.fill_rect(scene_w - right_w, y, scene_w, y + bar_h, box_colour, 0.7);
    c.draw_sprite(e.sprites.find("spr_icon_coin16"), 0, 18, y + 10);
    c.draw_text(28, y + 10, bar.str_gold_num, st);
    c.draw_sprite(e.sprites.find("spr_icon_calendar16"), 0, scene_w - right_w + 18, y + 10);
    c.draw_text(scene_w - right_w + 28, y + 10, bar.str_calendar_num, st);
}

void install_counter_gold(platform::engine& e) { e.types.add<ui_counter_gold>("ui_counter_gold", ""); }

}  // namespace core
