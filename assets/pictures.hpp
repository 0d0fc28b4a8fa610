#pragma once
// The game's pictures: data/sprites.csv turned into pixels, deterministically (each picture is
// seeded by its name), with masks and boxes, ready in the engine's sprite bank.
#include <functional>
#include <string>

#include "assets/picture_labels.hpp"
#include "assets/picture_row.hpp"
#include "platform/sprite.hpp"

namespace assets {

// Draws one picture from its row.
platform::sprite generate_picture(const picture_row& row, picture_labels& labels);

// Generates every row of `<data_dir>/sprites.csv` into the bank. Bad rows are logged with file
// and line and skipped; returns the number of pictures added.
int load_pictures(platform::sprite_bank& bank, const std::string& data_dir,
                  std::function<void(const std::string&)> log);

}  // namespace assets
