/*
 * Fills one crew slot of the result screen, pays the member's EXP into the shared crew record and
 * plays one arrow per level gained. The screen must set my_crew_i and the gains before it calls
 * user event 0; an empty slot keeps -4 and does nothing. Adding EXP sets levels_gained and starts
 * the timer, which then counts them down.
 */
#include "battle/result/ba_result_holder.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "battle/result/ba_result_tags.hpp"
#include "core/data_tables.hpp"
#include "core/saving.hpp"
#include "core/sound.hpp"
#include "crew/crew_records.hpp"
#include "crew/stat_derivation.hpp"

namespace battle {

namespace {

constexpr int timer_arrow = 1;
constexpr double arrow_gap = 10;
constexpr double top_level = 40;
constexpr int snd_reward = 17;

}  // namespace

std::string ba_result_holder_data::dump_fields() const {
    return nlohmann::json{{"my_crew_i", my_crew_i},
                          {"cha_prefix", cha_prefix},
                          {"gain_exp_individual", gain_exp_individual},
                          {"gain_exp_plus_individual", gain_exp_plus_individual},
                          {"stat_lvl", stat_lvl},
                          {"stat_exp", stat_exp},
                          {"levels_gained", levels_gained}}
        .dump();
}

void ba_result_cha_holder_add_exp(platform::engine& e, ba_result_holder_data& h, double amount) {
    e.log("exp add amount:" + shown_number(amount));
    // Through the shared record, which stays right when a hero joined since the holder was filled.
    core::crew_record* r = h.cha_data_map.get();
    // Without a record nothing is added, saved or scheduled.
    if (!r) return;
    const double before = r->stat_lvl;
    r->stat_exp += amount;
    // From level 40 on EXP still accumulates, but the level stays put.
    if (r->stat_lvl < top_level) {
        const std::vector<double>& accu = e.state<core::data_tables>().c_exp_req_accu_list();
        double walked = 0;
        for (size_t i = 0; i < accu.size(); ++i) {
            // The level is the index of the last threshold reached: with thresholds 0, 100 and
            // 250, 120 EXP gives level 1. This relies on the list being in ascending order.
            if (r->stat_exp < accu[i]) break;
            walked = static_cast<double>(i);
        }
        r->stat_lvl = std::max(before, walked);
    }
    h.stat_exp = r->stat_exp;
    h.stat_lvl = r->stat_lvl;
    core::save_all(e);
    h.levels_gained = r->stat_lvl - before;
    // The random delay keeps the holders' first arrows from all starting together.
    h.set_timer(timer_arrow, static_cast<double>(e.rng.irandom_range(40, 60)));
}

void ba_result_cha_holder::create(platform::engine& e, platform::instance& self) const {
    auto& h = self.as<ba_result_holder_data>();
    h.my_crew_i = -4;
    h.gain_exp_individual = 0;
    h.sprite_index = e.sprites.find("spr_ba_result_cha_holder");
}

void ba_result_cha_holder::user(platform::engine& e, platform::instance& self, int n) const {
    auto& h = self.as<ba_result_holder_data>();
    if (n != 0 || h.my_crew_i < 0) return;
    // Comes first because the prefix, level and offsets passed to cha_plug_stat are read from the
    // holder.
    crew::cha_plug_data(e, h, h.my_crew_i);
    crew::cha_plug_stat(e, h, h.cha_prefix, h.stat_lvl, h.stat_hp_cabin_offset, h.stat_atk_cabin_offset,
                        h.stat_def_cabin_offset);
    h.sprite_index = e.sprites.find("spr_cha_" + h.cha_prefix + "_idle");
    h.image_speed = h.stat_img_spd;
    if (h.injured > 0) h.image_alpha = 0.5;  // fell in this battle
    // Shares of 120 and 60 pay 180, or 90 to a member whose prefix contains "p_s_".
    double amount = h.gain_exp_individual + h.gain_exp_plus_individual;
    if (h.cha_prefix.find("p_s_") != std::string::npos) amount /= 2;  // heroes take half
    ba_result_cha_holder_add_exp(e, h, amount);
}

void ba_result_cha_holder::timer(platform::engine& e, platform::instance& self, int k) const {
    auto& h = self.as<ba_result_holder_data>();
    // Each arrow re-arms the timer, so three levels give three arrows 10 apart, and a fourth
    // firing finds 0 left and ends the chain.
    if (k != timer_arrow || h.levels_gained <= 0) return;
    e.create("ba_result_arrow", h.x + 8, h.y - 8).depth = h.depth - 1;
    h.levels_gained -= 1;
    h.set_timer(timer_arrow, arrow_gap);
}

void ba_result_cha_holder::draw(platform::engine& e, platform::instance& self, platform::canvas& c) const {
    auto& h = self.as<ba_result_holder_data>();
    if (h.my_crew_i >= 0) c.draw_sprite(e.sprites.find("spr_ba_result_cha_holder_shadow"), 0, h.x, h.y);
    c.draw_sprite(h.sprite_index, h.image_index, h.x, h.y, h.image_xscale, h.image_yscale, 0, h.image_blend,
                  h.image_alpha);
}

void ba_result_arrow::create(platform::engine& e, platform::instance& self) const {
    self.sprite_index = e.sprites.find("spr_arrow_up");
    self.image_xscale = self.image_yscale = 2;
    core::sfx(e, snd_reward, 2);
}

void ba_result_arrow::step(platform::engine&, platform::instance& self) const {
    // Halves the distance to scale 1 on each step: 2, 1.5, 1.25 and so on.
    self.image_xscale += (1 - self.image_xscale) / 2;
    self.image_yscale = self.image_xscale;
}

void install_ba_result_holder(platform::engine& e) {
    e.types.add<ba_result_cha_holder>("ba_result_cha_holder", "");
    e.types.add<ba_result_arrow>("ba_result_arrow", "");
}

}  // namespace battle
