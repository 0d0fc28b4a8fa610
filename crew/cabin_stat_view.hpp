#pragma once
// What a cabin room shows of its member's stats: the three cabin stat bars with their warning
// state and the member's unhappy face, and the two columns of the stat panel.
namespace platform {
class engine;
}

namespace crew {

struct cabin_room_data;

// The bar scales (cabin stat / 100, unclamped), each bar's warning picture below 0.3, and the
// member's `expression`: 1 when any bar is below 0.3.
void cabin_plug_cabin_bar_scale(platform::engine& e, cabin_room_data& room);

// The stat panel from the stats the room holds: "Lv.#AGE#HP#ATK#DEF#SPD#CRIT#EXP" beside the
// level, the age ("--" for a hero), HP, ATK, DEF and SPD rounded, the critical value, and an
// empty EXP line where the EXP bar stands, filled by the member's share.
void cabin_update_stat_txt(platform::engine& e, cabin_room_data& room);

}  // namespace crew
