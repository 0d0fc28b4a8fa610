// The falling turrets: they drift down, tick though they fly no pattern, and leave below the scene.
#include <gtest/gtest.h>

#include "battle/battle_fixture.hpp"
#include "enemies/patterns/framework.hpp"

using namespace test;
using battle::unit;

namespace {

TEST(Turrets, TickUntilRemovedBelowTheScene) {
    for (const char* kind : {"e_a_turret", "e_b_turret"}) {
        SCOPED_TRACE(kind);
        battle_scene s(std::string("turret_") + kind, 1, false);
        s.controller->set_timer(3, 0);
        const double H = enemies::battle_field(s.e).H;
        unit& u = s.enemy(kind, 200, H - 300);
        EXPECT_EQ(u.type->name(), std::string("cha_") + kind + "_idle");
        EXPECT_FALSE(u.pat_state);
        EXPECT_EQ(u.timer(1), 60);
        u.stat_atk_odd = 100;
        u.stat_spd = 10;
        s.b().m_shot_rdy = 1000;
        s.frames(60);
        EXPECT_EQ(u.y, H - 300 + 60) << "1 px a frame";
        ASSERT_EQ(s.count("shot_bullet_enemy"), 1) << "the first tick at 60 frames";
        battle::shot& b = s.e.first("shot_bullet_enemy")->as<battle::shot>();
        if (std::string(kind) == "e_a_turret") {
            EXPECT_EQ(b.direction(), 270);
        } else {
            EXPECT_GT(b.direction(), 180);  // down, towards the bottom edge
            EXPECT_LT(b.direction(), 360);
        }
        // Ticks every 10 frames, parked or not, until the check every 5 frames finds it past
        // 100 px below the bottom edge (at 405 frames from creation): ticks at 60, 70, ..., 400.
        const platform::instance_id id = u.id;
        int frames = 60;
        while (s.e.exists(id) && frames < 600) {
            s.frames(1);
            ++frames;
        }
        EXPECT_EQ(frames, 405);
        EXPECT_EQ(1000 - s.b().m_shot_rdy, 35);
    }
}

}  // namespace
