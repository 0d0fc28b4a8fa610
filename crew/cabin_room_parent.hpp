#pragma once
// What every object that scrolls with the cabin's list keeps (`cabin_room_parent`): the bridge
// and its own distance below it, so it can be put back in place against the bridge.
#include "platform/instance.hpp"

namespace crew {

struct cabin_room_parent_data : platform::instance {
    platform::instance_id my_bridge = platform::none;
    double offset_y = 0;  // its y minus the bridge's y, taken when it is made
};

}  // namespace crew
