#pragma once
// The end-of-battle slow motion: 10 frames a second for the next 30 frames.
namespace platform {
class engine;
}

namespace core {

// A second call within the 30 frames counts them again from now.
void end_slow(platform::engine& e);

}  // namespace core
