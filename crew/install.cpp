#include "crew/install.hpp"

#include "platform/engine.hpp"

namespace crew {

void install(platform::engine& e) {}

}  // namespace crew
