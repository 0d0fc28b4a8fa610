#pragma once
// Runs the replay tool on a script of tests/scenarios/scripts/ in a save folder and reads back
// the state dumps it wrote, with small readers of a dump.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/game.hpp"

namespace test {

inline std::string script(const std::string& name) {
    return std::string(STARCREW_SOURCE_DIR) + "/tests/scenarios/scripts/" + name + ".replay";
}

// Runs a script in `dir`; returns the dumps asked for, by frame.
inline std::map<uint64_t, nlohmann::json> run(const save_folder& dir, const std::string& name, uint64_t frames,
                                              const std::vector<uint64_t>& dumps, const std::string& extra = "") {
    std::string cmd = std::string(STARCREW_REPLAY_BIN) + " --save-dir " + dir.path + " --data " + STARCREW_DATA_DIR +
                      " --script " + script(name) + " --frames " + std::to_string(frames) + " " + extra;
    for (uint64_t f : dumps) cmd += " --dump-at " + std::to_string(f) + ":" + dir.file("dump_" + std::to_string(f) + ".json");
    cmd += " >/dev/null 2>&1";
    const int rc = std::system(cmd.c_str());
    EXPECT_EQ(WEXITSTATUS(rc), 0) << cmd;
    std::map<uint64_t, nlohmann::json> out;
    for (uint64_t f : dumps) {
        nlohmann::json j =
            nlohmann::json::parse(read_file_text(dir.file("dump_" + std::to_string(f) + ".json")), nullptr, false);
        EXPECT_FALSE(j.is_discarded()) << "dump at " << f;
        out[f] = j;
    }
    return out;
}

inline std::vector<nlohmann::json> of_type(const nlohmann::json& dump, const std::string& type) {
    std::vector<nlohmann::json> v;
    for (const nlohmann::json& i : dump.at("instances"))
        if (i.at("type") == type) v.push_back(i);
    return v;
}

// How often a sound was played, by the dump's audio record.
inline int plays(const nlohmann::json& dump, int sound) {
    int n = 0;
    for (const nlohmann::json& a : dump.at("audio")) n += a.at("call") == "play" && a.at("sound") == sound ? 1 : 0;
    return n;
}

}  // namespace test
