#include "enemies/install.hpp"

#include "platform/engine.hpp"

namespace enemies {

void install(platform::engine& e) {}

}  // namespace enemies
