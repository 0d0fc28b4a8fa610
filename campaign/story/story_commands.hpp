#pragma once
// The commands of a story line, run by the controller as itself in the order written.
#include <span>
#include <string>
#include <string_view>

namespace platform {
class engine;
}

namespace campaign {

struct sc_story_controller_data;

// A command's arguments, one letter each, in order: 'N' a new object name, 'a' the name of an
// object, 'p' a picture, 'P' a picture or "none", 's' a sound, 'm' a music or "stop", 't' an
// object type, 'x' a number, 'f' a facing, 'w' a speaker name or "none", 'T' a text.
struct story_command_spec {
    std::string_view name;
    std::string_view args;
};

// The 22 commands, in the order the controller tests them.
std::span<const story_command_spec> story_command_specs();

// Runs the command `name` with its argument text; false when there is no such command.
bool story_run_command(platform::engine& e, sc_story_controller_data& c, const std::string& name,
                       const std::string& args);

}  // namespace campaign
