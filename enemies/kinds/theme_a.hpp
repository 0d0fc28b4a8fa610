#pragma once
// The team shooters and shields, and the team kinds of themes a and b. Each idle type lists its
// patterns at creation; shooters fire one volley on their attack tick, shields only hold. The two
// first theme-a kinds never fire while only the first sector of the map is cleared.
#include <string>
#include <vector>

#include "battle/units/enemy_states.hpp"

namespace enemies {

// A team shooter's numbers: its patterns in order, its sound and its volley.
struct shooter_row {
    std::vector<std::string> patterns;
    int sound;
    struct shot_at {
        double dx, dy, direction;
    };
    std::vector<shot_at> shots;
    double speed_factor;   // of the shot kind's own speed; 0: a plain speed
    double plain_speed;    // when speed_factor is 0
    bool tutorial_guard;   // holds fire while one sector is cleared
    std::string shot_kind = "shot_bullet_enemy";
    double rate = 0.5;  // the idle animation rate
};

// A team member that appends its patterns at every idle creation and has no attack of its own.
class listed_idle : public battle::cha_e_gen_idle {
public:
    explicit listed_idle(std::vector<std::string> patterns, double rate = 0.5)
        : patterns_(std::move(patterns)), rate_(rate) {}
    void create(platform::engine& e, platform::instance& self) const override;

private:
    const std::vector<std::string> patterns_;
    const double rate_;
};

class shooter_idle : public listed_idle {
public:
    explicit shooter_idle(shooter_row r) : listed_idle(r.patterns, r.rate), row_(std::move(r)) {}
    void timer(platform::engine& e, platform::instance& self, int k) const override;

private:
    void volley(platform::engine& e, battle::unit& u) const;
    const shooter_row row_;
};

// The three shield patterns every shield kind holds by.
const std::vector<std::string>& shield_patterns();

void install_theme_a(platform::engine& e);
void install_theme_b(platform::engine& e);

}  // namespace enemies
