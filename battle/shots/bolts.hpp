#pragma once
// Lightning: three "multiple" bolts that strike where they are made and draw a row of bolt
// pieces back to where the lightning came from (the maker, the sky, the last strike), the chain
// bolt jumping from enemy to enemy; and the electric charge around its maker.
#include "battle/shots/shot_parent.hpp"

namespace battle {

enum class bolt_row { direct, top_down, chain };

class shot_bolt : public shot_parent {
public:
    explicit shot_bolt(bolt_row r) : row_(r) {}
    void create(platform::engine& e, platform::instance& self) const override;
    void user(platform::engine& e, platform::instance& self, int n) const override;
    void timer(platform::engine& e, platform::instance& self, int k) const override;
    void draw(platform::engine& e, platform::instance& self, platform::canvas& c) const override;

private:
    void jump(platform::engine& e, shot& s) const;
    const bolt_row row_;
};

class shot_elec_charge : public shot_parent {
public:
    void create(platform::engine& e, platform::instance& self) const override;
    void timer(platform::engine& e, platform::instance& self, int k) const override;
};

void install_bolts(platform::engine& e);

}  // namespace battle
