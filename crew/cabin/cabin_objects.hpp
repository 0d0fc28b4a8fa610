#pragma once
// The cabin screen's objects besides the rooms and their members: the bridge with its panels,
// the food, the checkboxes, the controls of an open room and the footer. Everything that moves
// with the list derives from `cabin_room_parent_data`; the footer's types stand under
// `cabin_footer_parent`, which the controller moves down when a row of rooms is added.
#include <string>

#include "crew/cabin_room_parent.hpp"
#include "platform/engine.hpp"

namespace crew {

struct sc_cabin_controller_data;
struct cabin_room_data;

// Sounds of the cabin.
inline constexpr int snd_scene_button = 1, snd_offer = 2, snd_caution = 3, snd_tap = 6, snd_meal = 17,
                     snd_egg = 38, snd_room_built = 64;

// The bridge, the mascot, the food, the feed notice, the crew-record and exit buttons.
struct cabin_list_data : cabin_room_parent_data {
    static constexpr const char* family_name = "cabin_room_parent";
};

struct cabin_panel_crew_data : cabin_room_parent_data {
    static constexpr const char* family_name = "cabin_panel_crew";
    std::string my_type;  // "dom" or "crew"
    std::string txt_title, txt_value;
    std::string dump_fields() const override;
};

struct cabin_checkbox_data : cabin_room_parent_data {
    static constexpr const char* family_name = "cabin_checkbox";
    double is_checked = 0;
    double tar_feed_i = -4;
    platform::instance_id my_cabin = platform::none;
    std::string dump_fields() const override;
};

struct cabin_but_add_crew_data : cabin_room_parent_data {
    static constexpr const char* family_name = "cabin_but_add_crew";
    platform::instance_id my_cabin = platform::none;
};

// A feed or fire button of an open room (not in the list: scrolling is off while it shows).
struct cabin_but_feed_data : platform::instance {
    static constexpr const char* family_name = "cabin_but_feed";
    double feed_i = 0;
    platform::instance_id my_cabin = platform::none, my_crew = platform::none;
    int my_crew_i = 0;
    std::string dump_fields() const override;
};

struct cabin_but_egg_data : platform::instance {
    static constexpr const char* family_name = "cabin_but_egg";
    double egg_i = 0;
    platform::instance_id my_cabin = platform::none;
    double my_egg_num = 0;
    std::string dump_fields() const override;
};

struct cabin_but_heal_all_data : cabin_room_parent_data {
    static constexpr const char* family_name = "cabin_but_heal_all";
    std::string ad_type;  // the service chosen for the video
    std::string dump_fields() const override;
};

struct cabin_but_new_room_data : cabin_room_parent_data {
    static constexpr const char* family_name = "cabin_but_new_room";
    double build_cost = 0;
    std::string dump_fields() const override;
};

struct cabin_feed_all_bg_data : cabin_room_parent_data {
    static constexpr const char* family_name = "cabin_feed_all_bg";
    double rect_w_half = 60;
};

struct cabin_but_feed_all_data : cabin_room_parent_data {
    static constexpr const char* family_name = "cabin_but_feed_all";
    double feed_i = 0;
};

struct cabin_but_select_all_data : cabin_room_parent_data {
    static constexpr const char* family_name = "cabin_but_select_all";
    double is_checked = 0;
};

// The scene's controller while it is the cabin's, else null.
sc_cabin_controller_data* cabin_controller(platform::engine& e);
// Whether a room of the cabin is open.
bool cabin_room_is_open(platform::engine& e);
// The room of an id, or null.
cabin_room_data* cabin_room_of(platform::engine& e, platform::instance_id id);
// Takes the object into the list: its bridge and its distance below it.
void cabin_join_list(platform::engine& e, cabin_room_parent_data& o);
// Makes an object of the list at (x, y) and `depth`, in the list.
platform::instance& cabin_make(platform::engine& e, const char* type, double x, double y, double depth);
// The scrolling family's cut-off: y below -200 or above the scene height + 200.
bool cabin_off_screen(platform::engine& e, const platform::instance& self);
// The picture of `base` for the player's language ("_en", "_cn" or "_zh").
int cabin_lang_sprite(platform::engine& e, const std::string& base);
// A control is disabled while its opacity is below 1.
inline bool cabin_enabled(const platform::instance& self) { return self.image_alpha >= 1; }
// The cost of a new room with `n` rooms: 30 plus 0.7 i for i = 1 .. n + 1, summed in order, rounded down.
double cabin_new_room_cost(double n);

void install_cabin_controller(platform::engine& e);
void install_cabin_rooms(platform::engine& e);
void install_cabin_controls(platform::engine& e);
void install_cabin_footer(platform::engine& e);

}  // namespace crew
