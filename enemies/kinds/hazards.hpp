#pragma once
// The hazards every theme drops: the asteroid, which strikes one unit of the crew's side and
// splits twice when it dies (seven rocks in all), the EMP mine, whose death drains every crew
// member's charge and which shows a no-shoot sign while it glides in, and the shot mine, whose
// death rings twelve bullets. They fly no pattern, join no team and leave below the scene.
#include "battle/units/enemy_states.hpp"

namespace enemies {

class asteroid_idle : public battle::cha_e_gen_idle {
public:
    void create(platform::engine& e, platform::instance& self) const override;
    void timer(platform::engine& e, platform::instance& self, int k) const override;
    // What the crew side can field: crew members (ghosts included) and shields.
    std::vector<std::string> collides_with() const override { return {"cha_player_parent", "shield_parent"}; }
    void collision(platform::engine& e, platform::instance& self, platform::instance& other) const override;
};

class asteroid_died : public battle::cha_e_gen_died {
public:
    void create(platform::engine& e, platform::instance& self) const override;
};

// Glides to its place near the top, then drifts down 1 px a frame; the EMP mine adds the sign.
class mine_idle : public battle::cha_e_gen_idle {
public:
    explicit mine_idle(bool sign) : sign_(sign) {}
    void create(platform::engine& e, platform::instance& self) const override;
    void step(platform::engine& e, platform::instance& self) const override;
    void timer(platform::engine& e, platform::instance& self, int k) const override;
    void draw(platform::engine& e, platform::instance& self, platform::canvas& c) const override;

private:
    const bool sign_;
};

class mine_emp_died : public battle::cha_e_gen_died {
public:
    void create(platform::engine& e, platform::instance& self) const override;
};

class mine_shot_died : public battle::cha_e_gen_died {
public:
    void create(platform::engine& e, platform::instance& self) const override;
};

// True once the unit is more than `margin` px below the scene's bottom edge or beyond a side.
bool left_the_scene(platform::engine& e, const battle::unit& u, double margin);

void install_hazards(platform::engine& e);

}  // namespace enemies
