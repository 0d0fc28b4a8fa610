#include "core/install.hpp"

#include "platform/engine.hpp"

namespace core {

void install(platform::engine& e) {
    platform::scene_def start;
    start.name = "rm_start";
    e.add_scene(start);
}

}  // namespace core
