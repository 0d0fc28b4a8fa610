#pragma once
// The content validator's rules for the story scripts: every line reads without a fault, each
// command has its arguments in number and kind, the pictures, sounds and object types it names
// exist, the forbidden forms are absent, the three languages agree command for command, and (as
// warnings) each step's text fits the dialogue box.
#include <set>
#include <string>

#include "content_files.hpp"

namespace test {

struct story_script_names {
    std::set<std::string> sprites, sounds;
};

// Checks every ".gss" file of the three story folders under `data_dir`. `fonts_dir` holds the
// fonts that measure the texts ("" skips the fit warnings).
void check_story_scripts(const std::string& data_dir, const std::string& fonts_dir, const story_script_names& names,
                         content_findings& out);

}  // namespace test
