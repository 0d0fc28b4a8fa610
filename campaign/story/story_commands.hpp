#pragma once
// The commands of a story line, run by the controller as itself in the order written.
#include <string>

namespace platform {
class engine;
}

namespace campaign {

struct sc_story_controller_data;

// Runs the command `name` with its argument text; false when there is no such command.
bool story_run_command(platform::engine& e, sc_story_controller_data& c, const std::string& name,
                       const std::string& args);

}  // namespace campaign
