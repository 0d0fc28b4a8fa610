#pragma once
// The boss base. A boss joins no team: its idle object lists boss patterns, picks its own pattern
// and entry slot when it has just been made, draws a pattern of its list anew after each attack,
// and on its attack tick changes into its attack object while the shared shot pool holds more
// than 1, taking nothing from it. Its attack objects make the attack in steps and arm timer 0,
// which returns the boss to idle with `pat_state` 3.
//
// What other boss-like kinds may use without extending `boss_idle`:
// - `boss_choose_pattern`: the self choice (or the redraw) alone, for a kind that runs it in its
//   own creation (an escort that turns into a free boss);
// - `boss_attack_decision`: the attack decision of timer 1;
// - `boss_attack`: an attack object built from a start step and a timer-1 step;
// - `approach`, `return_to_start`: an attack's move above the nearest crew unit and back;
// - `boss_shot`, `fire`: a projectile made as a boss attack makes it.
#include <functional>
#include <string>
#include <vector>

#include "battle/shots/shot_parent.hpp"
#include "battle/units/enemy_states.hpp"

namespace enemies {

// The pattern choice at the end of an idle creation: with `pat_state` empty, the boss's own
// pattern and entry slot (two draws 0 to 5); otherwise a pattern of its list drawn with equal
// chance, `pat_state` kept, so the new pattern resumes from its arrival wherever the boss is.
void boss_choose_pattern(platform::engine& e, battle::unit& u);

// The attack object of one attack: `_atk1` or `_atk2` with an even chance for a kind with both,
// else `my_obj_atk`.
const platform::object_type* boss_attack_object(platform::engine& e, const battle::unit& u);

// Timer 1 of a boss: parked, the tick ends; a passing shot odd changes into the attack object;
// otherwise the tick is re-armed with `stat_spd`.
void boss_attack_decision(platform::engine& e, battle::unit& u);

class boss_idle : public battle::cha_e_gen_idle {
public:
    boss_idle(double idle_rate, std::vector<std::string> patterns)
        : idle_rate_(idle_rate), patterns_(std::move(patterns)) {}
    void create(platform::engine& e, platform::instance& self) const override;
    void timer(platform::engine& e, platform::instance& self, int k) const override;

private:
    const double idle_rate_;
    const std::vector<std::string> patterns_;
};

// An attack object: `start` runs after the generic attack creation, `step` on every timer 1.
// A step that is done arms timer 0.
using attack_fn = std::function<void(platform::engine&, battle::unit&)>;
class boss_attack : public battle::cha_e_gen_atk {
public:
    boss_attack(attack_fn start, attack_fn step) : start_(std::move(start)), step_(std::move(step)) {}
    void create(platform::engine& e, platform::instance& self) const override;
    void timer(platform::engine& e, platform::instance& self, int k) const override;

private:
    const attack_fn start_, step_;
};

inline constexpr int timer_attack_step = 1;

// How a boss attack changes a new projectile: factors of the kind's speed, scales and damage
// factor, and the counts it is given (negative: the kind's own).
struct shot_mods {
    double speed = 1, scale = 1, dmg = 1;
    double max_hit = -1, total_pt = -1, total_shot = -1, angle = -1;
    bool flash = true;
    double flash_scale = 2;
};

// A projectile of `kind` at (x, y) in `direction`, changed by `m`, with its muzzle flash.
battle::shot* fire(platform::engine& e, battle::unit& u, const std::string& kind, double x, double y,
                   double direction, const shot_mods& m = {});

// Sets the picture to `frame` and stops its animation.
void show_frame(battle::unit& u, double frame);
// Sets the named picture of the kind (spr_cha_ + kind + suffix), frame 0, animation stopped.
void show_picture(platform::engine& e, battle::unit& u, const std::string& suffix);

// The approach of an attack that goes for a target: the nearest crew unit; when there is one,
// the boss keeps its place in `pre_x`, `pre_y` and goes above the target by (dx, dy), by an
// eased move at `k` or, with k 0, by a teleport after which it faces its way of motion. False,
// and no move, without a crew unit.
bool approach(platform::engine& e, battle::unit& u, double dy, double k);
// The return to `pre_x`, `pre_y` the same way, only after an approach that moved the boss.
void return_to_start(platform::engine& e, battle::unit& u, double k);

}  // namespace enemies
