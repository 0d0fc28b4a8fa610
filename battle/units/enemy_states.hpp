#pragma once
// The enemies' generic states, which every enemy kind's idle and attack types extend and which
// stand in for a kind without its own: idle runs the unit's movement pattern each frame, attack
// waits for its kind to arm timer 0 and returns with `pat_state` 3, died is the short flight.
#include "battle/units/cha_parent.hpp"

namespace battle {

class cha_e_gen_idle : public cha_enemy_parent {
public:
    void create(platform::engine& e, platform::instance& self) const override;
    void destroy(platform::engine& e, platform::instance& self) const override;
    void step(platform::engine& e, platform::instance& self) const override;
};

class cha_e_gen_atk : public cha_enemy_parent {
public:
    void create(platform::engine& e, platform::instance& self) const override;
    void timer(platform::engine& e, platform::instance& self, int k) const override;
};

class cha_e_gen_died : public cha_enemy_parent {
public:
    void create(platform::engine& e, platform::instance& self) const override;
    void step(platform::engine& e, platform::instance& self) const override;
};

void install_enemy_states(platform::engine& e);

}  // namespace battle
