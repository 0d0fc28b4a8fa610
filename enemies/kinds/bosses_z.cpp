/*
 * Registers an idle type and one or two attack types for each of a set of lone bosses, most of
 * them as small lambdas handed to the shared boss_idle and boss_attack types. An attack runs on
 * two timers: its start code arms timer_attack_step through after, each step fires or moves and
 * then arms either that timer again or, through back_in, the return timer that ends the attack. A
 * path that arms neither leaves the boss stuck in its attack. Progress between steps is kept on
 * the unit itself, in total_shot, atk_phase and pat_atk_step, because the registered closures are
 * shared by every boss of a type. Y grows downward and direction 270 points down the field.
 */
#include "enemies/kinds/bosses_z.hpp"

#include "battle/shots/shot_parent.hpp"
#include "battle/units/cha_parent.hpp"
#include "core/sound.hpp"
#include "enemies/kinds/boss_base.hpp"
#include "enemies/patterns/framework.hpp"

namespace enemies {

using battle::unit;

namespace {

// Handed to boss_idle by add_boss, so changing it affects every boss registered here at once.
constexpr double rate = 0.1;
const std::vector<std::string> evade_and_hop = {"e_pat_boss_evafreeroam", "e_pat_boss_evalerp"};
constexpr double teleport = 0;  // an approach or return by the blink

void after(unit& u, double frames) { u.set_timer(timer_attack_step, frames); }
void back_in(unit& u, double frames) { u.set_timer(battle::timer_return, frames); }
// The target is measured from where the unit stands at the call, not from where an earlier ease
// was heading. Calling it before that ease has arrived therefore shortens the total distance.
void ease_by(unit& u, double dx, double dy, double k) { battle::cha_set_move_lerp(u, u.x + dx, u.y + dy, k); }

// A wind-up of `wait` frames, then one volley on frame 1 of the picture, back `close` later.
struct wound_volley {
    // Both are in frames and run one after the other: dino5 with 15 and 30 fires 15 frames after
    // the attack starts and goes back 30 frames after that, 45 in all.
    double wait, close;
    attack_fn shoot;
};
// Only for attacks with a single step: the step always ends in back_in, so a volley that called
// after for a second round would have both timers running. The closures hold copies of the row,
// which may be a temporary at the call.
void add_wound(platform::engine& e, const std::string& name, wound_volley w) {
    e.types.add<boss_attack>(
        name, "cha_e_gen_atk", [wait = w.wait](platform::engine&, unit& u) {
            show_frame(u, 0);
            after(u, wait);
        },
        [w](platform::engine& e, unit& u) {
            show_frame(u, 1);
            // The volley runs before back_in and after the picture has changed, so it need not set
            // a frame or a timer of its own.
            w.shoot(e, u);
            back_in(u, w.close);
        });
}

// The dino1 charge: a wind-up, then straight down through the formation gaining speed with a
// drill area on it, and a fresh entry from above once it is 64 px below the bottom edge.
class dino1_atk : public battle::cha_e_gen_atk {
public:
    // The idle sprite plays on through the 30 frames of wind-up; charge swaps in the attack sprite
    // when the dive begins. atk_phase has to start at 0, or the dive would skip creating its drill
    // area and setting its direction.
    void create(platform::engine& e, platform::instance& self) const override {
        cha_e_gen_atk::create(e, self);
        auto& u = self.as<unit>();
        u.sprite_index = u.my_spr_idle;
        u.image_speed = 1;
        u.atk_phase = 0;
        after(u, 30);
    }
    // The attack step re-arms itself every frame until the boss is past the bottom edge. The
    // return timer is handled here and not passed to the base, because this boss comes back
    // through a fresh entry.
    void timer(platform::engine& e, platform::instance& self, int k) const override {
        auto& u = self.as<unit>();
        if (k == timer_attack_step) {
            charge(e, u);
        } else if (k == battle::timer_return) {
            // An idle that finds pat_state empty treats the unit as newly made and starts with its
            // entry. The reset must come before change_type, while the new type has not yet looked
            // at it.
            u.pat_state.reset();
            e.change_type(u, u.my_obj_idle);
        } else {
            cha_e_gen_atk::timer(e, self, k);
        }
    }
    // The drill area must not outlast the boss it follows. It may already be gone on its own,
    // hence the exists check, and the handle is cleared before the base runs so that nothing later
    // uses a stale id.
    void destroy(platform::engine& e, platform::instance& self) const override {
        auto& u = self.as<unit>();
        if (u.my_shot != platform::none && e.exists(u.my_shot)) e.destroy(u.my_shot);
        u.my_shot = platform::none;
        cha_e_gen_atk::destroy(e, self);
    }

private:
    // The first call sets up the dive at speed 0, and each later call adds 1, so ten frames on the
    // speed is 10. The edge test runs on every call, the first included, and exactly one of the
    // two timers is armed each time.
    static void charge(platform::engine& e, unit& u) {
        if (u.atk_phase == 0) {
            core::sfx(e, 52, 1);
            // The shot can come back null; the dive then goes on without a drill area.
            if (battle::shot* s = battle::cha_create_shot(e, u, u.x, u.y - 32, "shot_invi_drill", 270))
                s->follow_creator = 1;
            u.sprite_index = u.my_spr_atk;
            u.set_speed(0);
            u.set_direction(270);
            u.atk_phase = 1;
        } else {
            u.set_speed(u.speed() + 1);
        }
        // With a field height of 800 the dive would end at y 864 or beyond. Speed is zeroed there
        // so that the boss does not carry its dive into the idle that follows.
        if (u.y >= battle_field(e).H + 64) {
            u.set_speed(0);
            back_in(u, 1);
        } else {
            after(u, 1);
        }
    }
};

void add_boss(platform::engine& e, const std::string& kind, std::vector<std::string> patterns) {
    e.types.add<boss_idle>("cha_" + kind + "_idle", "cha_e_gen_idle", rate, std::move(patterns));
}
// The step may be left out only when the start code arms the return timer itself and never calls
// after, as at_once does. Lambdas passed here must own what they capture, since they run long
// after the installer has returned.
void add_attack(platform::engine& e, const std::string& name, attack_fn start, attack_fn step = {}) {
    e.types.add<boss_attack>(name, "cha_e_gen_atk", std::move(start), std::move(step));
}

// At once: sound 40 and one projectile straight down at half speed, back 10 frames later.
attack_fn at_once(std::string kind) {
    // The shot name is moved into the closure, so it stays valid for every later attack.
    return [kind = std::move(kind)](platform::engine& e, unit& u) {
        core::sfx(e, 40, 1);
        fire(e, u, kind, u.x, u.y, 270, {.speed = 0.5});
        back_in(u, 10);
    };
}

void install_arcs(platform::engine& e) {
    add_boss(e, "e_z_boss_arc_white", evade_and_hop);
    add_attack(e, "cha_e_z_boss_arc_white_atk", at_once("shot_bullet_enemy"));
    add_boss(e, "e_z_boss_arc_black", evade_and_hop);
    add_attack(e, "cha_e_z_boss_arc_black_atk", at_once("shot_laser_purple"));
    add_boss(e, "e_z_boss_arc_ai", evade_and_hop);
    add_attack(
        e, "cha_e_z_boss_arc_ai_atk",
        [](platform::engine& e, unit& u) {
            show_picture(e, u, "_atk");
            u.total_shot = 1;
            // Moves in over 20 frames before the punch; the later steps come at 30 and 45 frames,
            // and the attack ends at 46.
            approach(e, u, -100, 0.2);
            after(u, 20);
        },
        [](platform::engine& e, unit& u) {
            // The cases only read pat_atk_step, which is 1 at the first step; the default case
            // closes the attack.
            switch (u.pat_atk_step) {
            case 1:  // the punch 64 px down
                show_frame(u, 2);
                ease_by(u, 0, 64, 0.5);
                core::sfx(e, 49, 1);
                fire(e, u, "shot_splash_punch", u.x, u.y + 64, 270, {.flash = false});
                after(u, 10);
                break;
            case 2:
                show_frame(u, 0);
                return_to_start(e, u, 0.2);
                after(u, 15);
                break;
            default: back_in(u, 1); break;
            }
        });
}

void install_dinos(platform::engine& e) {
    add_boss(e, "e_z_boss_dino1", {"e_pat_boss_evalerp", "e_pat_boss_hori"});
    e.types.add<dino1_atk>("cha_e_z_boss_dino1_atk", "cha_e_gen_atk");

    add_boss(e, "e_z_boss_dino2", {"e_pat_boss_evafreeroam"});
    add_wound(e, "cha_e_z_boss_dino2_atk", {30, 30, [](platform::engine& e, unit& u) {
                                                // All three bolts leave in the same frame, 20
                                                // degrees apart around straight down, each with its
                                                // own sound call.
                                                for (double d : {250.0, 270.0, 290.0}) {
                                                    core::sfx(e, 55, 1);
                                                    fire(e, u, "shot_bullet_bolt", u.x, u.y, d, {.speed = 0.5});
                                                }
                                            }});
    add_boss(e, "e_z_boss_dino3", evade_and_hop);
    add_wound(e, "cha_e_z_boss_dino3_atk", {30, 30, [](platform::engine& e, unit& u) {
                                                core::sfx(e, 44, 1);
                                                fire(e, u, "shot_bullet_ice_dropburst", u.x, u.y - 64, 270);
                                            }});
    add_boss(e, "e_z_boss_dino4", {"e_pat_boss_evalerp", "e_pat_boss_freeroam"});
    add_attack(
        e, "cha_e_z_boss_dino4_atk",
        [](platform::engine& e, unit& u) {
            show_frame(u, 0);
            u.total_shot = 2;
            approach(e, u, -64, teleport);
            after(u, 20);
        },
        [](platform::engine& e, unit& u) {
            // The count runs out first, then atk_phase tells the way back from the end. The stomps
            // fall at frames 20 and 35, the return starts at 50 and the attack closes at 81.
            if (u.total_shot > 0) {  // two stomps, 15 frames apart
                ease_by(u, 0, 96, 0.2);
                // Read before the decrement, so the two stomps show frames 2 and 1; swapping the
                // lines would give 1 and 0, and 0 is the resting frame.
                show_frame(u, u.total_shot);
                u.total_shot -= 1;
                core::sfx(e, 49, 1);
                fire(e, u, "shot_side_slash", u.x, u.y + 32, 270, {.flash = false});
                after(u, 15);
            } else if (u.atk_phase == 0) {
                u.atk_phase = 1;
                show_frame(u, 0);
                return_to_start(e, u, 0.2);
                after(u, 30);
            } else {
                back_in(u, 1);
            }
        });
    add_boss(e, "e_z_boss_dino5", {"e_pat_boss_evalerp", "e_pat_boss_evafreeroam"});
    add_wound(e, "cha_e_z_boss_dino5_atk", {15, 30, [](platform::engine& e, unit& u) {
                                                core::sfx(e, 57, 2);
                                                // The three fireballs start at one point and differ
                                                // by their angle, the later two at 120 and 240. The
                                                // first two switch the flash off and only the last
                                                // leaves it at its default.
                                                fire(e, u, "shot_bullet_fire_orbit", u.x, u.y, 270, {.flash = false});
                                                fire(e, u, "shot_bullet_fire_orbit", u.x, u.y, 270,
                                                     {.angle = 120, .flash = false});
                                                fire(e, u, "shot_bullet_fire_orbit", u.x, u.y, 270, {.angle = 240});
                                            }});
}

void install_dinorobo(platform::engine& e) {
    add_boss(e, "e_z_boss_dinorobo", {"e_pat_boss_evalerp", "e_pat_boss_evafreeroam"});
    add_attack(
        e, "cha_e_z_boss_dinorobo_atk1",
        [](platform::engine& e, unit& u) {
            show_picture(e, u, "_atk1");
            u.total_shot = 3;
            after(u, 20);
        },
        [](platform::engine& e, unit& u) {  // three fireballs fanning out, 10 frames apart
            // Taken before the decrement, i runs 0, 1, 2 as total_shot goes 3, 2, 1. The shots
            // leave at x offsets 0, 15 and 30 in directions 255, 270 and 285, on picture frames 1,
            // 2 and 3.
            const double i = 3 - u.total_shot;
            u.total_shot -= 1;
            show_frame(u, i + 1);
            core::sfx(e, 41, 1);
            fire(e, u, "shot_bullet_hadoken", u.x + 15 * i, u.y - 10, 255 + 15 * i, {.speed = 0.8, .scale = 0.5});
            if (u.total_shot > 0)
                after(u, 10);
            else
                back_in(u, 30);
        });
    add_attack(
        e, "cha_e_z_boss_dinorobo_atk2",
        [](platform::engine& e, unit& u) {
            show_picture(e, u, "_atk2");
            u.total_shot = 2;
            approach(e, u, -128, teleport);
            after(u, 20);
        },
        [](platform::engine& e, unit& u) {
            // The steps come at frames 20, 35, 65 and 95, and the attack closes one frame after
            // the last.
            switch (u.pat_atk_step) {
            case 1:  // the dash down, slashing forward
                show_frame(u, 1);
                ease_by(u, 0, 192, 0.2);
                core::sfx(e, 51, 1);
                fire(e, u, "shot_dash_slash", u.x, u.y + 32, 260, {.flash = false});
                after(u, 15);
                break;
            case 2:  // and back up
                show_frame(u, 2);
                ease_by(u, 0, 128, 0.2);
                core::sfx(e, 51, 1);
                // 80 is 260 turned by half a circle, so this slash points opposite to the first
                // one.
                fire(e, u, "shot_dash_slash", u.x, u.y - 64, 80, {.flash = false});
                after(u, 30);
                break;
            case 3:
                show_frame(u, 0);
                return_to_start(e, u, 0.2);
                after(u, 30);
                break;
            default: back_in(u, 1); break;
            }
        });
}

void install_umans(platform::engine& e) {
    add_boss(e, "e_z_boss_uman1", evade_and_hop);
    add_wound(e, "cha_e_z_boss_uman1_atk", {20, 20, [](platform::engine& e, unit& u) {
                                                core::sfx(e, 60, 2);
                                                fire(e, u, "shot_bullet_laser_bounce", u.x, u.y, 270,
                                                     {.speed = 0.5, .max_hit = 2});
                                            }});
    add_boss(e, "e_z_boss_uman2", evade_and_hop);
    add_wound(e, "cha_e_z_boss_uman2_atk", {20, 20, [](platform::engine& e, unit& u) {
                                                core::sfx(e, 59, 2);
                                                // A mirrored pair, 45 degrees either side of
                                                // straight down, sharing one sound.
                                                fire(e, u, "shot_bullet_laser_bounce", u.x + 30, u.y, 315,
                                                     {.speed = 0.5, .max_hit = 2});
                                                fire(e, u, "shot_bullet_laser_bounce", u.x - 30, u.y, 225,
                                                     {.speed = 0.5, .max_hit = 2});
                                            }});
    add_boss(e, "e_z_boss_uman3", evade_and_hop);
    add_wound(e, "cha_e_z_boss_uman3_atk", {20, 20, [](platform::engine& e, unit& u) {
                                                core::sfx(e, 61, 2);
                                                fire(e, u, "shot_laser_wave", u.x, u.y - 64, 270,
                                                     {.scale = 2, .max_hit = 2});
                                            }});
}

void install_blondes(platform::engine& e) {
    add_boss(e, "e_z_boss_blonde1", {"e_pat_boss_evafreeroam", "e_pat_boss_evablink"});
    add_attack(
        e, "cha_e_z_boss_blonde1_atk1",
        [](platform::engine& e, unit& u) {
            show_picture(e, u, "_atk1");
            after(u, 20);
        },
        [](platform::engine& e, unit& u) {
            show_frame(u, 1);
            core::sfx(e, 42, 1);
            fire(e, u, "shot_bullet_hadoken", u.x, u.y - 10, 270,
                 {.speed = 0.5, .scale = 1.5, .dmg = 1.5, .flash_scale = 4});
            back_in(u, 30);
        });
    add_attack(
        e, "cha_e_z_boss_blonde1_atk2",
        [](platform::engine& e, unit& u) {
            show_frame(u, 0);
            u.total_shot = 3;
            approach(e, u, -64, teleport);
            after(u, 20);
        },
        [](platform::engine& e, unit& u) {
            // Punches come at frames 20, 25 and 30, the blink back at 35 and the end at 66. Here
            // the count drops before it picks the frame, so the pictures run 2, 1, 0, unlike the
            // dino4 stomps.
            if (u.total_shot > 0) {  // three punches 5 frames apart, sinking 5 px before each
                show_picture(e, u, "_atk2");
                // Written straight to y rather than eased, so it takes effect before the punch is
                // placed; three punches sink the boss 15 px in total, which return_to_start then
                // undoes.
                u.y += 5;
                u.total_shot -= 1;
                show_frame(u, u.total_shot);
                core::sfx(e, 49, 1);
                fire(e, u, "shot_splash_punch", u.x, u.y + 30, 270, {.flash = false});
                after(u, 5);
            } else if (u.atk_phase == 0) {
                u.atk_phase = 1;
                // The punch picture is dropped before the blink, so the boss reappears in its idle
                // look for the last 30 frames.
                show_picture(e, u, "_idle");
                return_to_start(e, u, teleport);
                after(u, 30);
            } else {
                back_in(u, 1);
            }
        });

    add_boss(e, "e_z_boss_blonde2", {"e_pat_boss_evafreeroam", "e_pat_boss_evalerp"});
    add_attack(
        e, "cha_e_z_boss_blonde2_atk1",
        [](platform::engine& e, unit& u) {
            show_picture(e, u, "_atk1");
            after(u, 20);
        },
        [](platform::engine& e, unit& u) {
            show_frame(u, 1);
            core::sfx(e, 60, 1);
            fire(e, u, "shot_bullet_laser_pt", u.x, u.y - 10, 270, {.scale = 2, .total_pt = 3, .flash_scale = 4});
            back_in(u, 30);
        });
    add_attack(
        e, "cha_e_z_boss_blonde2_atk2",
        [](platform::engine&, unit& u) {
            // The wind-up keeps the current picture; the attack picture only comes with the first
            // shot.
            show_frame(u, 0);
            u.total_shot = 3;
            after(u, 20);
        },
        [](platform::engine& e, unit& u) {  // three small fireballs 10 frames apart
            show_picture(e, u, "_atk2");
            // Decremented first, so the frames run 2, 1, 0 and the test below sees how many shots
            // are left: they leave at frames 20, 30 and 40, and the boss goes back at 70.
            u.total_shot -= 1;
            show_frame(u, u.total_shot);
            core::sfx(e, 40, 1);
            fire(e, u, "shot_bullet_hadoken", u.x, u.y - 10, 270, {.speed = 0.5, .scale = 0.5});
            if (u.total_shot > 0)
                after(u, 10);
            else
                back_in(u, 30);
        });
}

}  // namespace

void install_bosses_z(platform::engine& e) {
    install_arcs(e);
    install_dinos(e);
    install_dinorobo(e);
    install_umans(e);
    install_blondes(e);
}

}  // namespace enemies
