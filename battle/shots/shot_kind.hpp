#pragma once
// Small steps the shot kinds share: the kind's own picture, the fire particles, the explosion a
// shot leaves, the nearest enemy of a point and the view's edges.
#include <string>

#include "battle/shots/shot_parent.hpp"
#include "battle/units/unit.hpp"

namespace battle {

// Timers of the shot kinds.
inline constexpr int shot_timer_1 = 1;
inline constexpr int shot_timer_2 = 2;
inline constexpr int shot_timer_3 = 3;
inline constexpr int shot_timer_4 = 4;

// The picture "spr_" + the kind's type name.
void own_picture(platform::engine& e, platform::instance& self);

// 5 fire-trail (or fire-ball) particles from an elliptical, gaussian region w × h centred on (x, y).
void fire_trail_burst(platform::engine& e, double x, double y, double w = 16, double h = 16);
void fire_ball_burst(platform::engine& e, double x, double y, double w, double h);

// A `shot_explosion_top` at (x, y) in `maker`'s scope at that scale; null when none was made.
shot* explode(platform::engine& e, platform::instance& maker, double x, double y, double scale);
// The explosion at scale 3 that sets its targets on fire (90 frames, 5 % of the attack a tick),
// with the mushroom cloud one depth nearer.
shot* nuke_blast(platform::engine& e, platform::instance& maker, double x, double y);

// The enemy unit nearest to (x, y), whatever made the search; null when there is none.
unit* nearest_enemy(platform::engine& e, double x, double y, platform::instance_id except = platform::none);
// The nearest unit of the side opposite to `side`.
unit* nearest_foe_of(platform::engine& e, const std::string& side, double x, double y);

double view_top(platform::engine& e);
double view_bottom(platform::engine& e);

}  // namespace battle
