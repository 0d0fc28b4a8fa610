#pragma once
// What the later subsystems lend the battle: filled by their installers, called by the battle.
// An empty hook does nothing.
#include <functional>

namespace platform {
class engine;
struct instance;
}  // namespace platform

namespace battle {

struct hooks {
    // The campaign's steps after a won mission, in their order (the cell update, the sun, the
    // next unlock, the mission code marked won, the story, the rewards, the tip). `caller` owns
    // the popups they make; `first_cleared` is 1 on the mission's first win.
    std::function<void(platform::engine&, platform::instance& caller, int first_cleared)> after_mission_win;
};

hooks& battle_hooks(platform::engine& e);

}  // namespace battle
