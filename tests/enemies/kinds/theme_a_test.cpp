// The two first enemy kinds: their pattern lists, and the attack tick with the pool, the parked
// test and the first-sector guard.
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "battle/battle_fixture.hpp"
#include "battle/registries.hpp"
#include "enemies/patterns/framework.hpp"

using namespace test;
using battle::unit;

namespace {

// Puts enemy kinds through single attack ticks in a scene without crew and compares what the frame
// left behind: shots, flashes, sound, pool and the re-armed timer. The scene adds a plain test
// bullet when the registry has no enemy bullet type. A firing test first stops the pool refill,
// gives the unit a pattern state and sets the cleared sectors to 2, then sets timer 1 to 1 and
// runs one frame; the guard test takes these conditions away in turn. The list test fires nothing
// and sends units back and forth between their attack and idle types.
struct theme_a_scene : battle_scene {
    explicit theme_a_scene(const std::string& name) : battle_scene(name, 1, false) {
        // Added only when missing, so a bullet type that is already registered stays in use.
        if (!e.types.find("shot_bullet_enemy")) e.types.add<test_bullet>("shot_bullet_enemy", "shot_parent");
    }
    int bullets() { return count("shot_bullet_enemy"); }
};

TEST(ThemeA, KindsListTheirPatternsInOrderOnEveryReturnToIdle) {
    theme_a_scene s("theme_a_lists");
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"e_a_1s",
         {"e_pat_t_curve_in_uturn", "e_pat_t_top_zigzag", "e_pat_t_hori_zigzag", "e_pat_t_cross_x",
          "e_pat_t_enter_circle"}},
        {"e_a_r1s", {"e_pat_rush_cross_x", "e_pat_rush_topdown", "e_pat_rush_hori"}},
        {"e_a_2s", {"e_pat_2s_v", "e_pat_2s_v_center", "e_pat_2s_hori"}},
        {"e_a_missle", {"e_pat_missle_topdown_zigzag", "e_pat_missle_2side", "e_pat_missle_rec"}},
        {"e_a_shield", {"e_pat_shield_hori_line", "e_pat_shield_2rec", "e_pat_shield_centre"}},
        {"e_b_1s", {"e_pat_b_1s_2tri", "e_pat_b_1s_cross_side", "e_pat_b_1s_zigzag_wide"}},
        {"e_b_2s", {"e_pat_b_2s_2tri", "e_pat_b_2s_mid_diamond", "e_pat_b_2s_cross"}},
        {"e_b_b1s", {"e_pat_b_b1s_scatter", "e_pat_b_b1s_star", "e_pat_b_b1s_2tri"}},
        {"e_b_laser", {"e_pat_2s_v", "e_pat_2s_v_center", "e_pat_2s_hori"}},
        {"e_b_shield", {"e_pat_shield_hori_line", "e_pat_shield_2rec", "e_pat_shield_centre"}},
    };
    for (const auto& [kind, list] : cases) {
        SCOPED_TRACE(kind);
        unit& u = s.enemy(kind, 100, 100);
        // The type name is built from the kind: e_a_1s gives cha_e_a_1s_idle.
        EXPECT_EQ(u.type->name(), std::string("cha_") + kind + "_idle");
        EXPECT_EQ(u.type->parent()->name(), "cha_e_gen_idle");
        EXPECT_EQ(u.image_speed_idle, 0.5);
        EXPECT_EQ(u.pat_list, list);
        // A list holds bare names, so each one is also looked up among the registered patterns.
        for (const auto& p : list) EXPECT_NE(battle::patterns(s.e).find(p), nullptr) << p;
        // Three round trips would expose a list that is appended to on each return: five names
        // would have become twenty.
        for (int k = 0; k < 3; ++k) {
            s.e.change_type(u, u.my_obj_atk);
            // The return timer runs out in the next frame and brings the unit back to its idle
            // type, ready for the next trip.
            u.set_timer(battle::timer_return, 1);
            s.frames(1);
        }
        EXPECT_EQ(u.pat_list, list);
    }
}

TEST(ThemeA, TheTickFiresOneBulletAVolleyFromThePool) {
    struct row {
        const char* kind;
        double speed_factor;  // of the kind's speed; 0: speed 8
    };
    for (const row& r : {row{"e_a_1s", 0.5}, row{"e_a_r1s", 0}}) {
        SCOPED_TRACE(r.kind);
        theme_a_scene s(std::string("theme_a_tick_") + r.kind);
        // With one sector cleared the tick would not fire, so the count is put past that guard.
        core::g(s.e).p_data_map.total_cleared_block = 2;
        unit& u = s.enemy(r.kind, 200, 300);
        u.stat_atk_odd = 100;
        u.stat_spd = 17;
        // A unit without a pattern state counts as parked and its tick is cancelled; this state
        // lets it fire.
        u.pat_state = 8;
        s.b().m_shot_rdy = 3;
        s.controller->set_timer(3, 0);  // no refill during the test
        const int sounds = plays_of(s.e, 40);
        u.set_timer(1, 1);
        s.frames(1);
        ASSERT_EQ(s.bullets(), 1);
        auto* b = &s.e.first("shot_bullet_enemy")->as<battle::shot>();
        EXPECT_EQ(b->x, 200);
        // The new bullet already moves in the frame that makes it: at speed 8 it ends at y 308.
        EXPECT_EQ(b->y, 300 + b->speed()) << "made at y 300, then moved down once";
        EXPECT_EQ(b->direction(), 270);
        if (r.speed_factor == 0) EXPECT_EQ(b->speed(), 8);
        EXPECT_EQ(s.b().m_shot_rdy, 2);
        EXPECT_EQ(plays_of(s.e, 40), sounds + 1);
        // The tick re-arms itself with stat_spd, here 17.
        EXPECT_EQ(u.timer(1), 17);
        int flashes = 0;
        // Each match adds 1. The x test keeps the count to flashes at the unit's own column.
        for (platform::instance* i : s.e.all_instances())
            flashes += i->sprite_index == s.e.sprites.find_number(120) && i->x == 200;
        EXPECT_EQ(flashes, 1) << "the muzzle flash";
    }
}

// Every shooter's volley: its sound, its shots' kind, places and directions (read from the flash
// left where each shot was made), and one taken from the pool whatever the number of shots.
TEST(ThemeAB, EachShooterFiresItsVolleyForOneFromThePool) {
    struct at {
        // Offsets from the unit at (200, 300) and a direction in degrees. y grows downward, so a
        // dy of -20 is above the unit's origin.
        double dx, dy, dir;
    };
    struct row {
        const char* kind;
        int sound;
        const char* shot;
        std::vector<at> shots;
        double speed;  // after the volley's own change
    };
    // 270 is straight down. A pair at 285 and 255 spreads 15 degrees to each side, the right-hand
    // shot leaning right and the left-hand one left. A speed of 0 in the last column leaves the
    // speed unchecked.
    const row cases[] = {
        {"e_a_1s", 40, "shot_bullet_enemy", {{0, 0, 270}}, 0},
        {"e_a_2s", 40, "shot_bullet_enemy", {{30, -20, 270}, {-30, -20, 270}}, 0},
        {"e_a_r1s", 40, "shot_bullet_enemy", {{0, 0, 270}}, 8},
        {"e_a_missle", 52, "shot_missle", {{14, -14, 270}}, 0},
        {"e_b_1s", 40, "shot_bullet_enemy", {{0, 0, 270}}, 0},
        {"e_b_2s", 40, "shot_bullet_enemy", {{30, -20, 285}, {-30, -20, 255}}, 0},
        {"e_b_b1s", 40, "shot_bullet_enemy", {{0, 0, 270}}, 0},
        {"e_b_laser", 60, "shot_laser_purple", {{0, 0, 270}}, 0},
        {"e_c_1s", 40, "shot_bullet_enemy", {{10, -20, 270}}, 0},
        {"e_c_r1s", 40, "shot_bullet_enemy", {{0, 0, 270}}, 8},
        {"e_d_1s", 40, "shot_bullet_enemy_d", {{0, 0, 270}}, 0},
        {"e_d_r1s", 40, "shot_bullet_enemy_d", {{0, 0, 270}}, 8},
        {"e_d_b1s", 40, "shot_bullet_enemy_d", {{0, 0, 270}}, 0},
        {"e_d_2s", 40, "shot_bullet_enemy_d", {{20, -20, 285}, {-20, -20, 255}}, 0},
    };
    for (const row& r : cases) {
        SCOPED_TRACE(r.kind);
        theme_a_scene s(std::string("ab_volley_") + r.kind);
        core::g(s.e).p_data_map.total_cleared_block = 2;
        s.controller->set_timer(3, 0);
        unit& u = s.enemy(r.kind, 200, 300);
        u.stat_atk_odd = 100;
        u.stat_spd = 17;
        u.pat_state = 8;
        s.b().m_shot_rdy = 3;
        const int sounds = plays_of(s.e, r.sound);
        u.set_timer(1, 1);
        s.frames(1);
        EXPECT_EQ(s.count(r.shot), static_cast<int>(r.shots.size()));
        // The pool falls by one for the two-shot rows as well, from 3 to 2.
        EXPECT_EQ(s.b().m_shot_rdy, 2);
        EXPECT_EQ(plays_of(s.e, r.sound), sounds + 1);
        EXPECT_EQ(u.timer(1), 17);
        std::vector<std::tuple<double, double, double>> flashes;
        for (platform::instance* i : s.e.all_instances())
            if (i->sprite_index == s.e.sprites.find_number(120)) flashes.emplace_back(i->x, i->y, i->image_angle);
        // The counts must agree before the search below. As the places within a row differ, equal
        // counts and a match for each one leave no room for an extra flash.
        ASSERT_EQ(flashes.size(), r.shots.size());
        // The order in which shots were made does not matter. For e_b_2s the first entry is looked
        // up as (230, 280, 285); whole numbers make the exact comparison of doubles sound.
        for (const at& a : r.shots)
            EXPECT_NE(std::find(flashes.begin(), flashes.end(), std::make_tuple(200 + a.dx, 300 + a.dy, a.dir)),
                      flashes.end())
                << a.dx << "," << a.dy << " at " << a.dir;
        if (r.speed > 0)
            for (platform::instance* i : s.e.all_instances())
                if (i->type->name() == r.shot) EXPECT_EQ(i->as<battle::shot>().speed(), r.speed);
    }
}

TEST(ThemeAB, ShieldsHaveNoAttackTick) {
    for (const char* kind : {"e_a_shield", "e_b_shield", "e_d_shield"}) {
        SCOPED_TRACE(kind);
        theme_a_scene s(std::string("ab_shield_") + kind);
        s.controller->set_timer(3, 0);
        unit& u = s.enemy(kind, 200, 300);
        u.stat_atk_odd = 100;
        u.pat_state = 8;
        s.b().m_shot_rdy = 3;
        u.set_timer(1, 1);
        // Runs past the frame in which the timer is due, so a late shot would show as well.
        s.frames(3);
        EXPECT_EQ(s.b().m_shot_rdy, 3);
        // Tests the ancestor type instead of one name, so a shot of any kind derived from it fails
        // the check.
        for (platform::instance* i : s.e.all_instances()) EXPECT_FALSE(i->type->is_a(s.e.types.find("shot_parent")));
    }
}

TEST(ThemeA, NoFireWhileParkedOrWhileOneSectorIsCleared) {
    theme_a_scene s("theme_a_guard");
    s.controller->set_timer(3, 0);
    // A new enemy has no pattern state yet, which is what makes it parked in the first case.
    unit& u = s.enemy("e_a_1s", 200, 300);
    u.stat_atk_odd = 100;
    u.stat_spd = 10;
    s.b().m_shot_rdy = 3;
    // Parked: the tick is cancelled and nothing is taken.
    u.set_timer(1, 1);
    s.frames(1);
    // -1 is a stopped timer: a parked unit does not re-arm itself.
    EXPECT_EQ(u.timer(1), -1);
    EXPECT_EQ(s.bullets(), 0);
    EXPECT_EQ(s.b().m_shot_rdy, 3);
    // One sector cleared: no volley and no re-arm, the pattern arms it again.
    core::g(s.e).p_data_map.total_cleared_block = 1;
    // The unit now has a state, so only the cleared-sector count can hold its fire.
    u.pat_state = 8;
    u.set_timer(1, 1);
    s.frames(1);
    EXPECT_EQ(s.bullets(), 0);
    EXPECT_EQ(u.timer(1), -1);
    // An empty pool re-arms without firing.
    core::g(s.e).p_data_map.total_cleared_block = 2;
    // One left in the pool is already too few for a volley.
    s.b().m_shot_rdy = 1;
    u.set_timer(1, 1);
    s.frames(1);
    EXPECT_EQ(s.bullets(), 0);
    // Here the timer goes back to stat_spd, unlike in the two cases above, so the unit tries again
    // by itself 10 frames later.
    EXPECT_EQ(u.timer(1), 10);
}

}  // namespace
