/*
 * Applies one meal to a room's member and then brings the room up to date. The crew record is
 * changed first and saved; the room's bars are then set from it, its stats are copied and derived
 * again, and the panel text comes last because it reads those copies.
 */
#include "crew/feeding.hpp"

#include <algorithm>
#include <memory>
#include <string>

#include "core/globals.hpp"
#include "core/saving.hpp"
#include "crew/cabin/cabin_objects.hpp"
#include "crew/cabin_crew.hpp"
#include "crew/cabin_room.hpp"
#include "crew/cabin_stat_arrow.hpp"
#include "crew/cabin_stat_view.hpp"
#include "crew/crew_records.hpp"
#include "crew/stat_derivation.hpp"
#include "platform/engine.hpp"

namespace crew {

namespace {

// Checks the feed before the record, and answers null with a log line when either is missing.
std::shared_ptr<core::crew_record> room_record(platform::engine& e, const cabin_room_data& room, int f,
                                               const char* what) {
    const auto& list = core::g(e).crew_data_map_list();
    if (f < 0 || f >= static_cast<int>(feed_table.size())) {
        e.log(std::string("[") + what + "] no feed " + std::to_string(f));
        return nullptr;
    }
    if (room.my_crew_i >= 0 && room.my_crew_i < static_cast<int>(list.size()) &&
        list[static_cast<size_t>(room.my_crew_i)])
        return list[static_cast<size_t>(room.my_crew_i)];
    e.log(std::string("[") + what + "] no crew record " + std::to_string(room.my_crew_i));
    return nullptr;
}

}  // namespace

void cabin_meal(platform::engine& e, cabin_room_data& room, int f) {
    const auto r = room_record(e, room, f, "cabin_meal");
    if (!r) return;
    // Paid only once feed and record are known to exist, so a refused meal costs nothing.
    core::g(e).p_data_map.gold -= 1;
    r->life_penalty_fac = std::max(0.0, r->life_penalty_fac - 0.25);
    r->cabin_current_feed = f;  // eaten this turn
    if (cabin_crew_data* member = cabin_room_member(e, room)) member->cabin_current_feed = f;
    // These lifetime counts are what cabin_check_evo compares with its requirements.
    if (static_cast<size_t>(f) < r->cabin_feed_list.size()) r->cabin_feed_list[static_cast<size_t>(f)] += 1;
    update_cabin_stat(e, room, f);
    core::save_all(e);
    cabin_plug_cabin_bar_scale(e, room);
    cha_plug_data(e, room, room.my_crew_i);
    // Takes the level and offsets that cha_plug_data has just copied into the room, so the two
    // calls cannot change places.
    cha_plug_stat(e, room, room.cha_prefix, room.stat_lvl, room.stat_hp_cabin_offset, room.stat_atk_cabin_offset,
                  room.stat_def_cabin_offset);
    cabin_update_stat_txt(e, room);
    room.tar_feed_i = -4;
}

void update_cabin_stat(platform::engine& e, cabin_room_data& room, int f) {
    const auto r = room_record(e, room, f, "update_cabin_stat");
    if (!r) return;
    const feed_effect& fx = feed_table[static_cast<size_t>(f)];
    r->stat_hp_cabin_offset += fx.hp_offset;
    r->stat_atk_cabin_offset += fx.atk_offset;
    r->stat_def_cabin_offset += fx.def_offset;

    // Arrows over the large bars of the open room, in front of its member and food.
    if (cabin_room_is_open(e)) {
        for (size_t j = 0; j < 3; ++j) {
            const double change = fx.stat_change[j];
            if (change == 0) continue;
            // The three bars stand 40 apart, so their arrows are at 30, 70 and 110 from the room's
            // x.
            make_cabin_arrow(e, room.x + 30 + 40 * static_cast<double>(j), room.y + 40, change > 0 ? "up" : "down",
                             room.depth - 3);
        }
    }

    auto& stats = r->cabin_stat_list;
    // A stat of 90 raised by 25 stops at 100, and one of 3 lowered by 5 stops at 0. A 0 here
    // brings sickness only when the next day passes.
    for (size_t j = 0; j < 3 && j < stats.size(); ++j) stats[j] = std::clamp(stats[j] + fx.stat_change[j], 0.0, 100.0);
    r->stat_hp_cabin_offset = std::clamp(r->stat_hp_cabin_offset, 0.0, 200.0);
    r->stat_atk_cabin_offset = std::clamp(r->stat_atk_cabin_offset, 0.0, 100.0);
    r->stat_def_cabin_offset = std::clamp(r->stat_def_cabin_offset, 0.0, 100.0);
}

}  // namespace crew
