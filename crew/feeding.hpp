#pragma once
// Feeding: the ten feeds and the meal a cabin room gives its member, one a turn for 1 gold.
#include <array>

namespace platform {
class engine;
}

namespace crew {

struct cabin_room_data;

// What a meal of one feed does: the changes to the cabin stats ([0] ATK, [1] HP, [2] DEF) and
// the feeding offsets it raises.
struct feed_effect {
    std::array<double, 3> stat_change;
    double hp_offset, atk_offset, def_offset;
};

inline constexpr std::array<feed_effect, 10> feed_table{{
    {{-5, 40, 0}, 2, 0, 0},
    {{25, 0, 0}, 0, 1, 0},
    {{-5, -5, 20}, 0, 0, 1},
    {{-5, -5, -5}, 0, 1, 1},
    {{5, 0, 15}, 2, 0, 0},
    {{-5, -5, 20}, 0, 0, 1},
    {{15, 0, -5}, 0, 1, 0},
    {{0, 0, 15}, 2, 0, 0},
    {{-5, 25, -5}, 2, 0, 0},
    {{-5, -5, 25}, 0, 0, 1},
}};

// The meal of feed `f` for the member of `room`: 1 gold, a lower life-penalty exponent, the
// feed eaten this turn and counted, the feed's changes, a save, then the room's bars, stats and
// panel text again, and no feed waiting. The caller has made sure there is 1 gold; the room
// shows the food afterwards.
void cabin_meal(platform::engine& e, cabin_room_data& room, int f);

// The feed's changes to the room's member: its offset raised, an arrow over each bar that
// moves while a room is open in the cabin, the three stat changes, and the clamps.
void update_cabin_stat(platform::engine& e, cabin_room_data& room, int f);

}  // namespace crew
