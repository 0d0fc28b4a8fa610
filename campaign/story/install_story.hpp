#pragma once
// The story scenes' object types, and the hooks they fill: the story overlay, the mission reset
// and the steps after a won mission.
namespace platform {
class engine;
}

namespace campaign {
void install_story(platform::engine& e);
}
