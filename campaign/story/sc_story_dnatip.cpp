/*
 * Sells a tip through two linked instances. The offer works out the price and opens a yes/no
 * popup; the answer comes back to it as a user event, upon which it creates a result instance with
 * the outcome and price. The result's event 0 shows the closing popup and, for a yes, takes the
 * gold, unlocks the tip and saves.
 */
#include "campaign/story/sc_story_dnatip.hpp"

#include <cmath>
#include <nlohmann/json.hpp>

#include "core/globals.hpp"
#include "core/popup.hpp"
#include "core/saving.hpp"
#include "core/sound.hpp"
#include "platform/text_layout.hpp"

namespace campaign {

namespace {

constexpr int reward_sound = 17;

const std::string& pick(platform::engine& e, const std::string& en, const std::string& cn, const std::string& zh) {
    const std::string& lang = core::g(e).p_data_map.r_language;
    return lang == "cn" ? cn : lang == "zh" ? zh : en;
}

double popup_y(platform::engine& e) { return (e.scene_definition() ? e.scene_definition()->height : 854) / 2 - 100; }

// Outcome and price go in before event 0 is sent, as that event reads both. The price is copied
// from the offer, so the sum charged is the one quoted.
void make_result(platform::engine& e, const sc_story_dnatip_data& offer, const std::string& result) {
    auto& r = e.create("sc_story_dnatip_result", offer.x, offer.y).as<sc_story_dnatip_data>();
    r.result = result;
    r.cost = offer.cost;
    r.type->user(e, r, 0);
}

}  // namespace

std::string sc_story_dnatip_data::dump_fields() const {
    return nlohmann::json{{"cost", cost}, {"result", result}}.dump();
}

// Tip 10 costs 19 gold: 10^1.3 is about 19.95, rounded down.
double dnatip_cost(double n) { return std::floor(std::pow(n, 1.3)); }

void sc_story_dnatip::create(platform::engine& e, platform::instance& self) const {
    sc_story_parent::create(e, self);
    auto& d = self.as<sc_story_dnatip_data>();
    d.cost = dnatip_cost(core::g(e).tip_current_i);
    const std::string n = platform::format_number(d.cost);
    core::pop_notificaton(e, d, 240, popup_y(e), "yesno", 1, 0, 0,
                          pick(e, "Get a tip for#" + n + " gold?", "打听提示？#" + n + " gold",
                               "打聽提示？#" + n + " gold"));
}

void sc_story_dnatip::user(platform::engine& e, platform::instance& self, int n) const {
    auto& d = self.as<sc_story_dnatip_data>();
    // Event 7 is yes and 8 is no. Gold is compared at the answer, not when the offer opens, and
    // having exactly the price is enough.
    if (n == 7) make_result(e, d, core::g(e).p_data_map.gold >= d.cost ? "yes" : "not enough gold");
    if (n == 8) make_result(e, d, "no");
}

void sc_story_dnatip_result::user(platform::engine& e, platform::instance& self, int n) const {
    if (n != 0) return;
    auto& r = self.as<sc_story_dnatip_data>();
    core::globals& gl = core::g(e);
    const double y = popup_y(e);
    if (r.result == "yes") {
        core::pop_notificaton(e, r, 240, y, "yes", 1, 0, 0,
                              pick(e, "New tip acquired.#Check under [tip] section.",
                                   "获得新提示。#请到【提示】页面查看。", "獲得新提示。#請到【提示】頁面查看。"));
        core::sfx(e, reward_sound, 1);
        gl.but_note_dnatip = 1;
        gl.p_data_map.gold -= r.cost;
        const double i = gl.tip_current_i;
        auto& list = gl.dnatip_unlocked_list();
        if (i >= 0 && i == std::floor(i)) {
            // Grows the list only as far as needed, with 0 for tips still locked: index 5 on a
            // list of 3 makes it 6 long, with slots 3 and 4 at 0.
            if (list.size() <= size_t(i)) list.resize(size_t(i) + 1, 0);
            list[size_t(i)] = 1;
        } else {
            e.log("story: no tip " + platform::format_number(i) + " to unlock");
        }
        // Saved after both the payment and the unlock, so the stored game holds the two together.
        core::save_all(e);
    } else if (r.result == "no") {
        core::pop_notificaton(e, r, 240, y, "yes", 1, 0, 0,
                              pick(e, "Come back if you#change your mind.", "改变主意的话#再过来这里。",
                                   "改變主意的話#再過來這裡。"));
    } else {
        core::pop_notificaton(e, r, 240, y, "no", 1, 0, 0, pick(e, "Not enough gold.", "资金不足。", "資金不足。"));
    }
}

void install_story_dnatip(platform::engine& e) {
    e.types.add<sc_story_dnatip>("sc_story_dnatip", "sc_story_parent");
    e.types.add<sc_story_dnatip_result>("sc_story_dnatip_result", "sc_story_parent");
}

}  // namespace campaign
