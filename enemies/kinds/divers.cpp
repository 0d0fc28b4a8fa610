/*
 * Gives these enemies one attack per pass. The attack tick asks whether the unit may fire, asks
 * again later while refused, and calls the kind's attack once granted; the pass reset then
 * restores the idle look and one bullet. The bomber fires a shot, while a diver enters pattern
 * state 5 with a shake timer. Drill and claw divers carry a hit area along, and suicide divers
 * test for contact frame by frame and blow up on a hit.
 */
#include "enemies/kinds/divers.hpp"

#include "battle/ba_globals.hpp"
#include "battle/controllers/ba_controller_parent.hpp"
#include "battle/shots/shot_kind.hpp"
#include "battle/shots/shot_parent.hpp"
#include "battle/units/cha_parent.hpp"
#include "core/sound.hpp"
#include "enemies/patterns/framework.hpp"

namespace enemies {

namespace {
constexpr int sound_priority = 1;
constexpr int snd_dive = 52;
constexpr int snd_bomb = 44;
constexpr int snd_blast = 43;
constexpr int diver_shake = 30;
constexpr int timer_flames = 2;
constexpr int timer_contact = 3;

const std::vector<std::string> drill_patterns = {"e_pat_c_drill_v", "e_pat_c_drill_3x3"};

// The first living unit of `family` that `u`'s shape overlaps, or null.
platform::instance* touched(platform::engine& e, const battle::unit& u, const std::string& family) {
    // Walks a snapshot of ids and looks each one up again, so an instance that has gone since then
    // gives null and is passed over.
    for (platform::instance_id id : e.snapshot(e.types.find(family))) {
        platform::instance* o = e.get(id);
        if (o && !battle::is_died(e, *o) && e.overlaps(u, *o)) return o;
    }
    return nullptr;
}
}  // namespace

void once_a_pass_idle::timer(platform::engine& e, platform::instance& self, int k) const {
    if (k != timer_attack_tick) {
        listed_idle::timer(e, self, k);
        return;
    }
    auto& u = self.as<battle::unit>();
    if (!u.pat_state) {  // parked: the tick ends here
        u.set_timer(timer_attack_tick, 0);
        return;
    }
    // Any result but 1 is a refusal. The tick is then armed again, so the unit keeps asking every
    // stat_spd frames until it is granted or pat_state falls to 0.
    if (battle::cha_enemy_shoot_odd(e, u) != 1) {
        u.set_timer(timer_attack_tick, u.stat_spd);
        return;
    }
    attack(e, u);
}

void once_a_pass_idle::user(platform::engine& e, platform::instance& self, int n) const {
    listed_idle::user(e, self, n);
    if (n != user_pass_reset) return;
    auto& u = self.as<battle::unit>();
    // Attacks change the picture and its speed. Setting both afresh keeps the burning diver's
    // doubled rate from building up pass after pass.
    u.sprite_index = u.my_spr_idle;
    u.image_speed = u.image_speed_idle;
    u.bullet_left = 1;
}

void begin_dive(platform::engine& e, battle::unit& u, int shake) {
    core::sfx(e, snd_dive, sound_priority);
    u.pat_state = 5;
    u.pat_timer = shake;
    // Stops the unit with its heading already down; the position stored next is the centre for the
    // shake.
    u.motion_set(270, 0);
    u.pat_check_x = u.x;
    u.pat_check_y = u.y;
    u.sprite_index = u.my_spr_atk;
    battle::ba(e).m_shot_rdy -= 1;
    u.bullet_left -= 1;
}

// ---------------------------------------------------------------- bomber

bomber_idle::bomber_idle()
    : once_a_pass_idle({"e_pat_t_hori_zigzag", "e_pat_c_bomb_3x3", "e_pat_c_bomb_3x3_back"}) {}

void bomber_idle::attack(platform::engine& e, battle::unit& u) const {
    core::sfx(e, snd_bomb, sound_priority);
    battle::cha_create_shot(e, u, u.x, u.y, "shot_c_bomb", 270);
    battle::ba(e).m_shot_rdy -= 1;
    // This picture stays until the pass reset in user puts the idle one back.
    u.sprite_index = u.my_spr_nobul;
    u.bullet_left -= 1;
}

// ---------------------------------------------------------------- divers

diver_idle::diver_idle(diver_kind k, double rate) : once_a_pass_idle(drill_patterns, rate), kind_(k) {}

void diver_idle::attack(platform::engine& e, battle::unit& u) const {
    begin_dive(e, u, diver_shake);
    if (!suicide()) {
        // The hit area starts 32 px above the centre and follows the diver. If no shot is made,
        // the dive goes on without one.
        if (battle::shot* s = battle::cha_create_shot(e, u, u.x, u.y - 32, "shot_invi_drill", 270))
            s->follow_creator = 1;
        if (kind_ == diver_kind::claw) u.image_speed = 1;
        return;
    }
    // The target family depends on the unit's own side, so a diver that fights for the crew looks
    // for enemies instead.
    u.col_target = u.my_side == "enemy" ? "cha_player_parent" : "cha_enemy_parent";
    u.set_timer(timer_contact, 1);
    if (kind_ == diver_kind::burning) {
        u.image_speed *= 2;
        u.set_timer(timer_flames, 1);
    }
}

void diver_idle::contact_test(platform::engine& e, battle::unit& u) const {
    // A miss arms the test for the next frame. A hit does not, because the diver is destroyed at
    // the end of this method.
    if (!touched(e, u, u.col_target)) {
        u.set_timer(timer_contact, 1);
        return;
    }
    core::sfx(e, snd_blast, sound_priority);
    // Made on the diver's centre: enemy pictures are centred on the unit's position, so the
    // blast reaches the unit it touched.
    const double x = u.x, y = u.y;
    if (battle::shot* blast = battle::explode(e, u, x, y, 2)) {
        platform::instance& cloud = e.create("efx_explosion_mushroom", x, y);
        cloud.depth = blast->depth - 1;
        cloud.image_speed = 0.5;
        cloud.image_xscale = cloud.image_yscale = 2;
    }
    battle::cha_post_die_routine(e, u);
    e.destroy(u);
}

void diver_idle::timer(platform::engine& e, platform::instance& self, int k) const {
    auto& u = self.as<battle::unit>();
    // Timer 3 belongs to both suicide kinds and timer 2 to the burning one alone; for other kinds
    // these numbers go on to the base class.
    if (suicide() && k == timer_contact) {
        contact_test(e, u);
    } else if (kind_ == diver_kind::burning && k == timer_flames) {
        battle::fire_ball_burst(e, u.x, u.y - 16, 64, 96);
        // Flames repeat each frame until pat_state is 0; the next dive starts them again through
        // attack.
        if (u.pat_state) u.set_timer(timer_flames, 1);
    } else {
        once_a_pass_idle::timer(e, self, k);
    }
}

void diver_idle::user(platform::engine& e, platform::instance& self, int n) const {
    once_a_pass_idle::user(e, self, n);
    // A new pass: the last dive's contact test is over.
    if (n == user_pass_reset && suicide()) self.set_timer(timer_contact, 0);
}

void diver_idle::destroy(platform::engine& e, platform::instance& self) const {
    once_a_pass_idle::destroy(e, self);
    auto& u = self.as<battle::unit>();
    // The hit area must not outlive its diver, and the exists test covers a shot that has already
    // gone.
    if (!suicide() && u.my_shot != platform::none && e.exists(u.my_shot)) e.destroy(u.my_shot);
    u.my_shot = platform::none;
}

}  // namespace enemies
