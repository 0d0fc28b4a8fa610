/*
 * Builds the attack types of the melee fighters and the bombers and registers them by name with
 * the engine. Small step functions move the unit, hold a picture, play a sound and make a shot,
 * and the timelines string them together. The unit carries the state from step to step: its
 * position, facing, speed and total_shot. Melee timelines raise the defence at creation, so they
 * must end with melee_end. The single throws do their work in create, while the bombing run and
 * the kamikaze keep re-arming their own timers until they set timer_return or, for the kamikaze,
 * die.
 */
#include "battle/crew_attacks/melee_bombers.hpp"

#include <cmath>

#include "battle/ba_globals.hpp"
#include "battle/shots/shields.hpp"
#include "battle/shots/shot_kind.hpp"
#include "battle/shots/shot_parent.hpp"
#include "battle/units/damage.hpp"
#include "core/sound.hpp"

namespace battle {

namespace {

constexpr int snd_slash = 49;
constexpr int snd_punch = 50;
constexpr int snd_dash = 51;
constexpr int snd_throw = 45;
constexpr int snd_kamikaze = 52;
constexpr int snd_explode = 43;
// Both classes catch their own numbers and pass the rest to cha_p_gen_atk, so a number here must
// not equal timer_return, or the return would never reach the base. The kamikaze can reuse 1
// because it is a separate class.
constexpr int timer_bombs = 1, timer_climb = 2;  // the bombing run
constexpr int timer_flight = 1;                  // the kamikaze
// The dash cycle's quarters of the scene.
constexpr double mid_x = 240, mid_y = 250;

// With no scene definition the size falls back to 480 by 854. The middle that the dashes test
// against stays at (240, 250) whatever these two return.
double room_width(platform::engine& e) { return e.scene_definition() ? e.scene_definition()->width : 480; }
double room_height(platform::engine& e) { return e.scene_definition() ? e.scene_definition()->height : 854; }

using act = atk_act;

// ---------------------------------------------------------------- melee steps

// The attack picture held at frame `f`.
void frame(unit& u, double f) {
    // With image_speed at 0 the animation stands still, so the picture stays until a later step
    // changes it.
    u.image_index = f;
    u.image_speed = 0;
}
// Going through the absolute value keeps the size of the scale and makes the result independent of
// the facing before, so a second call changes nothing.
void face_right(unit& u) { u.image_xscale = std::abs(u.image_xscale); }
void face_left(unit& u) { u.image_xscale = -std::abs(u.image_xscale); }
// The target is counted from where the unit is when the step runs, so finished moves add up: -256,
// 192 and -256 leave it 320 px above its start.
void move_by(unit& u, double dx, double dy, double k) { cha_set_move_lerp(u, u.x + dx, u.y + dy, k); }

// A slash, punch or dash slash at (x + dx, y + dy); `riding` keeps it on the unit.
shot* strike(platform::engine& e, unit& u, const char* kind, double dx, double dy, double dir, bool riding = false) {
    // The shot is handed back even when it is null, so a caller that changes it must test it
    // first.
    shot* s = cha_create_shot(e, u, u.x + dx, u.y + dy, kind, dir);
    if (s && riding) s->follow_creator = 1;
    return s;
}
// A slash turned over (vertical scale negative), flying at `speed`.
void mirrored_slash(platform::engine& e, unit& u, const char* kind, double dx, double dy, double dir, double speed) {
    if (shot* s = strike(e, u, kind, dx, dy, dir)) {
        // Forced negative rather than negated, so the slash ends turned over whatever sign the new
        // shot had.
        s->image_yscale = -std::abs(s->image_yscale);
        // A speed of 0 keeps the speed the shot was made with, as for the side slashes of p_3_10.
        if (speed > 0) s->set_speed(speed);
    }
}

// Up, sound, a riding punch; each counts as a step of the attack.
act rise_punch(double frame_no, double dy, double punch_dy, double dir, int priority) {
    // Captured by value, since the step runs after rise_punch has returned. total_shot drops by 1
    // even if no shot was made, so it counts steps, not hits.
    return [=](platform::engine& e, unit& u) {
        frame(u, frame_no);
        move_by(u, 0, dy, 0.5);
        core::sfx(e, snd_punch, priority);
        strike(e, u, "shot_splash_punch", 0, punch_dy, dir, true);
        u.total_shot -= 1;
    };
}
act hold_frame_0() {
    return [](platform::engine&, unit& u) { frame(u, 0); };
}
// The last step: frame 0 and the defence back to its own value.
act melee_end(bool face_right_too = false) {
    return [=](platform::engine&, unit& u) {
        frame(u, 0);
        if (face_right_too) face_right(u);
        // Undoes the raise made in melee_atk::create, so a timeline must reach this exactly once.
        cha_atk_decr_def(u);
    };
}

// Sideways slashes: right (frame 2) or left (`left_frame`), stepping 30 px each way.
act side_cut(bool right, const char* kind, double left_frame, double speed, double dy_right, double dy_left,
             double dir_right, double dir_left, double dx) {
    // Only the values for the step's own side are read. The 30 px steps right and left cancel out
    // over four finished cuts. In p_3_10 a right cut starts 32 px to the right at the unit's own
    // height, in direction 315; a left one starts 32 px to the left and 40 px up, in direction
    // 225.
    return [=](platform::engine& e, unit& u) {
        frame(u, right ? 2 : left_frame);
        move_by(u, right ? 30 : -30, 0, 0.5);
        core::sfx(e, snd_slash, 1);
        mirrored_slash(e, u, kind, right ? dx : -dx, right ? dy_right : dy_left, right ? dir_right : dir_left, speed);
        u.total_shot -= 1;
    };
}

// A diagonal dash between the side edges, 384 px up or down, by the quarter the unit stands in.
void dash(platform::engine& e, unit& u) {
    const double w = room_width(e);
    struct way {
        bool on;
        double frame_no;
        bool left;
        double to_x, dy, slash_dx, dir;
    };
    // `left` is the facing, not the way of travel: the rows that go to the right edge have it
    // true. In a scene 480 px wide, a unit at (448, 600) matches the third row, goes to (32, 216)
    // and slashes in direction 135.
    const way ways[] = {
        {u.x < mid_x && u.y < mid_y, 2, true, w - 32, 384, 32, 315},
        {u.x > mid_x && u.y < mid_y, 2, false, 32, 384, -32, 225},
        {u.x > mid_x && u.y > mid_y, 1, false, 32, -384, -32, 135},
        {u.x < mid_x && u.y > mid_y, 1, true, w - 32, -384, 32, 45},
    };
    for (const way& d : ways) {
        if (!d.on) continue;
        frame(u, d.frame_no);
        d.left ? face_left(u) : face_right(u);
        cha_set_move_lerp(u, d.to_x, u.y + d.dy, 0.5);
        core::sfx(e, snd_dash, 1);
        strike(e, u, "shot_dash_slash", d.slash_dx, -40, d.dir, true);
        break;
    }
    // Outside the loop, so the step is counted whether or not a row matched; the rows use strict
    // comparisons, and a unit exactly on a middle line matches none.
    u.total_shot -= 1;
}
// Along the edge to the other side for the next dash.
void run_back(platform::engine& e, unit& u) {
    frame(u, 0);
    // Only x changes, so the height reached by the last dash helps pick the next row. From (32,
    // 216) the unit runs to (448, 216), where the second row sends it down to (32, 600).
    if (u.x < mid_x) {
        face_right(u);
        cha_set_move_lerp(u, room_width(e) - 32, u.y, 0.7);
    } else {
        face_left(u);
        cha_set_move_lerp(u, 32, u.y, 0.7);
    }
}

atk_timeline dash_cycle(int dashes, int first) {
    atk_timeline t;
    t.at(0, [dashes](platform::engine& e, unit& u) {
        frame(u, 0);
        // The starting edge follows formation_dir: the right one for a positive value, the left
        // one for zero or below.
        const double to_x = ba(e).formation_dir > 0 ? room_width(e) - 32 : 32;
        cha_set_move_lerp(u, to_x, u.y - 64, 0.7);
        u.total_shot = dashes;
    });
    t.after_ease(dash, first);
    // The first dash is already in, so this adds one pair fewer than `dashes`: 4 gives four dashes
    // with three runs between them, which takes total_shot from 4 to 0.
    for (int k = 1; k < dashes; ++k) t.after_ease(run_back).after_ease(dash);
    return t.after_ease(melee_end()).return_after(10);
}

// The melee timelines: the creation doubles the defence, the last step halves it.
class melee_atk : public scripted_atk {
public:
    using scripted_atk::scripted_atk;
    void create(platform::engine& e, platform::instance& self) const override {
        // Paired with cha_atk_decr_def in melee_end. A timeline added as melee_atk without that
        // last step would leave the defence raised.
        cha_atk_incr_def(self.as<unit>());
        scripted_atk::create(e, self);
    }
};

// ---------------------------------------------------------------- bomber steps

// A shot of `kind` from (x + dx, y - 64), its speed × a random real from 0.8 to 1.
shot* throw_bomb(platform::engine& e, unit& u, const std::string& kind, double dx = 0, double dir = 90) {
    shot* s = cha_create_shot(e, u, u.x + dx, u.y - 64, kind, dir);
    // A shot made with a speed of 20 leaves at between 16 and 20.
    if (s) s->set_speed(s->speed() * e.rng.random_range(0.8, 1));
    return s;
}
// A mine from (x, y - 64) gliding up by 64 × a real in [m_lo, m_hi], `spread` px aside at most.
void lay_mine(platform::engine& e, unit& u, int spread, double m_lo, double m_hi) {
    shot* s = cha_create_shot(e, u, u.x, u.y - 64, "shot_landmine", 90);
    if (!s) return;
    // A spread of 0 skips this draw and the mine goes straight up. With m from 4 to 5 the glide is
    // 256 to 320 px, counted from the mine's own place, not the unit's.
    const double dx = spread > 0 ? e.rng.irandom_range(-spread, spread) : 0;
    const double m = e.rng.random_range(m_lo, m_hi);
    cha_set_move_lerp(*s, s->x + dx, s->y - m * 64, 0.3);
}
act sounded(std::function<void(platform::engine&, unit&)> f) {
    // The closure owns the wrapped step, which must not be empty: calling an empty std::function
    // throws.
    return [f = std::move(f)](platform::engine& e, unit& u) {
        core::sfx(e, snd_throw, 1);
        f(e, u);
    };
}
void nothing(platform::engine&, unit&) {}

// A side other than "ally" counts as the enemy's and aims at the crew.
std::string col_target(const unit& u) { return u.my_side == "ally" ? "cha_enemy_parent" : "cha_player_parent"; }

// The first live unit of the kamikaze's target family that it overlaps.
bool meets_target(platform::engine& e, unit& u) {
    // Works on a snapshot of ids and looks each one up again, so an id that no longer gives an
    // instance is passed over. is_died also leaves out a unit that still exists but has died.
    for (platform::instance_id id : e.snapshot(e.types.find(col_target(u)))) {
        platform::instance* o = e.get(id);
        if (o && o->alive() && !is_died(e, *o) && e.overlaps(u, *o)) return true;
    }
    return false;
}

}  // namespace

// ---------------------------------------------------------------- bombers

void bomber_throw::create(platform::engine& e, platform::instance& self) const {
    cha_p_gen_atk::create(e, self);
    auto& u = self.as<unit>();
    core::sfx(e, snd_throw, 1);
    // A glide range wins over the rest of the row: lay_mine names its own shot, so kind and
    // random_speed are not read. A row with neither, such as the robot's, keeps the shot's own
    // speed.
    if (row_.glide_max > 0)
        lay_mine(e, u, 0, row_.glide_min, row_.glide_max);
    else if (row_.random_speed)
        throw_bomb(e, u, row_.kind);
    else
        cha_create_shot(e, u, u.x, u.y - 64, row_.kind, 90);
    atk_recoil(u);
    u.set_timer(timer_return, 1);
}

void cha_p_4_7_atk::create(platform::engine& e, platform::instance& self) const {
    cha_p_gen_atk::create(e, self);
    auto& u = self.as<unit>();
    u.set_vspeed(-10);
    u.total_shot = 3;
    // The first bomb comes after 15 frames and the next two 10 frames apart. At 10 px a frame the
    // drops lie about 100 px above one another.
    u.set_timer(timer_bombs, 15);
    u.set_timer(timer_climb, 1);
}

void cha_p_4_7_atk::timer(platform::engine& e, platform::instance& self, int k) const {
    auto& u = self.as<unit>();
    if (k == timer_bombs) {
        // With no bombs left the timer is not set again, which ends the bombing while the climb
        // goes on by its own timer.
        if (u.total_shot <= 0) return;
        core::sfx(e, snd_throw, 1);
        // Dropped still, it bursts where it was left.
        if (shot* s = cha_create_shot(e, u, u.x + e.rng.irandom_range(-64, 64), u.y - 64, "shot_bomb", 90))
            s->set_speed(0);
        u.total_shot -= 1;
        u.set_timer(timer_bombs, 10);
    } else if (k == timer_climb) {
        // Still below the top edge: look again next frame.
        if (u.y > 0) {
            u.set_timer(timer_climb, 1);
            return;
        }
        // The speed is cleared first, or the climb would carry on from the new place. The glide's
        // target is then that place itself, so it pulls the unit nowhere before the return. With a
        // height of 854, y becomes 918.
        u.set_vspeed(0);
        u.y = room_height(e) + 64;  // below the scene, to come back up to its place
        cha_set_move_lerp(u, u.x, u.y, 0.5);
        u.set_timer(timer_return, 1);
    } else {
        cha_p_gen_atk::timer(e, self, k);
    }
}

void cha_p_4_11_atk::create(platform::engine& e, platform::instance& self) const {
    cha_p_gen_atk::create(e, self);
    core::sfx(e, snd_kamikaze, 1);
    self.set_timer(timer_flight, 1);
}

void cha_p_4_11_atk::timer(platform::engine& e, platform::instance& self, int k) const {
    // The return set in outside_scene also arrives here and is passed to the base class.
    if (k != timer_flight) {
        cha_p_gen_atk::timer(e, self, k);
        return;
    }
    auto& u = self.as<unit>();
    // Each frame without a target adds 1 to the upward speed and sets the timer for the next
    // frame. Once a target is met the timer is not set again, so the blast happens once.
    u.set_vspeed(u.vspeed() - 1);
    if (!meets_target(e, u)) {
        u.set_timer(timer_flight, 1);
        return;
    }
    core::sfx(e, snd_explode, 1);
    const double bx = u.x, by = u.y - 32;
    shot* ex = nuke_blast(e, u, bx, by);
    unit& ring = cha_create_shield(e, u, bx, by, "shield_ring_expand", 90);
    // The ring's depth is taken from the blast, one less, and is left alone when no blast was
    // made.
    if (ex) ring.depth = ex->depth - 1;
    // The damage and the target side are both read from the unit, so this and the death routine
    // must come before it is destroyed.
    damage_every_unit(e, col_target(u), u.stat_atk + u.bonus_stat_atk, true);
    cha_post_die_routine(e, u);
    e.destroy(u);
}

void cha_p_4_11_atk::outside_scene(platform::engine& e, platform::instance& self) const {
    // The same place as the bombing run's, 64 px below the bottom edge; x is kept.
    self.y = room_height(e) + 64;
    self.set_timer(timer_return, 1);
}

// ---------------------------------------------------------------- registry

void install_melee_bombers(platform::engine& e) {
    const char* base = "cha_p_gen_atk";
    // Types added through this get the defence raise of melee_atk; the bombers' timelines below
    // are plain scripted_atk and do not.
    const auto melee = [&](const char* name, atk_timeline t) { e.types.add<melee_atk>(name, base, std::move(t)); };

    // Up 320, then a punch (the unit turned about) or a slash straight up, and the recoil.
    const auto up_and = [](bool punch) {
        return atk_timeline{}
            .at(0,
                [punch](platform::engine&, unit& u) {
                    frame(u, punch ? 1 : 0);
                    move_by(u, 0, -320, 0.4);
                })
            .after_ease([punch](platform::engine& e, unit& u) {
                u.set_speed(0);
                u.set_direction(0);
                frame(u, 1);
                // Negated rather than set to a side, so the unit turns from whichever way it
                // faced. The punch gets a horizontal scale of 1 and is not mirrored with it.
                if (punch) u.image_xscale = -u.image_xscale;
                core::sfx(e, snd_slash, 2);
                if (punch) {
                    if (shot* s = strike(e, u, "shot_splash_punch", 0, -40, 90)) s->image_xscale = 1;
                } else {
                    strike(e, u, "shot_slash_wave", 0, -30, 90);
                }
                atk_recoil(u);
            })
            .after(10, melee_end())
            .return_after(1);
    };
    melee("cha_p_3_0_atk", up_and(true));
    melee("cha_p_3_1_atk", up_and(false));

    // Two slashes 160 px apart, the second turned over.
    melee("cha_p_3_2_atk", atk_timeline{}
                               .at(0,
                                   [](platform::engine&, unit& u) {
                                       frame(u, 0);
                                       move_by(u, 0, -160, 0.4);
                                       u.total_shot = 2;
                                   })
                               .after_ease([](platform::engine& e, unit& u) {
                                   frame(u, 1);
                                   core::sfx(e, snd_slash, 2);
                                   strike(e, u, "shot_slash_wave", 0, -30, 90);
                                   u.total_shot -= 1;
                               })
                               .after(5, [](platform::engine&, unit& u) { move_by(u, 0, -160, 0.7); })
                               .after_ease([](platform::engine& e, unit& u) {
                                   frame(u, 1);
                                   // The unit turns left for the second slash, which is why the
                                   // last step is melee_end(true): it faces right again.
                                   face_left(u);
                                   core::sfx(e, snd_slash, 2);
                                   if (shot* s = strike(e, u, "shot_slash_wave", 0, -30, 90))
                                       s->image_yscale = -u.image_yscale;
                                   u.total_shot -= 1;
                               })
                               .after_ease(melee_end(true), 10)
                               .return_after(1));

    // Uppercuts riding on the unit: up 320; then down 256 (p_3_4); up, down, up (p_3_8).
    const auto start = [](double shots) {
        // The count must equal the number of rise_punch steps that follow, since each takes 1 off.
        return [shots](platform::engine&, unit& u) {
            frame(u, 0);
            u.total_shot = shots;
        };
    };
    melee("cha_p_3_3_atk", atk_timeline{}
                               .at(0, start(1))
                               .after(1, rise_punch(1, -320, -60, 90, 2))
                               .after_ease(melee_end())
                               .return_after(10));
    // 320 up and 256 down leave the unit 64 px above its start when the second punch is over.
    melee("cha_p_3_4_atk", atk_timeline{}
                               .at(0, start(2))
                               .after(1, rise_punch(1, -320, -60, 90, 2))
                               .after_ease(hold_frame_0())
                               .after(10, rise_punch(2, 256, 0, 270, 2))
                               .after_ease(melee_end())
                               .return_after(10));
    melee("cha_p_3_8_atk", atk_timeline{}
                               .at(0, start(3))
                               .after(1, rise_punch(1, -256, -80, 90, 1))
                               .after_ease(hold_frame_0())
                               .after(10, rise_punch(2, 192, 0, 270, 1))
                               .after_ease(hold_frame_0())
                               .after(10, rise_punch(1, -256, -80, 90, 1))
                               .after_ease(melee_end())
                               .return_after(10));

    // Up, then turned-over slashes flying right and left; p_3_7 and p_3_10 step 30 px with each.
    const auto rise = [](double dy, double k, double shots, bool stop) {
        return [=](platform::engine&, unit& u) {
            // p_3_10 rises with its animation running; the first side cut then stops it through
            // frame().
            if (stop)
                frame(u, 0);
            else
                u.image_index = 0;  // the animation goes on
            move_by(u, 0, dy, k);
            u.total_shot = shots;
        };
    };
    melee("cha_p_3_5_atk", atk_timeline{}
                               .at(0, rise(-320, 0.2, 2, true))
                               .after_ease([](platform::engine& e, unit& u) {
                                   frame(u, 2);
                                   core::sfx(e, snd_slash, 1);
                                   // Unlike the four-cut attacks, this one does not step sideways:
                                   // one slash each way, 10 px off the unit's centre, at speed 15.
                                   mirrored_slash(e, u, "shot_slash_wave", 10, -40, 0, 15);
                                   u.total_shot -= 1;
                               })
                               .after_ease([](platform::engine& e, unit& u) {
                                   frame(u, 1);
                                   core::sfx(e, snd_slash, 1);
                                   mirrored_slash(e, u, "shot_slash_wave", -10, -40, 180, 15);
                                   u.total_shot -= 1;
                               })
                               .after_ease(melee_end(), 3)
                               .return_after(10));
    const auto four_cuts = [&](atk_timeline t, act right, act left) {
        // Each side's step is used twice, which takes off the 4 that rise() set.
        t.after_ease(right).after_ease(left, 3).after_ease(right, 3).after_ease(left, 3);
        return t.after_ease(melee_end(), 3).return_after(10);
    };
    melee("cha_p_3_7_atk", four_cuts(atk_timeline{}.at(0, rise(-320, 0.2, 4, true)),
                                     side_cut(true, "shot_slash_wave", 1, 25, -40, -40, 0, 180, 10),
                                     side_cut(false, "shot_slash_wave", 1, 25, -40, -40, 0, 180, 10)));
    melee("cha_p_3_10_atk", four_cuts(atk_timeline{}.at(0, rise(-288, 0.5, 4, false)),
                                      side_cut(true, "shot_side_slash", 4, 0, 0, -40, 315, 225, 32),
                                      side_cut(false, "shot_side_slash", 4, 0, 0, -40, 315, 225, 32)));

    // Diagonal dashes across the scene: two, or four.
    melee("cha_p_3_6_atk", dash_cycle(2, 1));
    melee("cha_p_3_9_atk", dash_cycle(4, 2));

    // Bombers.
    const bomber_row bomb{"shot_bomb"};
    for (const char* k : {"cha_p_4_0_atk", "cha_p_4_1_atk"}) e.types.add<bomber_throw>(k, base, bomb);
    // The range 3.5 to 4.5 gives a glide of 224 to 288 px.
    e.types.add<bomber_throw>("cha_p_4_2_atk", base, bomber_row{"shot_landmine", false, 3.5, 4.5});
    e.types.add<bomber_throw>("cha_p_4_3_atk", base, bomber_row{"shot_bomb_red"});
    e.types.add<bomber_throw>("cha_p_4_4_atk", base, bomber_row{"shot_bomb_robot", false});
    e.types.add<bomber_throw>("cha_p_4_9_atk", base, bomber_row{"shot_bomb_nuke"});
    // Two mines, or two red bombs, 2 frames apart.
    e.types.add<scripted_atk>("cha_p_4_5_atk", base,
                              atk_timeline{}
                                  .at(0, sounded([](platform::engine& e, unit& u) {
                                          // This mine glides 256 to 320 px and the second one 192
                                          // to 256 px, so the second glide is never the longer.
                                          lay_mine(e, u, 32, 4, 5);
                                          atk_recoil(u);
                                      }))
                                  .at(2, sounded([](platform::engine& e, unit& u) { lay_mine(e, u, 32, 3, 4); }))
                                  .return_after(3));
    e.types.add<scripted_atk>("cha_p_4_6_atk", base,
                              atk_timeline{}
                                  .at(0, sounded([](platform::engine& e, unit& u) {
                                          // The first bomb starts up to 64 px to the left and the
                                          // second up to 64 px to the right, so they do not start
                                          // on crossed sides.
                                          throw_bomb(e, u, "shot_bomb_red", -e.rng.irandom_range(0, 64));
                                          atk_recoil(u);
                                      }))
                                  .at(2, sounded([](platform::engine& e, unit& u) {
                                          throw_bomb(e, u, "shot_bomb_red", e.rng.irandom_range(0, 64));
                                      }))
                                  .return_after(3));
    // Four red bombs fanned at random, or three robots, 5 frames apart after the recoil.
    const auto series = [](int n, atk_act one, int back) {
        // The shot is wrapped in sounded once, so each repeat plays the throw sound, while the
        // recoil comes a single time before them. The repeat's index is not used.
        return atk_timeline{}
            .at(0, [](platform::engine&, unit& u) { atk_recoil(u); })
            .repeat(n, 1, 5, [one = sounded(std::move(one))](platform::engine& e, unit& u, int) { one(e, u); })
            .after(5, nothing)  // the series is over
            .return_after(back);
    };
    // Straight up is 90, so the fan opens up to 20 degrees to one side and 30 to the other.
    e.types.add<scripted_atk>(
        "cha_p_4_8_atk", base,
        series(
            4, [](platform::engine& e, unit& u) { throw_bomb(e, u, "shot_bomb_red", 0, e.rng.irandom_range(70, 120)); },
            3));
    // The robots are made directly rather than through throw_bomb, so they keep their own speed,
    // as in p_4_4.
    e.types.add<scripted_atk>(
        "cha_p_4_10_atk", base,
        series(
            3, [](platform::engine& e, unit& u) { cha_create_shot(e, u, u.x, u.y - 64, "shot_bomb_robot", 90); }, 1));
    e.types.add<cha_p_4_7_atk>("cha_p_4_7_atk", base);
    e.types.add<cha_p_4_11_atk>("cha_p_4_11_atk", base);
}

}  // namespace battle
