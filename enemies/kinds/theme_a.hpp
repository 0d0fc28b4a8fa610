#pragma once
// The theme-a team kinds that open the campaign: the shooter "e_a_1s" and the rusher "e_a_r1s".
// Each idle type lists its patterns and fires one bullet on its attack tick; neither fires
// while only the first sector of the map is cleared.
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
};

class shooter_idle : public battle::cha_e_gen_idle {
public:
    explicit shooter_idle(shooter_row r) : row_(std::move(r)) {}
    void create(platform::engine& e, platform::instance& self) const override;
    void timer(platform::engine& e, platform::instance& self, int k) const override;

private:
    void volley(platform::engine& e, battle::unit& u) const;
    const shooter_row row_;
};

void install_theme_a(platform::engine& e);

}  // namespace enemies
