#pragma once
// The result screen's EXP labels: the "+EXP" tag that floats up from a holder when the video
// reward lands, and the extra-EXP line beside the counters.
#include <string>

#include "platform/engine.hpp"

namespace battle {

struct ba_result_tag_data : platform::instance {
    static constexpr const char* family_name = "ba_result_tag";
    double amount = 0;
    double offset_y = 0;
    double text_scale = 1;
    std::string text;
    std::string dump_fields() const override;
};

class ba_result_show_exp_plus_float : public platform::typed<ba_result_tag_data> {
public:
    void create(platform::engine& e, platform::instance& self) const override;
    void step(platform::engine& e, platform::instance& self) const override;
    void timer(platform::engine& e, platform::instance& self, int k) const override;
    void draw(platform::engine& e, platform::instance& self, platform::canvas& c) const override;
};

class ba_result_show_exp_plus_perma : public platform::typed<ba_result_tag_data> {
public:
    void create(platform::engine& e, platform::instance& self) const override;
    void user(platform::engine& e, platform::instance& self, int n) const override;
    void step(platform::engine& e, platform::instance& self) const override;
    void draw(platform::engine& e, platform::instance& self, platform::canvas& c) const override;
};

// A number as shown: whole numbers without decimals, others with two.
std::string shown_number(double v);

void install_ba_result_tags(platform::engine& e);

}  // namespace battle
