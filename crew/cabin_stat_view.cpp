/*
 * Turns the stats of a room's member into what the room shows. The bar scales and warnings are
 * read straight from the crew record, so they follow a change at once; the panel text uses the
 * stat copies held by the room, which the caller must refresh first. Both functions write fields
 * and draw nothing themselves.
 */
#include "crew/cabin_stat_view.hpp"

#include <cmath>
#include <string>

#include "core/globals.hpp"
#include "core/rounding.hpp"
#include "crew/cabin_crew.hpp"
#include "crew/cabin_room.hpp"
#include "platform/engine.hpp"
#include "platform/text_layout.hpp"

namespace crew {

namespace {

constexpr double warning_below = 0.3;

// Cabin stat j of the room's record; a missing one reads as 0.
double cabin_stat(platform::engine& e, const cabin_room_data& room, size_t j) {
    const auto& list = core::g(e).crew_data_map_list();
    const auto i = static_cast<size_t>(room.my_crew_i);
    if (room.my_crew_i < 0 || i >= list.size() || !list[i] || j >= list[i]->cabin_stat_list.size()) return 0;
    return list[i]->cabin_stat_list[j];
}

std::string rounded(double v) { return platform::format_number(core::round_whole(v)); }

}  // namespace

void cabin_plug_cabin_bar_scale(platform::engine& e, cabin_room_data& room) {
    // A stat of 25 gives scale 0.25 and warning 1, while exactly 30 gives 0.3 and no warning.
    room.cabin_bar_scale_1 = cabin_stat(e, room, 0) / 100;
    room.cabin_bar_scale_2 = cabin_stat(e, room, 1) / 100;
    room.cabin_bar_scale_3 = cabin_stat(e, room, 2) / 100;
    room.c_bar_f_num_1 = room.cabin_bar_scale_1 < warning_below ? 1 : 0;
    room.c_bar_f_num_2 = room.cabin_bar_scale_2 < warning_below ? 1 : 0;
    room.c_bar_f_num_3 = room.cabin_bar_scale_3 < warning_below ? 1 : 0;
    // The room may have no member object, in which case only the bars change.
    if (cabin_crew_data* member = cabin_room_member(e, room))
        member->expression = room.c_bar_f_num_1 + room.c_bar_f_num_2 + room.c_bar_f_num_3 > 0 ? 1 : 0;
}

void cabin_update_stat_txt(platform::engine& e, cabin_room_data& room) {
    room.txt_stat_title = "Lv.#AGE#HP#ATK#DEF#SPD#CRIT#EXP";
    const bool hero = room.cha_prefix.find("p_s") != std::string::npos;
    // The values follow the order of the titles above, with # between the entries, so both strings
    // must be changed together.
    room.txt_stat_value = platform::format_number(room.stat_lvl) + "#" + (hero ? "--" : rounded(room.stat_age)) + "#" +
                          rounded(room.stat_hp) + "#" + rounded(room.stat_atk) + "#" + rounded(room.stat_def) + "#" +
                          rounded(room.stat_spd) + "#" + platform::format_number(room.stat_crit) + "#" + "#";
    room.crew_exp_bar_scale = room.stat_exp_bar_scale;
}

}  // namespace crew
