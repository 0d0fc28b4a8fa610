#pragma once
// The content rules of the story scripts ("story/", "story_cn/", "story_zh/" + key + ".gss"):
// every line parses as the story controller reads it, each command has its arguments, names
// what exists, the forbidden forms are absent, the three languages agree step for step, and
// (as warnings) each step's text fits the dialogue box.
#include <set>
#include <string>
#include <vector>

#include "content_files.hpp"

namespace test {

struct story_inputs {
    const std::string& data_dir;
    const std::vector<std::string>& keys;  // every key that has its three files
    const std::set<std::string>* sprites;  // sprites.csv names, when it is there
    const std::set<std::string>* sounds;   // sounds.csv names, when it is there
    const std::string& fonts_dir;          // "" skips the text-fit check
};

void check_story_scripts(const story_inputs& in, content_findings& out);

}  // namespace test
