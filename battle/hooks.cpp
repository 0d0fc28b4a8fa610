/*
 * Keeps the hooks in the engine's state, not in a global.
 */
#include "battle/hooks.hpp"

#include "platform/engine.hpp"

namespace battle {

hooks& battle_hooks(platform::engine& e) { return e.state<hooks>(); }

}  // namespace battle
