#pragma once
// The core's screens: splash, title, info, pause and options, rewarded videos, debug tools.
namespace platform {
class engine;
}

namespace core {
void install_screens(platform::engine& e);
}
