#include "enemies/kinds/bosses_escorts.hpp"

#include <algorithm>

#include "battle/ba_globals.hpp"
#include "battle/controllers/ba_controller_parent.hpp"
#include "battle/registries.hpp"
#include "battle/shots/shot_parent.hpp"
#include "battle/units/add_cha.hpp"
#include "battle/units/ba_text.hpp"
#include "battle/units/cha_parent.hpp"
#include "core/effects_blink.hpp"
#include "core/effects_splash.hpp"
#include "core/globals.hpp"
#include "core/sound.hpp"
#include "enemies/kinds/boss_base.hpp"
#include "enemies/patterns/framework.hpp"
#include "platform/geometry.hpp"

namespace enemies {

using battle::unit;

namespace {

constexpr int timer_follow = 2;       // an escort's every-frame follow step
constexpr int timer_volley = 2;       // the general's stronger first volley
constexpr int timer_blink_back = 3;   // a z guard back onto its orbit
constexpr int spawn_flash_sprite = 120;
constexpr int escort_pat_state = 8;
constexpr double far_from_boss = 250;

const char* const fighter = "e_a_boss_fighter";
const std::vector<std::string> z_guard_patterns = {"e_pat_boss_evablink", "e_pat_boss_evalerp"};

void after(unit& u, double frames) { u.set_timer(timer_attack_step, frames); }
void back_in(unit& u, double frames) { u.set_timer(battle::timer_return, frames); }

// The escort's boss while it lives; null once it is destroyed or dying.
unit* creator_of(platform::engine& e, const unit& u) {
    unit* c = e.find<unit>(u.my_creator);
    return c && !battle::is_died(e, *c) ? c : nullptr;
}

// An escort that outlives its boss takes damage equal to its HP, through the damage handler.
void destroy_self(platform::engine& e, unit& u) {
    u.set_speed(0);
    u.gravity = 0;
    u.dmg_value = u.current_hp;
    u.type->user(e, u, battle::user_damage);
}

// An escort of `boss`, made at (x, y) at the boss's level and linked to it.
unit& make_escort(platform::engine& e, unit& boss, const std::string& kind, double x, double y, int pat_state,
                  bool counted) {
    unit& s = battle::add_cha(e, x, y, kind, "enemy", boss.stat_lvl, -4);
    s.my_ba_controller = boss.my_ba_controller;
    if (counted) battle::ba(e).enemy_inplay_list.push_back(s.id);
    s.my_creator = boss.id;
    s.pat_state = pat_state;
    boss.my_sidekick = s.id;
    return s;
}

double random_whole(platform::engine& e, double a, double b) {
    return static_cast<double>(e.rng.irandom_range(static_cast<int64_t>(a), static_cast<int64_t>(b)));
}

// An escort that flies at `pre_speed` and swings back whenever it strays from the box around its
// boss (dx either side, from `above` over it to `below` under it): far away, an eased move pulls
// it to (`pull_x`, boss y + 64); otherwise it turns toward the boss, give or take 30 degrees.
// A pull under way is left to run: started anew every frame, its step would never come.
void swarm(platform::engine& e, unit& u, const unit& boss, double above, double below, double pull_x) {
    const bool easing = u.move_lerp_complete != 1;
    if (!easing) u.set_speed(u.pre_speed);
    const bool inside = u.x >= boss.x - 128 && u.x <= boss.x + 128 && u.y >= boss.y - above && u.y <= boss.y + below;
    if (inside) return;
    if (platform::point_distance(u.x, u.y, boss.x, boss.y) > far_from_boss) {
        if (!easing) battle::cha_set_move_lerp(u, pull_x, boss.y + 64, 0.2);
    } else
        u.set_direction(platform::point_direction(u.x, u.y, boss.x, boss.y) + random_whole(e, -30, 30));
}

// A guard whose boss is gone: it glides to a random point and goes on with a pattern of its own.
void go_free(platform::engine& e, unit& u) {
    const double H = battle_field(e).H;
    battle::cha_set_move_lerp(u, random_whole(e, 80, 400), random_whole(e, H / 2 - 256, 400), 0.2);
    u.pat_state = 3;
    boss_choose_pattern(e, u);  // with a state: a pattern of its list
}

// An escort that follows its boss and fires from its idle on its own tick: the fighter and the
// oracle's guard.
struct follower_row {
    double speed_factor;  // of `stat_move_spd`
    double above;         // the top of the box it keeps to, over its boss
    double (*pull_x)(platform::engine&, const unit& u, const unit& boss);
    bool goes_free;  // else it destroys itself when its boss is gone
    void (*volley)(platform::engine&, unit&);
    double pause;  // after a volley
    std::vector<std::string> patterns;  // when free
};

class follower_idle : public battle::cha_e_gen_idle {
public:
    explicit follower_idle(follower_row r) : row_(std::move(r)) {}
    void create(platform::engine& e, platform::instance& self) const override {
        cha_e_gen_idle::create(e, self);
        auto& u = self.as<unit>();
        u.image_speed_idle = u.image_speed = 0.1;
        if (!u.pat_state) {
            u.my_creator = platform::none;
            u.set_direction(270);
        }
        u.set_speed(row_.speed_factor * u.stat_move_spd);
        u.pre_speed = u.speed();
        u.shot_pattern = 0;
        u.set_timer(timer_follow, 1);
        u.set_timer(timer_attack_tick, 60);
        u.pat_list = row_.patterns;
    }
    void timer(platform::engine& e, platform::instance& self, int k) const override {
        auto& u = self.as<unit>();
        if (k == timer_attack_tick) {
            shoot(e, u);
        } else if (k == timer_follow) {
            if (unit* boss = creator_of(e, u)) {
                swarm(e, u, *boss, row_.above, 96, row_.pull_x(e, u, *boss));
                u.set_timer(timer_follow, 1);
            } else if (row_.goes_free) {
                go_free(e, u);
            } else {
                destroy_self(e, u);
            }
        } else {
            cha_e_gen_idle::timer(e, self, k);
        }
    }

private:
    void shoot(platform::engine& e, unit& u) const {
        u.set_speed(u.pre_speed);
        if (battle::cha_enemy_shoot_odd(e, u) == 1) {
            core::sfx(e, 40, 1);
            row_.volley(e, u);
            u.set_speed(0);
            u.set_timer(timer_attack_tick, row_.pause);
        } else {
            u.set_timer(timer_attack_tick, u.stat_spd);
        }
        if (!u.pat_state) u.set_timer(timer_attack_tick, 0);
    }
    const follower_row row_;
};

const follower_row fighter_row{
    2, 96, [](platform::engine& e, const unit&, const unit& boss) { return boss.x + random_whole(e, -64, 64); },
    false, [](platform::engine& e, unit& u) { fire(e, u, "shot_bullet_enemy", u.x, u.y, 270, {.speed = 0.5}); },
    15, {}};

// The oracle's guards keep one each side below it and fire alternating double shots.
const follower_row b_guard_row{
    1, 32, [](platform::engine&, const unit& u, const unit& boss) { return boss.x - 32 + 64 * u.my_sidekick_i; },
    true,
    [](platform::engine& e, unit& u) {
        const shot_mods half{.speed = 0.5};
        if (static_cast<int>(u.shot_pattern) % 2 == 0) {
            fire(e, u, "shot_bullet_enemy", u.x, u.y - 50, 270, half);
            fire(e, u, "shot_bullet_enemy", u.x, u.y - 25, 270, half);
        } else {
            fire(e, u, "shot_bullet_enemy", u.x - 25, u.y - 30, 255, half);
            fire(e, u, "shot_bullet_enemy", u.x + 25, u.y - 30, 285, half);
        }
        u.shot_pattern += 1;
    },
    30, {"e_pat_boss_evalerp", "e_pat_boss_evafreeroam"}};

// ---------------------------------------------------------------- general, emperor, fighters

// The general and the emperor: the boss idle, and on every attack tick a fighter called while
// fewer than `most` fly (the general only from its stronger level on).
class fighter_boss_idle : public boss_idle {
public:
    fighter_boss_idle(std::vector<std::string> patterns, int most, bool on_the_boss)
        : boss_idle(0.5, std::move(patterns)), most_(most), on_the_boss_(on_the_boss) {}
    void create(platform::engine& e, platform::instance& self) const override {
        boss_idle::create(e, self);
        if (!on_the_boss_) self.as<unit>().my_v2_lvl = general_v2_lvl;
    }
    void timer(platform::engine& e, platform::instance& self, int k) const override {
        boss_idle::timer(e, self, k);
        if (k != timer_attack_tick) return;
        auto& u = self.as<unit>();
        if (!on_the_boss_ && core::g(e).mi_lvl < u.my_v2_lvl) return;
        if (e.count("cha_e_a_boss_fighter_idle") >= most_) return;
        if (on_the_boss_) {
            unit& f = make_escort(e, u, fighter, u.x, u.y, escort_pat_state, false);
            core::efx_gfx(e, e.sprites.find_number(spawn_flash_sprite), f.x, f.y, f.depth - 1, f.direction(), 2, 4);
        } else {
            make_escort(e, u, fighter, e.rng.random_range(0, battle_field(e).W), -100, escort_pat_state, false);
        }
    }

private:
    const int most_;
    const bool on_the_boss_;
};

// Two missiles, then two bullets fanning out; from the stronger level the first volley comes on
// timer 2, silent, with a homing missile on the right.
class general_atk : public battle::cha_e_gen_atk {
public:
    void create(platform::engine& e, platform::instance& self) const override {
        cha_e_gen_atk::create(e, self);
        auto& u = self.as<unit>();
        show_frame(u, 0);
        u.pat_atk_step = 1;
        u.set_timer(core::g(e).mi_lvl < u.my_v2_lvl ? timer_attack_step : timer_volley, 30);
    }
    void timer(platform::engine& e, platform::instance& self, int k) const override {
        auto& u = self.as<unit>();
        const shot_mods half{.speed = 0.5};
        if (k == timer_volley && u.pat_atk_step == 1) {
            fire(e, u, "shot_missle", u.x - 30, u.y - 32, 270, half);
            fire(e, u, "shot_missle_follow", u.x + 30, u.y - 32, 270, half);
            u.pat_atk_step = 2;
            after(u, 15);
        } else if (k == timer_attack_step && u.pat_atk_step == 1) {
            core::sfx(e, 52, 1);
            fire(e, u, "shot_missle", u.x - 30, u.y - 32, 270, half);
            fire(e, u, "shot_missle", u.x + 30, u.y - 32, 270, half);
            u.pat_atk_step = 2;
            after(u, 15);
        } else if (k == timer_attack_step && u.pat_atk_step == 2) {
            core::sfx(e, 40, 1);
            fire(e, u, "shot_bullet_enemy", u.x - 20, u.y - 20, 250, half);
            fire(e, u, "shot_bullet_enemy", u.x + 20, u.y - 20, 290, half);
            u.pat_atk_step = 3;
            back_in(u, 30);
        } else {
            cha_e_gen_atk::timer(e, self, k);
        }
    }
};

// ---------------------------------------------------------------- the droids

class droidsilver_idle : public boss_idle {
public:
    droidsilver_idle() : boss_idle(0.1, {"e_pat_boss_hori"}) {}
    void create(platform::engine& e, platform::instance& self) const override {
        auto& u = self.as<unit>();
        if (!u.pat_state) make_escort(e, u, "e_z_boss_droidgold", u.x, u.y + 64, escort_pat_state, true);
        boss_idle::create(e, self);
    }
};

// Rides 64 px below the silver, facing its way; heals it on its own attack tick.
class droidgold_idle : public battle::cha_e_gen_idle {
public:
    void create(platform::engine& e, platform::instance& self) const override {
        cha_e_gen_idle::create(e, self);
        auto& u = self.as<unit>();
        u.image_speed_idle = u.image_speed = 0.1;
        if (!u.pat_state) u.my_creator = platform::none;
        u.set_timer(timer_follow, 1);
        u.set_timer(timer_attack_tick, 60);
    }
    void timer(platform::engine& e, platform::instance& self, int k) const override {
        auto& u = self.as<unit>();
        if (k == timer_attack_tick) {
            boss_attack_decision(e, u);
        } else if (k == timer_follow) {
            if (unit* silver = creator_of(e, u)) {
                ride(u, *silver);
                u.y = silver->y + 64;
                u.set_timer(timer_follow, 1);
            } else {
                destroy_self(e, u);
            }
        } else {
            cha_e_gen_idle::timer(e, self, k);
        }
    }
    static void ride(unit& u, const unit& silver) {
        u.x = silver.x;
        u.image_xscale = silver.image_xscale;
    }
};

// The heal: half the gold's ATK back to the silver, at most its maximum HP, then a little hop.
class droidgold_atk : public battle::cha_e_gen_atk {
public:
    void create(platform::engine& e, platform::instance& self) const override {
        cha_e_gen_atk::create(e, self);
        auto& u = self.as<unit>();
        u.image_index = 0;
        u.image_speed = 0.3;
        unit* silver = creator_of(e, u);
        if (!silver) {
            destroy_self(e, u);
            return;
        }
        platform::instance& glow = e.create("efx_stat_glow", silver->x, silver->y);
        glow.my_creator = silver->id;
        glow.depth = silver->depth - 1;
        core::sfx(e, 62, 1);
        const double value = 0.5 * u.stat_atk;
        silver->current_hp = std::min(silver->current_hp + value, silver->max_hp);
        silver->show_hp = 30;
        battle::spawn_ba_text(e, u, silver->x, silver->y - 32, value, "perks");
        u.y_pre_jump = u.y;
        u.set_vspeed(-5);
        u.gravity = 0.3;
        after(u, 1);
    }
    void timer(platform::engine& e, platform::instance& self, int k) const override {
        auto& u = self.as<unit>();
        if (k != timer_attack_step) {
            cha_e_gen_atk::timer(e, self, k);
            return;
        }
        unit* silver = creator_of(e, u);
        if (!silver) {
            destroy_self(e, u);
            return;
        }
        droidgold_idle::ride(u, *silver);
        if (u.y + u.vspeed() >= u.y_pre_jump) {
            u.y = u.y_pre_jump;
            u.set_vspeed(0);
            u.gravity = 0;
            back_in(u, 1);
        } else {
            after(u, 1);
        }
    }
};

// ---------------------------------------------------------------- the oracle and its guards

class oracle_idle : public boss_idle {
public:
    oracle_idle() : boss_idle(0.5, {"e_pat_boss_evablink", "e_pat_boss_evafreeroam"}) {}
    void create(platform::engine& e, platform::instance& self) const override {
        auto& u = self.as<unit>();
        const bool fresh = !u.pat_state;
        boss_idle::create(e, self);
        if (!fresh) return;
        for (int i = 0; i < 2; ++i)
            make_escort(e, u, "e_b_boss_guard", u.x, u.y, escort_pat_state, true).my_sidekick_i = i;
    }
};

// ---------------------------------------------------------------- ra and the z guards

class ra_idle : public boss_idle {
public:
    ra_idle() : boss_idle(0.1, {"e_pat_boss_evafreeroam", "e_pat_boss_evablink"}) {}
    void create(platform::engine& e, platform::instance& self) const override {
        auto& u = self.as<unit>();
        const bool fresh = !u.pat_state;
        boss_idle::create(e, self);
        if (!fresh) return;
        for (int i = 0; i < 4; ++i) {
            unit& g = make_escort(e, u, "e_z_boss_guard", u.x, u.y, 3, true);
            g.my_sidekick_i = i;
            g.Angle = 90 * i;
        }
    }
};

// One step of the orbit around ra: the centre follows it, the angle advances by the guard's
// speed in degrees; returns the orbit point.
platform::point orbit_step(unit& u, const unit& ra) {
    u.Center_X = ra.x;
    u.Center_Y = ra.y;
    u.Angle += u.stat_move_spd;
    if (u.Angle >= 360) u.Angle -= 360;
    return {u.Center_X + u.Orbit * platform::dcos(u.Angle), u.Center_Y - u.Orbit * platform::dsin(u.Angle)};
}

// The orbit step of this frame, for a guard that changes state in the timer that would have run
// it: the timer it re-arms waits for the next frame.
void orbit_now(platform::engine& e, unit& u, bool place) {
    unit* ra = creator_of(e, u);
    if (!ra) return;
    battle::set_pattern(e, u, "e_pat_none");
    const platform::point p = orbit_step(u, *ra);
    (place ? u.x : u.tar_x) = p.x;
    (place ? u.y : u.tar_y) = p.y;
}

// Circles ra anticlockwise, a quarter turn from the next guard, and attacks on its own tick; a
// free boss once ra is gone, or from the start when it fights alone.
class z_guard_idle : public battle::cha_e_gen_idle {
public:
    void create(platform::engine& e, platform::instance& self) const override {
        cha_e_gen_idle::create(e, self);
        auto& u = self.as<unit>();
        u.image_speed_idle = u.image_speed = 0.2;
        const bool fresh = !u.pat_state;
        if (fresh) {
            u.my_creator = platform::none;
            u.set_direction(270);
        }
        u.pre_speed = u.speed();
        u.shot_pattern = 0;
        u.set_timer(timer_follow, 1);
        u.set_timer(timer_attack_tick, 60);
        u.pat_list = z_guard_patterns;
        boss_choose_pattern(e, u);  // its own entry when just made, else a pattern of its list
        if (fresh) {
            const field f = battle_field(e);
            u.Orbit = 64;
            u.Angle = 90;
            u.Center_X = f.W / 2;
            u.Center_Y = f.M;
        } else {
            orbit_now(e, u, true);
        }
    }
    void timer(platform::engine& e, platform::instance& self, int k) const override {
        auto& u = self.as<unit>();
        if (k == timer_attack_tick) {
            u.set_speed(u.pre_speed);
            boss_attack_decision(e, u);
        } else if (k == timer_follow) {
            if (unit* ra = creator_of(e, u)) {
                battle::set_pattern(e, u, "e_pat_none");
                if (u.move_lerp_complete == 1) u.set_speed(u.pre_speed);
                const platform::point p = orbit_step(u, *ra);
                u.x = p.x;
                u.y = p.y;
                u.set_timer(timer_follow, 1);
            } else {
                go_free(e, u);
            }
        } else {
            cha_e_gen_idle::timer(e, self, k);
        }
    }
};

// The beam from where the guard stopped; the orbit goes on meanwhile, and 15 frames after the
// beam the guard blinks back onto it.
class z_guard_atk : public battle::cha_e_gen_atk {
public:
    void create(platform::engine& e, platform::instance& self) const override {
        cha_e_gen_atk::create(e, self);
        auto& u = self.as<unit>();
        u.image_speed = 0.3;
        after(u, 30);
        orbit_now(e, u, false);
        u.set_timer(timer_follow, 1);
    }
    void timer(platform::engine& e, platform::instance& self, int k) const override {
        auto& u = self.as<unit>();
        if (k == timer_follow) {
            if (unit* ra = creator_of(e, u)) {
                battle::set_pattern(e, u, "e_pat_none");
                const platform::point p = orbit_step(u, *ra);
                u.tar_x = p.x;
                u.tar_y = p.y;
                u.set_timer(timer_follow, 1);
            }
        } else if (k == timer_attack_step) {
            core::sfx(e, 60, 1);
            fire(e, u, "shot_bullet_laser_fullscreen", u.x, u.y - 20, 270);
            if (creator_of(e, u))
                u.set_timer(timer_blink_back, 15);
            else
                back_in(u, 15);
        } else if (k == timer_blink_back) {
            core::efx_ba_blink_in_out(e, u, "to", u.tar_x, u.tar_y);
            back_in(u, 5);
        } else {
            cha_e_gen_atk::timer(e, self, k);
        }
    }
};

// Ra's first attack: a wide wave, a recoil upward and a move to a new place.
class ra_atk1 : public battle::cha_e_gen_atk {
public:
    void create(platform::engine& e, platform::instance& self) const override {
        cha_e_gen_atk::create(e, self);
        auto& u = self.as<unit>();
        show_picture(e, u, "_atk1");
        after(u, 30);
    }
    void timer(platform::engine& e, platform::instance& self, int k) const override {
        auto& u = self.as<unit>();
        if (k == timer_attack_step) {
            show_frame(u, 1);
            core::sfx(e, 60, 1);
            fire(e, u, "shot_laser_wave", u.x, u.y, 270, {.scale = 2, .flash = false});
            battle::cha_set_move_lerp(u, u.x, u.y - 20, 0.2);
            u.set_timer(timer_follow, 30);
        } else if (k == timer_follow) {
            const double H = battle_field(e).H;
            battle::cha_set_move_lerp(u, random_whole(e, 80, 400), random_whole(e, H / 2 - 256, 400), 0.2);
            back_in(u, 1);
        } else {
            cha_e_gen_atk::timer(e, self, k);
        }
    }
};

void add_attack(platform::engine& e, const std::string& name, attack_fn start, attack_fn step = {}) {
    e.types.add<boss_attack>(name, "cha_e_gen_atk", std::move(start), std::move(step));
}

}  // namespace

void install_bosses_escorts(platform::engine& e) {
    const std::vector<std::string> roam = {"e_pat_boss_evafreeroam"};
    e.types.add<fighter_boss_idle>("cha_e_a_boss_general_idle", "cha_e_gen_idle", roam, general_fighters, false);
    e.types.add<general_atk>("cha_e_a_boss_general_atk", "cha_e_gen_atk");
    e.types.add<fighter_boss_idle>("cha_e_a_boss_emperor_idle", "cha_e_gen_idle", roam, emperor_fighters, true);
    add_attack(
        e, "cha_e_a_boss_emperor_atk",
        [](platform::engine&, unit& u) {
            show_frame(u, 0);
            after(u, 30);
        },
        [](platform::engine& e, unit& u) {
            core::sfx(e, 40, 1);
            const shot_mods half{.speed = 0.5};
            if (u.pat_atk_step == 1) {
                fire(e, u, "shot_bullet_enemy", u.x - 20, u.y, 270, half);
                fire(e, u, "shot_bullet_enemy", u.x + 20, u.y, 270, half);
                after(u, 15);
            } else {
                fire(e, u, "shot_bullet_enemy", u.x - 30, u.y - 20, 255, half);
                fire(e, u, "shot_bullet_enemy", u.x + 30, u.y - 20, 285, half);
                back_in(u, 30);
            }
        });
    e.types.add<follower_idle>("cha_e_a_boss_fighter_idle", "cha_e_gen_idle", fighter_row);

    e.types.add<droidsilver_idle>("cha_e_z_boss_droidsilver_idle", "cha_e_gen_idle");
    add_attack(
        e, "cha_e_z_boss_droidsilver_atk",
        [](platform::engine&, unit& u) {
            u.image_index = 0;
            u.image_speed = 0.5;
            after(u, 45);
        },
        [](platform::engine& e, unit& u) {
            core::sfx(e, 42, 1);
            fire(e, u, "shot_bullet_laser_pt", u.x, u.y - 10, 270, {.speed = 0.5, .total_pt = 3});
            back_in(u, 5);
        });
    e.types.add<droidgold_idle>("cha_e_z_boss_droidgold_idle", "cha_e_gen_idle");
    e.types.add<droidgold_atk>("cha_e_z_boss_droidgold_atk", "cha_e_gen_atk");

    e.types.add<oracle_idle>("cha_e_b_boss_oracle_idle", "cha_e_gen_idle");
    add_attack(
        e, "cha_e_b_boss_oracle_atk",
        [](platform::engine&, unit& u) {
            show_frame(u, 0);
            after(u, 30);
        },
        [](platform::engine& e, unit& u) {
            core::sfx(e, 42, 1);
            fire(e, u, "shot_bullet_laser_fullscreen", u.x, u.y - 20, 270);
            back_in(u, 30);
        });
    e.types.add<follower_idle>("cha_e_b_boss_guard_idle", "cha_e_gen_idle", b_guard_row);

    e.types.add<ra_idle>("cha_e_z_boss_ra_idle", "cha_e_gen_idle");
    e.types.add<ra_atk1>("cha_e_z_boss_ra_atk1", "cha_e_gen_atk");
    add_attack(
        e, "cha_e_z_boss_ra_atk2",
        [](platform::engine& e, unit& u) {
            show_picture(e, u, "_atk2");
            u.image_speed = 0.5;
            u.total_shot = 20;
            after(u, 30);
        },
        [](platform::engine& e, unit& u) {
            core::sfx(e, 40, 1);
            u.total_shot -= 1;
            fire(e, u, "shot_bullet", u.x + random_whole(e, -32, 32), u.y - random_whole(e, 32, 64),
                 270 + random_whole(e, -15, 15), {.dmg = 0.5});
            if (u.total_shot > 0)
                after(u, 5);
            else
                back_in(u, 30);
        });
    e.types.add<z_guard_idle>("cha_e_z_boss_guard_idle", "cha_e_gen_idle");
    e.types.add<z_guard_atk>("cha_e_z_boss_guard_atk", "cha_e_gen_atk");
}

}  // namespace enemies
