#pragma once
// Runs a replay script of tests/scenarios/scripts/ through the replay tool in a save folder and
// reads back the dumps asked for.
#include <cstdlib>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/game.hpp"

namespace scenario {

using nlohmann::json;

// A script of tests/scenarios/scripts/ by name, or a script file by its full path.
inline std::string script(const std::string& name) {
    if (!name.empty() && name[0] == '/') return name;
    return std::string(STARCREW_SOURCE_DIR) + "/tests/scenarios/scripts/" + name + ".replay";
}

// Runs a script in `dir`; returns the dumps asked for, by frame.
inline std::map<uint64_t, json> run(const test::save_folder& dir, const std::string& name, uint64_t frames,
                             const std::vector<uint64_t>& dumps, const std::string& extra = "") {
    std::string cmd = std::string(STARCREW_REPLAY_BIN) + " --save-dir " + dir.path + " --data " + STARCREW_DATA_DIR +
                      " --script " + script(name) + " --frames " + std::to_string(frames) + " " + extra;
    for (uint64_t f : dumps) cmd += " --dump-at " + std::to_string(f) + ":" + dir.file("dump_" + std::to_string(f) + ".json");
    cmd += " >/dev/null 2>&1";
    const int rc = std::system(cmd.c_str());
    EXPECT_EQ(WEXITSTATUS(rc), 0) << cmd;
    std::map<uint64_t, json> out;
    for (uint64_t f : dumps) {
        json j = json::parse(test::read_file_text(dir.file("dump_" + std::to_string(f) + ".json")), nullptr, false);
        EXPECT_FALSE(j.is_discarded()) << "dump at " << f;
        out[f] = j;
    }
    return out;
}

inline std::vector<json> of_type(const json& dump, const std::string& type) {
    std::vector<json> v;
    for (const json& i : dump.at("instances"))
        if (i.at("type") == type) v.push_back(i);
    return v;
}

inline int plays(const json& dump, int sound) {
    int n = 0;
    for (const json& a : dump.at("audio")) n += a.at("call") == "play" && a.at("sound") == sound ? 1 : 0;
    return n;
}

}  // namespace scenario
