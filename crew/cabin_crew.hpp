#pragma once
// The crew member walking about in a cabin room (`cabin_crew`).
#include "crew/cabin_room_parent.hpp"
#include "crew/cha_fields.hpp"

namespace crew {

struct cabin_crew_data : cabin_room_parent_data, cha_fields {
    static constexpr const char* family_name = "cabin_crew";

    platform::instance_id my_cabin = platform::none;  // its room
    int my_crew_i = 0;
    double walk_speed = 1;
    double walk_min_x = 0, walk_max_x = 0;  // its starting x - 50 and + 50
    double flag_no_stat_bar = 0;            // eggs and the grave stand still
    double expression = -1;                 // 1: the unhappy face; -1 until its room sets it
    double face_image_index = 0;            // the unhappy face's own frame
    std::string dump_fields() const override;
};

}  // namespace crew
