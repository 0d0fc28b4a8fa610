#include "campaign/install.hpp"

#include "platform/engine.hpp"

namespace campaign {

void install(platform::engine& e) {}

}  // namespace campaign
