#pragma once
// The automatic player on a booted game, until a mission is won (or `max_frames` pass).
#include <cstdint>
#include <string>

#include "tools/autoplay/autoplay.hpp"

namespace test {

inline int play_until_won(platform::engine& e, const std::string& code, uint64_t max_frames, autoplay::summary& s) {
    autoplay::options o;
    o.until_mission = code;
    o.max_frames = max_frames;
    return autoplay::play(e, o, s);
}

}  // namespace test
