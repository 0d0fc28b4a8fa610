#include "enemies/kinds/saber.hpp"

#include "battle/ba_globals.hpp"
#include "battle/controllers/ba_controller_parent.hpp"
#include "battle/shots/shot_parent.hpp"
#include "battle/units/cha_parent.hpp"
#include "core/sound.hpp"
#include "enemies/kinds/turrets.hpp"
#include "enemies/patterns/framework.hpp"

namespace enemies {

namespace {
constexpr int shake_frames = 20;
constexpr int reach_every = 2;
constexpr double reach_below = 32;

bool over_crew(platform::engine& e, const battle::unit& u) {
    const double px = u.x, py = u.y + reach_below;
    for (platform::instance_id id : e.snapshot(e.types.find("cha_player_parent"))) {
        platform::instance* o = e.get(id);
        if (!o || battle::is_died(e, *o)) continue;
        const platform::rect_d b = e.bbox(*o);
        if (px >= b.left && px <= b.right && py >= b.top && py <= b.bottom) return true;
    }
    return false;
}
}  // namespace

saber_idle::saber_idle() : listed_idle({"e_pat_c_drill_v", "e_pat_c_drill_3x3"}) {}

void saber_idle::reach_test(platform::engine& e, battle::unit& u) const {
    if (!over_crew(e, u)) {
        u.set_timer(timer_leave_check, reach_every);
        return;
    }
    core::sfx(e, 49, 1);
    if (battle::shot* s = battle::cha_create_shot(e, u, u.x, u.y, "shot_slash_wave", 270)) {
        s->follow_creator = 1;
        u.my_shot = s->id;
    }
    u.sprite_index = e.sprites.find("spr_cha_e_a_saber_atk_swing");
}

void saber_idle::timer(platform::engine& e, platform::instance& self, int k) const {
    auto& u = self.as<battle::unit>();
    if (k == timer_leave_check) {
        reach_test(e, u);
        return;
    }
    if (k != timer_attack_tick) {
        listed_idle::timer(e, self, k);
        return;
    }
    if (!u.pat_state) {  // parked: the tick ends here
        u.set_timer(timer_attack_tick, 0);
        return;
    }
    if (battle::cha_enemy_shoot_odd(e, u) != 1) {
        u.set_timer(timer_attack_tick, u.stat_spd);
        return;
    }
    core::sfx(e, 52, 1);
    u.pat_state = 5;
    u.pat_timer = shake_frames;
    u.motion_set(270, 0);
    u.pat_check_x = u.x;
    u.pat_check_y = u.y;
    u.sprite_index = u.my_spr_atk;
    u.set_timer(timer_leave_check, shake_frames);
    battle::ba(e).m_shot_rdy -= 1;
    u.bullet_left -= 1;
}

void saber_idle::user(platform::engine& e, platform::instance& self, int n) const {
    listed_idle::user(e, self, n);
    if (n != user_pass_reset) return;
    auto& u = self.as<battle::unit>();
    u.sprite_index = u.my_spr_idle;
    u.image_speed = u.image_speed_idle;
    u.bullet_left = 1;
    u.set_timer(timer_leave_check, 0);  // a new pass: the last dive's reach test is over
}

void saber_idle::destroy(platform::engine& e, platform::instance& self) const {
    listed_idle::destroy(e, self);
    auto& u = self.as<battle::unit>();
    if (u.my_shot != platform::none && e.exists(u.my_shot)) e.destroy(u.my_shot);
    u.my_shot = platform::none;
}

void install_saber(platform::engine& e) { e.types.add<saber_idle>("cha_e_a_saber_idle", "cha_e_gen_idle"); }

}  // namespace enemies
