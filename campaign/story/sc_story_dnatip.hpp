#pragma once
// The evolution-tip offer a story makes after a won tip mission: it asks whether to buy tip
// `tip_current_i` for floor(N ^ 1.3) gold, and its result shows the outcome.
#include <string>

#include "campaign/story/story_parent.hpp"

namespace campaign {

struct sc_story_dnatip_data : sc_story_data {
    double cost = 0;
    std::string result;  // the result's: "yes", "no" or "not enough gold"
    std::string dump_fields() const override;
};

// The price of tip `n`.
double dnatip_cost(double n);

class sc_story_dnatip : public sc_story_parent {
public:
    std::unique_ptr<platform::instance> make() const override { return std::make_unique<sc_story_dnatip_data>(); }
    void create(platform::engine& e, platform::instance& self) const override;
    void user(platform::engine& e, platform::instance& self, int n) const override;
};

class sc_story_dnatip_result : public sc_story_parent {
public:
    std::unique_ptr<platform::instance> make() const override { return std::make_unique<sc_story_dnatip_data>(); }
    void user(platform::engine& e, platform::instance& self, int n) const override;
};

void install_story_dnatip(platform::engine& e);

}  // namespace campaign
