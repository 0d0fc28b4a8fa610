/*
 * Finds the walking member that belongs to a room, and writes the state of rooms and members as
 * JSON text, with linked objects given by their ids.
 */
#include "crew/cabin_room.hpp"

#include <nlohmann/json.hpp>
#include <string_view>

#include "crew/cabin_crew.hpp"
#include "platform/engine.hpp"

namespace crew {

cabin_crew_data* cabin_room_member(platform::engine& e, const cabin_room_data& room) {
    platform::instance* m = e.get(room.my_crew);
    // The id may lead to no instance or to one of another family. The family is checked before the
    // cast, since as would otherwise treat a foreign object as a member. string_view makes the
    // comparison go by the text and not by the pointer.
    if (!m || std::string_view(m->type->family()) != cabin_crew_data::family_name) return nullptr;
    return &m->as<cabin_crew_data>();
}

std::string cabin_room_data::dump_fields() const {
    return nlohmann::json{{"my_cabin_i", my_cabin_i},         {"cha_prefix", cha_prefix},
                          {"selected", selected},             {"my_feed_i", my_feed_i},
                          {"tar_feed_i", tar_feed_i},         {"tar_egg_i", tar_egg_i},
                          {"flag_no_stat_bar", flag_no_stat_bar}, {"blink_counter", blink_counter},
                          {"my_crew", my_crew},               {"but_add_crew", but_add_crew},
                          {"my_feed_obj", my_feed_obj},       {"my_check_box", my_check_box},
                          {"txt_stat_value", txt_stat_value}, {"offset_y", offset_y}}
        .dump();
}

// The horizontal speed is read through a call, while the other values are plain fields.
std::string cabin_crew_data::dump_fields() const {
    return nlohmann::json{{"my_crew_i", my_crew_i},
                          {"cha_prefix", cha_prefix},
                          {"expression", expression},
                          {"flag_no_stat_bar", flag_no_stat_bar},
                          {"cabin_notification", cabin_notification},
                          {"walk_min_x", walk_min_x},
                          {"walk_max_x", walk_max_x},
                          {"hspeed", hspeed()}}
        .dump();
}

}  // namespace crew
