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
    u.sprite_index = u.my_spr_idle;
    u.image_speed = u.image_speed_idle;
    u.bullet_left = 1;
}

void begin_dive(platform::engine& e, battle::unit& u, int shake) {
    core::sfx(e, snd_dive, sound_priority);
    u.pat_state = 5;
    u.pat_timer = shake;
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
    u.sprite_index = u.my_spr_nobul;
    u.bullet_left -= 1;
}

// ---------------------------------------------------------------- divers

diver_idle::diver_idle(diver_kind k, double rate) : once_a_pass_idle(drill_patterns, rate), kind_(k) {}

void diver_idle::attack(platform::engine& e, battle::unit& u) const {
    begin_dive(e, u, diver_shake);
    if (!suicide()) {
        if (battle::shot* s = battle::cha_create_shot(e, u, u.x, u.y - 32, "shot_invi_drill", 270))
            s->follow_creator = 1;
        if (kind_ == diver_kind::claw) u.image_speed = 1;
        return;
    }
    u.col_target = u.my_side == "enemy" ? "cha_player_parent" : "cha_enemy_parent";
    u.set_timer(timer_contact, 1);
    if (kind_ == diver_kind::burning) {
        u.image_speed *= 2;
        u.set_timer(timer_flames, 1);
    }
}

void diver_idle::contact_test(platform::engine& e, battle::unit& u) const {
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
    if (suicide() && k == timer_contact) {
        contact_test(e, u);
    } else if (kind_ == diver_kind::burning && k == timer_flames) {
        battle::fire_ball_burst(e, u.x, u.y - 16, 64, 96);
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
    if (!suicide() && u.my_shot != platform::none && e.exists(u.my_shot)) e.destroy(u.my_shot);
    u.my_shot = platform::none;
}

// ---------------------------------------------------------------- themes c and d

namespace {
shooter_row bullets(std::vector<std::string> patterns, const char* kind, std::vector<shooter_row::shot_at> at,
                    double plain_speed = 0) {
    return {std::move(patterns), 40, std::move(at), plain_speed > 0 ? 0 : 0.5, plain_speed, false, kind};
}
}  // namespace

void install_theme_cd(platform::engine& e) {
    const std::vector<std::string> rush = {"e_pat_rush_cross_x", "e_pat_rush_topdown"};
    auto with = [](std::vector<std::string> v, const char* last) {
        v.emplace_back(last);
        return v;
    };
    shooter_row d_2s = bullets({"e_pat_d_2s_top_zigzag", "e_pat_missle_topdown_zigzag", "e_pat_d_2s_hori_zigzag"},
                               "shot_bullet_enemy_d", {{20, -20, 285}, {-20, -20, 255}});
    d_2s.rate = 0.1;
    const std::pair<const char*, shooter_row> shooters[] = {
        {"e_c_1s", bullets({"e_pat_2s_hori", "e_pat_c_1s_v", "e_pat_c_1s_top_down"}, "shot_bullet_enemy",
                           {{10, -20, 270}})},
        {"e_c_r1s", bullets(with(rush, "e_pat_rush_hori"), "shot_bullet_enemy", {{0, 0, 270}}, 8)},
        {"e_d_1s", bullets({"e_pat_t_curve_in_uturn", "e_pat_t_cross_x", "e_pat_t_enter_circle"},
                           "shot_bullet_enemy_d", {{0, 0, 270}})},
        {"e_d_r1s", bullets(with(rush, "e_pat_d_r1s_2cricle"), "shot_bullet_enemy_d", {{0, 0, 270}}, 8)},
        {"e_d_b1s", bullets({"e_pat_b_b1s_scatter", "e_pat_b_b1s_star", "e_pat_b_b1s_2tri"}, "shot_bullet_enemy_d",
                            {{0, 0, 270}})},
        {"e_d_2s", d_2s},
    };
    for (const auto& [kind, row] : shooters)
        e.types.add<shooter_idle>(std::string("cha_") + kind + "_idle", "cha_e_gen_idle", row);
    e.types.add<bomber_idle>("cha_e_c_bomb_idle", "cha_e_gen_idle");
    e.types.add<diver_idle>("cha_e_c_drill_idle", "cha_e_gen_idle", diver_kind::drill, 0.5);
    e.types.add<diver_idle>("cha_e_c_suicide_idle", "cha_e_gen_idle", diver_kind::suicide, 0.5);
    e.types.add<diver_idle>("cha_e_d_suicide_idle", "cha_e_gen_idle", diver_kind::burning, 0.5);
    e.types.add<diver_idle>("cha_e_d_claw_idle", "cha_e_gen_idle", diver_kind::claw, 0.1);
    e.types.add<listed_idle>("cha_e_d_shield_idle", "cha_e_gen_idle", shield_patterns(), 0.1);
}

}  // namespace enemies
