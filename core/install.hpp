#pragma once
// What the core library adds to an engine: its object types, scenes and hooks.
namespace platform {
class engine;
}

namespace core {
void install(platform::engine& e);
}
