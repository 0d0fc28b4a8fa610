/*
 * Drives two explosives and an expanding ring, each by timers that re-arm themselves. The land
 * mine and the bomb robot share one ending: `collision` filters the touched instance through
 * `foe_unit`, then `blow_up` makes the explosion and removes the shot. The mine also waits for
 * `move_lerp_complete`, which starts at 0, so contact during its glide does nothing. The ring has
 * no collision at all and acts on the crew directly from a timer.
 */
#include "battle/shots/mines.hpp"

#include <cmath>

#include "battle/shots/shot_kind.hpp"
#include "battle/units/cha_parent.hpp"
#include "core/sound.hpp"

namespace battle {

namespace {

constexpr int snd_explode = 43;
// `timer_turn` and `timer_drain` may share number 2 because they belong to different types; within
// one type the numbers must differ.
constexpr int timer_life = 1, timer_turn = 2, timer_drain = 2;

// A unit or shield of the other side still in play.
bool foe_unit(platform::engine& e, const shot& s, platform::instance& other) {
    // The family is checked first, since `other` may be read as a `unit` only after that.
    if (std::string(other.type->family()) != unit::family_name) return false;
    return other.as<unit>().my_side != s.my_side && !is_died(e, other);
}

void blow_up(platform::engine& e, shot& s, double scale) {
    core::sfx(e, snd_explode, 1);
    // The id is kept so that the shot can be looked up after `explode`, and destroyed only if it
    // still exists.
    const platform::instance_id id = s.id;
    explode(e, s, s.x, s.y, scale);
    if (e.exists(id)) e.destroy(s);
}

}  // namespace

// ---------------------------------------------------------------- land mine

void shot_landmine::create(platform::engine& e, platform::instance& self) const {
    auto& s = self.as<shot>();
    own_picture(e, s);
    s.move_lerp_complete = 0;
    s.life_span = 150;
    s.image_xscale = s.image_yscale = 2;
    s.set_timer(timer_life, 1);
}

void shot_landmine::user(platform::engine& e, platform::instance& self, int n) const {
    shot_parent::user(e, self, n);
    if (n == user_setup) self.image_angle = 0;
}

void shot_landmine::timer(platform::engine& e, platform::instance& self, int k) const {
    auto& s = self.as<shot>();
    if (k == timer_ease) {
        ease_step(s, false);
    } else if (k == timer_life) {
        s.life_span -= 1;
        // Flickers at the end: 14 is hidden, 13 shown, and so on down to 0, where the mine goes
        // without an explosion.
        if (s.life_span < 15) s.visible = std::fmod(s.life_span, 2) != 0;
        if (s.life_span <= 0)
            e.destroy(s);
        else
            s.set_timer(timer_life, 1);
    }
}

void shot_landmine::collision(platform::engine& e, platform::instance& self, platform::instance& other) const {
    auto& s = self.as<shot>();
    // Contact is ignored rather than remembered, so a foe must be touching the mine once it is
    // armed.
    if (s.move_lerp_complete != 1 || !foe_unit(e, s, other)) return;
    blow_up(e, s, 2.5);
}

// ---------------------------------------------------------------- bomb robot

void shot_bomb_robot::create(platform::engine& e, platform::instance& self) const {
    auto& s = self.as<shot>();
    s.sprite_index = e.sprites.find("spr_shot_bomb_robot_up");
    s.image_speed = 0.2;
    s.image_xscale = s.image_yscale = 2;
    s.motion_set(90, 2);
    s.set_timer(timer_turn, 60);
}

void shot_bomb_robot::user(platform::engine& e, platform::instance& self, int n) const {
    shot_parent::user(e, self, n);
    if (n == user_setup) self.image_angle = 0;
}

// Depth follows the height on the screen: y 300 gives 9700, y 500 gives 9500.
void shot_bomb_robot::step(platform::engine&, platform::instance& self) const { self.depth = 10000 - self.y; }

void shot_bomb_robot::timer(platform::engine& e, platform::instance& self, int k) const {
    if (k != timer_turn) return;
    auto& s = self.as<shot>();
    // Alternates between walking up and walking sideways; the side is drawn at random, and each
    // later leg lasts 30 to 60 frames.
    if (s.direction() == 90) {
        const double dir = e.rng.irandom_range(0, 1) == 0 ? 0 : 180;
        s.set_direction(dir);
        s.sprite_index = e.sprites.find("spr_shot_bomb_robot_side");
        // The absolute value drops the mirroring left by an earlier leg, so 2 or -2 becomes 2 to
        // the right and -2 to the left.
        s.image_xscale = std::abs(s.image_xscale) * (dir == 0 ? 1 : -1);
    } else {
        s.set_direction(90);
        s.sprite_index = e.sprites.find("spr_shot_bomb_robot_up");
    }
    s.set_timer(timer_turn, static_cast<double>(e.rng.irandom_range(30, 60)));
}

void shot_bomb_robot::collision(platform::engine& e, platform::instance& self, platform::instance& other) const {
    auto& s = self.as<shot>();
    if (foe_unit(e, s, other)) blow_up(e, s, 2);
}

// ---------------------------------------------------------------- EMP ring

void shot_mine_emp::create(platform::engine& e, platform::instance& self) const {
    self.sprite_index = e.sprites.find("spr_shot_mine_emp");
    self.depth = 9000;
    self.set_timer(timer_life, 1);
    self.set_timer(timer_drain, 5);
}

void shot_mine_emp::timer(platform::engine& e, platform::instance& self, int k) const {
    if (k == timer_life) {
        self.image_xscale *= 1.4;
        self.image_yscale *= 1.4;
        // From a scale of 1 the fifth step reaches about 5.4, the first above 4; growth goes on
        // while the ring fades.
        if (self.image_xscale > 4) {
            self.image_alpha -= 0.1;
            if (self.image_alpha < 0) {
                e.destroy(self);
                // Leaves before the timer is set again on a destroyed ring.
                return;
            }
        }
        self.set_timer(timer_life, 1);
    } else if (k == timer_drain) {
        // Happens once, as this timer is not re-armed, and reaches the whole crew whatever the
        // ring's size or position.
        e.with_each("cha_player_parent", [](platform::instance& i) {
            auto& u = i.as<unit>();
            u.atk_speed_count = 0;
            u.atk_rdy = 0;
        });
    }
}

void install_mines(platform::engine& e) {
    e.types.add<shot_landmine>("shot_landmine", "shot_parent");
    e.types.add<shot_bomb_robot>("shot_bomb_robot", "shot_parent");
    e.types.add<shot_mine_emp>("shot_mine_emp", "");
}

}  // namespace battle
