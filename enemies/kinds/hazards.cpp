/*
 * Runs the drifting hazards by timers and motion rather than by flight patterns. A rock falls,
 * hits what it touches and dies of it, and its died state makes two smaller rocks until
 * split_round reaches 0. Mines glide to a height, then drift down, and their died states release
 * the effect: one EMP instance or a ring of bullets. Every hazard also polls for having left the
 * scene, and is then destroyed directly, without the damage event.
 */
#include "enemies/kinds/hazards.hpp"

#include "battle/shots/shot_parent.hpp"
#include "battle/units/add_cha.hpp"
#include "battle/units/cha_parent.hpp"
#include "core/sound.hpp"
#include "enemies/patterns/framework.hpp"

namespace enemies {

namespace {

constexpr int timer_fall = 1;    // mines: start falling once the glide is over
constexpr int timer_leave = 2;   // every hazard: the check for having left the scene
// Shares number 3 with timer_sign. That works because asteroids and mines are separate classes and
// each handles only its own meaning.
constexpr int timer_slow = 3;    // asteroid fragments: slowing down after the split
constexpr int timer_sign = 3;    // EMP mine: the sign's count
constexpr int leave_every = 5;
constexpr int sign_every = 15;
constexpr double fragment_scale = 0.7;
constexpr double fragment_speed = 20;
constexpr double mine_rate = 0.1;
constexpr int snd_emp = 16;
constexpr int snd_ring = 43;
constexpr int ring_bullets = 12;
// The margins past which a hazard has left the scene.
constexpr double asteroid_margin = 64;
constexpr double mine_margin = 100;

// A random frame of the unit's picture.
void random_frame(platform::engine& e, battle::unit& u) {
    // A missing sprite counts as one frame, so the draw is from 0 to 0 and the index stays valid.
    const platform::sprite* s = e.sprites.get(u.sprite_index);
    u.image_index = static_cast<double>(e.rng.irandom((s ? s->frame_count() : 1) - 1));
}

void leave_check(platform::engine& e, battle::unit& u, double margin) {
    if (left_the_scene(e, u, margin))
        e.destroy(u);
    else
        u.set_timer(timer_leave, leave_every);
}

// One hit to one unit of the other side under the asteroid's shape, then its own death.
void strike(platform::engine& e, battle::unit& u) {
    if (battle::shot* s = battle::cha_create_shot(e, u, u.x, u.y, "shot_invi_single_center", 0)) {
        // The invisible shot takes on the rock's picture, frozen frame and scale, so its hit area
        // matches the rock at any fragment size.
        s->sprite_index = u.sprite_index;
        s->image_index = u.image_index;
        s->image_speed = 0;
        s->image_xscale = u.image_xscale;
        s->image_yscale = u.image_yscale;
    }
    // Twice the full health goes through the ordinary damage event rather than destroy, since the
    // split happens in the died state.
    u.dmg_value = 2 * u.max_hp;
    u.type->user(e, u, battle::user_damage);
}

void fragment(platform::engine& e, const battle::unit& parent, double split_round, double direction) {
    battle::unit& f = battle::add_cha(e, parent.x, parent.y, "e_z_asteroid", "enemy", parent.stat_lvl, -4);
    // Scale shrinks from the parent's, so a second split gives 0.7 * 0.7 = 0.49 of the first
    // rock's size.
    f.image_xscale = parent.image_xscale * fragment_scale;
    f.image_yscale = parent.image_yscale * fragment_scale;
    f.set_speed(fragment_speed);
    f.set_timer(timer_slow, 1);
    // Must be set here: create gives a rock 2, and fragments left at 2 would split without end.
    f.split_round = split_round;
    // Health and attack scale the new unit's own values, not the parent's. Round 1 gets 0.5 of the
    // health and 0.75 of the attack; round 0 gets 0.25 and 0.6.
    f.max_hp *= 0.25 + 0.25 * split_round;
    f.current_hp = f.max_hp;
    f.stat_atk *= 0.6 + 0.15 * split_round;
    f.set_direction(direction);
}

}  // namespace

bool left_the_scene(platform::engine& e, const battle::unit& u, double margin) {
    const field f = battle_field(e);
    // The top edge is left out on purpose of the test, so a unit still above the scene is not
    // counted as gone.
    return u.y > f.H + margin || u.x < -margin || u.x > f.W + margin;
}

// ---------------------------------------------------------------- asteroid

void asteroid_idle::create(platform::engine& e, platform::instance& self) const {
    cha_e_gen_idle::create(e, self);
    auto& u = self.as<battle::unit>();
    u.image_speed_idle = u.image_speed = 0;
    random_frame(e, u);  // a look that stays
    u.my_norm_speed = 1;
    u.motion_set(270, u.my_norm_speed);
    u.split_round = 2;
    u.set_timer(timer_leave, leave_every);
}

void asteroid_idle::timer(platform::engine& e, platform::instance& self, int k) const {
    auto& u = self.as<battle::unit>();
    if (k == timer_leave) {
        leave_check(e, u, asteroid_margin);
    } else if (k == timer_slow) {
        // Each frame removes 30% of the excess over the normal speed: 20, 14.3, 10.31 and so on.
        // Below 1.05 the easing ends.
        if (u.speed() >= u.my_norm_speed + 0.05) {
            u.set_speed(u.speed() + (u.my_norm_speed - u.speed()) * 0.3);
            u.set_timer(timer_slow, 1);
        } else {
            // The exact value matters: collision ignores a rock that is even slightly faster than
            // my_norm_speed, so easing alone would leave the fragment harmless.
            u.set_speed(u.my_norm_speed);
        }
    } else {
        cha_e_gen_idle::timer(e, self, k);
    }
}

void asteroid_idle::collision(platform::engine& e, platform::instance& self, platform::instance& other) const {
    auto& u = self.as<battle::unit>();
    const auto& t = other.as<battle::unit>();
    if (t.my_side == u.my_side || battle::is_died(e, t)) return;
    if (u.speed() > u.my_norm_speed) return;  // a fragment still flying apart
    strike(e, u);
}

void asteroid_died::create(platform::engine& e, platform::instance& self) const {
    auto& u = self.as<battle::unit>();
    e.destroy(u);
    // The first rock has 2 and leaves two with 1; each of those leaves two with 0, which end here.
    if (u.split_round <= 0) return;
    const double next = u.split_round - 1;
    fragment(e, u, next, static_cast<double>(e.rng.irandom_range(180, 270)));  // down and left
    fragment(e, u, next, static_cast<double>(e.rng.irandom_range(270, 360)));  // down and right
}

// ---------------------------------------------------------------- mines

void mine_idle::create(platform::engine& e, platform::instance& self) const {
    cha_e_gen_idle::create(e, self);
    auto& u = self.as<battle::unit>();
    u.image_speed_idle = u.image_speed = mine_rate;
    random_frame(e, u);
    u.my_norm_speed = 1;
    // Only the heading is set now; the speed comes once the glide is complete.
    u.set_direction(270);
    battle::cha_set_move_lerp(u, u.x, battle_field(e).M - 320, 0.2);
    u.set_timer(timer_fall, 1);
    if (sign_) {
        // The first tick comes after 1 frame and makes this 9, the later ones every 15 frames.
        // Draw shows the sign on odd counts, so it appears at 9, 7, 5, 3 and 1, for 15 frames
        // each.
        u.sign_blink_count = 10;
        u.set_timer(timer_sign, 1);
    }
    u.set_timer(timer_leave, leave_every);
}

void mine_idle::step(platform::engine& e, platform::instance& self) const {
    // Calls the grandparent's step directly, skipping the one in cha_e_gen_idle.
    cha_enemy_parent::step(e, self);  // depth only: no pattern runs
    auto& u = self.as<battle::unit>();
    if (u.move_lerp_complete == 1) u.set_speed(1);
}

void mine_idle::timer(platform::engine& e, platform::instance& self, int k) const {
    auto& u = self.as<battle::unit>();
    if (k == timer_fall) {
        // Polls each frame until the glide reports its end, then stops re-arming.
        if (u.move_lerp_complete == 1)
            u.set_speed(u.my_norm_speed);
        else
            u.set_timer(timer_fall, 1);
    } else if (k == timer_sign && sign_) {
        u.sign_blink_count -= 1;
        if (u.sign_blink_count > 0) u.set_timer(timer_sign, sign_every);
    } else if (k == timer_leave) {
        leave_check(e, u, mine_margin);
    } else {
        cha_e_gen_idle::timer(e, self, k);
    }
}

void mine_idle::draw(platform::engine& e, platform::instance& self, platform::canvas& c) const {
    auto& u = self.as<battle::unit>();
    draw_unit(e, u, c);
    // Once the count reaches 0 it stays even, so the sign remains hidden for good.
    if (!sign_ || static_cast<int>(u.sign_blink_count) % 2 == 0) return;
    c.draw_sprite(e.sprites.find("spr_sign_noshoot"), u.image_index, u.x, u.y, u.image_xscale, u.image_yscale,
                  u.image_angle, {255, 255, 255}, u.image_alpha);
}

void mine_emp_died::create(platform::engine& e, platform::instance& self) const {
    e.destroy(self);
    core::sfx(e, snd_emp, 2);
    e.create("shot_mine_emp", self.x, self.y);
}

void mine_shot_died::create(platform::engine& e, platform::instance& self) const {
    e.destroy(self);
    for (int i = 0; i < ring_bullets; ++i) {
        core::sfx(e, snd_ring, 1);
        // Twelve steps of 30 degrees run from 0 to 330 and close the circle without a doubled
        // bullet. Each one flies at half its usual speed.
        if (battle::shot* s = battle::cha_create_shot(e, self, self.x, self.y, "shot_bullet_enemy", i * 30.0))
            s->set_speed(s->speed() * 0.5);
    }
}

void install_hazards(platform::engine& e) {
    e.types.add<asteroid_idle>("cha_e_z_asteroid_idle", "cha_e_gen_idle");
    e.types.add<asteroid_died>("cha_e_z_asteroid_died", "cha_e_gen_died");
    // The last argument goes to mine_idle's constructor and turns the sign on.
    e.types.add<mine_idle>("cha_e_z_mine_emp_idle", "cha_e_gen_idle", true);
    e.types.add<mine_emp_died>("cha_e_z_mine_emp_died", "cha_e_gen_died");
    // The shot mine glides and drifts as the EMP mine does, without its sign.
    e.types.add<mine_idle>("cha_e_z_mine_shot_idle", "cha_e_gen_idle", false);
    e.types.add<mine_shot_died>("cha_e_z_mine_shot_died", "cha_e_gen_died");
}

}  // namespace enemies
