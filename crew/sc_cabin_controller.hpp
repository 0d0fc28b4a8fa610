#pragma once
// The cabin scene's controller (`sc_cabin_controller`, the scene's `rm_controller`).
#include <string>

#include "crew/shared/scroll_list.hpp"
#include "platform/instance.hpp"

namespace crew {

struct sc_cabin_controller_data : platform::instance {
    static constexpr const char* family_name = "sc_cabin_controller";

    double selected_cabin = -4;  // the room whose panel is open, or -4
    scroll_list scroll;          // the drag and its glide
    platform::instance_id bridge = platform::none;
    double bridge_y_min = 0, bridge_y_max = 0;
    platform::instance_id last_cabin = platform::none;  // where the next room goes
    // Counted once when the scene starts.
    double total_feed_unlocked = 0, total_egg_unlocked = 0;
    // The footer objects.
    platform::instance_id but_new_room = platform::none, but_heal_all = platform::none,
                          but_crew_record = platform::none, but_exit = platform::none,
                          but_select_all = platform::none, feed_all_bg = platform::none;
    std::string dump_fields() const override;
};

}  // namespace crew
