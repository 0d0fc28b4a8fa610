#pragma once
// Gives a scene a tiled background picture on its layer 0.
#include <string>

namespace platform {
class engine;
}

namespace core {

void set_scene_backdrop(platform::engine& e, const std::string& scene, const std::string& sprite);

}  // namespace core
