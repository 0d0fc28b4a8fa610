#pragma once
// The pictures made once and kept in a cache file, read back while nothing they are made from
// has changed: the sprite manifest, the label fonts and the generator's own code.
#include <optional>
#include <string>

#include "platform/log_fn.hpp"
#include "platform/sprite.hpp"

namespace assets {

// What the pictures of `data_dir` are made from, as one digest; nothing when the manifest
// cannot be read.
std::optional<std::string> picture_cache_key(const std::string& data_dir);

// The cache file in a cache folder.
std::string picture_cache_path(const std::string& cache_dir);

// Fills the bank from the cache in `cache_dir` when its key matches; otherwise generates the
// pictures as load_pictures does and writes the cache (a failure is logged and play goes on).
// An empty `cache_dir` keeps no cache. Returns the number of pictures added.
int load_pictures_cached(platform::sprite_bank& bank, const std::string& data_dir, const std::string& cache_dir,
                         const platform::log_fn& log);

}  // namespace assets
