#pragma once
// A cabin room (`cabin_cabin`): one per crew record, showing its occupant, the three cabin stat
// bars and, while open, the member's stat panel. The meal and the bar and panel operations run
// as a room (crew/feeding.hpp, crew/cabin_stat_view.hpp).
#include <string>

#include "crew/cabin_room_parent.hpp"
#include "crew/cha_fields.hpp"

namespace platform {
class engine;
}

namespace crew {

struct cabin_crew_data;

struct cabin_room_data : cabin_room_parent_data, cha_fields {
    static constexpr const char* family_name = "cabin_cabin";

    int my_cabin_i = 0;  // room index = record index
    int my_crew_i = 0;   // crew index, always the room index

    platform::instance_id my_crew = platform::none;       // its walking member
    platform::instance_id but_add_crew = platform::none;  // an empty room's add-crew button
    platform::instance_id my_feed_obj = platform::none;   // the food shown
    platform::instance_id my_check_box = platform::none;

    double selected = -1;      // -1 closed, 1 member panel open, 2 egg choice open
    double my_feed_i = -4;     // the member's "cabin_current_feed" as last shown
    double tar_feed_i = -4;    // a feed waiting to be eaten
    double tar_egg_i = -4;     // the egg kind chosen
    double flag_no_stat_bar = 0;  // 1 for an empty room, an egg or the grave
    double blink_counter = 0;     // frames of white flashing left
    // The frame of a release outside the open room's strip: the room closes in the next frame.
    double close_frame = -1;

    // The three stat bars: cabin stat / 100, and 1 where the bar shows its warning picture.
    double cabin_bar_scale_1 = 0, cabin_bar_scale_2 = 0, cabin_bar_scale_3 = 0;
    double c_bar_f_num_1 = 0, c_bar_f_num_2 = 0, c_bar_f_num_3 = 0;
    // The stat panel's two columns, and the filled share of its EXP bar.
    std::string txt_stat_title, txt_stat_value;
    double crew_exp_bar_scale = 0;
    std::string dump_fields() const override;
};

// The room's walking member, or null when it has none.
cabin_crew_data* cabin_room_member(platform::engine& e, const cabin_room_data& room);

}  // namespace crew
