#include "assets/install.hpp"

#include "platform/engine.hpp"

namespace assets {

void install(platform::engine& e) {}

}  // namespace assets
