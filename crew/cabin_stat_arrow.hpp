#pragma once
// The arrow a meal shows over a cabin stat bar that rose ("up") or fell ("down")
// (`cabin_arrow`): it starts at twice its size and shrinks halfway to its size every frame.
// The room removes it when it closes.
#include <string>

#include "platform/engine.hpp"

namespace crew {

struct cabin_arrow_data : platform::instance {
    static constexpr const char* family_name = "cabin_arrow";
    std::string my_type = "up";  // "up" or "down"
    double tar_scale = 1;
};

class cabin_arrow : public platform::typed<cabin_arrow_data> {
public:
    void create(platform::engine& e, platform::instance& self) const override;
    // 0: shows the picture of `my_type`.
    void user(platform::engine& e, platform::instance& self, int n) const override;
    void step(platform::engine& e, platform::instance& self) const override;
};

// Makes an arrow of `my_type` at (x, y), drawn at `depth`.
platform::instance_id make_cabin_arrow(platform::engine& e, double x, double y, const std::string& my_type,
                                       double depth);

void install_cabin_arrow(platform::engine& e);

}  // namespace crew
