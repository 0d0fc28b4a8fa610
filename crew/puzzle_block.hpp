#pragma once
// The puzzle screen's blocks: the box entry (`puzzle_block`), the block being dragged
// (`puzzle_block_carrier`) and a block placed on a base (`puzzle_block_mounted`) share one data
// struct. Their rotation is `image_angle`, never wrapped (-450 is drawn like -90).
#include <string>

#include "platform/instance.hpp"

namespace platform {
class engine;
}

namespace crew {

struct puzzle_block_data : platform::instance {
    static constexpr const char* family_name = "puzzle_block";
    double my_block_i = -4;  // its record in "puz_block_data_map_list"
    // The record's keys but its rotation.
    double block_shape = 0;
    double block_type = 0;
    double base_mounted_i = -4;
    double base_gx = -4, base_gy = -4;
    // A box entry's rotate button.
    platform::instance_id my_but_rotate = platform::none;
    // A box entry's offset from the first box entry.
    double x_offset = 0;
    // A placed block's base.
    platform::instance_id my_base = platform::none;
    // The carrier follows the pointer until its first release.
    bool following = true;
    std::string dump_fields() const override;
};

// Writes the block's shape, rotation, type, base and cell into record `block_i`.
void puzzle_block_update_data(platform::engine& e, puzzle_block_data& self, int block_i);
// Reads those keys of record `block_i` into the block and shows it: the block picture, frame =
// shape, not animated, turned by "block_angle".
void puzzle_block_plug_data(platform::engine& e, puzzle_block_data& self, int block_i);
// A box entry shows whether it is placed: it and its rotate button at 0.3 when placed, else
// opaque; then it writes its record.
void puzzle_block_refresh(platform::engine& e, puzzle_block_data& self);

// Run as the dragged block with its centre snapped onto a cell centre of a base: 1 when every
// cell of its shape lies on a base and on no placed block, else 0.
int block_carrier_check_hit(platform::engine& e, puzzle_block_data& self);
// Run as the dragged block or a placed block: its box entry goes back to the box and refreshes
// itself, and the calling block is removed.
void block_carrier_release(platform::engine& e, puzzle_block_data& self);

}  // namespace crew
