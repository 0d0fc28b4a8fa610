#pragma once
// The base of the battle controllers: the battle's shared state, the enemies' shot pool and its
// refill, the star field and backdrop, the crew in formation from their records, the pause and
// move buttons, the item buttons, the music, and tilt control. A mission controller derives its
// data from `ba_controller_data` (keeping its family name) and runs this creation first.
#include <string>
#include <vector>

#include "battle/units/unit.hpp"
#include "crew/cha_fields.hpp"
#include "platform/engine.hpp"

namespace battle {

struct ba_controller_data : platform::instance, crew::cha_fields {
    static constexpr const char* family_name = "ba_controller";
    double my_mi_lvl = 0;
    std::string my_mi_code;
    double cha_num_offset = 0;
    double m_shot_recharge_rate = 0;
    double m_shot_recharge_alarm = 15;  // frames between refills
    // The mission's teams in the rotation (team ids of the battle's team store).
    std::vector<int> e_team_list_list;
    int current_active_team = -4;
    // Enemies to defeat (asteroids planned in the asteroid field): what the result screen pays by.
    double enemy_total_num = 0;
    // The engine's battle and core state, read by the state dump.
    const struct ba_globals* battle_state = nullptr;
    const double* game_over = nullptr;
    std::string dump_fields() const override;
};

class ba_controller_parent : public platform::typed<ba_controller_data> {
public:
    void create(platform::engine& e, platform::instance& self) const override;
    void step(platform::engine& e, platform::instance& self) const override;
    void timer(platform::engine& e, platform::instance& self, int k) const override;
    void draw(platform::engine&, platform::instance&, platform::canvas&) const override {}
    void scene_end(platform::engine& e, platform::instance& self) const override;
};

// Where the crew member in formation slot `pos` stands.
platform::point formation_point(platform::engine& e, double pos);

// 1 when the pool holds more than 1 and a random [0, 99) is below the enemy's `stat_atk_odd`.
// Takes nothing from the pool.
int cha_enemy_shoot_odd(platform::engine& e, const unit& enemy);

// Backdrop rocks and the planet, drifting down and wrapping.
class ba_bg_ast : public platform::object_type {
public:
    void create(platform::engine& e, platform::instance& self) const override;
    void step(platform::engine& e, platform::instance& self) const override;

protected:
    virtual void setup(platform::engine& e, platform::instance& self) const;
};

class ba_bg_pla : public ba_bg_ast {
protected:
    void setup(platform::engine& e, platform::instance& self) const override;
};

void install_ba_controller_parent(platform::engine& e);

}  // namespace battle
