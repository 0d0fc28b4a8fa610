#pragma once
// The content validator: every rule of the data folder's validation list that the shipped files
// can be checked against, each failure named by file and line. The table rules come from
// tests/core/table_rules; the world map, story keys and files, and the sprite, sound and font
// manifests are checked here, and the story scripts of whatever story folders are shipped.
#include <string>
#include <vector>

#include "core/table_rules.hpp"

namespace test {

struct content_report {
    std::vector<table_finding> findings;  // errors and warnings
    std::vector<std::string> info;        // facts worth a line in the build log
};

// `fonts_dir` is where the TTF files of fonts.csv are looked for ("" skips that check; the
// build copies them beside the data).
content_report check_content(const std::string& data_dir, const std::string& fonts_dir);

}  // namespace test
