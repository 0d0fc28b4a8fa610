/*
 * Pays a small sum when the map opens and enough hours have passed. `wm_daily_tax` tests the date,
 * records the payment, then shows a popup and hands the amount to the gold label, which does the
 * crediting.
 */
#include "campaign/world_map/wm_daily_tax.hpp"

#include <cmath>
#include <cstdlib>

#include "campaign/world_map/wm_show_gold_reward.hpp"
#include "core/globals.hpp"
#include "core/popup.hpp"
#include "core/saving.hpp"
#include "core/screens/screen_text.hpp"
#include "core/sound.hpp"
#include "platform/clock.hpp"
#include "platform/text_layout.hpp"

namespace campaign {

namespace {
constexpr int coin_sound = 66;
constexpr double above_centre = 125;
constexpr double label_in_front = 1100;
}  // namespace

bool wm_tax_due(double last, double now) {
    // 21 hours apart is due, exactly 20 is not. A clock now in an earlier year than the last
    // payment pays nothing.
    const int hours = std::abs(platform::date_hour_of_year(now) - platform::date_hour_of_year(last));
    const int years = platform::date_year(now) - platform::date_year(last);
    return years >= 0 && hours > 20;
}

// Rounded down: 7 cleared cells give 13.5, so 13; none give 10.
double wm_tax_amount(double total_cleared_block) { return std::floor(10 + total_cleared_block / 2); }

void wm_daily_tax(platform::engine& e, platform::instance& controller) {
    core::globals& gl = core::g(e);
    const double now = e.clock.now();
    if (!wm_tax_due(gl.p_data_map.r_last_reward_datetime, now)) return;
    const double amount = wm_tax_amount(gl.p_data_map.total_cleared_block);
    // Amount and date are saved before anything is shown, so reopening the map straight away finds
    // no tax due.
    gl.p_data_map.r_last_reward_amount = amount;
    gl.p_data_map.r_last_reward_datetime = now;
    core::save_all(e);

    const std::string a = platform::format_number(amount);
    const double x = (e.scene_definition() ? e.scene_definition()->width : 480) / 2;
    const double y = core::scene_height(e) / 2 - above_centre;
    const std::string en = "-Daily Reward-#Tax Income: " + a + "g", cn = "每日税收：" + a + "g",
                      zh = "每日稅收：" + a + "g";
    core::pop_notificaton(e, controller, x, y, "yes", 1, 0, 0, core::lang_text(e, en.c_str(), cn.c_str(), zh.c_str()));
    core::sfx(e, coin_sound, 2);
    // A smaller depth is nearer the viewer. The gold is added here, not above.
    wm_show_gold_reward(e, x, y, controller.depth - label_in_front, amount);
}

}  // namespace campaign
