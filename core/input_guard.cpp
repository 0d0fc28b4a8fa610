#include "core/input_guard.hpp"

#include "platform/engine.hpp"

namespace core {

bool popup_exists(platform::engine& e) { return e.any("popup_msg_parent"); }

// The story controller belongs to a later subsystem, so it is found by its type name.
bool input_blocked(platform::engine& e) { return popup_exists(e) || e.any("sc_story_controller"); }

}  // namespace core
