#pragma once
// The guard that makes popups (and story scenes) modal: controls ask it before reacting to a press.
namespace platform {
class engine;
}

namespace core {

// Whether any popup or popup button (`popup_msg_parent`) exists.
bool popup_exists(platform::engine& e);
// Whether a popup or a story controller (`sc_story_controller`) exists.
bool input_blocked(platform::engine& e);

}  // namespace core
