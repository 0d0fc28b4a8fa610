#pragma once
// A day in the ship's cabin: every member ages, grows hungry, falls sick or is laid up by an
// injury, recovers, evolves by age and meals, takes its old-age form, dies into a grave, and a
// grave hatches into a ghost or vanishes. Also the life penalty and the cabin's heal-all.
#include <optional>
#include <string>

namespace platform {
class engine;
}

namespace crew {

// One day: the calendar, the sun's darkness, then every record in room order; saves everything
// at the end (evolutions and emptied rooms have saved on their own before).
void pass_a_day(platform::engine& e);

// Record `crew_i` loses 4 ^ "life_penalty_fac" days of life, the exponent grows by 1 and each
// feeding offset drops by 3 (kept within its range). Does not save.
void cabin_cha_life_penalty(platform::engine& e, int crew_i);

// The first target of the record's kind, in list order, whose minimum age and lifetime meals
// the record meets; none when no target is met or the kind has no list.
std::optional<std::string> cabin_check_evo(platform::engine& e, int crew_i);

// Record `crew_i` becomes `new_kind`, keeping every other key, with the notice "Evolved",
// "NEW Type!" (a kind never held before) or "R.I.P" (the grave); marks the kind discovered,
// lights the cabin's news mark, reports the analytics event and saves everything.
void cabin_evo_crew(platform::engine& e, int crew_i, const std::string& new_kind);

// Record `crew_i` takes the old-age form of its crew type ("p_" + type + "_0"); a hero, ghost or
// grave is left alone.
void cabin_evo_crew_to_old(platform::engine& e, int crew_i);

// Every sick or injured member (not an empty room, ghost or grave) is well again, its cabin
// stats at least 30; saves everything.
void cabin_heal_all(platform::engine& e);

}  // namespace crew
