/*
 * Runs thrown bombs on three timers: one changes the scale every frame, one reverses that change
 * halfway, and one calls the virtual `burst` and then removes the bomb. Derived kinds keep this
 * flight and replace only starting values and the burst. Their bursts choose a random start angle
 * and leave the spacing of the new shots to a shared ring helper.
 */
#include "battle/shots/bombs.hpp"

#include <cmath>

#include "battle/shots/shot_kind.hpp"
#include "battle/units/cha_parent.hpp"
#include "core/effects_splash.hpp"
#include "core/sound.hpp"

namespace battle {

namespace {

constexpr int snd_explode = 43;
constexpr int snd_ice = 53;
constexpr int snd_missile = 52;
constexpr int timer_swell = 1, timer_turn = 2, timer_burst = 3;

// `total_shot` shots of `kind` from the bomb, evenly spread from `r_angle`; each gets `arm`.
template <class F>
void burst_ring(platform::engine& e, shot& s, const char* kind, F arm) {
    const int n = static_cast<int>(s.total_shot);
    // Leaving on zero also protects the division below. With 3 shots and a start of 30 the
    // directions are 30, 150 and 270.
    if (n <= 0) return;
    s.a_incr = 360.0 / n;
    const platform::instance_id id = s.id;
    for (int i = 0; i < n; ++i) {
        // Making a shot may end the bomb, so it is looked up by id each time round.
        auto* me = e.find<shot>(id);
        if (!me) return;
        if (shot* made = cha_create_shot(e, *me, me->x, me->y, kind, me->r_angle + i * me->a_incr)) arm(*me, *made);
    }
}

}  // namespace

void shot_bomb_kind::create(platform::engine& e, platform::instance& self) const {
    auto& s = self.as<shot>();
    own_picture(e, s);
    s.set_speed(15);
    s.image_xscale = s.image_yscale = 2;
    s.size_change = 0.3;
    s.set_timer(timer_swell, 1);
    s.set_timer(timer_turn, 10);
    s.set_timer(timer_burst, 20);
}

void shot_bomb_kind::user(platform::engine& e, platform::instance& self, int n) const {
    shot_parent::user(e, self, n);
    // The angle is set after the base has handled setup, so the base cannot overrule it.
    if (n == user_setup) self.image_angle = row_.turned ? self.direction() : 0;
}

void shot_bomb_kind::timer(platform::engine& e, platform::instance& self, int k) const {
    auto& s = self.as<shot>();
    if (k == timer_swell) {
        // Ten steps of 0.3 take the scale from 2 to about 5, and the reversed sign brings it back
        // by the burst.
        s.image_xscale += s.size_change;
        s.image_yscale += s.size_change;
        s.set_timer(timer_swell, 1);
    } else if (k == timer_turn) {
        s.size_change = -s.size_change;
    } else if (k == timer_burst) {
        const platform::instance_id id = s.id;
        burst(e, s);
        // The burst may already have removed the bomb, so the saved id is checked before `s` is
        // used again.
        if (e.exists(id)) e.destroy(s);
    }
}

void shot_bomb_kind::burst(platform::engine& e, shot& s) const {
    core::sfx(e, snd_explode, 1);
    if (row_.nuke)
        nuke_blast(e, s, s.x, s.y);
    else
        explode(e, s, s.x, s.y, row_.blast_scale);
}

void shot_bullet_ice_dropburst::create(platform::engine& e, platform::instance& self) const {
    shot_bomb_kind::create(e, self);
    self.as<shot>().total_shot = 3;
}

void shot_bullet_ice_dropburst::burst(platform::engine& e, shot& s) const {
    core::sfx(e, snd_ice, 1);
    s.r_angle = static_cast<double>(e.rng.irandom_range(0, 90));
    burst_ring(e, s, "shot_ice_shard",
               [](shot& me, shot& shard) { shot_add_stat(shard, "def_down", 90, std::floor(me.stat_atk * 0.1)); });
}

void shot_metal_ball::create(platform::engine& e, platform::instance& self) const {
    // The base must run first, as it would reset the scale to 2. The growth of 0.3 is kept, so the
    // ball swells from 1 to about 4 and back.
    shot_bomb_kind::create(e, self);
    auto& s = self.as<shot>();
    s.set_speed(15);
    s.image_xscale = s.image_yscale = 1;
    s.total_shot = 2;
    s.set_timer(timer_burst, 20);
}

void shot_metal_ball::burst(platform::engine& e, shot& s) const {
    core::sfx(e, snd_missile, 2);
    s.r_angle = static_cast<double>(e.rng.irandom_range(-20, 20));
    // Two missiles leave in opposite directions: a start of 10 sends them at 10 and 190.
    burst_ring(e, s, "shot_missle", [](shot&, shot&) {});
}

void install_bombs(platform::engine& e) {
    e.types.add<shot_bomb_kind>("shot_bomb", "shot_parent", bomb_row{1.5, false, false});
    e.types.add<shot_bomb_kind>("shot_bomb_red", "shot_parent", bomb_row{2, false, false});
    e.types.add<shot_bomb_kind>("shot_bomb_nuke", "shot_parent", bomb_row{3, true, true});
    // The ring kinds replace `burst`, so of their default row only `turned` has an effect, and it
    // keeps them upright.
    e.types.add<shot_bullet_ice_dropburst>("shot_bullet_ice_dropburst", "shot_parent", bomb_row{});
    e.types.add<shot_metal_ball>("shot_metal_ball", "shot_parent", bomb_row{});
}

}  // namespace battle
