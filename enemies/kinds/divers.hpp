#pragma once
// The kinds that attack once a pass: the attack tick waits for the pool, attacks once and stops
// until the next pass resets the unit. Divers shake in place and dive through the bottom edge:
// the driller and the claw carry a drill area, the suicide divers explode on the first crew unit
// they touch (the burning one trailing flames).
#include "enemies/kinds/theme_a.hpp"

namespace enemies {

class once_a_pass_idle : public listed_idle {
public:
    using listed_idle::listed_idle;
    void timer(platform::engine& e, platform::instance& self, int k) const override;
    void user(platform::engine& e, platform::instance& self, int n) const override;

protected:
    // The attack of a tick that the pool allowed; timer 1 is not re-armed after it.
    virtual void attack(platform::engine& e, battle::unit& u) const = 0;
};

// The start of a dive: the sound, the shake for `shake` frames around where it is, the attack
// picture, 1 from the pool and the pass's attack spent.
void begin_dive(platform::engine& e, battle::unit& u, int shake);

class bomber_idle : public once_a_pass_idle {
public:
    bomber_idle();

protected:
    void attack(platform::engine& e, battle::unit& u) const override;
};

enum class diver_kind { drill, claw, suicide, burning };

class diver_idle : public once_a_pass_idle {
public:
    diver_idle(diver_kind k, double rate);
    void timer(platform::engine& e, platform::instance& self, int k) const override;
    void user(platform::engine& e, platform::instance& self, int n) const override;
    void destroy(platform::engine& e, platform::instance& self) const override;

protected:
    void attack(platform::engine& e, battle::unit& u) const override;

private:
    bool suicide() const { return kind_ == diver_kind::suicide || kind_ == diver_kind::burning; }
    void contact_test(platform::engine& e, battle::unit& u) const;
    const diver_kind kind_;
};

}  // namespace enemies
