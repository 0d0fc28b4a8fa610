/*
 * Runs the shots that strike an area, and the thrown fire that ends in flames. The plain areas
 * share one class whose row decides scale, animation rate, turning, hit-list clearing and what
 * ends them. A flame works out its ball offsets at the setup event and emits a burst at each of
 * them whenever it is drawn. The thrower is a set of timers: two shape and turn its swelling, one
 * lays the trail, and one stops it and creates the flames around it.
 */
#include "battle/shots/areas.hpp"

#include "battle/shots/shot_kind.hpp"
#include "battle/units/cha_parent.hpp"
#include "platform/geometry.hpp"

namespace battle {

namespace {

constexpr int timer_life = 1;
constexpr int timer_clear = 2;

}  // namespace

void shot_area::create(platform::engine& e, platform::instance& self) const {
    // The base runs first so that the row's settings below have the last word.
    shot_parent::create(e, self);
    auto& s = self.as<shot>();
    own_picture(e, s);
    s.my_shot_type = "multiple";
    s.image_xscale = s.image_yscale = row_.scale;
    // Zero counts as a rate of its own and would freeze the picture; only a negative value leaves
    // the rate alone.
    if (row_.image_speed >= 0) s.image_speed = row_.image_speed;
    if (row_.invisible) s.image_alpha = 0;
    if (row_.clear_every > 0) s.set_timer(timer_clear, row_.clear_every);
}

void shot_area::step(platform::engine&, platform::instance& self) const {
    // At the 6 degrees of `shot_a_hurdle` a full turn takes 60 steps.
    if (row_.turn != 0) self.image_angle += row_.turn;
}

void shot_area::timer(platform::engine&, platform::instance& self, int k) const {
    if (k != timer_clear) return;
    // A target that stays inside can be struck again once it is off the list. The timer is set
    // anew each time to keep the cycle going, every 60 frames for the hurdles.
    self.as<shot>().my_attacked_list.clear();
    self.set_timer(timer_clear, row_.clear_every);
}

void shot_area::animation_end(platform::engine& e, platform::instance& self) const {
    // The hurdles and the drill have this switched off, so they outlast their animation.
    if (row_.ends_with_animation) e.destroy(self);
}

void shot_area::outside_view(platform::engine& e, platform::instance& self) const {
    // A turning area that comes in from above slips in and out of the view as it turns; above the
    // view's top it is still on its way in.
    if (row_.turn != 0 && self.y < view_top(e)) return;
    shot_parent::outside_view(e, self);
}

void shot_invi_single_center::create(platform::engine& e, platform::instance& self) const {
    shot_parent::create(e, self);
    own_picture(e, self);
    self.image_alpha = 0;
    // Standing still and passing over ghosts, it would otherwise never end.
    self.set_timer(timer_life, 2);
}

void shot_invi_single_center::timer(platform::engine& e, platform::instance& self, int k) const {
    if (k == timer_life) e.destroy(self);
}

// ---------------------------------------------------------------- flames

void shot_flame::create(platform::engine& e, platform::instance& self) const {
    shot_parent::create(e, self);
    auto& s = self.as<shot>();
    own_picture(e, s);
    s.my_shot_type = "multiple";
    s.fire_ball_num = 2;
    s.radius = 18;
    s.image_alpha = 1;
    s.set_timer(timer_life, 4);
}

// The offsets are worked out once, from the direction held at setup; a later change of direction
// would not move the balls. Their centres lie 16, 48, 80 and so on along the row, so 32-wide steps
// follow each other from the flame's origin.
void shot_flame::user(platform::engine& e, platform::instance& self, int n) const {
    shot_parent::user(e, self, n);
    if (n != user_setup) return;
    auto& s = self.as<shot>();
    s.image_xscale = 2 * s.fire_ball_num;
    s.image_yscale = 2;
    const int balls = static_cast<int>(s.fire_ball_num);
    s.ball_x.assign(balls, 0);
    s.ball_y.assign(balls, 0);
    for (int i = 0; i < balls; ++i) {
        s.ball_x[i] = platform::lengthdir_x(16 + 32 * i, s.direction());
        s.ball_y[i] = platform::lengthdir_y(16 + 32 * i, s.direction());
    }
}

void shot_flame::timer(platform::engine& e, platform::instance& self, int k) const {
    if (k == timer_life) e.destroy(self);
}

void shot_flame::draw(platform::engine& e, platform::instance& self, platform::canvas& c) const {
    auto& s = self.as<shot>();
    // The width is worked out again here because `fire_ball_num` can change after setup: the fire
    // thrower sets it to 1 once the flame has been made.
    s.image_xscale = 2 * s.fire_ball_num;
    c.draw_sprite(s.sprite_index, s.image_index, s.x, s.y, s.image_xscale, s.image_yscale, s.image_angle,
                  s.image_blend, s.image_alpha);
    // The smaller of the two counts keeps the loop inside the stored offsets if the number was
    // raised after setup, and drops the surplus balls if it was lowered.
    const int balls = std::min(static_cast<int>(s.fire_ball_num), static_cast<int>(s.ball_x.size()));
    for (int i = 0; i < balls; ++i) fire_ball_burst(e, s.x + s.ball_x[i], s.y + s.ball_y[i], 2 * s.radius, 2 * s.radius);
}

// This does not call `shot_parent::create`, so whatever a thrower needs must be set here.
void shot_bullet_fire_throw::create(platform::engine& e, platform::instance& self) const {
    auto& s = self.as<shot>();
    own_picture(e, s);
    s.set_speed(15);
    s.image_xscale = s.image_yscale = 1;
    s.size_change = 0.2;
    s.total_spread = 2;
    s.spread_count = 0;
    s.set_timer(shot_timer_1, 1);
    s.set_timer(shot_timer_2, 10);
    s.set_timer(shot_timer_3, 20);
    s.set_timer(shot_timer_4, 1);
}

void shot_bullet_fire_throw::timer(platform::engine& e, platform::instance& self, int k) const {
    auto& s = self.as<shot>();
    switch (k) {
    case shot_timer_1:
        // Growing by 0.2 a frame takes the scale from 1 to about 3 by frame 10; then the sign
        // flips and it shrinks back at the same rate.
        s.image_xscale += s.size_change;
        s.image_yscale += s.size_change;
        s.set_timer(shot_timer_1, 1);
        break;
    case shot_timer_2: s.size_change = -s.size_change; break;
    // The first firing, at frame 20, only stops the thrower, since `spread_count` is still 0. The
    // second, 2 frames later, makes four flames 32 away and then ends it. A `total_spread` of 3
    // would add another cross at 64.
    case shot_timer_3: {
        s.set_speed(0);
        const platform::instance_id id = s.id;
        if (s.spread_count > 0) {
            for (const double dir : {0.0, 90.0, 180.0, 270.0}) {
                // The thrower is looked up by id before each flame, and the cross is broken off if
                // it no longer exists.
                auto* me = e.find<shot>(id);
                if (!me) return;
                const double d = me->spread_count * 32;
                if (shot* f = cha_create_shot(e, *me, me->x + platform::lengthdir_x(d, dir),
                                              me->y + platform::lengthdir_y(d, dir), "shot_flame", dir))
                    f->fire_ball_num = 1;
            }
        }
        s.spread_count += 1;
        if (s.spread_count < s.total_spread)
            s.set_timer(shot_timer_3, 2);
        else
            e.destroy(s);
        break;
    }
    case shot_timer_4:
        fire_trail_burst(e, s.x, s.y);
        s.set_timer(shot_timer_4, 1);
        break;
    default: break;
    }
}

void install_areas(platform::engine& e) {
    // Fields left out of a row take the defaults of `area_row`: no turning, no clearing and
    // visible.
    const area_row slash{2, -1, true};
    for (const char* k : {"shot_slash_wave", "shot_splash_punch", "shot_dash_slash", "shot_side_slash"})
        e.types.add<shot_area>(k, "shot_parent", slash);
    e.types.add<shot_area>("shot_ghost_hand", "shot_parent", area_row{2, 0.5, true});
    e.types.add<shot_area>("shot_explosion_top", "shot_parent", area_row{1, -1, true});
    e.types.add<shot_area>("shot_a_hurdle", "shot_parent", area_row{2, -1, false, 6, 60});
    e.types.add<shot_area>("shot_b_hurdle", "shot_parent", area_row{2, 0.5, false, 0, 60});
    e.types.add<shot_area>("shot_invi_drill", "shot_parent", area_row{1, -1, false, 0, 0, true});
    e.types.add<shot_invi_single_center>("shot_invi_single_center", "shot_parent");
    e.types.add<shot_flame>("shot_flame", "shot_parent");
    e.types.add<shot_bullet_fire_throw>("shot_bullet_fire_throw", "shot_parent");
}

}  // namespace battle
