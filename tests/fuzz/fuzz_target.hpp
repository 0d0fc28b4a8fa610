#pragma once
// What a fuzz target tells the seeded driver beside its LLVMFuzzerTestOneInput: its name (for
// the saved crash input) and the tokens worth putting into its inputs.
#include <string>
#include <vector>

namespace fuzz {

extern const char* const target_name;
std::vector<std::string> tokens();

}  // namespace fuzz
