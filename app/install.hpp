#pragma once
// Installs the whole game into an engine, layer by layer in building order.
namespace platform {
class engine;
}

namespace app {
void install_game(platform::engine& e);
}
