#include "core/install.hpp"

#include "platform/engine.hpp"

namespace core {

void install(platform::engine& e) {}

}  // namespace core
