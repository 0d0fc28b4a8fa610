#pragma once
// Every scene change, the portrait view, and the curtain laid over a new scene.
#include <string>

#include "platform/engine.hpp"

namespace core {

// Prepares the target scene's view and asks for the switch; `follow` is the object the view
// follows, -1 for none.
void room_change_p(platform::engine& e, std::string scene, double follow = -1);

// Black bars over the current view that shrink away one pair after another from the top.
void trans_curtain(platform::engine& e);

struct trans_black_data : platform::instance {
    static constexpr const char* family_name = "trans_black";
    double i = 0;
    double decay_factor = 1.5;
};

class trans_black : public platform::typed<trans_black_data> {
public:
    void create(platform::engine& e, platform::instance& self) const override;
    void timer(platform::engine& e, platform::instance& self, int k) const override;
};

void install_room_change(platform::engine& e);

}  // namespace core
