#pragma once
// The result screen: it clears the field, pays a win's gold, bonus and EXP (every win with an
// extra 50 %), counts them up, gives each placed crew member its share through the holders,
// runs the campaign's after-mission steps, resets the mission, passes a day and posts the
// scores. Its exit button leads to the queued story or the map; after some wins a button offers
// a video for 50 % more EXP.
#include <string>
#include <vector>

#include "platform/engine.hpp"

namespace battle {

struct ba_result_data : platform::instance {
    static constexpr const char* family_name = "ba_result_screen";
    double first_cleared = 0;
    double enemy_total_num = 0;
    double mi_lvl = 0;
    double gain_gold = 0, gain_exp_total = 0, gain_exp_plus_total = 0;
    double gain_exp_individual = 0, gain_exp_plus_individual = 0;
    double gain_bonus_gold = 0;
    double display_gain_gold = 0, display_gain_exp_total = 0, display_gain_bonus_gold = 0;
    double inc_gain_gold = 1, inc_gain_exp_total = 1, inc_gain_bonus_gold = 1;
    int title = -1;  // picture
    platform::instance_id exp_plus_line = platform::none;
    // Objects that ride with the panel at their `offset_y`.
    std::vector<platform::instance_id> riders;
    std::string dump_fields() const override;
};

class ba_result_screen : public platform::typed<ba_result_data> {
public:
    void create(platform::engine& e, platform::instance& self) const override;
    void timer(platform::engine& e, platform::instance& self, int k) const override;
    void draw(platform::engine& e, platform::instance& self, platform::canvas& c) const override;
};

// The screen's buttons and holders keep their distance below the panel.
struct ba_result_rider : platform::instance {
    static constexpr const char* family_name = "ba_result_rider";
    double offset_y = 0;
    std::string ad_type;  // the EXP+50% button's chosen video service
    std::string dump_fields() const override;
};

class ba_result_but_exit : public platform::typed<ba_result_rider> {
public:
    void create(platform::engine& e, platform::instance& self) const override;
    void press(platform::engine& e, platform::instance& self) const override;
};

class ba_result_but_exp_plus : public platform::typed<ba_result_rider> {
public:
    void create(platform::engine& e, platform::instance& self) const override;
    void release(platform::engine& e, platform::instance& self) const override;
    void user(platform::engine& e, platform::instance& self, int n) const override;
    void timer(platform::engine& e, platform::instance& self, int k) const override;
    void scene_end(platform::engine& e, platform::instance& self) const override;
};

// The gains of a result: gold, EXP and the first-clear bonus, and each member's share.
struct result_gains {
    double gold = 0, exp_total = 0, exp_plus_total = 0, bonus_gold = 0;
    double exp_individual = 0, exp_plus_individual = 0;
};
result_gains ba_result_gains(bool win, double level, double enemy_total_num, double cha_num_start, int first_cleared);

void install_ba_result_screen(platform::engine& e);

}  // namespace battle
