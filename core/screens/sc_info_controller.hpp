#pragma once
// The info screen: a drifting background, three links to the studio's pages and a back button.
#include "platform/engine.hpp"

namespace core {

void install_info_controller(platform::engine& e);

}  // namespace core
