/*
 * Moves puzzle block state between live instances and their saved records, and tests and ends a
 * drag. A block's `my_block_i` indexes both the record list and the box list, so the two must stay
 * in the same order. Refreshing a box entry also writes its record, and releasing a dragged or
 * placed block works through that entry, not through the block itself.
 */
#include "crew/puzzle_block.hpp"

#include <nlohmann/json.hpp>
#include <string>

#include "core/globals.hpp"
#include "crew/puzzle_screen_state.hpp"
#include "platform/engine.hpp"

namespace crew {

namespace {

// Gives a pointer into the list itself, so it must not be kept once the list may grow. A bad index
// is logged under the caller's name and yields null, on which both callers return with nothing
// copied.
core::puzzle_block_record* record_at(platform::engine& e, int block_i, const char* who) {
    auto& list = core::g(e).puz_block_data_map_list();
    if (block_i >= 0 && block_i < static_cast<int>(list.size())) return &list[static_cast<size_t>(block_i)];
    e.log(std::string("[") + who + "] no puzzle block " + std::to_string(block_i));
    return nullptr;
}

}  // namespace

std::string puzzle_block_data::dump_fields() const {
    return nlohmann::json{{"my_block_i", my_block_i},       {"block_shape", block_shape},
                          {"base_mounted_i", base_mounted_i}, {"base_gx", base_gx},
                          {"base_gy", base_gy},             {"image_angle", image_angle}}
        .dump();
}

void puzzle_block_update_data(platform::engine& e, puzzle_block_data& self, int block_i) {
    core::puzzle_block_record* r = record_at(e, block_i, "puzzle_block_update_data");
    if (!r) return;
    r->block_shape = self.block_shape;
    r->block_angle = self.image_angle;
    r->block_type = self.block_type;
    r->base_mounted_i = self.base_mounted_i;
    r->base_gx = self.base_gx;
    r->base_gy = self.base_gy;
}

void puzzle_block_plug_data(platform::engine& e, puzzle_block_data& self, int block_i) {
    const core::puzzle_block_record* r = record_at(e, block_i, "puzzle_block_plug_data");
    if (!r) return;
    self.block_shape = r->block_shape;
    self.image_angle = r->block_angle;
    self.block_type = r->block_type;
    self.base_mounted_i = r->base_mounted_i;
    self.base_gx = r->base_gx;
    self.base_gy = r->base_gy;
    self.sprite_index = e.sprites.find("spr_puzzle_block");
    self.image_index = r->block_shape;
    self.image_speed = 0;
}

void puzzle_block_refresh(platform::engine& e, puzzle_block_data& self) {
    // -4 marks a block that is on no base.
    const double alpha = self.base_mounted_i == -4 ? 1 : 0.3;
    self.image_alpha = alpha;
    if (platform::instance* button = e.get(self.my_but_rotate)) button->image_alpha = alpha;
    puzzle_block_update_data(e, self, static_cast<int>(self.my_block_i));
}

int block_carrier_check_hit(platform::engine& e, puzzle_block_data& self) {
    // The centres of the 3 × 3 cells of the block's 96-px square.
    for (int b = 0; b < 3; ++b)
        for (int a = 0; a < 3; ++a) {
            // Steps of 32 around the centre: with x = 100 the columns are at 68, 100 and 132.
            const double px = self.x - 32 + 32 * a, py = self.y - 32 + 32 * b;
            // Cells of the square that the block's shape leaves empty need no base beneath them.
            if (!e.point_in(self, px, py)) continue;
            if (e.collision_point(px, py, "puzzle_block_mounted")) return 0;
            if (!e.collision_point(px, py, "puzzle_base")) return 0;
        }
    return 1;
}

void block_carrier_release(platform::engine& e, puzzle_block_data& self) {
    const auto& box = e.state<puzzle_screen_state>().my_puz_block_list;
    const double i = self.my_block_i;
    puzzle_block_data* entry = nullptr;
    // The default index of -4 fails this range check, and the family is compared before the cast
    // so that another kind of instance is never read as a block.
    if (i >= 0 && i < static_cast<double>(box.size()))
        if (platform::instance* p = e.get(box[static_cast<size_t>(i)]);
            p && std::string(p->type->family()) == puzzle_block_data::family_name)
            entry = &p->as<puzzle_block_data>();
    if (entry) {
        // Must come before the refresh, which derives the opacity from this value and saves it to
        // the record.
        entry->base_mounted_i = -4;
        puzzle_block_refresh(e, *entry);
    } else {
        e.log("[block_carrier_release] no box block " + std::to_string(static_cast<int>(i)));
    }
    // Reached with or without a box entry, so a bad index still removes the calling block.
    e.destroy(self);
}

}  // namespace crew
