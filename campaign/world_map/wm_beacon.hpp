#pragma once
// The beacon on the cell of the main story's next mission. It moves with the map; when its cell
// lies outside the view it is drawn on the view's nearest edge, turned toward the cell.
#include "campaign/world_map/wm_dragable.hpp"

namespace campaign {

class wm_beacon_next_mi : public wm_dragable_parent {
public:
    void create(platform::engine& e, platform::instance& self) const override;
    void draw(platform::engine& e, platform::instance& self, platform::canvas& c) const override;
};

// Replaces every beacon by those of the first main mission that reads 0 in
// `special_mi_state_map` (none for the sun's missions or when every one is won).
void wm_create_beacon(platform::engine& e);

void install_wm_beacon(platform::engine& e);

}  // namespace campaign
