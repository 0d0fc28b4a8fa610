#pragma once
// What the enemies library adds to an engine: its object types, scenes and hooks.
namespace platform {
class engine;
}

namespace enemies {
void install(platform::engine& e);
}
