#pragma once
// The battle's item buttons, one for each item carried, and the formation move: two held buttons
// or the device's tilt shift the whole crew sideways.
#include <string>

#include "core/data_tables.hpp"
#include "platform/engine.hpp"

namespace battle {

struct ba_but_item_data : platform::instance {
    static constexpr const char* family_name = "ba_but_item";
    int item_i = -1;  // item number
    int slot_i = -1;  // place in the row
    core::item_record item_map;
    std::string my_category;
    double disabled_alpha = 0.5;
    std::string dump_fields() const override;
};

struct ba_but_move_data : platform::instance {
    static constexpr const char* family_name = "ba_but_move";
    double move_dir = 1;  // 1 right, -1 left
    std::string dump_fields() const override;
};

// Removes the item buttons and makes one per carried item, centred, 64 px apart.
void ba_reload_item(platform::engine& e);
// One formation step to the right (1) or the left (anything else).
void ba_move_player_formation(platform::engine& e, double dir);

void install_ba_items(platform::engine& e);

}  // namespace battle
