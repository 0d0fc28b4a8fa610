#pragma once
// Where platform helpers report a problem: one line of text, or nowhere when empty.
#include <functional>
#include <string>

namespace platform {

using log_fn = std::function<void(const std::string&)>;

}  // namespace platform
