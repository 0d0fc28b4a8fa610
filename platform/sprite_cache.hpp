#pragma once
// A sprite bank kept on disk, so that pictures made once are read back instead of made again.
//
// The file: "SCSPRC1\n", the 32-byte BLAKE2b digest of the rest, then the rest: the key the
// caller gave, the notes (lines to repeat when the bank is read back), and every sprite with its
// frames (pixels and masks run-length coded, boxes as they are). Numbers are little-endian.
// A file whose digest, form or key does not match is not used.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/log_fn.hpp"
#include "platform/sprite.hpp"

namespace platform {

struct sprite_cache {
    sprite_bank bank;
    std::vector<std::string> notes;
};

// Writes the bank under `key`: a temporary file beside `path`, synced, renamed over it (the
// folder is made when missing). A failure is logged and leaves any older file in place.
bool write_sprite_cache(const std::string& path, std::string_view key, const sprite_bank& bank,
                        const std::vector<std::string>& notes, const log_fn& log);

// The bank saved under `key`, or nothing when the file is missing, damaged, foreign or made
// under another key (logged, except a missing file). The whole file is checked here; each
// picture's frames are read from it on the picture's first use.
std::optional<sprite_cache> read_sprite_cache(const std::string& path, std::string_view key, const log_fn& log);

}  // namespace platform
