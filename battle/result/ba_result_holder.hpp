#pragma once
// A crew holder of the result screen: the member's picture over a shadow, its EXP share added
// to its record with the levels it gains, one rising arrow per level; the level arrow itself.
#include <string>

#include "crew/cha_fields.hpp"
#include "platform/engine.hpp"

namespace battle {

struct ba_result_holder_data : platform::instance, crew::cha_fields {
    static constexpr const char* family_name = "ba_result_cha_holder";
    double offset_y = 0;
    int my_crew_i = -4;
    double gain_exp_individual = 0, gain_exp_plus_individual = 0;
    double levels_gained = 0;  // arrows still to show
    std::string dump_fields() const override;
};

class ba_result_cha_holder : public platform::typed<ba_result_holder_data> {
public:
    void create(platform::engine& e, platform::instance& self) const override;
    void user(platform::engine& e, platform::instance& self, int n) const override;
    void timer(platform::engine& e, platform::instance& self, int k) const override;
    void draw(platform::engine& e, platform::instance& self, platform::canvas& c) const override;
};

// Adds `amount` EXP to the holder's record, raises its level below 40 (never lowers it),
// saves, and schedules the arrows of the levels gained.
void ba_result_cha_holder_add_exp(platform::engine& e, ba_result_holder_data& h, double amount);

class ba_result_arrow : public platform::object_type {
public:
    void create(platform::engine& e, platform::instance& self) const override;
    void step(platform::engine& e, platform::instance& self) const override;
};

void install_ba_result_holder(platform::engine& e);

}  // namespace battle
