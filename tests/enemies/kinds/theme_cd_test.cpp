// The kinds of the third and fourth themes: their lists as the dispatcher reads them, the bomber's
// one bomb a pass, the drill area the driller and the claw carry, and the suicide divers.
#include <gtest/gtest.h>

#include "battle/battle_fixture.hpp"
#include "battle/registries.hpp"
#include "battle/units/add_cha.hpp"
#include "battle/controllers/normal_battle.hpp"
#include "core/particles_controller.hpp"
#include "enemies/patterns/framework.hpp"
#include "platform/particles.hpp"

using namespace test;
using battle::unit;

namespace {

const std::vector<std::string> drill = {"e_pat_c_drill_v", "e_pat_c_drill_3x3"};
const std::vector<std::string> shields = {"e_pat_shield_hori_line", "e_pat_shield_2rec", "e_pat_shield_centre"};

// A team of two of `kind`, dispatched by the battle's own dispatcher twelve times: each time
// every member flies the entry (draw mod length) of its list, from state 0 at its place.
TEST(ThemeCD, EachKindFliesItsListEntryDrawModLength) {
    struct row {
        const char* kind;
        std::vector<std::string> list;
        double rate;
    };
    const row cases[] = {
        {"e_c_1s", {"e_pat_2s_hori", "e_pat_c_1s_v", "e_pat_c_1s_top_down"}, 0.5},
        {"e_c_r1s", {"e_pat_rush_cross_x", "e_pat_rush_topdown", "e_pat_rush_hori"}, 0.5},
        {"e_c_bomb", {"e_pat_t_hori_zigzag", "e_pat_c_bomb_3x3", "e_pat_c_bomb_3x3_back"}, 0.5},
        {"e_c_drill", drill, 0.5},
        {"e_c_suicide", drill, 0.5},
        {"e_d_1s", {"e_pat_t_curve_in_uturn", "e_pat_t_cross_x", "e_pat_t_enter_circle"}, 0.5},
        {"e_d_r1s", {"e_pat_rush_cross_x", "e_pat_rush_topdown", "e_pat_d_r1s_2cricle"}, 0.5},
        {"e_d_b1s", {"e_pat_b_b1s_scatter", "e_pat_b_b1s_star", "e_pat_b_b1s_2tri"}, 0.5},
        {"e_d_2s", {"e_pat_d_2s_top_zigzag", "e_pat_missle_topdown_zigzag", "e_pat_d_2s_hori_zigzag"}, 0.1},
        {"e_d_suicide", drill, 0.5},
        {"e_d_claw", drill, 0.1},
        {"e_d_shield", shields, 0.1},
    };
    normal_battle s("cd_dispatch", "01pla1", 1);
    battle::ba_normal_mi_data& c = s.c();
    for (const row& r : cases) {
        SCOPED_TRACE(r.kind);
        const int team = s.b().new_team();
        std::vector<unit*> members;
        for (int i = 0; i < 2; ++i) {
            unit& u = battle::add_cha(s.e, -500, -500, r.kind, "enemy", 1, -4);
            u.my_ba_controller = u.my_team_list_list = c.id;
            u.my_team_mem_list = team;
            s.b().team(team)->push_back(u.id);
            members.push_back(&u);
        }
        EXPECT_EQ(members[0]->type->name(), std::string("cha_") + r.kind + "_idle");
        EXPECT_EQ(members[0]->type->parent()->name(), "cha_e_gen_idle");
        EXPECT_EQ(members[0]->image_speed_idle, r.rate);
        EXPECT_EQ(members[0]->image_speed, r.rate);
        EXPECT_EQ(members[0]->pat_list, r.list);
        c.e_team_list_list = {team};
        c.current_active_team = -4;
        for (int pass = 0; pass < 12; ++pass) {
            platform::random ahead = s.e.rng;
            const int draw = static_cast<int>(ahead.irandom(5));
            c.type->timer(s.e, c, 2);
            for (int i = 0; i < 2; ++i) {
                EXPECT_EQ(members[i]->pat_scr, r.list[draw % r.list.size()]) << "draw " << draw;
                EXPECT_EQ(members[i]->pat_form_pos, i);
                EXPECT_EQ(members[i]->pat_state, 0);
            }
            for (unit* u : members) enemies::e_pat_ba_exit_rountine(s.e, *u);
        }
        for (unit* u : members) s.e.destroy(*u);
    }
}

struct cd_scene : battle_scene {
    explicit cd_scene(const std::string& name, bool crew = false) : battle_scene(name, 1, crew) {
        controller->set_timer(3, 0);  // no refill of the pool
        b().m_shot_rdy = 1000;
    }
    unit& ready(const std::string& kind, double x, double y) {
        unit& u = enemy(kind, x, y);
        stats(u, 100000, 1, 0, 1);
        u.stat_atk_odd = 100;
        u.stat_spd = 10;
        return u;
    }
    // Holding in place on a long count of a drill pattern, its attack tick due next frame.
    unit& hovering(const std::string& kind, double x, double y) {
        unit& u = ready(kind, x, y);
        battle::set_pattern(e, u, "e_pat_c_drill_v");
        u.pat_state = 9;
        u.pat_timer = 1000;
        u.motion_set(270, 0);
        u.set_timer(1, 1);
        return u;
    }
    unit* first_crew() {
        const auto crew = e.snapshot(e.types.find("cha_player_parent"));
        return crew.empty() ? nullptr : e.find<unit>(crew.front());
    }
};

// Through whole passes of each of its patterns: one bomb, the no-bomb picture from the bomb to
// the next pass, and a bomb again on the next pass.
TEST(ThemeCD, TheBomberDropsOneBombAPass) {
    for (const char* pattern : {"e_pat_t_hori_zigzag", "e_pat_c_bomb_3x3", "e_pat_c_bomb_3x3_back"}) {
        SCOPED_TRACE(pattern);
        cd_scene s(std::string("bomber_") + pattern);
        unit& u = s.ready("e_c_bomb", -500, -500);
        ASSERT_NE(u.my_spr_nobul, u.my_spr_idle);
        const platform::instance_id id = u.id;
        for (int pass = 1; pass <= 2; ++pass) {
            SCOPED_TRACE(pass);
            s.e.thaw(u);
            battle::set_pattern(s.e, u, pattern);
            u.pat_form_pos = 0;
            u.pat_state = 0;
            const int bombs = plays_of(s.e, 44);
            const double pool = s.b().m_shot_rdy;
            s.frames(1);
            EXPECT_EQ(u.sprite_index, u.my_spr_idle) << "the pass reset";
            bool dropped = false;
            for (int f = 0; f < 3000 && u.pat_state; ++f) {
                const int made = s.count("shot_c_bomb");
                s.frames(1);
                ASSERT_TRUE(s.e.exists(id));
                if (s.count("shot_c_bomb") > made) {
                    ASSERT_FALSE(dropped) << "a second bomb in one pass";
                    dropped = true;
                    const battle::shot* bomb = nullptr;
                    for (platform::instance* i : s.e.all_instances())
                        if (i->type->name() == "shot_c_bomb") bomb = &i->as<battle::shot>();
                    EXPECT_EQ(bomb->direction(), 270);
                }
                if (dropped) EXPECT_EQ(u.sprite_index, u.my_spr_nobul);
            }
            EXPECT_FALSE(u.pat_state.has_value()) << "parked at the end of the pass";
            EXPECT_TRUE(dropped);
            EXPECT_EQ(plays_of(s.e, 44), bombs + 1);
            EXPECT_EQ(s.b().m_shot_rdy, pool - 1);
            int flashes = 0;
            for (platform::instance* i : s.e.all_instances()) flashes += i->sprite_index == s.e.sprites.find_number(120);
            EXPECT_EQ(flashes, 0) << "no flash for a bomb";
        }
    }
}

// The driller and the claw: the dive carries an invisible drill area that rides 32 px above the
// unit, drawn at opacity 0 (so it is placed in the draw phase), and goes with the unit when it
// is shot down.
TEST(ThemeCD, DrillersCarryTheirDrillAreaAndLoseItWhenShotDown) {
    for (const char* kind : {"e_c_drill", "e_d_claw"}) {
        SCOPED_TRACE(kind);
        cd_scene s(std::string("drill_") + kind);
        unit& u = s.hovering(kind, 240, 200);
        const int dives = plays_of(s.e, 52);
        s.frames(1);
        ASSERT_EQ(u.pat_state, 5);
        EXPECT_EQ(plays_of(s.e, 52), dives + 1);
        EXPECT_EQ(s.b().m_shot_rdy, 999);
        EXPECT_EQ(u.bullet_left, 0);
        EXPECT_EQ(u.timer(1), -1);
        EXPECT_EQ(u.image_speed, std::string(kind) == "e_d_claw" ? 1 : 0.5);
        ASSERT_EQ(s.count("shot_invi_drill"), 1);
        battle::shot& area = s.e.first("shot_invi_drill")->as<battle::shot>();
        const platform::instance_id area_id = area.id;
        EXPECT_EQ(area.follow_creator, 1);
        EXPECT_EQ(area.image_alpha, 0);
        EXPECT_TRUE(area.visible);
        EXPECT_EQ(area.direction(), 270);
        s.frames(40);  // through the shake into the dive
        ASSERT_EQ(u.pat_state, 6);
        EXPECT_EQ(area.x, u.x);
        EXPECT_EQ(area.y, u.y - 32);
        battle_scene::stats(u, 1, 1, 0, 1);
        s.hit(u, 10);
        EXPECT_FALSE(s.e.exists(area_id)) << "gone with the unit at once";
    }
}

int particles_now(platform::engine& e) {
    return platform::particles(e).count(core::part_globals(e).P_System);
}

// A suicide diver above a crew unit and one on top of it (touching during its shake): each
// explodes on the frame after its shape first overlaps the crew unit, with the blast and the
// mushroom, and its end counts as its death without a flight or a damage number.
TEST(ThemeCD, SuicideDiversExplodeOnTheirFirstTouchAndCountAsDead) {
    for (const char* kind : {"e_c_suicide", "e_d_suicide"})
        for (const double above : {150.0, 0.0}) {
            SCOPED_TRACE(std::string(kind) + (above > 0 ? " above" : " on top"));
            cd_scene s(std::string("suicide_") + kind + (above > 0 ? "_above" : "_on"), true);
            unit* crew = s.first_crew();
            ASSERT_NE(crew, nullptr);
            const double crew_hp = crew->current_hp;
            unit& u = s.hovering(kind, crew->x, crew->y - above);
            const platform::instance_id id = u.id;
            const int blasts = plays_of(s.e, 43);
            s.frames(1);
            ASSERT_EQ(u.pat_state, 5);
            EXPECT_EQ(u.col_target, "cha_player_parent");
            EXPECT_EQ(s.count("shot_invi_drill"), 0);
            if (std::string(kind) == "e_d_suicide") EXPECT_EQ(u.image_speed, 1) << "the rate doubles";
            double x = u.x, y = u.y;
            bool touching = false;
            int f = 0;
            for (; f < 120 && s.e.exists(id); ++f) {
                touching = s.e.overlaps(u, *crew);
                x = u.x;
                y = u.y;
                s.frames(1);
                if (s.e.exists(id)) ASSERT_FALSE(touching) << "still there a frame after touching";
            }
            ASSERT_FALSE(s.e.exists(id));
            ASSERT_TRUE(touching);
            if (above == 0) EXPECT_EQ(f, 1) << "during the shake";
            EXPECT_EQ(plays_of(s.e, 43), blasts + 1);
            ASSERT_EQ(s.count("shot_explosion_top"), 1);
            const battle::shot& blast = s.e.first("shot_explosion_top")->as<battle::shot>();
            EXPECT_EQ(blast.x, x);
            EXPECT_EQ(blast.y, y);
            EXPECT_EQ(blast.image_xscale, 2);
            EXPECT_EQ(blast.image_yscale, 2);
            const platform::instance* cloud = s.e.first("efx_explosion_mushroom");
            ASSERT_NE(cloud, nullptr);
            EXPECT_EQ(cloud->x, x);
            EXPECT_EQ(cloud->y, y);
            EXPECT_EQ(cloud->depth, blast.depth - 1);
            EXPECT_EQ(cloud->image_speed, 0.5);
            EXPECT_EQ(cloud->image_xscale, 2);
            const auto& inplay = s.b().enemy_inplay_list;
            EXPECT_EQ(std::find(inplay.begin(), inplay.end(), id), inplay.end());
            EXPECT_EQ(s.count("cha_e_gen_died"), 0) << "no death flight";
            for (const auto* t : s.texts()) EXPECT_NE(t->x, x) << "no damage number of its own";
            s.frames(8);  // the blast grows over its frames
            EXPECT_LT(crew->current_hp, crew_hp) << "the blast struck the crew unit";
        }
}

// Without a crew unit in its way a suicide diver falls through the bottom and is parked, still
// in play; the burning one trails 5 flame particles a frame from its dive until it is parked.
TEST(ThemeCD, AMissingSuicideDiverIsParkedAndItsFlamesStop) {
    for (const char* kind : {"e_c_suicide", "e_d_suicide"}) {
        SCOPED_TRACE(kind);
        cd_scene s(std::string("suicide_miss_") + kind);
        const bool burns = std::string(kind) == "e_d_suicide";
        unit& u = s.hovering(kind, 240, 200);
        u.set_timer(1, 0);
        s.frames(5);
        EXPECT_EQ(particles_now(s.e), 0) << "no flames before the dive";
        u.set_timer(1, 1);
        s.frames(1);
        ASSERT_EQ(u.pat_state, 5);
        EXPECT_EQ(particles_now(s.e), 0);
        s.frames(1);
        EXPECT_EQ(particles_now(s.e), burns ? 5 : 0);
        s.frames(1);
        EXPECT_EQ(particles_now(s.e), burns ? 10 : 0);
        for (int f = 0; f < 200 && u.pat_state; ++f) s.frames(1);
        EXPECT_FALSE(u.pat_state.has_value());
        EXPECT_EQ(u.x, -500);
        const auto& inplay = s.b().enemy_inplay_list;
        EXPECT_NE(std::find(inplay.begin(), inplay.end(), u.id), inplay.end());
        s.frames(20);
        EXPECT_EQ(particles_now(s.e), 0) << "the flames stopped when it was parked";
    }
}

}  // namespace
