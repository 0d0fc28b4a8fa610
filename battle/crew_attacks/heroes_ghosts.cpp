/*
 * Runs the attacks of the heroes and ghosts in three ways. Single shots are rows of hero_shot,
 * which does its work in create; fixed series are timelines built in the install function; and
 * attacks that must wait for a move to finish are classes that pass control between two timers of
 * their own. In those classes create arms the first timer, one step starts the move, the other
 * polls until it is complete, and timer_return then goes to the base class. Progress is kept on
 * the unit, mainly in total_shot, because the attack objects are const and hold no state for a
 * single attack.
 */
#include "battle/crew_attacks/heroes_ghosts.hpp"

#include <cmath>

#include "battle/ba_globals.hpp"
#include "battle/crew_attacks/attack_steps.hpp"
#include "battle/crew_attacks/gunners_shield_makers.hpp"
#include "battle/shots/shot_parent.hpp"
#include "battle/units/damage.hpp"
#include "battle/units/status_effects.hpp"
#include "core/effects_blink.hpp"
#include "core/effects_splash.hpp"
#include "core/sound.hpp"

namespace battle {

namespace {

constexpr int snd_shot = 40;
constexpr int snd_heavy = 42;
constexpr int snd_tick = 39;
constexpr int snd_slash = 49;
constexpr int snd_beam = 52;
constexpr int snd_heal = 62;
constexpr int muzzle_sprite = 120;
// These two numbers are handled by the classes below and any other goes to the base class, so
// neither may equal timer_return, or the attack would not end.
constexpr int timer_slash = 1;
constexpr int timer_poll = 2;

// Without a scene definition the height is taken as 854, which puts the middle at 427.
double scene_height(platform::engine& e) { return e.scene_definition() ? e.scene_definition()->height : 854; }

// The flash drawn behind the unit.
void flash_behind(platform::engine& e, const unit& u, const shot& s) {
    // Place and angle are read from the shot, so the shot has to exist first. The depth follows
    // the unit's y: at y 600 it is 9410, at y 700 it is 9310.
    core::efx_gfx(e, e.sprites.find_number(muzzle_sprite), s.x, s.y, 10000 - u.y + 10, s.direction(), 2, 2);
}

// Multiplies instead of assigning, so the kind's own size and any mirroring (a negative scale) are
// kept.
void scale_shot(shot& s, double xf, double yf) {
    s.image_xscale *= xf;
    s.image_yscale *= yf;
}

// The absolute value comes first so that repeated calls do not flip the unit back and forth: a
// scale of -1.5 becomes 1.5 facing right and stays -1.5 facing left.
void face(unit& u, bool right) { u.image_xscale = std::abs(u.image_xscale) * (right ? 1 : -1); }

void teleport(platform::engine& e, unit& u, double x, double y) { core::efx_ba_blink_in_out(e, u, "to", x, y); }

// Has the signature of a timeline step so that it can be passed to at() by name.
void stop_animation(platform::engine&, unit& u) { u.image_speed = 0; }

}  // namespace

// ---------------------------------------------------------------- heroes

void hero_shot::create(platform::engine& e, platform::instance& self) const {
    cha_p_gen_atk::create(e, self);
    auto& u = self.as<unit>();
    core::sfx(e, row_.sound, 2);
    // If no shot is created, only its speed, scale and flash are skipped; the recoil and the
    // return still follow, so the unit is not left in its attack.
    if (shot* s = cha_create_shot(e, u, u.x + row_.dx, u.y - 64, row_.kind, 90)) {
        s->set_speed(s->speed() * row_.speed);
        scale_shot(*s, row_.scale, row_.scale);
        if (row_.flash == flash_at::behind) flash_behind(e, u, *s);
    }
    atk_recoil(u);
    u.set_timer(timer_return, 1);
}

void cha_p_s_beatleman_atk::create(platform::engine& e, platform::instance& self) const {
    cha_p_gen_atk::create(e, self);
    auto& u = self.as<unit>();
    // Half of a pair: the last poll in timer calls cha_atk_decr_def. Any changed ending must still
    // reach that call once, or the raised defence would outlast the attack.
    cha_atk_incr_def(u);
    u.image_index = 0;
    // Does three jobs in timer: it counts the slashes left, marks the first move by its starting
    // value of 4, and picks the side by being even or odd. Changing the 4 here means changing the
    // comparison there too.
    u.total_shot = 4;
    u.set_timer(timer_slash, 1);
}

// Alternates two steps: timer_slash starts a move and makes a slash, then timer_poll waits for the
// move and arms the next slash. The counter reads 4, 3, 2 and 1 at the four slashes; at 0 the poll
// ends the attack.
void cha_p_s_beatleman_atk::timer(platform::engine& e, platform::instance& self, int k) const {
    auto& u = self.as<unit>();
    if (k == timer_slash) {
        u.image_speed = 0;
        // The first move rises to the middle height of the scene, each later one 76.8 px higher.
        cha_set_move_lerp(u, u.x, u.total_shot == 4 ? scene_height(e) / 2 : u.y - 76.8, 0.5);
        // Counts 4 and 2 slash on the right with picture 0, counts 3 and 1 on the left with
        // picture 1.
        const bool even = std::fmod(u.total_shot, 2) == 0;
        u.image_index = even ? 0 : 1;
        core::sfx(e, snd_slash, 2);
        if (shot* s = cha_create_shot(e, u, u.x + (even ? 25 : -25), u.y - 60, "shot_dash_slash", 90)) {
            // Rounded down, so an ATK of 25 lowers defence by 2 and an ATK under 10 by 0.
            shot_add_stat(*s, "def_down", 90, std::floor(u.stat_atk * 0.1));
            s->image_xscale = 0.7;
            s->follow_creator = 1;
        }
        // Counted even when no shot was created, so the series still ends after four rounds.
        u.total_shot -= 1;
        u.set_timer(timer_poll, 1);
    } else if (k == timer_poll) {
        // The move takes an unknown number of frames, so the poll rearms itself for the next frame
        // until the move reports that it is complete.
        if (u.move_lerp_complete == 0) {
            u.set_timer(timer_poll, 1);
        } else if (u.total_shot > 0) {
            u.set_timer(timer_slash, 2);
        } else {
            u.set_timer(timer_return, 10);
            // The defence is restored when the return is armed, 10 frames before it fires.
            cha_atk_decr_def(u);
        }
    } else {
        // timer_return arrives here and is left to the base class.
        cha_p_gen_atk::timer(e, self, k);
    }
}

// ---------------------------------------------------------------- ghosts

void cha_p_g_2_atk::create(platform::engine& e, platform::instance& self) const {
    cha_p_gen_atk::create(e, self);
    self.image_index = 0;
    self.set_timer(timer_slash, 1);
}

void cha_p_g_2_atk::timer(platform::engine& e, platform::instance& self, int k) const {
    auto& u = self.as<unit>();
    if (k == timer_slash) {
        u.image_index = 1;
        u.image_speed = 0;
        // 64 px below the middle: y 491 in a scene 854 high. The same target serves a unit above
        // or below it.
        cha_set_move_lerp(u, u.x, scene_height(e) / 2 + 64, 0.5);
        u.set_timer(timer_poll, 1);
    } else if (k == timer_poll) {
        if (u.move_lerp_complete == 0) {
            u.set_timer(timer_poll, 1);
            return;
        }
        // The hand is made 15 px to the right of the unit, so the unit is turned that way first,
        // whichever way it faced before.
        face(u, true);
        core::sfx(e, snd_slash, 2);
        cha_create_shot(e, u, u.x + 15, u.y - 50, "shot_ghost_hand", 90);
        u.set_timer(timer_return, 15);
    } else {
        cha_p_gen_atk::timer(e, self, k);
    }
}

void cha_p_g_4_atk::create(platform::engine& e, platform::instance& self) const {
    cha_p_gen_atk::create(e, self);
    auto& u = self.as<unit>();
    // Taken before the hop because the test below compares for exact equality; using the hop's
    // height would lose the others on the ghost's row.
    const double gx = u.x, gy = u.y;
    cha_set_move_lerp(u, u.x, u.y - 10, 0.7);
    core::sfx(e, snd_heal, 2);
    const std::vector<platform::instance_id> crew = ba(e).cha_inplay_list;  // healing changes no list
    for (platform::instance_id id : crew) {
        auto* t = e.find<unit>(id);
        // Sharing either coordinate is enough. For a ghost at (240, 600), units at (240, 700) and
        // (300, 600) are healed and one at (300, 700) is not. A unit even a fraction of a pixel
        // off both lines is passed over.
        if (t && t->alive() && (t->x == gx || t->y == gy)) ba_heal_unit(e, *t, u.stat_atk);
    }
    u.set_timer(timer_return, 1);
}

// ---------------------------------------------------------------- registry

void install_heroes_ghosts(platform::engine& e) {
    const char* base = "cha_p_gen_atk";
    e.types.add<hero_shot>("cha_p_s_bobothin_atk", base, hero_shot_row{snd_shot, "shot_bobathin"});
    // After the sound and kind come dx 25, three times the kind's speed and an unchanged scale.
    e.types.add<hero_shot>("cha_p_s_swolf_atk", base,
                           hero_shot_row{snd_heavy, "shot_bullet_laser_fullscreen", 25, 3, 1, flash_at::behind});
    e.types.add<hero_shot>("cha_p_s_zaza1_atk", base,
                           hero_shot_row{snd_shot, "shot_bullet_hadoken", 0, 1, 0.5, flash_at::behind});

    // Ten half-size, half-damage bullets 5 frames apart, from a little right of the middle.
    e.types.add<scripted_atk>(
        "cha_p_s_sis_atk", base,
        atk_timeline{}
            .at(0,
                [](platform::engine&, unit& u) {
                    atk_recoil(u);
                    u.total_shot = 10;
                    u.image_speed = 0.5;
                })
            .repeat(10, 5, 5,
                    [](platform::engine& e, unit& u, int) {
                        // Lowered before the shot, so it reads 9 at the first bullet and 0 at the
                        // tenth. The bullets fall on frames 5 to 50, and the return is counted
                        // from the empty step at 55.
                        u.total_shot -= 1;
                        core::sfx(e, snd_tick, 2);
                        const double dx = static_cast<double>(e.rng.irandom_range(0, 32));
                        if (shot* s = cha_create_shot(e, u, u.x + dx, u.y - 70, "shot_bullet_enemy", 90)) {
                            scale_shot(*s, 0.5, 0.5);
                            s->dmg_scale *= 0.5;
                            core::efx_gfx(e, e.sprites.find_number(muzzle_sprite), s->x, s->y, u.depth + 1,
                                          s->direction(), 2, 2);
                        }
                    })
            .at(55, [](platform::engine&, unit&) {})  // the series is over
            .return_after(10));

    // A shield that lives 150 frames and then fires; it costs no bullet.
    e.types.add<shield_maker>("cha_p_s_azaline_atk", base,
                              shield_maker_row{"shield_azaline", {{0, 0, true, 0, -64}}, 44, false});
    e.types.add<cha_p_s_beatleman_atk>("cha_p_s_beatleman_atk", base);

    // Up 320 px, eight bullets round the circle 5 frames apart, and back.
    e.types.add<scripted_atk>(
        "cha_p_s_mp870_atk", base,
        atk_timeline{}
            .at(0,
                [](platform::engine& e, unit& u) {
                    u.image_index = 0;
                    teleport(e, u, u.x, u.y - 320);
                    // Also sets the angles: each bullet leaves at the count times 45 degrees, so a
                    // different number of bullets needs a different factor to close the circle.
                    u.total_shot = 8;
                })
            .repeat(8, 20, 5,
                    [](platform::engine& e, unit& u, int) {
                        core::sfx(e, snd_shot, 2);
                        // The count runs from 8 to 1, giving 360, 315, 270 and so on down to 45
                        // degrees. It is lowered after the shot, outside the check, so a missing
                        // shot does not shift the angles that follow.
                        if (shot* s = cha_create_shot(e, u, u.x, u.y - 32, "shot_bullet", u.total_shot * 45))
                            muzzle_flash(e, *s);
                        u.total_shot -= 1;
                    })
            .at(70, [](platform::engine& e, unit& u) { teleport(e, u, u.formation_x, u.formation_y); })
            .return_after(10));

    // Two hadokens, the first facing right from the left, the second mirrored from the right.
    e.types.add<scripted_atk>(
        "cha_p_s_zaza2_atk", base,
        atk_timeline{}
            .at(0, stop_animation)
            .repeat(2, 5, 5,
                    [](platform::engine& e, unit& u, int i) {
                        // The first shot starts 25 px left of the unit, which faces right; the
                        // second starts 25 px right of it, facing left.
                        const bool even = i == 0;
                        face(u, even);
                        core::sfx(e, snd_shot, 2);
                        if (shot* s = cha_create_shot(e, u, u.x + (even ? -25 : 25), u.y - 64, "shot_bullet_hadoken", 90)) {
                            scale_shot(*s, 0.7, 0.7);
                            flash_behind(e, u, *s);
                        }
                        atk_recoil(u);
                    })
            .at(15, [](platform::engine&, unit&) {})
            .return_after(10));
    // Two tall beams, left then right, 10 frames apart.
    e.types.add<scripted_atk>(
        "cha_p_s_zaza3_atk", base,
        atk_timeline{}
            .at(0, stop_animation)
            .repeat(2, 5, 10,
                    [](platform::engine& e, unit& u, int i) {
                        // The beams start on the same sides as in the attack above, but the unit
                        // faces the side the beam is on: left for the first, right for the second.
                        const bool even = i == 0;
                        u.image_index = 1;
                        face(u, !even);
                        core::sfx(e, snd_beam, 2);
                        if (shot* s = cha_create_shot(e, u, u.x + (even ? -25 : 25), u.y - 64, "shot_zaza", 90))
                            scale_shot(*s, 1, 1.5);
                        atk_recoil(u);
                    })
            .at(25, [](platform::engine&, unit&) {})
            .return_after(10));
    // One black beam after a 30-frame wind-up.
    e.types.add<scripted_atk>("cha_p_s_zaza4_atk", base,
                              atk_timeline{}
                                  .at(0, stop_animation)
                                  .at(30,
                                      [](platform::engine& e, unit& u) {
                                          // Picture 1 is set only now; until frame 30 the unit
                                          // holds the picture on which step 0 stopped it.
                                          u.image_index = 1;
                                          core::sfx(e, snd_heavy, 2);
                                          cha_create_shot(e, u, u.x + 25, u.y - 64, "shot_zaza_black", 90);
                                          atk_recoil(u);
                                      })
                                  .return_after(10));

    // The first ghost reaches out as the second.
    for (const char* k : {"cha_p_g_1_atk", "cha_p_g_2_atk"}) e.types.add<cha_p_g_2_atk>(k, base);
    // To the nearest enemy (or 320 px up), two slashes, and back.
    e.types.add<scripted_atk>(
        "cha_p_g_3_atk", base,
        atk_timeline{}
            .at(0,
                [](platform::engine& e, unit& u) {
                    u.image_index = 0;
                    // The enemy is looked up once and used only within this step, so the slashes
                    // stay where the unit landed even if the enemy moves or dies.
                    if (unit* foe = nearest_unit(e, "cha_enemy_parent", u.x, u.y))
                        teleport(e, u, foe->x, foe->y - 32);
                    else
                        teleport(e, u, u.x, u.y - 320);
                    u.total_shot = 2;
                })
            .repeat(2, 10, 5,
                    [](platform::engine& e, unit& u, int i) {
                        u.image_index = 1;
                        // Added straight to y, without a glide, so the second slash starts 10 px
                        // lower. The teleport at frame 30 goes to the formation place, so the
                        // shift does not build up over attacks.
                        if (i == 1) u.y += 10;
                        face(u, i == 0);
                        core::sfx(e, snd_slash, 2);
                        if (shot* s = cha_create_shot(e, u, u.x, u.y, "shot_slash_wave", 270)) {
                            s->image_xscale = 1;
                            // The negative scale turns the second wave upside down; the first
                            // keeps the vertical scale of its kind.
                            if (i == 1) s->image_yscale = -2;
                        }
                        u.total_shot -= 1;
                    })
            .at(30, [](platform::engine& e, unit& u) { teleport(e, u, u.formation_x, u.formation_y); })
            .return_after(10));
    e.types.add<cha_p_g_4_atk>("cha_p_g_4_atk", base);
}

}  // namespace battle
