#include "battle/install.hpp"

#include "battle/controllers/ba_test_skip_controller.hpp"
#include "platform/engine.hpp"

namespace battle {

void install(platform::engine& e) { install_test_skip(e); }

}  // namespace battle
