/*
 * Carries out the attacks of the fire and laser crews and registers each under its type name.
 * Small builders turn a shot kind, offset and direction into an `fl_shot`, and `fl_fire` turns
 * that into a live shot with its status, tweak and flash. `fl_volley` fires its row within its
 * creation, `scripted_atk` spreads volleys over frames, and `flame_breather` polls its rise before
 * it fires. Rows and timelines belong to the type and stay constant; what changes during an attack
 * is kept on the unit.
 */
#include "battle/crew_attacks/fire_lasers.hpp"

#include <cmath>

#include "battle/ba_globals.hpp"
#include "battle/crew_attacks/attack_steps.hpp"
#include "battle/shots/shot_parent.hpp"
#include "core/sound.hpp"

namespace battle {

namespace {

constexpr int snd_shot = 40;
constexpr int snd_fire = 57;
constexpr int snd_fire_big = 58;
constexpr int snd_laser = 59;
constexpr int snd_laser_bounce = 60;
constexpr int snd_laser_wave = 61;
constexpr int snd_snow = 44;
constexpr double status_frames = 90;
constexpr int flame_frames = 15;
constexpr int timer_flames = 1;

void recoil(unit& u, double d) { cha_set_move_lerp(u, u.x, u.y + d, 0.7); }

// Frame f of the attack picture, the animation stopped.
void frame(unit& u, double f) {
    u.image_index = f;
    u.image_speed = 0;
}

// The absolute value drops the present sign first, so the result does not depend on which way the
// unit faced before.
void face_formation(platform::engine& e, unit& u) { u.image_xscale = std::abs(u.image_xscale) * ba(e).formation_dir; }

fl_shot plain(const char* kind, double dx = 0, double dir = 90) {
    fl_shot f;
    f.kind = kind;
    f.dx = dx;
    f.dir = dir;
    return f;
}
fl_shot with_status(fl_shot f, const char* status, double atk_k) {
    f.status = status;
    f.atk_k = atk_k;
    return f;
}
// The factor is 5% of ATK, rounded down when the shot is made: an ATK of 50 gives 2.
fl_shot burning(const char* kind, double dx, double dir) { return with_status(plain(kind, dx, dir), "fire", 0.05); }
fl_shot chilling(double dx, double dir) { return with_status(plain("shot_bullet_snow", dx, dir), "def_down", 0.1); }

// A helix made where its partner is, half a turn round the shared centre.
fl_shot helix(double dir, double angle, double dy = -64) {
    fl_shot h = burning("shot_bullet_fire_orbit", 0, dir);
    h.dy = dy;
    // An angle of 0 sets no tweak and leaves the shot's own Angle alone.
    if (angle != 0) h.tweak = [angle](platform::engine&, shot& s) { s.Angle = angle; };
    return h;
}

fl_shot bouncing(double dx, double dir, double max_hit, bool mirror = false) {
    fl_shot b = plain("shot_bullet_laser_bounce", dx, dir);
    b.mirror = mirror;
    b.tweak = [max_hit](platform::engine&, shot& s) { s.max_hit = max_hit; };
    return b;
}

fl_shot segmented(double total_pt, double yscale) {
    fl_shot l = plain("shot_bullet_laser_pt");
    l.tweak = [total_pt, yscale](platform::engine&, shot& s) {
        s.total_pt = total_pt;
        // Multiplied rather than assigned, so a factor of 1 keeps the scale the shot was made with
        // and 2 doubles it.
        s.image_yscale *= yscale;
    };
    return l;
}

constexpr int silent = -1;

// A step of a timeline: a sound (or none), some shots, a recoil (0 for none).
atk_act volley(int sound, int priority, std::vector<fl_shot> shots, double d) {
    // The closure owns its shots, because the timeline keeps the act long after this call has
    // returned and runs it again for every attack.
    return [sound, priority, shots = std::move(shots), d](platform::engine& e, unit& u) {
        if (sound != silent) core::sfx(e, sound, priority);
        for (const fl_shot& f : shots) fl_fire(e, u, f);
        // A recoil of 0 is skipped, since the call would still ask for a move to the present
        // position.
        if (d > 0) recoil(u, d);
    };
}

}  // namespace

// Gives null when no shot was made, before the status, tweak or flash could touch it. The offsets
// count from where the unit stands at this moment, so shots of a series follow a unit that moves
// between them.
shot* fl_fire(platform::engine& e, unit& u, const fl_shot& f, bool flash) {
    // Reflects the direction across the vertical: 45 becomes 135, while 90 stays 90. Only the
    // direction is mirrored; dx is used as given.
    const double dir = f.mirror && u.image_xscale < 0 ? 180 - f.dir : f.dir;
    shot* s = cha_create_shot(e, u, u.x + f.dx, u.y + f.dy, f.kind, dir);
    if (!s) return nullptr;
    if (!f.status.empty()) shot_add_stat(*s, f.status, status_frames, std::floor(u.stat_atk * f.atk_k));
    // Runs ahead of the flash, so muzzle_flash is handed the shot with its own fields already set.
    if (f.tweak) f.tweak(e, *s);
    if (flash) muzzle_flash(e, *s);
    return s;
}

// ---------------------------------------------------------------- volleys

void fl_volley::create(platform::engine& e, platform::instance& self) const {
    cha_p_gen_atk::create(e, self);
    auto& u = self.as<unit>();
    // Has to come before the shots, because a mirrored shot takes its direction from the sign of
    // image_xscale.
    if (row_.faces_formation) face_formation(e, u);
    core::sfx(e, row_.sound, row_.priority);
    for (const fl_shot& f : row_.shots) fl_fire(e, u, f);
    recoil(u, row_.recoil);
    u.set_timer(timer_return, 1);
}

// ---------------------------------------------------------------- flame breathers

void flame_breather::create(platform::engine& e, platform::instance& self) const {
    cha_p_gen_atk::create(e, self);
    auto& u = self.as<unit>();
    frame(u, 0);
    // The height is drawn anew for each attack; y grows downward, so a draw of 3 aims at y - 192.
    const double m = e.rng.random_range(row_.rise_lo, row_.rise_hi);
    cha_set_move_lerp(u, u.x, u.y - m * 64, 0.5);
    // Flames still to breathe; the timer takes one off for each and goes back at 0.
    u.total_shot = 2;
    u.set_timer(timer_flames, 1);
}

// Timer 1 is first a poll and then the beat of the flames; other timers go to the base. While the
// unit rises it comes back every frame. The first tick after the move is over breathes a flame,
// the tick 15 frames later breathes the second, and the one 15 frames after that finds total_shot
// at 0 and arms the return, so the second flame gets its full time.
void flame_breather::timer(platform::engine& e, platform::instance& self, int k) const {
    if (k != timer_flames) {
        cha_p_gen_atk::timer(e, self, k);
        return;
    }
    auto& u = self.as<unit>();
    if (u.move_lerp_complete != 1) {  // still rising
        u.set_timer(timer_flames, 1);
        return;
    }
    if (u.total_shot <= 0) {
        u.set_timer(timer_return, 1);
        return;
    }
    // Starts the animation that the creation had stopped at frame 0.
    u.image_speed = 0.5;
    core::sfx(e, row_.sound, row_.priority);
    fl_shot flame = burning("shot_flame", 0, 90);
    flame.dy = -70;
    const double balls = row_.fire_ball_num;
    flame.tweak = [balls](platform::engine& eng, shot& s) {
        if (balls > 0) {
            s.fire_ball_num = balls;
            s.type->user(eng, s, user_setup);  // lays the longer row of fire balls out again
        }
        // The same 15 frames as the breather's own wait, so a flame's timer runs out as the next
        // tick comes.
        s.set_timer(1, flame_frames);
    };
    // The id is taken before firing, and afterwards the unit is touched only if it can still be
    // found by it.
    const platform::instance_id id = u.id;
    fl_fire(e, u, flame, false);
    if (!e.find<unit>(id)) return;
    u.total_shot -= 1;
    u.set_timer(timer_flames, flame_frames);
}

// ---------------------------------------------------------------- registry

void install_fire_lasers(platform::engine& e) {
    const char* base = "cha_p_gen_atk";
    // Names given together share one row's values, but each registered type holds its own copy, so
    // the row may be a temporary.
    const auto add_volley = [&](std::initializer_list<const char*> names, const fl_volley_row& row) {
        for (const char* n : names) e.types.add<fl_volley>(n, base, row);
    };

    // Fire crew. The first form burns as the old-age form.
    add_volley({"cha_p_7_0_atk", "cha_p_7_1_atk"}, {snd_shot, 2, {burning("shot_bullet_fire", 0, 90)}});
    add_volley({"cha_p_7_2_atk"}, {snd_fire, 2, {helix(89, 0), helix(90, 180)}});
    add_volley({"cha_p_7_5_atk"}, {snd_fire_big, 2,
                                   {burning("shot_bullet_fire", 0, 80), burning("shot_bullet_fire", 0, 100),
                                    burning("shot_bullet_fire", 0, 60), burning("shot_bullet_fire", 0, 120)}});
    fl_shot thrower = plain("shot_bullet_fire_throw");
    // The factor is drawn when a shot is made, not at registration, so each throw gets its own
    // speed between 0.8 and 1 times the usual.
    thrower.tweak = [](platform::engine& eng, shot& s) { s.set_speed(s.speed() * eng.rng.random_range(0.8, 1)); };
    add_volley({"cha_p_7_6_atk"}, {snd_fire_big, 2, {thrower}});

    // A fire bullet from the right, then a snow bullet from the left.
    e.types.add<scripted_atk>("cha_p_7_3_atk", base,
                              atk_timeline{}
                                  .at(0, volley(snd_fire, 2, {plain("shot_bullet_fire", 16)}, 5))
                                  .at(4, volley(silent, 0, {chilling(-16, 90)}, 5))
                                  .return_after(4));
    // Both volleys are built once here and kept in the captures. The wrappers add the picture:
    // frame 0 with the fire, frame 1 with the snow 4 frames later.
    e.types.add<scripted_atk>(
        "cha_p_7_7_atk", base,
        atk_timeline{}
            .at(0,
                [fire = volley(snd_fire, 2, {burning("shot_bullet_fire", 16, 90), burning("shot_bullet_fire", 30, 75)}, 5)](
                    platform::engine& eng, unit& u) {
                    frame(u, 0);
                    fire(eng, u);
                })
            .at(4,
                [snow = volley(snd_snow, 1, {chilling(-16, 90), chilling(-30, 105)}, 5)](platform::engine& eng, unit& u) {
                    frame(u, 1);
                    snow(eng, u);
                })
            .return_after(4));

    // The last value is the fire ball count: 0 leaves the flame's length as the shot sets it up,
    // while 3 and 4 in the next two rows replace it.
    e.types.add<flame_breather>("cha_p_7_4_atk", base, flame_row{3, 4, snd_fire, 2, 0});
    e.types.add<flame_breather>("cha_p_7_8_atk", base, flame_row{2.5, 3.5, snd_fire_big, 1, 3});
    e.types.add<flame_breather>("cha_p_7_9_atk", base, flame_row{2.5, 3.5, snd_fire_big, 1, 4});

    // Three helix pairs fanning out, 3 frames apart.
    e.types.add<scripted_atk>("cha_p_7_10_atk", base,
                              atk_timeline{}
                                  .at(0,
                                      [](platform::engine&, unit& u) {
                                          u.image_speed = 0.5;
                                          recoil(u, 10);
                                      })
                                  .repeat(3, 1, 3,
                                          [](platform::engine& eng, unit& u, int i) {
                                              // Index 0, 1 and 2 gives 60, 90 and 120 degrees, at
                                              // frames 1, 4 and 7. The volley's recoil is 0
                                              // because frame 0 has already given the one recoil
                                              // of 10.
                                              const double dir = 60 + 30 * i;
                                              volley(snd_fire, 1, {helix(dir, 0, -85), helix(dir, 180, -85)}, 0)(eng, u);
                                          })
                                  .return_after(3));

    // Laser crew. The first form fires as the old-age form.
    add_volley({"cha_p_8_0_atk", "cha_p_8_1_atk"}, {snd_laser, 2, {plain("shot_bullet_laser")}});
    // The bullets come at frames 1 and 4. With no step at frame 0, the creation's walk runs
    // nothing and only arms timer 1.
    e.types.add<scripted_atk>("cha_p_8_2_atk", base,
                              atk_timeline{}
                                  .repeat(2, 1, 3,
                                          [](platform::engine& eng, unit& u, int) {
                                              volley(snd_laser, 2, {plain("shot_bullet_laser")}, 5)(eng, u);
                                          })
                                  .return_after(1));
    add_volley({"cha_p_8_3_atk"}, {snd_laser_wave, 2, {plain("shot_laser_wave")}});
    // The final true turns the unit to the formation first, so the mirrored shot leaves at 45 or
    // 135 by that facing.
    add_volley({"cha_p_8_4_atk"}, {snd_laser_bounce, 2, {bouncing(0, 45, 2, true)}, 10, true});
    add_volley({"cha_p_8_5_atk"}, {snd_laser_bounce, 2, {segmented(4, 1)}});
    add_volley({"cha_p_8_6_atk"},
               {snd_laser_wave, 2, {plain("shot_laser_wave", -16, 105), plain("shot_laser_wave", 16, 75)}});
    // Not mirrored, since the two shots already cover both sides: 45 from the right and 135 from
    // the left.
    add_volley({"cha_p_8_7_atk"}, {snd_laser_bounce, 2, {bouncing(16, 45, 2), bouncing(-16, 135, 2)}, 10, true});
    add_volley({"cha_p_8_8_atk"}, {snd_laser_bounce, 2, {segmented(5, 2)}});

    // Three bouncing pairs, 3 frames apart.
    const auto pair = [](double right, double left) {
        // No recoil here; the step at frame 0 adds a single one for the whole series.
        return volley(snd_laser_bounce, 2, {bouncing(16, right, 1), bouncing(-16, left, 1)}, 0);
    };
    // The pairs leave at 45 and 135, then 55 and 145, then 35 and 125, so the 90 degrees between
    // the two shots stay while the pair swings. The unit is turned once, in the first step.
    e.types.add<scripted_atk>("cha_p_8_9_atk", base,
                              atk_timeline{}
                                  .at(0,
                                      [first = pair(45, 135)](platform::engine& eng, unit& u) {
                                          face_formation(eng, u);
                                          first(eng, u);
                                          recoil(u, 10);
                                      })
                                  .at(3, pair(55, 145))
                                  .at(6, pair(35, 125))
                                  .return_after(3));
}

}  // namespace battle
