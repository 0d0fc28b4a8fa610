#pragma once
// The asteroid field: after the base set-up, asteroids fall from the top one at a time until the
// planned number has come; the battle is won once all have come and none is left (fragments
// included), without slow motion, and lost as any battle is.
#include "battle/controllers/ba_controller_parent.hpp"

namespace battle {

struct ba_asteroid_data : ba_controller_data {
    double enemy_added_num = 0;  // asteroids spawned so far (fragments not counted)
    std::string dump_fields() const override;
};

class ba_controller_asteroid : public ba_controller_parent {
public:
    std::unique_ptr<platform::instance> make() const override { return std::make_unique<ba_asteroid_data>(); }
    void create(platform::engine& e, platform::instance& self) const override;
    void timer(platform::engine& e, platform::instance& self, int k) const override;
    void draw(platform::engine& e, platform::instance& self, platform::canvas& c) const override;

private:
    static void spawn(platform::engine& e, ba_asteroid_data& c);
    static void end_check(platform::engine& e, ba_asteroid_data& c);
};

// Asteroids planned at a mission level: floor(5 + (level / 40) ^ 1.5 × 35).
double asteroids_planned(double level);

void install_ba_controller_asteroid(platform::engine& e);

}  // namespace battle
