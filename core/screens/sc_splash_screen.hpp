#pragma once
// The splash: the studio's picture fades in, and after three seconds (or two frames after a
// release on it, once a second has passed) the title screen comes.
#include "platform/engine.hpp"

namespace core {

struct sc_splash_screen_data : platform::instance {
    static constexpr const char* family_name = "sc_splash_screen";
    bool skippable = false;
    std::string dump_fields() const override;
};

void install_splash_screen(platform::engine& e);

}  // namespace core
