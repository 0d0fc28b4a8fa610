#pragma once
// The attacks of the fire crew (burning bullets, helix pairs, flames breathed from above, the
// fire thrower, fire-and-snow volleys) and of the laser crew (laser bullets, waves, lasers that
// bounce off the side edges, segmented lasers). The attacks that act only in their creation are
// rows of one class; the series are timelines; the flame breathers have a class of their own.
// First forms attack as their type's old-age form.
#include <functional>
#include <string>
#include <vector>

#include "battle/units/crew_states.hpp"

namespace battle {

struct shot;

// One shot of an attack, relative to the unit at the moment it is made.
struct fl_shot {
    std::string kind;
    double dx = 0, dy = -64;
    double dir = 90;
    std::string status;   // "fire" or "def_down" for 90 frames; empty: none
    double atk_k = 0;     // the status value as a factor of the unit's ATK, rounded down
    bool mirror = false;  // the direction mirrored when the unit faces left
    std::function<void(platform::engine&, shot&)> tweak;  // the shot's own fields, set after it is made
};

struct fl_volley_row {
    int sound = 40, priority = 2;
    std::vector<fl_shot> shots;
    double recoil = 10;
    bool faces_formation = false;  // turned to the formation's direction first
};

// Sound, the shots with their muzzle flashes, the recoil at 0.7, back in 1 frame.
class fl_volley : public cha_p_gen_atk {
public:
    explicit fl_volley(fl_volley_row r) : row_(std::move(r)) {}
    void create(platform::engine& e, platform::instance& self) const override;

private:
    const fl_volley_row row_;
};

struct flame_row {
    double rise_lo = 3, rise_hi = 4;  // cells of 64 px risen above the formation
    int sound = 57, priority = 2;
    double fire_ball_num = 0;  // above 0: the flame's length in fire balls
};

// Rises, then breathes two flames upward 15 frames apart, each lasting 15 frames.
class flame_breather : public cha_p_gen_atk {
public:
    explicit flame_breather(flame_row r) : row_(r) {}
    void create(platform::engine& e, platform::instance& self) const override;
    void timer(platform::engine& e, platform::instance& self, int k) const override;

private:
    const flame_row row_;
};

// Makes one shot of an attack in the unit's scope, with its flash and its status payload.
shot* fl_fire(platform::engine& e, unit& u, const fl_shot& f, bool flash = true);

void install_fire_lasers(platform::engine& e);

}  // namespace battle
