#pragma once
// The attacks of the hero crew and the ghosts. The heroes that fire one shot in their creation
// are rows of one class; the series, the teleports and the rising slashes are timelines or
// classes of their own. The first ghost attacks as the second.
#include <string>

#include "battle/units/crew_states.hpp"

namespace battle {

enum class flash_at { none, behind };

struct hero_shot_row {
    int sound = 40;
    std::string kind;
    double dx = 0;
    double speed = 1;  // times the kind's own
    double scale = 1;  // both scales, times the kind's own
    flash_at flash = flash_at::none;
};

// Sound, one shot at (x + dx, y - 64), its flash, the recoil, back in 1 frame.
class hero_shot : public cha_p_gen_atk {
public:
    explicit hero_shot(hero_shot_row r) : row_(std::move(r)) {}
    void create(platform::engine& e, platform::instance& self) const override;

private:
    const hero_shot_row row_;
};

// Four rising slashes, right and left in turn, with the defence doubled throughout.
class cha_p_s_beatleman_atk : public cha_p_gen_atk {
public:
    void create(platform::engine& e, platform::instance& self) const override;
    void timer(platform::engine& e, platform::instance& self, int k) const override;
};

// Down to the middle of the scene, then a hand reaches out.
class cha_p_g_2_atk : public cha_p_gen_atk {
public:
    void create(platform::engine& e, platform::instance& self) const override;
    void timer(platform::engine& e, platform::instance& self, int k) const override;
};

// A hop that heals every crew member on the ghost's row and column, the ghost too.
class cha_p_g_4_atk : public cha_p_gen_atk {
public:
    void create(platform::engine& e, platform::instance& self) const override;
};

void install_heroes_ghosts(platform::engine& e);

}  // namespace battle
