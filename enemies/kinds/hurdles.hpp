#pragma once
// The falling hurdles of themes a and b. The a hurdle carries a spinning barrier; the b hurdle
// moves to the left edge, makes its twin at the right edge and carries the beam between them,
// which goes the moment either post dies or leaves.
#include "battle/units/enemy_states.hpp"

namespace enemies {

class a_hurdle_idle : public battle::cha_e_gen_idle {
public:
    void create(platform::engine& e, platform::instance& self) const override;
    void timer(platform::engine& e, platform::instance& self, int k) const override;
};

class b_hurdle_idle : public battle::cha_e_gen_idle {
public:
    void create(platform::engine& e, platform::instance& self) const override;
    void timer(platform::engine& e, platform::instance& self, int k) const override;
    void destroy(platform::engine& e, platform::instance& self) const override;

private:
    void make_pair(platform::engine& e, battle::unit& u) const;
};

void install_hurdles(platform::engine& e);

}  // namespace enemies
