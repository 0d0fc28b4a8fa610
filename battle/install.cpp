#include "battle/install.hpp"

#include "platform/engine.hpp"

namespace battle {

void install(platform::engine& e) {}

}  // namespace battle
