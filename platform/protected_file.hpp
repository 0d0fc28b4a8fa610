#pragma once
// Protected files: a JSON map saved so that damage and casual edits show.
//
// A file is a header line, "SCSAVE1 " then the 64 lowercase hex digits of the payload's
// BLAKE2b-256 digest (unkeyed) and "\n", then the payload: the JSON text as dump() writes it.
//
// Beside a file "x" live "x.tmp" (a write under way), "x.bak" (the previous good file) and,
// when damage was found, "x.bad" and "x.bak.bad" (set aside, never deleted; a number is
// added, "x.bad.2", when the name is taken).
#include <cstddef>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/log_fn.hpp"

namespace platform {

// Writes `payload` to `path` atomically: a temporary file beside it is written and synced,
// the previous file becomes "path.bak" when it is good (a damaged one is set aside), and the
// new file is renamed into place. On failure it logs why and returns false, and the last
// good file is left as it was. `stop_after_bytes` is a test hook: the write stops after that
// many bytes and fails, as a full disk would.
bool protected_write(const std::string& path, const nlohmann::json& payload, const log_fn& log,
                     std::optional<std::size_t> stop_after_bytes = std::nullopt);

// Reads `path` back whole and checks its digest. A damaged or unreadable file is set aside
// and "path.bak" is read instead; when that fails too, it is set aside as well and the
// result is nothing, so the caller takes its new-game branch. Each of these steps is logged.
std::optional<nlohmann::json> protected_read(const std::string& path, const log_fn& log);

// The file or its ".bak" exists.
bool protected_exists(const std::string& path);

}  // namespace platform
