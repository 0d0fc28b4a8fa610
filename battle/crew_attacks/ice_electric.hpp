#pragma once
// The attacks of the ice crew (snow and frost bullets that lower attack, ice shards that lower
// defence, ice bombs, the snowstorm) and of the electric crew (bolts, the zigzag bolt, lightning
// that strikes the nearest enemies where they stand, charges, the lightning storm, the thunder
// cloud, the chain lightning). The attacks that act only in their creation are rows of one class;
// the series are timelines; the rising charger has a class of its own. First forms attack with the
// old-age form's row.
#include <string>
#include <vector>

#include "battle/units/crew_states.hpp"

namespace battle {

struct ice_volt_row {
    int sound = 45;
    std::string kind;  // made at (x, y - 64)
    std::vector<double> dirs{90};
    std::string status;        // the payload, "" for none
    double status_factor = 0;  // of the unit's ATK, rounded down
    bool thrown = false;       // speed × a random real from 0.8 to 1, no flash
    double shards = 0;         // above 0: the bomb's shard count
};

// Sound, the shots with their payloads, the recoil, back in 1 frame.
class ice_volt_volley : public cha_p_gen_atk {
public:
    explicit ice_volt_volley(ice_volt_row r) : row_(std::move(r)) {}
    void create(platform::engine& e, platform::instance& self) const override;

private:
    const ice_volt_row row_;
};

// Rises 4.5 to 5.5 unit heights, then holds two charges around itself for 30 frames each.
class cha_p_6_5_atk : public cha_p_gen_atk {
public:
    void create(platform::engine& e, platform::instance& self) const override;
    void timer(platform::engine& e, platform::instance& self, int k) const override;
};

// Where lightning lands: 32 px above the enemy nearest to the search point, or 164 px above the
// unit when there is no enemy (`target` then none).
struct strike_point {
    double x = 0, y = 0;
    platform::instance_id target = platform::none;
};
strike_point find_strike_point(platform::engine& e, const unit& u, double search_x, double search_y);

void install_ice_electric(platform::engine& e);

}  // namespace battle
