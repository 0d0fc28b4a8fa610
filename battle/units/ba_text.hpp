#pragma once
// The floating numbers of battle: damage ("dmg") and healing ("perks").
#include <string>

#include "platform/engine.hpp"

namespace battle {

struct ba_text_data : platform::instance {
    static constexpr const char* family_name = "ba_text";
    std::string my_text = "text";
    std::string my_type = "dmg";
    double crit = 0;  // 2: a critical hit
    platform::colour text_color = platform::colour::white();
    double font_size = 1;
    std::string dump_fields() const override;
};

class ba_text : public platform::typed<ba_text_data> {
public:
    void create(platform::engine& e, platform::instance& self) const override;
    void timer(platform::engine& e, platform::instance& self, int k) const override;
    void draw(platform::engine& e, platform::instance& self, platform::canvas& c) const override;
};

// Makes a text of `value` at (x, y), one depth nearer than `caller`. "dmg" values are rounded
// to a whole number first.
ba_text_data& spawn_ba_text(platform::engine& e, const platform::instance& caller, double x, double y, double value,
                            const std::string& kind, double crit = 0);

void install_ba_text(platform::engine& e);

}  // namespace battle
