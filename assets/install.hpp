#pragma once
// What the assets library adds to an engine: its object types, scenes and hooks.
namespace platform {
class engine;
}

namespace assets {
void install(platform::engine& e);
}
