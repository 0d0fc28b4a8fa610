/*
 * Sets up piercing shots from a `piercing_row` and ends them by the length of `my_attacked_list`.
 * The row's `every_two` picks who calls `test_limit`: `step` when false, a self-renewing timer
 * when true. A subclass that replaces `step` or `timer` must hand on to the base version if its
 * row relies on it; the full-screen laser has no limit and the bouncing one is tested on the
 * timer, so their `step` need not.
 */
#include "battle/shots/lasers.hpp"

#include "battle/shots/shot_kind.hpp"
#include "platform/geometry.hpp"

namespace battle {

void shot_piercing::create(platform::engine& e, platform::instance& self) const {
    shot_parent::create(e, self);
    auto& s = self.as<shot>();
    own_picture(e, s);
    s.my_shot_type = "multiple";
    s.set_speed(row_.speed);
    s.image_xscale = row_.xscale;
    s.image_yscale = row_.yscale;
    if (row_.image_speed >= 0) s.image_speed = row_.image_speed;
    s.max_hit = row_.max_hit;
    // A row without a limit has nothing to test, so its timer is never started.
    if (row_.every_two && row_.max_hit > 0) s.set_timer(shot_timer_1, 1);
}

void shot_piercing::test_limit(platform::engine& e, shot& s) {
    // Compares with >= because several targets can join the list between two tests: with `max_hit`
    // 1, a list of 3 still ends the shot.
    if (s.max_hit > 0 && static_cast<double>(s.my_attacked_list.size()) >= s.max_hit) e.destroy(s);
}

void shot_piercing::step(platform::engine& e, platform::instance& self) const {
    if (!row_.every_two) test_limit(e, self.as<shot>());
}

void shot_piercing::timer(platform::engine& e, platform::instance& self, int k) const {
    if (k != shot_timer_1 || !row_.every_two) return;
    self.set_timer(shot_timer_1, 2);
    test_limit(e, self.as<shot>());
}

void shot_laser_purple::step(platform::engine& e, platform::instance& self) const {
    // The check precedes the addition, so from 0.1 the width passes 0.9 and settles near 1.1.
    if (self.image_xscale < 1) self.image_xscale += 0.2;
    shot_piercing::step(e, self);
}

void shot_bullet_laser_fullscreen::step(platform::engine& e, platform::instance& self) const {
    // A height of 3 becomes 1.5, 0.75, 0.375 and then 0.1875, which ends the beam on its fourth
    // step.
    self.image_yscale /= 2;
    if (self.image_yscale <= 0.2) e.destroy(self);
}

void shot_bullet_laser_bounce::step(platform::engine& e, platform::instance& self) const {
    // Looks two frames ahead so that it turns before crossing: at speed 16 and direction 0, once
    // less than 32 px remain.
    const double ahead = self.x + 2 * self.hspeed();
    if (ahead < 0 || ahead > e.scene_definition()->width) {
        // Reverses the horizontal movement and keeps the vertical: 30 becomes 150.
        self.set_direction(180 - self.direction());
        self.image_angle = self.direction();
    }
}

void shot_zaza_black::create(platform::engine& e, platform::instance& self) const {
    shot_piercing::create(e, self);
    self.set_timer(shot_timer_2, 4);
}

void shot_zaza_black::timer(platform::engine& e, platform::instance& self, int k) const {
    if (k != shot_timer_2) {
        shot_piercing::timer(e, self, k);
        return;
    }
    // Earlier targets can be struck again from here. With a `max_hit` above 0 this would also
    // restart the count.
    self.as<shot>().my_attacked_list.clear();
    self.set_timer(shot_timer_2, 15);
}

void install_lasers(platform::engine& e) {
    e.types.add<shot_laser_purple>("shot_laser_purple", "shot_parent", piercing_row{16, 0.1, 3, -1, 2, false});
    e.types.add<shot_piercing>("shot_azaline", "shot_parent", piercing_row{16, 2, 2, -1, 1, false});
    e.types.add<shot_bullet_laser_fullscreen>("shot_bullet_laser_fullscreen", "shot_parent",
                                              piercing_row{16, 6, 3, -1, 0, false});
    e.types.add<shot_bullet_laser_bounce>("shot_bullet_laser_bounce", "shot_parent", piercing_row{16, 1, 1, -1, 1, true});
    e.types.add<shot_piercing>("shot_bullet_hadoken", "shot_parent", piercing_row{16, 1, 1, -1, 1, true});
    e.types.add<shot_piercing>("shot_zaza", "shot_parent", piercing_row{12, 1, 1, 1, 4, true});
    e.types.add<shot_zaza_black>("shot_zaza_black", "shot_parent", piercing_row{3, 2, 2, 0.5, 0, false});
    e.types.add<shot_piercing>("shot_laser_wave", "shot_parent", piercing_row{20, 2, 2, -1, 2, true});
}

}  // namespace battle
