/*
 * Registers a group of bosses by pairing an idle type, given its patterns and animation rate, with
 * an attack type built from functions. Simple attacks fire everything in the start function and
 * arm the return at once. Longer ones put a count in `total_shot` and arm the step timer, and each
 * step fires one projectile and re-arms it until the count is used up, when the return timer is
 * armed instead.
 */
#include "enemies/kinds/bosses_ac.hpp"

#include "battle/shots/shot_parent.hpp"
#include "core/globals.hpp"
#include "core/sound.hpp"
#include "enemies/kinds/boss_base.hpp"

namespace enemies {

using battle::unit;

namespace {

constexpr double rate = 0.5;
const std::vector<std::string> evade_and_hop = {"e_pat_boss_evafreeroam", "e_pat_boss_evalerp"};

// A boss idle object that also knows the level of its stronger attack.
class leader_idle : public boss_idle {
public:
    using boss_idle::boss_idle;
    void create(platform::engine& e, platform::instance& self) const override {
        boss_idle::create(e, self);
        // The level is kept on the unit, where the attack's start function reads it after the
        // change of type.
        self.as<unit>().my_v2_lvl = leader_v2_lvl;
    }
};

struct gun {
    double dx, dy;
};

// At once: sound 40, one shell or bullet per gun straight down, back 10 frames later.
attack_fn volley(std::string kind, std::vector<gun> guns, shot_mods m) {
    // The name and guns are moved into the function, which is kept by the attack type and runs
    // long after this call has ended.
    return [kind = std::move(kind), guns = std::move(guns), m](platform::engine& e, unit& u) {
        core::sfx(e, 40, 1);
        for (const gun& g : guns) fire(e, u, kind, u.x + g.dx, u.y + g.dy, 270, m);
        u.set_timer(battle::timer_return, 10);
    };
}

// Missiles from both sides, left first: `count(e, u)` of them 5 frames apart, 15 frames in.
void missiles(platform::engine& e, unit& u, const std::string& kind, int sound) {
    if (u.total_shot <= 0) {
        u.set_timer(battle::timer_return, 10);
        return;
    }
    core::sfx(e, sound, 1);
    u.total_shot -= 1;
    // Tested after the count drops, so an even count starts on the left: from 2, the first missile
    // leaves 1 and goes to x - 20, the second leaves 0 and goes to x + 20. An odd count would
    // start on the right.
    const bool even = static_cast<int>(u.total_shot) % 2 == 0;
    fire(e, u, kind, u.x + (even ? 20 : -20), u.y, 270, {.speed = 0.5});
    u.set_timer(timer_attack_step, 5);
}

void add_boss(platform::engine& e, const std::string& kind, double idle_rate, std::vector<std::string> patterns) {
    e.types.add<boss_idle>("cha_" + kind + "_idle", "cha_e_gen_idle", idle_rate, std::move(patterns));
}
// Without a step, timer 1 falls through to the generic attack handler.
void add_attack(platform::engine& e, const std::string& name, attack_fn start, attack_fn step = {}) {
    e.types.add<boss_attack>(name, "cha_e_gen_atk", std::move(start), std::move(step));
}

}  // namespace

void install_bosses_ac(platform::engine& e) {
    add_boss(e, "e_a_boss_bobofat", rate, {"e_pat_boss_evafreeroam"});
    // Here the projectile's own `total_shot` is set to 1; the next boss fires the same kind with
    // the kind's own count.
    add_attack(e, "cha_e_a_boss_bobofat_atk", volley("shot_bobathin", {{0, 0}}, {.speed = 0.5, .total_shot = 1}));

    add_boss(e, "e_a_boss_bobothin", rate, {"e_pat_boss_evalerp"});
    add_attack(e, "cha_e_a_boss_bobothin_atk", volley("shot_bobathin", {{0, 0}}, {.speed = 0.5}));

    add_boss(e, "e_a_boss_2s", rate, evade_and_hop);
    add_attack(e, "cha_e_a_boss_2s_atk", volley("shot_bullet_enemy", {{30, -20}, {-30, -20}}, {.speed = 0.5}));

    add_boss(e, "e_a_boss_colonel", rate, evade_and_hop);
    add_attack(e, "cha_e_a_boss_colonel_atk", volley("shot_colonel", {{30, -20}, {-30, -20}}, {.speed = 0.6}));

    add_boss(e, "e_c_boss_sis", 0.1, evade_and_hop);
    add_attack(
        e, "cha_e_c_boss_sis_atk",
        [](platform::engine&, unit& u) {
            // Overrides the slow idle rate of 0.1 for the length of the attack.
            u.image_speed = 0.5;
            // Ten bullets 5 frames apart leave at frames 5 to 50; the step at 55 finds none left
            // and arms the return for frame 65.
            u.total_shot = 10;
            u.set_timer(timer_attack_step, 5);
        },
        [](platform::engine& e, unit& u) {
            if (u.total_shot <= 0) {
                u.set_timer(battle::timer_return, 10);
                return;
            }
            core::sfx(e, 39, 2);
            u.total_shot -= 1;
            // Spreads the bullets from 32 left of the boss to its own x.
            const double dx = static_cast<double>(e.rng.irandom_range(-32, 0));
            fire(e, u, "shot_bullet_enemy", u.x + dx, u.y, 270, {.speed = 0.6, .scale = 0.5, .dmg = 0.6});
            u.set_timer(timer_attack_step, 5);
        });

    // Added directly, since `add_boss` would make a plain `boss_idle` that never sets `my_v2_lvl`.
    e.types.add<leader_idle>("cha_e_c_boss_leader_idle", "cha_e_gen_idle", rate,
                             std::vector<std::string>{"e_pat_boss_evafreeroam"});
    add_attack(
        e, "cha_e_c_boss_leader_atk",
        [](platform::engine& e, unit& u) {
            // Reaching the level exactly already gives the stronger attack of four.
            u.total_shot = core::g(e).mi_lvl < u.my_v2_lvl ? 2 : 4;
            u.set_timer(timer_attack_step, 15);
        },
        [](platform::engine& e, unit& u) { missiles(e, u, "shot_missle_follow", 52); });

    add_boss(e, "e_c_boss_sidekick", rate, evade_and_hop);
    add_attack(
        e, "cha_e_c_boss_sidekick_atk",
        [](platform::engine&, unit& u) {
            u.total_shot = 2;
            // The missiles leave at frames 15 and 20, and the return, armed at 25, comes at 35.
            u.set_timer(timer_attack_step, 15);
        },
        [](platform::engine& e, unit& u) { missiles(e, u, "shot_missle", 52); });
}

}  // namespace enemies
