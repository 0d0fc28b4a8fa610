#pragma once
// A whole-game scenario: a replay script of taps and drags, read from tests/scenarios/, played
// frame by frame into a game already on the screen it starts from.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "support/game.hpp"
#include "tools/replay/replay.hpp"

namespace test {

class scenario_script {
public:
    explicit scenario_script(const std::string& file) {
        std::string error;
        const auto events =
            replay::parse_script(read_file_text(std::string(STARCREW_SOURCE_DIR) + "/tests/scenarios/" + file), error);
        EXPECT_TRUE(events.has_value()) << file << ": " << error;
        if (events) by_frame_ = replay::expand(*events);
    }
    // Plays the script's frames up to (not including) frame `f`, counted from the start.
    void run_to(platform::engine& e, uint64_t f) {
        for (; next_ < f; ++next_) {
            const auto [lo, hi] = by_frame_.equal_range(next_);
            for (auto it = lo; it != hi; ++it) replay::apply_event(e, it->second);
            e.run_frame();
        }
    }
    void run_all(platform::engine& e) { run_to(e, by_frame_.empty() ? 0 : by_frame_.rbegin()->first + 2); }

private:
    std::multimap<uint64_t, replay::script_event> by_frame_;
    uint64_t next_ = 0;
};

}  // namespace test
