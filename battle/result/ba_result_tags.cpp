/*
 * Draws teal boxes with text that report extra EXP. Two label classes share one data struct: one
 * drifts up with a fixed text until its timer destroys it, the other stays, shows a number and
 * settles from double size to normal. The staying label needs `amount` filled in before user event
 * 0 is fired, because that event turns the number into its text.
 */
#include "battle/result/ba_result_tags.hpp"

#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "core/sound.hpp"
#include "platform/fonts.hpp"

namespace battle {

namespace {

constexpr int snd_reward = 17;
constexpr int timer_gone = 0;
constexpr double float_life = 120;
constexpr platform::colour teal{0, 128, 128};

}  // namespace

// The test for a whole number comes before any rounding, so 12 gives "12" and 12.5 gives "12.50",
// but 2.999 gives "3.00".
std::string shown_number(double v) {
    char buf[64];
    if (v == std::floor(v))
        std::snprintf(buf, sizeof buf, "%.0f", v);
    else
        std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

std::string ba_result_tag_data::dump_fields() const {
    return nlohmann::json{{"amount", amount}, {"text", text}, {"text_scale", text_scale}}.dump();
}

void ba_result_show_exp_plus_float::create(platform::engine&, platform::instance& self) const {
    auto& t = self.as<ba_result_tag_data>();
    t.text = "+EXP";
    t.motion_set(90, 10);
    t.set_timer(timer_gone, float_life);
}

void ba_result_show_exp_plus_float::step(platform::engine&, platform::instance& self) const {
    // From the starting 10 the speed halves to 5, 2.5 and so on down to about 0.16, then is held
    // at 0.2, so the tag leaps up and keeps creeping.
    self.set_speed(self.speed() > 0.2 ? self.speed() / 2 : 0.2);
}

void ba_result_show_exp_plus_float::timer(platform::engine& e, platform::instance& self, int k) const {
    if (k == timer_gone) e.destroy(self);
}

void ba_result_show_exp_plus_float::draw(platform::engine& e, platform::instance& self, platform::canvas& c) const {
    auto& t = self.as<ba_result_tag_data>();
    c.fill_round_rect(t.x - 22, t.y - 8, t.x + 22, t.y + 8, 4, teal, 0.7);
    platform::text_style st;
    st.font = platform::fonts(e).find("font_small");
    st.h = platform::halign::center;
    st.v = platform::valign::middle;
    c.draw_text(t.x, t.y, t.text, st);
}

void ba_result_show_exp_plus_perma::create(platform::engine& e, platform::instance& self) const {
    core::sfx(e, snd_reward, 1);
    self.as<ba_result_tag_data>().text_scale = 2;
}

void ba_result_show_exp_plus_perma::user(platform::engine&, platform::instance& self, int n) const {
    if (n != 0) return;
    auto& t = self.as<ba_result_tag_data>();
    t.text = "+" + shown_number(t.amount);
}

void ba_result_show_exp_plus_perma::step(platform::engine&, platform::instance& self) const {
    auto& t = self.as<ba_result_tag_data>();
    // Each step closes 70 % of the gap to 1: 2 becomes 1.3, then 1.09, then 1.027.
    t.text_scale += (1 - t.text_scale) * 0.7;
}

void ba_result_show_exp_plus_perma::draw(platform::engine& e, platform::instance& self, platform::canvas& c) const {
    auto& t = self.as<ba_result_tag_data>();
    platform::text_style st;
    st.font = platform::fonts(e).find("font_medium");
    st.h = platform::halign::right;
    st.v = platform::valign::middle;
    st.xscale = st.yscale = t.text_scale;
    // The width is measured with the scaled style, so the box reaches further left while the text
    // is large and its right edge stays at x.
    const double w = c.text_width(t.text, st);
    c.fill_round_rect(t.x - w - 4, t.y - 9, t.x, t.y + 9, 4, teal, 0.7);
    c.draw_text(t.x - 2, t.y, t.text, st);
}

void install_ba_result_tags(platform::engine& e) {
    e.types.add<ba_result_show_exp_plus_float>("ba_result_show_exp_plus_float", "");
    e.types.add<ba_result_show_exp_plus_perma>("ba_result_show_exp_plus_perma", "");
}

}  // namespace battle
