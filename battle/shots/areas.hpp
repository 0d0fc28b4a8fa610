#pragma once
// The areas that strike where they are: slashes, punches, the ghost hand, the explosion every
// bomb and missile leaves, the hurdle barriers and the invisible areas (one class, a row per
// kind); the asteroid's one-hit area; the fire thrower and its flames.
#include "battle/shots/shot_parent.hpp"

namespace battle {

struct area_row {
    double scale = 2;
    double image_speed = -1;  // below 0: the picture's own rate
    bool ends_with_animation = true;
    double turn = 0;          // degrees a frame
    double clear_every = 0;   // frames between emptyings of the hit list; 0: never
    bool invisible = false;
};

// A "multiple" area, each target struck once (again after each emptying of its hit list).
class shot_area : public shot_parent {
public:
    explicit shot_area(area_row r) : row_(r) {}
    void create(platform::engine& e, platform::instance& self) const override;
    void step(platform::engine& e, platform::instance& self) const override;
    void timer(platform::engine& e, platform::instance& self, int k) const override;
    void animation_end(platform::engine& e, platform::instance& self) const override;
    void outside_view(platform::engine& e, platform::instance& self) const override;

private:
    const area_row row_;
};

// An invisible "single" area; gone after its hit, or 2 frames after its creation without one.
class shot_invi_single_center : public shot_parent {
public:
    void create(platform::engine& e, platform::instance& self) const override;
    void timer(platform::engine& e, platform::instance& self, int k) const override;
};

// A row of `fire_ball_num` fire balls along its direction; gone 4 frames after its creation.
class shot_flame : public shot_parent {
public:
    void create(platform::engine& e, platform::instance& self) const override;
    void user(platform::engine& e, platform::instance& self, int n) const override;
    void timer(platform::engine& e, platform::instance& self, int k) const override;
    void draw(platform::engine& e, platform::instance& self, platform::canvas& c) const override;
};

// Flies, swells and shrinks, stops at frame 20 and leaves a cross of flames; touches nothing.
class shot_bullet_fire_throw : public shot_parent {
public:
    void create(platform::engine& e, platform::instance& self) const override;
    void timer(platform::engine& e, platform::instance& self, int k) const override;
    std::vector<std::string> collides_with() const override { return {}; }
    void outside_view(platform::engine&, platform::instance&) const override {}
};

void install_areas(platform::engine& e);

}  // namespace battle
