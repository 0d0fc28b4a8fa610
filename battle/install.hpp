#pragma once
// What the battle library adds to an engine: its object types, scenes and hooks.
namespace platform {
class engine;
}

namespace battle {
void install(platform::engine& e);
}
