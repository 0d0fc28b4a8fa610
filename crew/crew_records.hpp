#pragma once
// The crew records: one per cabin room in `crew_data_map_list`, whose index is both the room
// and the crew index everywhere else. Creating, inserting and resetting records, and copying
// one into an object's fields.
#include <memory>
#include <string>

#include "core/saved_maps.hpp"
#include "crew/cha_fields.hpp"

namespace platform {
class engine;
}

namespace crew {

// Builds a record of kind `cha_prefix` at level `lvl` with the values of a new member and
// puts it at `index` (appended when `index` is the list's length, otherwise inserted before
// the record there). Marks the kind discovered. Neither saves nor changes "cabin_total".
// Null when `index` lies beyond the list's end.
std::shared_ptr<core::crew_record> cabin_add_new_crew(platform::engine& e, int index,
                                                      const std::string& cha_prefix, double lvl);

// A joining hero: a level-1 record inserted before the first record that is not a hero, so
// every later record moves one room on; "cabin_total" grows by 1; saves everything. Does
// nothing when every record is a hero.
void cabin_insert_hero_crew(platform::engine& e, const std::string& cha_prefix);

// Resets record `index` in place to kind `cha_prefix` at level `lvl`, keeping the record and
// its two lists (their entries are overwritten); marks the kind discovered; saves everything.
void cabin_replace_crew(platform::engine& e, int index, const std::string& cha_prefix, double lvl);

// Copies record `crew_i` into `self`, sharing the record and its two lists, and computes the
// filled share of its EXP bar.
void cha_plug_data(platform::engine& e, cha_fields& self, int crew_i);

// The ten records of a new game, added to the empty `crew_data_map_list`.
void new_crew_records(platform::engine& e);

}  // namespace crew
