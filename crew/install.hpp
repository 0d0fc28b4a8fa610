#pragma once
// What the crew library adds to an engine: its object types, scenes and hooks.
namespace platform {
class engine;
}

namespace crew {
void install(platform::engine& e);
}
