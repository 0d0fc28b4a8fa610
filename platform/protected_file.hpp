#pragma once
// Protected files: a JSON map saved so that damage and casual edits show.
//
// A file is a header line, "SCSAVE1 " then the 64 lowercase hex digits of the payload's
// BLAKE2b-256 digest (unkeyed) and "\n", then the payload: the JSON text as dump() writes it.
//
// Beside a file "x" live "x.tmp" (a write under way), "x.bak" (the previous good file) and,
// when damage was found, "x.bad" and "x.bak.bad" (set aside, never deleted; a number is
// added, "x.bad.2", when the name is taken). A ".bak" left without its file (the file was
// deleted) belongs to no save: the next write sets it aside as "x.bak.old".
//
// The file itself is never missing while a write or a recovery runs: the new file is renamed
// over the old one, and the old one is kept by a hard link (or a copy). So a missing file
// always means "no save", never "look in the .bak".
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/log_fn.hpp"

namespace platform {

// One file of a write.
struct protected_job {
    std::string path;
    const nlohmann::json* payload = nullptr;
    // A test hook: the write stops after that many bytes and fails, as a full disk would.
    std::optional<std::size_t> stop_after_bytes;
};

// Writes the files side by side, one thread each, then syncs their folders once. Each file is
// written atomically: a temporary file beside it is written and synced, the previous file is
// kept as "path.bak" when it is good (a damaged one is set aside), and the new file is renamed
// over the old one. A file that fails is logged with its reason and keeps its last good state.
// The result holds, per job, whether it was written. Log lines come in job order. The paths
// of one call must differ.
std::vector<bool> protected_write_all(const std::vector<protected_job>& jobs, const log_fn& log);

// One file, as protected_write_all writes it.
bool protected_write(const std::string& path, const nlohmann::json& payload, const log_fn& log,
                     std::optional<std::size_t> stop_after_bytes = std::nullopt);

// What a reader may ask of a payload beyond its digest: "" when it can be used, otherwise why not.
using content_check = std::function<std::string(const nlohmann::json&)>;

// Reads `path` back whole and checks its digest (and `check`, when given). A damaged or
// unusable file is set aside and "path.bak" is read instead, and put back in its place; when
// that fails too, both are set aside and the result is nothing, so the caller takes its
// new-game branch. A missing file is nothing, whatever its .bak holds. Each step is logged.
std::optional<nlohmann::json> protected_read(const std::string& path, const log_fn& log,
                                             const content_check& check = {});

// The payload of a good file, or nothing; changes nothing on disk (for dumps and tools).
std::optional<nlohmann::json> protected_peek(const std::string& path);

// The file exists: there is a save to load.
bool protected_exists(const std::string& path);

}  // namespace platform
