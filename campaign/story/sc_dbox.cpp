/*
 * Shows one line of story dialogue in a box, with an optional portrait and name, and reveals the
 * text in chunks. User event 0 looks up the portrait and sets the first chunk, so cha_p must be
 * filled in before it fires. Each step then lengthens output_cha_line, the part that draw puts on
 * screen. The text "none" stands for no portrait or no name.
 */
#include "campaign/story/sc_dbox.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "core/globals.hpp"
#include "core/sound.hpp"
#include "platform/text_layout.hpp"

namespace campaign {

namespace {
constexpr int text_sound = 9;
}

std::string sc_dbox_data::dump_fields() const {
    return nlohmann::json{{"cha_p", cha_p},
                          {"cha_name", cha_name},
                          {"cha_line", cha_line},
                          {"output_cha_line", output_cha_line},
                          {"output_increment", output_increment}}
        .dump();
}

void sc_dbox::create(platform::engine& e, platform::instance& self) const {
    sc_story_parent::create(e, self);
    auto& b = self.as<sc_dbox_data>();
    b.sprite_index = e.sprites.find("spr_sc_dbox");
    b.image_xscale = b.image_yscale = 2;
    b.output_cha_line = "";
    b.output_steps = 15;
    b.frame_num = 1;
}

void sc_dbox::user(platform::engine& e, platform::instance& self, int n) const {
    if (n != 0) return;
    auto& b = self.as<sc_dbox_data>();
    if (b.cha_p != "none") {
        b.my_p_sprite = e.sprites.find(b.cha_p);
        if (b.my_p_sprite < 0) e.log("story: no portrait picture " + b.cha_p);
    }
    b.output_increment = 15;
}

void sc_dbox::step(platform::engine& e, platform::instance& self) const {
    auto& b = self.as<sc_dbox_data>();
    const size_t total = platform::utf8_length(b.cha_line);
    if (platform::utf8_length(b.output_cha_line) >= total) return;
    // output_increment is the length to show now, not the amount added. A line of 40 characters
    // shows 15, then 30, then 40, with the sound each time; the next step returns early. An empty
    // line returns at once, silently.
    b.output_cha_line = platform::utf8_prefix(b.cha_line, static_cast<size_t>(b.output_increment));
    b.output_increment = std::min(b.output_increment + b.output_steps, double(total));
    core::sfx(e, text_sound, 1);
}

void sc_dbox::draw(platform::engine& e, platform::instance& self, platform::canvas& c) const {
    auto& b = self.as<sc_dbox_data>();
    const int font = core::g(e).lang_font;
    c.draw_sprite(b.sprite_index, 0, b.x, b.y, 5, 5, 0, platform::colour::white(), b.image_alpha);
    if (b.cha_p != "none" && b.my_p_sprite >= 0) c.draw_sprite(b.my_p_sprite, 0, b.x + 50, b.y, 4, 4);
    const bool named = b.cha_name != "none";
    if (named) {
        platform::text_style name_st;
        name_st.font = font;
        name_st.h = platform::halign::center;
        name_st.v = platform::valign::bottom;
        const double w = c.text_width(b.cha_name, name_st);
        // The plate is the text width plus 10, centred on x + 50: a name 60 wide spans x + 15 to x
        // + 85.
        c.fill_round_rect(b.x + 45 - w / 2, b.y, b.x + 55 + w / 2, b.y + 22, 6, platform::colour::black(), 0.7);
        c.draw_text(b.x + 50, b.y + 22, b.cha_name, name_st);
    }
    platform::text_style st;
    st.font = font;
    st.h = platform::halign::center;
    st.v = platform::valign::middle;
    st.line_sep = 20;
    // With a name the text is centred on x + 280 and spans x + 140 to x + 420, clear of the
    // portrait side; without one it may fill x to x + 480.
    st.wrap_width = named ? 280 : 480;
    c.draw_text(b.x + (named ? 280 : 240), b.y - 50, b.output_cha_line, st);
    c.draw_sprite(e.sprites.find("spr_item_arrow"), b.frame_num, b.x + 460, b.y, 2, 2);
    // The arrow's animation advances per draw, not per step: five draws move it two frames.
    b.frame_num += 0.4;
}

void install_dbox(platform::engine& e) { e.types.add<sc_dbox>("sc_dbox", "sc_story_parent"); }

}  // namespace campaign
