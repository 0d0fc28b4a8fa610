/*
 * Heals neighbours or fires volleys on the frame an attack starts, and registers the attack types
 * that do so. The install function fills a row of settings per attack and hands it to a shared
 * class, so most attacks of a crew differ by data alone; the five-missile series is a timeline
 * instead. When an attack begins, create runs the base class's create, acts once from its row and
 * sets timer_return to end the attack. The row is const and belongs to the attack type, so
 * whatever changes during an attack has to live on the unit or the shot.
 */
#include "battle/crew_attacks/healers_missiles.hpp"

#include "battle/crew_attacks/attack_steps.hpp"
#include "battle/shots/shot_parent.hpp"
#include "battle/units/status_effects.hpp"
#include "core/sound.hpp"

namespace battle {

namespace {

constexpr int snd_heal = 62;
constexpr int snd_missile = 52;
constexpr int snd_ball = 40;
constexpr double bonus_frames = 120;

}  // namespace

// ---------------------------------------------------------------- healers

void healer_hop::create(platform::engine& e, platform::instance& self) const {
    cha_p_gen_atk::create(e, self);
    auto& u = self.as<unit>();
    cha_set_move_lerp(u, u.x, u.y - 10, 0.7);
    const std::vector<platform::instance_id> my_tar_list = find_adjacent_ally(e, u);
    // The sound needs a neighbour, but the hop above and the return timer below do not: with an
    // empty list the unit still hops and goes back.
    if (!my_tar_list.empty()) core::sfx(e, snd_heal, 2);
    for (platform::instance_id id : my_tar_list) {
        auto* t = e.find<unit>(id);
        // The list holds ids, so each one is looked up afresh; an id that finds no unit, or a dead
        // one, gets neither heal nor bonus.
        if (!t || !t->alive()) continue;
        // The exact heal passes ATK as it stands and does not read row_.heal, so changing that
        // factor in an exact row has no effect.
        if (row_.exact)
            ba_heal_unit_exact(e, *t, u.stat_atk);
        else
            ba_heal_unit(e, *t, u.stat_atk * row_.heal);
        double value = 0;
        switch (row_.from) {
        // This continue acts on the for loop, not the switch: a row without a source moves on to
        // the next neighbour and skips cha_add_stat with its empty status name.
        case bonus_source::none: continue;
        // This source depends on the neighbour: at factor 0.4 a target of speed 10 gets 4 and one
        // of speed 5 gets 2. The two below read the healer's own stats.
        case bonus_source::target_spd: value = t->stat_spd * row_.factor; break;
        case bonus_source::own_def: value = u.stat_def * row_.factor; break;
        case bonus_source::own_atk: value = u.stat_atk * row_.factor; break;
        }
        cha_add_stat(e, id, row_.bonus, bonus_frames, value);
    }
    u.set_timer(timer_return, 1);
}

// ---------------------------------------------------------------- missile crew

void missile_volley::create(platform::engine& e, platform::instance& self) const {
    cha_p_gen_atk::create(e, self);
    auto& u = self.as<unit>();
    core::sfx(e, row_.sound, 2);
    for (const missile_shot& m : row_.shots) {
        shot* s = cha_create_shot(e, u, u.x + m.dx, u.y + m.dy, m.kind, m.dir);
        // A shot that was not created is skipped without ending the volley. Rows with no burst
        // also stop here, so plain and homing missiles keep the speed of their kind.
        if (!s || row_.burst <= 0) continue;
        // The factor is drawn once per ball and multiplies the kind's own speed: a ball of speed
        // 10 leaves at 8 to 10.
        s->set_speed(s->speed() * e.rng.random_range(0.8, 1));
        s->total_shot = row_.burst;
    }
    atk_recoil(u);
    u.set_timer(timer_return, 1);
}

// ---------------------------------------------------------------- registry

void install_healers_missiles(platform::engine& e) {
    const char* base = "cha_p_gen_atk";
    using bs = bonus_source;
    // The first form heals as the old-age form.
    for (const char* k : {"cha_p_9_0_atk", "cha_p_9_1_atk"}) e.types.add<healer_hop>(k, base, healer_row{});
    e.types.add<healer_hop>("cha_p_9_2_atk", base, healer_row{1.5, false, "", bs::none, 0});
    e.types.add<healer_hop>("cha_p_9_3_atk", base, healer_row{1, false, "spd_up", bs::target_spd, 0.4});
    e.types.add<healer_hop>("cha_p_9_4_atk", base, healer_row{1, false, "def_up", bs::own_def, 0.3});
    e.types.add<healer_hop>("cha_p_9_5_atk", base, healer_row{1, true, "atk_up", bs::own_atk, 0.3});
    e.types.add<healer_hop>("cha_p_9_6_atk", base, healer_row{1.8, false, "", bs::none, 0});
    e.types.add<healer_hop>("cha_p_9_7_atk", base, healer_row{1, false, "spd_up", bs::target_spd, 0.7});
    e.types.add<healer_hop>("cha_p_9_8_atk", base, healer_row{1, false, "def_up", bs::own_def, 0.6});
    e.types.add<healer_hop>("cha_p_9_9_atk", base, healer_row{1, false, "atk_up", bs::own_atk, 0.6});

    const missile_shot up{};
    const missile_row p_10_0{snd_missile, {up}};
    // The first form fires as the old-age form.
    for (const char* k : {"cha_p_10_0_atk", "cha_p_10_1_atk"}) e.types.add<missile_volley>(k, base, p_10_0);
    e.types.add<missile_volley>("cha_p_10_2_atk", base,
                                missile_row{snd_missile, {{"shot_missle", 70}, {"shot_missle", 110}}});
    e.types.add<missile_volley>("cha_p_10_3_atk", base, missile_row{snd_ball, {{"shot_metal_ball"}}, 2});
    e.types.add<missile_volley>("cha_p_10_4_atk", base, missile_row{snd_missile, {{"shot_missle_follow"}}});
    e.types.add<missile_volley>(
        "cha_p_10_5_atk", base,
        missile_row{snd_missile, {{"shot_missle", 60}, {"shot_missle", 90}, {"shot_missle", 120}}});
    e.types.add<missile_volley>("cha_p_10_6_atk", base, missile_row{snd_ball, {{"shot_metal_ball"}}, 3});
    e.types.add<missile_volley>(
        "cha_p_10_7_atk", base,
        missile_row{snd_missile, {{"shot_missle_follow", 70, 10, -64}, {"shot_missle_follow", 110, -10, -64}}});
    // Five missiles 3 frames apart, from x - 20 at 130 degrees to x + 20 at 50.
    e.types.add<scripted_atk>("cha_p_10_8_atk", base,
                              atk_timeline{}
                                  .at(0, [](platform::engine&, unit& u) { atk_recoil(u); })
                                  .repeat(5, 1, 3,
                                          [](platform::engine& e, unit& u, int i) {
                                              // Counts down from 5 to 1 as i goes from 0 to 4, so
                                              // the middle missile (i = 2, n = 3) leaves from x
                                              // itself at 90 degrees. The shots fall on frames 1,
                                              // 4, 7, 10 and 13, and the empty step at 16 closes
                                              // the series.
                                              const double n = 5 - i;
                                              core::sfx(e, snd_missile, 2);
                                              cha_create_shot(e, u, u.x + 30 - n * 10, u.y - 100, "shot_missle",
                                                              30 + n * 20);
                                              u.total_shot = n - 1;
                                          })
                                  .at(16, [](platform::engine&, unit&) {})  // the series is over
                                  .return_after(1));
    e.types.add<missile_volley>("cha_p_10_9_atk", base,
                                missile_row{snd_missile,
                                            {{"shot_missle_follow", 60, 10, -90},
                                             {"shot_missle_follow", 90, 0, -90},
                                             {"shot_missle_follow", 120, -10, -90}}});
    e.types.add<missile_volley>("cha_p_10_10_atk", base, missile_row{snd_ball, {{"shot_metal_ball"}}, 4});
}

}  // namespace battle
