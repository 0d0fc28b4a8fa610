#pragma once
// The land mine (armed once its glide to its place is over), the walking bomb robot, and the EMP
// ring of a dying EMP mine, which is no shot: it drains every crew member's attack charge.
#include "battle/shots/shot_parent.hpp"

namespace battle {

class shot_landmine : public shot_parent {
public:
    void create(platform::engine& e, platform::instance& self) const override;
    void user(platform::engine& e, platform::instance& self, int n) const override;
    void timer(platform::engine& e, platform::instance& self, int k) const override;
    std::vector<std::string> collides_with() const override { return {"cha_parent"}; }
    void collision(platform::engine& e, platform::instance& self, platform::instance& other) const override;
};

class shot_bomb_robot : public shot_parent {
public:
    void create(platform::engine& e, platform::instance& self) const override;
    void user(platform::engine& e, platform::instance& self, int n) const override;
    void step(platform::engine& e, platform::instance& self) const override;
    void timer(platform::engine& e, platform::instance& self, int k) const override;
    std::vector<std::string> collides_with() const override { return {"cha_parent"}; }
    void collision(platform::engine& e, platform::instance& self, platform::instance& other) const override;
};

class shot_mine_emp : public platform::object_type {
public:
    void create(platform::engine& e, platform::instance& self) const override;
    void timer(platform::engine& e, platform::instance& self, int k) const override;
};

void install_mines(platform::engine& e);

}  // namespace battle
