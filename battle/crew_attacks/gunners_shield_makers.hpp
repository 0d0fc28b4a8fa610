#pragma once
// The attacks of the gunners and the shield makers. The attacks that act only in their creation
// are rows of one class each (a volley of shots, a set of shields); the series and the sentry
// maker have classes of their own. First forms and the captain attack with a row of their type.
#include <string>
#include <vector>

#include "battle/units/crew_states.hpp"

namespace battle {

struct gun_shot {
    std::string kind = "shot_bullet";
    double dx = 0;       // from the unit's x; every shot leaves at y - 64
    double dir = 90;
    double split_n = 0;  // above 0: given to the shot
};

struct gunner_row {
    int sound = 40;
    std::vector<gun_shot> shots;
    double recoil = 10, recoil_k = 0.7;
};

// Sound, the volley with its muzzle flashes, the recoil, back in 1 frame.
class gunner_volley : public cha_p_gen_atk {
public:
    explicit gunner_volley(gunner_row r) : row_(std::move(r)) {}
    void create(platform::engine& e, platform::instance& self) const override;

private:
    const gunner_row row_;
};

// Six shotgun pellets, slow ones fading late and fast ones early.
class cha_p_1_7_atk : public cha_p_gen_atk {
public:
    void create(platform::engine& e, platform::instance& self) const override;
};

// One bullet at three times the speed, its flash behind the unit.
class cha_p_1_9_atk : public cha_p_gen_atk {
public:
    void create(platform::engine& e, platform::instance& self) const override;
};

// Ticks for 30 frames, then leaves a sentry gun.
class cha_p_1_10_atk : public cha_p_gen_atk {
public:
    void create(platform::engine& e, platform::instance& self) const override;
    void timer(platform::engine& e, platform::instance& self, int k) const override;
};

struct shield_make {
    double dx = 0, dy = 0;  // where it is made
    bool glide = true;
    double gx = 0, gy = -32;  // where it glides to
};

struct shield_maker_row {
    std::string kind;
    std::vector<shield_make> shields;
    int sound = 44;
    bool spends = true;  // one bullet per shield
};

// The attack picture from frame 1, sound, the shields, the recoil, back in 1 frame.
class shield_maker : public cha_p_gen_atk {
public:
    explicit shield_maker(shield_maker_row r) : row_(std::move(r)) {}
    void create(platform::engine& e, platform::instance& self) const override;

private:
    const shield_maker_row row_;
};

// Eight decoy apples; back once the attack animation has played.
class cha_p_2_6_atk : public cha_p_gen_atk {
public:
    void create(platform::engine& e, platform::instance& self) const override;
    void animation_end(platform::engine& e, platform::instance& self) const override;
};

void install_gunners_shield_makers(platform::engine& e);

}  // namespace battle
