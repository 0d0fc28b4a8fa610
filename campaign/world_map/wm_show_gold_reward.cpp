/*
 * Credits an amount of gold and shows it as a label that shoots up, slows and vanishes. The caller
 * sets the amount before handler 0, which pays, saves and starts two timers: one brakes the label,
 * the other destroys it.
 */
#include "campaign/world_map/wm_show_gold_reward.hpp"

#include <nlohmann/json.hpp>

#include "core/globals.hpp"
#include "core/saving.hpp"
#include "core/sound.hpp"
#include "platform/fonts.hpp"
#include "platform/text_layout.hpp"

namespace campaign {

namespace {
constexpr int timer_slow = 1;
constexpr int timer_end = 2;
constexpr int life_frames = 120;
constexpr int coin_sound = 66;
constexpr double rise = 30;
// Serves both as the limit where braking ends and as the final speed.
constexpr double drift = 0.2;
}  // namespace

std::string wm_show_gold_reward_data::dump_fields() const {
    return nlohmann::json{{"amount", amount}, {"txt", txt}, {"speed", speed()}}.dump();
}

void wm_show_gold_reward_type::create(platform::engine& e, platform::instance& self) const {
    self.sprite_index = e.sprites.find("spr_wm_show_gold_reward");
    self.image_speed = 1;
    // Direction 90 is straight up.
    self.motion_set(90, rise);
}

void wm_show_gold_reward_type::user(platform::engine& e, platform::instance& self, int n) const {
    if (n != 0) return;
    auto& l = self.as<wm_show_gold_reward_data>();
    l.txt = platform::format_number(l.amount);
    // Each run of this handler pays again, so it must run once per label.
    core::g(e).p_data_map.gold += l.amount;
    core::save_all(e);
    l.set_timer(timer_slow, 1);
    l.set_timer(timer_end, life_frames);
    core::sfx(e, coin_sound, 1);
}

void wm_show_gold_reward_type::timer(platform::engine& e, platform::instance& self, int k) const {
    if (k == timer_end) {
        e.destroy(self);
        return;
    }
    if (k != timer_slow) return;
    // The speed halves each frame from 30: 15, 7.5 and so on to about 0.12 after eight ticks. The
    // ninth finds it below 0.2, sets it to 0.2 and does not restart the timer.
    if (self.speed() > drift) {
        self.image_speed *= 0.8;
        self.set_speed(self.speed() * 0.5);
        self.set_timer(timer_slow, 1);
        return;
    }
    // Slowed right down: the coin stands still and the label creeps upward.
    self.image_speed = 0;
    self.image_index = 0;
    self.set_speed(drift);
}

void wm_show_gold_reward_type::draw(platform::engine& e, platform::instance& self, platform::canvas& c) const {
    const auto& l = self.as<wm_show_gold_reward_data>();
    platform::text_style st;
    st.font = platform::fonts(e).find("font_medium");
    st.h = platform::halign::center;
    st.v = platform::valign::middle;
    st.col = {64, 64, 64};
    // A dark copy one pixel left and down gives the white text a shadow.
    c.draw_text(l.x - 1, l.y + 1, l.txt, st);
    st.col = platform::colour::white();
    c.draw_text(l.x, l.y, l.txt, st);
    // The text is centred, so its right edge is half its width from x; a text 40 wide puts the
    // coin at x + 30.
    const double w = c.text_width(l.txt, st);
    c.draw_sprite(l.sprite_index, l.image_index, l.x + w / 2 + 10, l.y);
}

void wm_show_gold_reward(platform::engine& e, double x, double y, double depth, double amount) {
    platform::instance& l = e.create("wm_show_gold_reward", x, y);
    l.depth = depth;
    // The amount must be in place before handler 0 reads it.
    l.as<wm_show_gold_reward_data>().amount = amount;
    l.type->user(e, l, 0);
}

void install_wm_show_gold_reward(platform::engine& e) {
    e.types.add<wm_show_gold_reward_type>("wm_show_gold_reward", "");
}

}  // namespace campaign
