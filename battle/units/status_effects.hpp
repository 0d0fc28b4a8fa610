#pragma once
// Timed status effects, one object per application, each adding its own bonus to its unit and
// taking exactly that bonus off again when it ends; healing.
#include <string>

#include "platform/engine.hpp"

namespace battle {

struct unit;

struct stat_data : platform::instance {
    static constexpr const char* family_name = "stat";
    double bonus_stat_atk = 0, bonus_stat_def = 0, bonus_stat_spd = 0;
    double bonus_stat_move_spd = 0;  // stat_move_up
    double fire_damage = 0;          // stat_fire
    std::string dump_fields() const override;
};

// "atk_up", "atk_down", "def_up", "def_down", "spd_up": the unit's bonus; the two "down"
// statuses take their value off the bonus and give it back at their end.
class stat_parent : public platform::typed<stat_data> {
public:
    void create(platform::engine& e, platform::instance& self) const override;
    void step(platform::engine& e, platform::instance& self) const override;
    void timer(platform::engine& e, platform::instance& self, int k) const override;
};

// The battle's formation-step bonus: the latest one set wins; one that ends resets it for all.
class stat_move_up : public stat_parent {
public:
    void timer(platform::engine& e, platform::instance& self, int k) const override;
};

// Burning: a burn of `fire_damage` 15 frames in and every 30 frames after, fire balls every 5.
class stat_fire : public stat_parent {
public:
    void create(platform::engine& e, platform::instance& self) const override;
    void draw(platform::engine&, platform::instance&, platform::canvas&) const override {}
    void timer(platform::engine& e, platform::instance& self, int k) const override;
};

// Puts status `name` on the unit for `time` frames. Nothing for a unit that is gone or an
// unknown name.
void cha_add_stat(platform::engine& e, platform::instance_id unit_id, const std::string& name, double time,
                  double value);

// Heals the unit by the rounded amount, up to its maximum; shows the amount and the HP bar.
void ba_heal_unit(platform::engine& e, unit& u, double amount);
// The same without the rounding: the amount shown with its fraction.
void ba_heal_unit_exact(platform::engine& e, unit& u, double amount);

void install_status_effects(platform::engine& e);

}  // namespace battle
