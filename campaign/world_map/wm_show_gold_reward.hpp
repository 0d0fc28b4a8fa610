#pragma once
// The rising gold label: it credits its amount when set up (user handler 0), rises fast then
// slowly, and disappears after four seconds. It stays on the screen while the map scrolls.
#include <string>

#include "platform/engine.hpp"

namespace campaign {

struct wm_show_gold_reward_data : platform::instance {
    static constexpr const char* family_name = "wm_show_gold_reward";
    double amount = 0;
    std::string txt;
    std::string dump_fields() const override;
};

class wm_show_gold_reward_type : public platform::typed<wm_show_gold_reward_data> {
public:
    void create(platform::engine& e, platform::instance& self) const override;
    void user(platform::engine& e, platform::instance& self, int n) const override;
    void timer(platform::engine& e, platform::instance& self, int k) const override;
    void draw(platform::engine& e, platform::instance& self, platform::canvas& c) const override;
};

// Makes a label at (x, y) and depth `depth` with `amount`, and runs its set-up, which pays it.
void wm_show_gold_reward(platform::engine& e, double x, double y, double depth, double amount);

void install_wm_show_gold_reward(platform::engine& e);

}  // namespace campaign
