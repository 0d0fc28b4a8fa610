#pragma once
// Piercing lasers and beams: "multiple" shots that strike each target once and end at a test of
// their hit list (every frame or every 2 frames), so every target overlapped until the test is
// struck. The purple laser widens, the full-screen laser thins out, the bouncing laser mirrors
// off the side edges, and the black zaza strikes again every 15 frames.
#include "battle/shots/shot_parent.hpp"

namespace battle {

struct piercing_row {
    double speed = 16;
    double xscale = 1, yscale = 1;
    double image_speed = -1;  // below 0: the picture's own rate
    double max_hit = 0;       // targets after which the shot ends; 0: no limit
    bool every_two = false;   // tested every 2 frames (first after 1), else every frame
};

class shot_piercing : public shot_parent {
public:
    explicit shot_piercing(piercing_row r) : row_(r) {}
    void create(platform::engine& e, platform::instance& self) const override;
    void step(platform::engine& e, platform::instance& self) const override;
    void timer(platform::engine& e, platform::instance& self, int k) const override;

protected:
    // Gone once `max_hit` targets are in the hit list.
    static void test_limit(platform::engine& e, shot& s);
    const piercing_row row_;
};

// From the frame after its creation it widens by 0.2 a frame while below 1.
class shot_laser_purple : public shot_piercing {
public:
    using shot_piercing::shot_piercing;
    void step(platform::engine& e, platform::instance& self) const override;
};

// Its height halves every frame; gone at 0.2 or less.
class shot_bullet_laser_fullscreen : public shot_piercing {
public:
    using shot_piercing::shot_piercing;
    void step(platform::engine& e, platform::instance& self) const override;
};

// Mirrors off the left and right edges.
class shot_bullet_laser_bounce : public shot_piercing {
public:
    using shot_piercing::shot_piercing;
    void step(platform::engine& e, platform::instance& self) const override;
};

// No limit: its hit list is emptied 4 frames after its creation and every 15 frames after.
class shot_zaza_black : public shot_piercing {
public:
    using shot_piercing::shot_piercing;
    void create(platform::engine& e, platform::instance& self) const override;
    void timer(platform::engine& e, platform::instance& self, int k) const override;
};

void install_lasers(platform::engine& e);

}  // namespace battle
