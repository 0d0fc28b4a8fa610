#pragma once
// The thunder cloud: it drifts, touches nothing, and every 15 frames of its 210 fires a bolt at
// the nearest enemy, flashing white as it does.
#include "battle/shots/shot_parent.hpp"

namespace battle {

class shot_cloud : public shot_parent {
public:
    void create(platform::engine& e, platform::instance& self) const override;
    void user(platform::engine& e, platform::instance& self, int n) const override;
    void timer(platform::engine& e, platform::instance& self, int k) const override;
    void draw(platform::engine& e, platform::instance& self, platform::canvas& c) const override;
    std::vector<std::string> collides_with() const override { return {}; }
    void outside_view(platform::engine&, platform::instance&) const override {}
};

void install_clouds(platform::engine& e);

}  // namespace battle
