#pragma once
// What the campaign library adds to an engine: its object types, scenes and hooks.
namespace platform {
class engine;
}

namespace campaign {
void install(platform::engine& e);
}
