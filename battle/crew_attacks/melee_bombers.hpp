#pragma once
// The attacks of the melee fighters and the bombers. A melee fighter leaves the formation to
// slash, punch or dash, with its defence doubled from the touch until its last step; each is a
// timeline of steps. The bombers throw bombs, lay mines and send robots: the ones that act only
// in their creation are rows of one class, the series are timelines; the bombing run and the
// kamikaze have classes of their own. The first bomber form throws as the old-age form.
#include <string>

#include "battle/crew_attacks/attack_steps.hpp"

namespace battle {

struct bomber_row {
    std::string kind;                     // the shot thrown from (x, y - 64), direction 90
    bool random_speed = true;             // its own speed × a random real from 0.8 to 1
    double glide_min = 0, glide_max = 0;  // above 0: a mine gliding up by 64 × a real in this range
};

// Sound, one bomb, mine, robot or nuke, the recoil, back in 1 frame.
class bomber_throw : public cha_p_gen_atk {
public:
    explicit bomber_throw(bomber_row r) : row_(std::move(r)) {}
    void create(platform::engine& e, platform::instance& self) const override;

private:
    const bomber_row row_;
};

// Flies straight up dropping three bombs that burst where they are left, comes back from below.
class cha_p_4_7_atk : public cha_p_gen_atk {
public:
    void create(platform::engine& e, platform::instance& self) const override;
    void timer(platform::engine& e, platform::instance& self, int k) const override;
};

// Flies up faster and faster into the first foe it meets and dies in the blast, which strikes
// every foe in the scene; one that meets none comes back from below.
class cha_p_4_11_atk : public cha_p_gen_atk {
public:
    void create(platform::engine& e, platform::instance& self) const override;
    void timer(platform::engine& e, platform::instance& self, int k) const override;
    void outside_scene(platform::engine& e, platform::instance& self) const override;
};

void install_melee_bombers(platform::engine& e);

}  // namespace battle
