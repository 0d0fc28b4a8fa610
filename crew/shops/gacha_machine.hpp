#pragma once
// The machine's moving parts: the dial and its hint, the balls in the case, the rolling
// capsule, its halves and the drawn egg.
#include <string>

#include "platform/engine.hpp"

namespace crew {

struct gacha_dail_data : platform::instance {
    static constexpr const char* family_name = "gacha_dail";
    double flag_coin_inserted = -1;
    double spinning = 0;
    std::string dump_fields() const override;
};

class gacha_dail : public platform::typed<gacha_dail_data> {
public:
    void step(platform::engine& e, platform::instance& self) const override;
    void release(platform::engine& e, platform::instance& self) const override;
    void timer(platform::engine& e, platform::instance& self, int k) const override;
};

struct gacha_machine_top_data : platform::instance {
    static constexpr const char* family_name = "gacha_machine_top";
    platform::instance_id dail = platform::none;
    platform::instance_id dail_box = platform::none;
    std::vector<platform::instance_id> balls;
};

class gacha_machine_top : public platform::typed<gacha_machine_top_data> {
public:
    void create(platform::engine& e, platform::instance& self) const override;
};

struct gacha_ball_data : platform::instance {
    static constexpr const char* family_name = "gacha_ball";
    double jumping = 0;
    double jump_v = 0;  // upward speed while jumping
    double rest_y = 0;
};

class gacha_ball : public platform::typed<gacha_ball_data> {
public:
    void step(platform::engine& e, platform::instance& self) const override;
};

struct gacha_ball_spit_data : platform::instance {
    static constexpr const char* family_name = "gacha_ball_spit";
    double roll_n = 0;
};

class gacha_ball_spit : public platform::typed<gacha_ball_spit_data> {
public:
    void create(platform::engine& e, platform::instance& self) const override;
    void step(platform::engine& e, platform::instance& self) const override;
};

struct gacha_ball_half_data : platform::instance {
    static constexpr const char* family_name = "gacha_ball_half";
    double life = 0;
};

class gacha_ball_half : public platform::typed<gacha_ball_half_data> {
public:
    void step(platform::engine& e, platform::instance& self) const override;
};

struct gacha_egg_reveal_data : platform::instance {
    static constexpr const char* family_name = "gacha_egg_reveal";
    double egg_i = 0;
    platform::instance_id glow = platform::none;
    std::string dump_fields() const override;
};

class gacha_egg_reveal : public platform::typed<gacha_egg_reveal_data> {
public:
    void press(platform::engine& e, platform::instance& self) const override;
    void draw(platform::engine& e, platform::instance& self, platform::canvas& c) const override;
};

// The egg picture of kind i (crew type i + 1).
int gacha_egg_sprite(platform::engine& e, int kind);
// The draw under way, if any: 0 ready, 1 paid, 2 turning, 3 revealed.
int gacha_stage(platform::engine& e);
// Ends a turn now (its capsule and halves go) and gives the kind it would have drawn.
int gacha_cut_turn(platform::engine& e);

void install_gacha_machine(platform::engine& e);

}  // namespace crew
