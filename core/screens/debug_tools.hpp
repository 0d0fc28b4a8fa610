#pragma once
// Desktop test aids: the `debug` keyboard object (placed in the map and battle scenes of desktop
// builds only) and `list_debug`, which writes a list to the debug log.
#include <string>
#include <vector>

#include "platform/engine.hpp"
#include "platform/value.hpp"

namespace core {

struct debug_data : platform::instance {
    static constexpr const char* family_name = "debug";
    double rate_before = -1;  // the frame rate before the first slow-down, -1 before it
};

// A start line, one "index:value" line per entry and an end line; nothing for an empty list.
void list_debug(platform::engine& e, const std::vector<platform::value>& list);
void list_debug(platform::engine& e, const std::vector<double>& list);
void list_debug(platform::engine& e, const std::vector<std::string>& list);

void install_debug_tools(platform::engine& e);

}  // namespace core
