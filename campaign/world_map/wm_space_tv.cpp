/*
 * Runs a drifting blimp that offers gold for watching a video. `wm_maybe_make_blimp` decides by
 * chance whether one appears, and the blimp then moves and bobs on its own timers. A tap stops it
 * and opens the offer, whose answers arrive as user handlers: yes goes on to the video, no sets it
 * drifting again. Payment comes through the pay timer with a gold label, or directly if the scene
 * is ending. Both ways reset the counter that governs the next appearance.
 */
#include "campaign/world_map/wm_space_tv.hpp"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "campaign/world_map/wm_controller.hpp"
#include "campaign/world_map/wm_show_gold_reward.hpp"
#include "core/globals.hpp"
#include "core/input_guard.hpp"
#include "core/saving.hpp"
#include "core/screens/rewarded_videos.hpp"
#include "platform/fonts.hpp"
#include "platform/text_layout.hpp"

namespace campaign {

namespace {

constexpr int timer_pay = 1;
constexpr int timer_bob = 5;
constexpr int timer_drift = 6;
constexpr int bob_frames = 10;
constexpr int user_yes = 7;
constexpr int user_no = 8;
// Below the lowest possible draw of 0, so no blimp appears until the counter has risen above 0.
constexpr double paid_counter = -2;
constexpr double label_depth = -1100;  // in front of the map and its menu

// Adds the gold directly and creates no label, as it is meant for a scene that is closing.
void pay_quietly(platform::engine& e, const wm_space_tv_data& b) {
    core::globals& gl = core::g(e);
    gl.p_data_map.r_blimps_counter = paid_counter;
    gl.p_data_map.gold += b.reward_amount;
    core::save_all(e);
}

}  // namespace

std::string wm_space_tv_data::dump_fields() const {
    return nlohmann::json{{"y_offset", y_offset}, {"x_speed", x_speed}, {"reward_amount", reward_amount},
                          {"ad_type", ad_type}}
        .dump();
}

double wm_space_tv_reward(double h) {
    const double n = 10 + std::floor(std::pow(h / 38, 1.5) * 50);
    const double g = std::floor((1 + h / 40) * n);
    return std::max(20.0, std::floor(1.2 * g));
}

void wm_space_tv::create(platform::engine& e, platform::instance& self) const {
    wm_dragable_parent::create(e, self);
    auto& b = self.as<wm_space_tv_data>();
    b.sprite_index = e.sprites.find("spr_wm_space_tv");
    b.image_xscale = b.image_yscale = 2;
    b.image_speed = 1;
    b.depth = 8900;
    // Fixed at creation, so the sum on the blimp, in the offer and in the payment is the same.
    b.reward_amount = wm_space_tv_reward(core::g(e).p_data_map.higest_mi_lvl);
    b.set_timer(timer_bob, 1);
    b.set_timer(timer_drift, 1);
}

void wm_space_tv::timer(platform::engine& e, platform::instance& self, int k) const {
    auto& b = self.as<wm_space_tv_data>();
    if (k == timer_drift) {
        // Drifts sideways each frame and comes back in at the opposite boundary.
        b.x = wm_wrap(b.x + b.x_speed, b.loop_boundary_l, b.loop_boundary_r);
        b.y = wm_wrap(b.y, b.loop_boundary_t, b.loop_boundary_b);
        b.set_timer(timer_drift, 1);
    } else if (k == timer_bob) {
        b.y_offset = -b.y_offset;
        b.set_timer(timer_bob, bob_frames);
    } else if (k == timer_pay) {
        // Set before the label is made, because the label's set-up saves: the reset counter and
        // the added gold go into the same save.
        core::g(e).p_data_map.r_blimps_counter = paid_counter;
        wm_show_gold_reward(e, b.x, b.y, label_depth, b.reward_amount);
        // Comes last, as the label needs the blimp's position and amount.
        e.destroy(b);
    }
}

void wm_space_tv::user(platform::engine& e, platform::instance& self, int n) const {
    auto& b = self.as<wm_space_tv_data>();
    if (n == user_yes) core::rewarded_offer_yes(e, b, b.ad_type);
    // Undoes the stop made by the tap.
    if (n == user_no) b.x_speed = 1;
}

void wm_space_tv::release(platform::engine& e, platform::instance& self) const {
    auto& b = self.as<wm_space_tv_data>();
    // Taps are ignored while the map is still re-centring on a block.
    if (core::input_blocked(e) || wm_scene_state(e).moving_in_progress == 1) return;
    // Holds the blimp still while the offer is open.
    b.x_speed = 0;
    const std::string amount = platform::format_number(b.reward_amount);
    const core::rewarded_offer offer{"Watch a video for#" + amount + " gold?", "观看影片换取奖励#" + amount + " gold?",
                                     "觀看影片換取獎勵#" + amount + " gold?", 125};
    core::rewarded_offer_tap(e, b, b.ad_type, offer);
}

void wm_space_tv::draw(platform::engine& e, platform::instance& self, platform::canvas& c) const {
    const auto& b = self.as<wm_space_tv_data>();
    c.draw_sprite(b.sprite_index, b.image_index, b.x, b.y + b.y_offset, b.image_xscale, b.image_yscale, 0,
                  b.image_blend, 1);
    platform::text_style st;
    st.font = platform::fonts(e).find("font_small");
    st.h = platform::halign::center;
    st.v = platform::valign::bottom;
    // Shares the sprite's bob, so the number moves with the blimp.
    c.draw_text(b.x - 5, b.y + 11 + b.y_offset, platform::format_number(b.reward_amount), st);
}

void wm_space_tv::scene_end(platform::engine& e, platform::instance& self) const {
    auto& b = self.as<wm_space_tv_data>();
    // The payment is passed as a callback, and the shared offer code decides whether to run it.
    core::rewarded_offer_scene_end(b, [&] { pay_quietly(e, b); });
}

void wm_maybe_make_blimp(platform::engine& e) {
    core::globals& gl = core::g(e);
    // Needs the controller with its boundaries already set, so it has to be called after those are
    // computed.
    const auto* c = e.find<wm_controller_data>(gl.rm_controller);
    if (!c || gl.p_data_map.higest_mi_lvl <= 1) return;
    // The draw has 51 equally likely values, 0 to 50. A counter of 10 lets 0 to 9 through, about
    // one visit in five; 51 or more lets a blimp appear on each try.
    if (static_cast<double>(e.rng.irandom_range(0, 50)) >= gl.p_data_map.r_blimps_counter) return;
    // Keeps the start 10 pixels inside the torus: boundaries of -80 and 560 allow -70 to 550.
    const auto x = e.rng.irandom_range(static_cast<int64_t>(c->loop_boundary_l) + 10,
                                       static_cast<int64_t>(c->loop_boundary_r) - 10);
    const auto y = e.rng.irandom_range(static_cast<int64_t>(c->loop_boundary_t) + 10,
                                       static_cast<int64_t>(c->loop_boundary_b) - 10);
    platform::instance& b = e.create("wm_space_tv", static_cast<double>(x), static_cast<double>(y));
    b.depth = 8900;
    wm_scene_state(e).blimp = b.id;
    core::save_all(e);
}

void install_wm_space_tv(platform::engine& e) {
    // As a child of the draggable parent, the blimp scrolls and wraps with the map.
    e.types.add<wm_space_tv>("wm_space_tv", "wm_dragable_parent");
}

}  // namespace campaign
