#pragma once
// The attacks of the healers and the missile crew. A healer hops, heals the crew standing next
// to it and may give them a timed bonus; the missile crew fire missiles, homing missiles and
// metal balls in one volley, but for the five-missile series. First forms attack as their type's
// old-age form.
#include <string>
#include <vector>

#include "battle/units/crew_states.hpp"

namespace battle {

// Where a healer's bonus value comes from.
enum class bonus_source { none, target_spd, own_def, own_atk };

struct healer_row {
    double heal = 1;    // times ATK
    bool exact = false; // heals ATK itself, fraction and all
    std::string bonus;  // a status name, "" for none
    bonus_source from = bonus_source::none;
    double factor = 0;
};

// The hop, the heals of every neighbour in the search's order with their bonus, back in 1 frame.
class healer_hop : public cha_p_gen_atk {
public:
    explicit healer_hop(healer_row r) : row_(std::move(r)) {}
    void create(platform::engine& e, platform::instance& self) const override;

private:
    const healer_row row_;
};

struct missile_shot {
    std::string kind = "shot_missle";
    double dir = 90;
    double dx = 0, dy = -64;
};

struct missile_row {
    int sound = 52;
    std::vector<missile_shot> shots;
    double burst = 0;  // metal balls: above 0, the missiles they burst into; their speed × 0.8 to 1
};

// Sound, the volley, the recoil, back in 1 frame.
class missile_volley : public cha_p_gen_atk {
public:
    explicit missile_volley(missile_row r) : row_(std::move(r)) {}
    void create(platform::engine& e, platform::instance& self) const override;

private:
    const missile_row row_;
};

void install_healers_missiles(platform::engine& e);

}  // namespace battle
