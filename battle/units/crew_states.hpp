#pragma once
// The crew's four generic states: idle (charging, touched to attack, the charge pie), the attack
// base every crew attack builds on (its timer 0 brings the unit back to its place), dying, and a
// ghost's fade; the two idle variants; the neighbour search.
#include <vector>

#include "battle/units/cha_parent.hpp"

namespace battle {

class cha_p_gen_idle : public cha_player_parent {
public:
    void create(platform::engine& e, platform::instance& self) const override;
    void step(platform::engine& e, platform::instance& self) const override;
    void draw(platform::engine& e, platform::instance& self, platform::canvas& c) const override;
};

// The generic idle at another animation rate.
class cha_p_idle_rate : public cha_p_gen_idle {
public:
    explicit cha_p_idle_rate(double rate) : rate_(rate) {}
    void create(platform::engine& e, platform::instance& self) const override;

private:
    const double rate_;
};

// The attack protocol: the creation faces right, sets `cha_state` 1 and the attack picture; a
// kind then works in its own creation and timers 1 to 4 and arms timer 0 when it is done.
class cha_p_gen_atk : public cha_player_parent {
public:
    void create(platform::engine& e, platform::instance& self) const override;
    void timer(platform::engine& e, platform::instance& self, int k) const override;
};

class cha_p_gen_died : public cha_player_parent {
public:
    void create(platform::engine& e, platform::instance& self) const override;
    void timer(platform::engine& e, platform::instance& self, int k) const override;
};

class cha_p_gen_died_ghost : public cha_player_parent {
public:
    void create(platform::engine& e, platform::instance& self) const override;
    void timer(platform::engine& e, platform::instance& self, int k) const override;
    void animation_end(platform::engine& e, platform::instance& self) const override;
};

// The recoil most crew attacks start with: an eased move 10 px down at 0.7.
void atk_recoil(unit& u);

// A filled slice of value / max of a circle, from the top anticlockwise, in 6-degree steps.
void draw_pie(platform::canvas& c, double x, double y, double value, double max, platform::colour col,
              double radius, double alpha);

// The crew units whose boxes cover the points 64 px right of, above, left of and below
// (x, y - 32), in that order; a unit covering two points is listed twice.
std::vector<platform::instance_id> find_adjacent_ally(platform::engine& e, const unit& self);

void install_crew_states(platform::engine& e);

}  // namespace battle
