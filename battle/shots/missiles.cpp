/*
 * Moves missiles that gather speed and turns their contacts into explosions. `create` starts them
 * at rest with their own `max_speed`, `step` accelerates them, and `collision` treats opposing
 * shots and opposing units separately, ending the missile in both cases. The homing kind adds a
 * timer that bends the course. The delayed bomb works differently: its first contact merely starts
 * a timer, and the timer makes the explosions while the bomb flies on.
 */
#include "battle/shots/missiles.hpp"

#include <algorithm>

#include "battle/ba_globals.hpp"
#include "battle/shots/shot_kind.hpp"
#include "battle/units/cha_parent.hpp"
#include "core/sound.hpp"
#include "platform/geometry.hpp"

namespace battle {

namespace {

constexpr int snd_explode = 43;
constexpr int snd_hit = 38;

bool is_shot(const platform::instance& i) { return std::string(i.type->family()) == shot::family_name; }

// A unit or shield of the other side that can still be touched (ghosts included).
bool touchable_foe(platform::engine& e, const shot& s, platform::instance& other) {
    // Shots are ruled out before the cast, because what follows reads `other` as a `unit`.
    if (is_shot(other)) return false;
    const auto& t = other.as<unit>();
    return t.my_side != s.my_side && !is_died(e, t);
}

}  // namespace

void shot_missile_kind::create(platform::engine& e, platform::instance& self) const {
    shot_parent::create(e, self);
    auto& s = self.as<shot>();
    own_picture(e, s);
    s.image_xscale = s.image_yscale = 2;
    s.set_speed(0);
    s.max_speed = max_speed_;
}

void shot_missile_kind::step(platform::engine&, platform::instance& self) const {
    auto& s = self.as<shot>();
    // The minimum keeps the last addition from overshooting; a limit of 16 is reached after 32
    // steps, one of 10 after 20.
    if (s.speed() < s.max_speed) s.set_speed(std::min(s.max_speed, s.speed() + 0.5));
}

void shot_missile_kind::collision(platform::engine& e, platform::instance& self, platform::instance& other) const {
    auto& s = self.as<shot>();
    if (is_shot(other)) {
        auto& m = other.as<shot>();
        // Shots of its own side pass by, as do those already in the hit list.
        if (m.my_side == s.my_side || list_has(s.my_attacked_list, m.id)) return;
        explode(e, s, s.x, s.y, 1.5);
        // Recorded before the missile is destroyed, so a repeated contact with the same shot finds
        // it in the list and makes no second explosion.
        s.my_attacked_list.push_back(m.id);
        e.destroy(s);
        return;
    }
    if (!touchable_foe(e, s, other) || list_has(s.my_attacked_list, other.id)) return;
    core::sfx(e, snd_explode, 3);
    explode(e, s, s.x, s.y, 1.5);
    e.destroy(s);
}

void shot_c_bomb::user(platform::engine& e, platform::instance& self, int n) const {
    shot_missile_kind::user(e, self, n);
    if (n == user_setup) self.image_angle = 0;
}

void shot_missle_follow::create(platform::engine& e, platform::instance& self) const {
    shot_missile_kind::create(e, self);
    self.set_timer(shot_timer_1, 15);
}

void shot_missle_follow::timer(platform::engine& e, platform::instance& self, int k) const {
    if (k != shot_timer_1) return;
    auto& s = self.as<shot>();
    if (unit* t = nearest_foe_of(e, s.my_side, s.x, s.y)) {
        // Both angles in [0, 360) and no wrapping of the difference.
        const double to = platform::point_direction(s.x, s.y, t->x, t->y);
        // Closes half the gap at each correction: heading 90 with the foe at 30 gives 60, then 45
        // if the foe's angle stays the same.
        s.set_direction(s.direction() + (to - s.direction()) / 2);
        s.image_angle = s.direction();
    }
    // Set again even when no foe was found, so the missile can pick up one that appears later.
    s.set_timer(shot_timer_1, 5);
}

// ---------------------------------------------------------------- delayed bomb

void shot_bobathin::create(platform::engine& e, platform::instance& self) const {
    shot_parent::create(e, self);
    auto& s = self.as<shot>();
    own_picture(e, s);
    s.set_speed(12);
    s.image_xscale = s.image_yscale = 3;
    s.total_shot = 3;
    s.activated = 0;
}

void shot_bobathin::collision(platform::engine& e, platform::instance& self, platform::instance& other) const {
    auto& s = self.as<shot>();
    // Other shots get the parent's handling; own units and dead ones are ignored.
    if (!touchable_foe(e, s, other)) {
        if (is_shot(other)) shot_parent::collision(e, self, other);
        return;
    }
    // Later contacts must not restart the countdown or the row of explosions.
    if (s.activated == 1) return;
    s.visible = false;
    s.activated = 1;
    // The speed is left alone: at 12 px a frame, explosions 5 frames apart lie 60 px from each
    // other.
    s.set_timer(shot_timer_1, 1);
}

void shot_bobathin::timer(platform::engine& e, platform::instance& self, int k) const {
    if (k != shot_timer_1) return;
    auto& s = self.as<shot>();
    core::sfx(e, snd_hit, 3);
    const platform::instance_id id = s.id;
    explode(e, s, s.x, s.y, 1);
    // `explode` may have ended the bomb, so nothing of `s` is touched until its id is found again.
    if (!e.exists(id)) return;
    s.total_shot -= 1;
    // With `total_shot` at 3 the explosions come 1, 6 and 11 frames after the contact.
    if (s.total_shot <= 0)
        e.destroy(s);
    else
        s.set_timer(shot_timer_1, 5);
}

void install_missiles(platform::engine& e) {
    // The last argument is the `max_speed` handed to the constructor.
    e.types.add<shot_missile_kind>("shot_missle", "shot_destructible", 16.0);
    e.types.add<shot_c_bomb>("shot_c_bomb", "shot_destructible", 10.0);
    e.types.add<shot_missle_follow>("shot_missle_follow", "shot_destructible", 16.0);
    e.types.add<shot_bobathin>("shot_bobathin", "shot_parent");
}

}  // namespace battle
