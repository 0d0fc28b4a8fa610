#pragma once
// The pointing hand that draws the player's eye to a button. Placed outside the view, it is drawn
// on the view's edge instead, smaller, turned toward its place.
#include "platform/engine.hpp"

namespace core {

class hand_cursor : public platform::object_type {
public:
    void create(platform::engine& e, platform::instance& self) const override;
    void draw(platform::engine& e, platform::instance& self, platform::canvas& c) const override;
};

void install_hand_cursor(platform::engine& e);

}  // namespace core
