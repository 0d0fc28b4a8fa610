// The unit base through the frame loop: the damage handler's numbers, flash and HP bar, death
// and its bookkeeping, the eased move, facing, ghosts and the state types found by name.
#include <gtest/gtest.h>

#include "battle/registries.hpp"
#include "battle/battle_fixture.hpp"
#include "platform/audio.hpp"

using namespace test;
using battle::unit;

namespace {

// A kind without states of its own stands on the generic ones.
TEST(BattleUnits, AddChaFindsStatesAndPicturesByNameWithFallbacks) {
    battle_scene s("add_cha", 1, false);
    const std::string kind = s.stateless_kind();
    unit& foe = s.enemy(kind, 240, 200, 5);
    EXPECT_EQ(foe.type->name(), "cha_e_gen_idle");
    EXPECT_EQ(foe.my_obj_atk->name(), "cha_e_gen_atk");
    EXPECT_EQ(foe.my_obj_died->name(), "cha_e_gen_died");
    EXPECT_EQ(foe.my_spr_idle, s.e.sprites.find("spr_cha_" + kind + "_idle"));
    EXPECT_EQ(foe.my_spr_atk, foe.my_spr_idle);  // no attack picture: the idle one
    EXPECT_EQ(foe.image_xscale, 2);
    EXPECT_FALSE(foe.pat_state.has_value());
    EXPECT_EQ(foe.pat_scr, "e_pat_none");
    EXPECT_EQ(foe.pat_form_pos, -4);
    EXPECT_EQ(foe.stat_lvl, 5);
    EXPECT_EQ(foe.current_hp, foe.max_hp);
    EXPECT_GT(foe.max_hp, 0);

    unit& maker = battle::add_cha(s.e, 100, 600, "p_2_3", "ally", 3, 1);
    EXPECT_EQ(maker.type->name(), "cha_p_2_3_idle");  // its own idle variant
    EXPECT_EQ(maker.image_speed, 0.2);
    EXPECT_EQ(maker.my_spr_nobul, s.e.sprites.find("spr_cha_p_2_3_nobul"));
    EXPECT_EQ(maker.formation_x, 100);
    EXPECT_EQ(maker.formation_y, 600);
    EXPECT_EQ(maker.cha_state, battle::cha_state_idle);
    EXPECT_EQ(maker.is_ghost, 0);
    unit& hero = battle::add_cha(s.e, 200, 600, "p_s_bobothin", "ally", 3, 2);
    EXPECT_EQ(hero.type->name(), "cha_p_s_bobothin_idle");
    EXPECT_EQ(hero.image_speed, 0.5);
    EXPECT_EQ(hero.image_speed_idle, 0.5);
}

// Damage 7 at hit value 2: 14 HP off, "14" in red at 1.5, white on 3 of the 5 flash frames.
TEST(BattleUnits, CriticalHitDoublesShowsRedAndFlashes) {
    battle_scene s("crit_hit", 1, false);
    unit& foe = s.enemy("e_a_1s", 240, 300);
    battle_scene::stats(foe, 100, 10, 0, 1);
    s.frames(2);
    const int hits_before = plays_of(s.e, 38);
    foe.hit_value = 2;
    s.hit(foe, 7);
    EXPECT_EQ(foe.dmg_value, 14);  // the doubled value stays in the field
    EXPECT_EQ(foe.current_hp, 86);
    EXPECT_EQ(plays_of(s.e, 38), hits_before + 1);
    auto texts = s.texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->my_text, "14");
    EXPECT_EQ(texts[0]->y, 300 - 64);
    s.canvas->clear();
    s.frames(6);
    int white = 0, plain = 0;
    for (const auto& c : s.canvas->of(foe.sprite_index)) (c.white ? white : plain)++;
    EXPECT_EQ(white, 3);
    EXPECT_EQ(plain, 3);  // two plain flash frames and the first frame after
    EXPECT_EQ(texts[0]->text_color, (platform::colour{255, 0, 0}));
    EXPECT_EQ(texts[0]->font_size, 1.5);
    // The HP bar: 30 frames after the hit, at 86 / 100 of its 32 px.
    bool bar = false;
    for (const auto& r : s.canvas->rects)
        if (r.c == platform::colour{0, 255, 0} && r.y1 == foe.y) bar = bar || std::abs((r.x2 - r.x1) - 0.86 * 32) < 1e-9;
    EXPECT_TRUE(bar);
    auto bars = [&] {
        int n = 0;
        for (const auto& r : s.canvas->rects) n += r.c == platform::colour{64, 64, 64} && r.y1 == foe.y ? 1 : 0;
        return n;
    };
    s.canvas->clear();
    s.frames(24);
    EXPECT_EQ(bars(), 24);  // 30 frames in all
    s.canvas->clear();
    s.frames(1);
    EXPECT_EQ(bars(), 0);

    // A later burn-like hit is doubled too while the hit value is still 2.
    s.hit(foe, 5);
    EXPECT_EQ(foe.current_hp, 76);
}

TEST(BattleUnits, EnemyAtExactlyZeroDiesInTheSameFrame) {
    battle_scene s("enemy_death", 1, false);
    unit& foe = s.enemy("e_a_1s", 240, 300);
    battle_scene::stats(foe, 10, 10, 0, 1);
    s.frames(2);
    const int deaths = plays_of(s.e, 53);
    foe.hit_value = 0;
    s.hit(foe, 10);
    EXPECT_EQ(foe.current_hp, 0);
    EXPECT_EQ(foe.type->name(), "cha_e_gen_died");
    EXPECT_EQ(plays_of(s.e, 53), deaths + 1);
    EXPECT_EQ(s.count("explosion_top"), 1);
    EXPECT_EQ(s.count("efx_screenshake_controller"), 1);
    EXPECT_FALSE(battle::list_has(s.b().enemy_inplay_list, foe.id));
    EXPECT_EQ(s.controller->timer(1), 2);  // the end check, two frames later
    // A dying unit takes no further hits.
    s.hit(foe, 10);
    EXPECT_EQ(foe.current_hp, 0);
    // The flight: gone in its 20th frame.
    const platform::instance_id id = foe.id;
    s.frames(19);
    EXPECT_TRUE(s.e.exists(id));
    s.frames(1);
    EXPECT_FALSE(s.e.exists(id));
}

TEST(BattleUnits, CrewDeathMarksInjuredAndSaves) {
    battle_scene s("crew_death");
    unit* u = s.crew(0);
    ASSERT_NE(u, nullptr);
    s.frames(2);
    u->hit_value = 0;
    s.hit(*u, u->current_hp);
    EXPECT_EQ(u->type->name(), "cha_p_gen_died");
    EXPECT_EQ(u->cha_state, battle::cha_state_dying);
    EXPECT_EQ(core::g(s.e).crew_data_map_list()[0]->injured, 1);
    EXPECT_FALSE(battle::list_has(s.b().cha_inplay_list, u->id));
    EXPECT_EQ(s.controller->timer(1), 1);
    s.frames(1);  // the save is written by the end of the frame
    EXPECT_TRUE(logged(s.e, "GAME SAVED"));
    EXPECT_TRUE(s.dir.has("pcd.gms"));
}

TEST(BattleUnits, LastMemberOfATeamLeavesTheListAndWakesTheDispatcher) {
    battle_scene s("team_death", 1, false);
    battle::ba_globals& b = s.b();
    const int team = b.new_team(), other = b.new_team();
    s.controller->e_team_list_list = {team, other};
    std::vector<unit*> members;
    for (int k = 0; k < 2; ++k) {
        unit& u = s.enemy("e_a_1s", 100 + 100 * k, 200);
        battle_scene::stats(u, 5, 1, 0, 1);
        u.my_team_mem_list = team;
        u.my_team_list_list = s.controller->id;
        u.my_ba_controller = s.controller->id;
        u.pat_state = 8;
        b.teams[team].push_back(u.id);
        members.push_back(&u);
    }
    s.controller->current_active_team = team;
    s.frames(1);
    s.hit(*members[0], 5);
    EXPECT_EQ(b.teams[team].size(), 1u);
    EXPECT_EQ(s.controller->e_team_list_list.size(), 2u);
    EXPECT_EQ(s.controller->timer(2), -1);  // a survivor still flies
    s.hit(*members[1], 5);
    EXPECT_TRUE(b.teams[team].empty());
    EXPECT_EQ(s.controller->e_team_list_list, std::vector<int>{other});
    EXPECT_EQ(s.controller->timer(2), 1);
    EXPECT_EQ(battle::e_check_team_move_complete(s.e, team), 1);
    EXPECT_EQ(battle::e_check_team_move_complete(s.e, -4), 0);
}

TEST(BattleUnits, EasedMoveReachesItsTargetInSevenFrames) {
    battle_scene s("ease", 1, false);
    unit& foe = s.enemy("e_a_1s", 100, 200);
    s.frames(1);
    battle::cha_set_move_lerp(foe, 200, 200, 0.5);
    EXPECT_EQ(foe.move_lerp_complete, 0);
    s.frames(6);
    EXPECT_EQ(foe.move_lerp_complete, 0);
    s.frames(1);
    EXPECT_EQ(foe.move_lerp_complete, 1);
    EXPECT_EQ(foe.x, 200);
}

TEST(BattleUnits, FacingFollowsTheDirection) {
    struct facing_case {
        double direction;
        bool left;
    } cases[] = {{90, true}, {270, true}, {180, true}, {89, false}, {271, false}, {-90, false}, {0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.direction);
        EXPECT_EQ(battle::faces_left(c.direction), c.left);
    }
    battle_scene s("facing", 1, false);
    unit& foe = s.enemy("e_a_1s", 100, 200);
    foe.set_direction(-90);  // stored as 270: faces left
    battle::cha_change_xscale_according_direction(foe);
    EXPECT_EQ(foe.image_xscale, -2);
    foe.set_direction(89);
    battle::cha_change_xscale_according_direction(foe);
    EXPECT_EQ(foe.image_xscale, 2);
}

TEST(BattleUnits, GhostExpiresWithoutInjury) {
    battle_scene s("ghost");
    auto& records = core::g(s.e).crew_data_map_list();
    records[0]->cha_prefix = "p_g_2";
    unit& g = battle::add_cha(s.e, 300, 700, "p_g_2", "ally", 5, 0);
    g.my_crew_i = 0;
    s.b().cha_inplay_list.push_back(g.id);
    EXPECT_EQ(g.is_ghost, 1);
    EXPECT_GE(g.timer(11), 120 * 30);
    EXPECT_LE(g.timer(11), 180 * 30);
    g.set_timer(11, 1);
    const double injured = records[0]->injured;
    s.frames(1);
    EXPECT_EQ(g.type->name(), "cha_p_gen_died_ghost");
    EXPECT_FALSE(battle::list_has(s.b().cha_inplay_list, g.id));
    EXPECT_EQ(records[0]->injured, injured);
    EXPECT_EQ(s.controller->timer(1), 1);
    // It fades with its animation at rate 0.5 and is gone.
    const platform::instance_id id = g.id;
    s.frames(20);
    EXPECT_FALSE(s.e.exists(id));
}

}  // namespace
