#pragma once
// The theme-a saber: on its attack it shakes in place and dives; during the dive it slashes once,
// when the point 32 px below it passes over a crew unit. A new pass makes it ready again.
#include "enemies/kinds/divers.hpp"

namespace enemies {

class saber_idle : public once_a_pass_idle {
public:
    saber_idle();
    void timer(platform::engine& e, platform::instance& self, int k) const override;
    void user(platform::engine& e, platform::instance& self, int n) const override;
    void destroy(platform::engine& e, platform::instance& self) const override;

protected:
    void attack(platform::engine& e, battle::unit& u) const override;

private:
    void reach_test(platform::engine& e, battle::unit& u) const;
};

void install_saber(platform::engine& e);

}  // namespace enemies
