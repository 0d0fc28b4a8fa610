#pragma once
// The next button under a story's last line: it ends the story and decides where the game goes.
#include "platform/engine.hpp"

namespace campaign {

class sc_s_but_nex : public platform::object_type {
public:
    void create(platform::engine& e, platform::instance& self) const override;
    void press(platform::engine& e, platform::instance& self) const override;
};

void install_s_but_nex(platform::engine& e);

}  // namespace campaign
