#pragma once
// The unit base `cha_parent` and its two side parents, `empty`, and the small operations that
// crew states, patterns and enemy kinds run in a unit's scope.
#include <string>
#include <vector>

#include "battle/units/unit.hpp"

namespace battle {

// Timers of a unit that are not action timers.
inline constexpr int timer_return = 0;  // attack states: back to idle
inline constexpr int timer_ease = 7;
inline constexpr int timer_ghost = 11;
inline constexpr int user_setup = 0;
inline constexpr int user_damage = 15;

// Depth, hit flash and HP bar, damage, the eased move and a ghost's expiry.
class cha_parent : public platform::typed<unit> {
public:
    void step(platform::engine& e, platform::instance& self) const override;
    void draw(platform::engine& e, platform::instance& self, platform::canvas& c) const override;
    void timer(platform::engine& e, platform::instance& self, int k) const override;
    void user(platform::engine& e, platform::instance& self, int n) const override;

protected:
    // The hit flash and the HP bar over the current picture.
    static void draw_unit(platform::engine& e, unit& u, platform::canvas& c);
    // The damage of `dmg_value` taken as a unit takes it.
    static void take_damage(platform::engine& e, unit& u);
};

class cha_player_parent : public cha_parent {};
class cha_enemy_parent : public cha_parent {};
class empty_type : public platform::typed<unit> {
public:
    void draw(platform::engine&, platform::instance&, platform::canvas&) const override {}
};

// Sets the eased move of any object with a timer-7 mover.
void cha_set_move_lerp(platform::instance& o, double tx, double ty, double k);
// One step of the eased move; `zero_speed` for units (shields keep their speed).
void ease_step(platform::instance& o, bool zero_speed);

// True when the direction, taken as it is, lies between 90 and 270 inclusive.
bool faces_left(double direction);
void cha_change_xscale_according_direction(platform::instance& self);
// Stops timers 0 to 4.
void cha_cancel_action_alarm(platform::instance& self);

// Death bookkeeping: out of the in-play lists and the team, the crew record marked injured, the
// controller's end check woken. Safe to run twice.
void cha_post_die_routine(platform::engine& e, unit& u);
void cha_e_clear_self_from_team_list(platform::engine& e, unit& u);

// A unit in a died type takes no hits, touches nothing and is skipped by the searches.
bool is_died(platform::engine& e, const platform::instance& i);
// The nearest active object of `family` ("cha_player_parent", "cha_enemy_parent") to (x, y)
// that is not in a died type; null when none.
unit* nearest_unit(platform::engine& e, const std::string& family, double x, double y,
                   platform::instance_id except = platform::none);
// Every live unit of `family` takes `amount` through its damage handler, with its last critical
// flag; with `in_scene` only those standing within the scene (parked enemies stand outside it).
void damage_every_unit(platform::engine& e, const std::string& family, double amount, bool in_scene);
// The top of an object's bounding box.
double bbox_top(platform::engine& e, const platform::instance& i);

void install_cha_parent(platform::engine& e);

}  // namespace battle
