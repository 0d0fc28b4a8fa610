#pragma once
// The gold and turn bar across the top of the view, refreshed from the player data every 15 frames.
#include <string>

#include "platform/engine.hpp"

namespace core {

struct ui_counter_gold_data : platform::instance {
    static constexpr const char* family_name = "ui_counter_gold";
    std::string str_gold_num;
    std::string str_calendar_num;  // "Turn " and the day
    std::string dump_fields() const override;
};

class ui_counter_gold : public platform::typed<ui_counter_gold_data> {
public:
    void create(platform::engine& e, platform::instance& self) const override;
    void timer(platform::engine& e, platform::instance& self, int k) const override;
    void draw(platform::engine& e, platform::instance& self, platform::canvas& c) const override;
};

void install_counter_gold(platform::engine& e);

}  // namespace core
