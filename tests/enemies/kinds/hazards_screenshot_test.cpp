// Screenshots of the hazards: a normal battle with an asteroid, its fragments flying apart, an
// EMP mine showing its sign, a shot mine and the ring of another one; the asteroid field at level
// 40 in full flow.
#include <gtest/gtest.h>

#include "battle/controllers/normal_battle.hpp"
#include "battle/units/add_cha.hpp"
#include "core/effects_shots.hpp"

using namespace test;
using battle::unit;

namespace {

unit& hazard(normal_battle& s, const char* kind, double x, double y) {
    return battle::add_cha(s.e, x, y, kind, "enemy", 30, -4);
}

TEST(HazardsScreenshot, ANormalBattleWithItsHazards) {
    shot_folder folder;
    normal_battle s("hazards_shot", "06bat12", 30);
    s.frames(30);
    hazard(s, "e_z_asteroid", 90, 260);
    unit& split = hazard(s, "e_z_asteroid", 330, 420);
    hazard(s, "e_a_turret", 400, 200);
    unit& emp = hazard(s, "e_z_mine_emp", 180, -100);
    hazard(s, "e_z_mine_shot", 300, -100);
    s.frames(32);  // the mines glide in; the EMP sign is on again from the 31st frame
    s.kill(split.id);
    s.kill(hazard(s, "e_z_mine_shot", 130, 430).id);
    s.frames(4);
    ASSERT_EQ(static_cast<int>(emp.sign_blink_count) % 2, 1);
    const shot_pixels px = folder.take(s.e, "hazards_normal_battle");
    ASSERT_GT(px.w, 0);
    // The sign's red ring over the mine, and the ring's twelve bullets around where it burst.
    EXPECT_GT(px.count(emp.x - 32, emp.y - 32, emp.x + 32, emp.y + 32,
                       [](platform::colour c) { return c.r > 180 && c.g < 100 && c.b < 110; }),
              40);
    EXPECT_GT(px.count(30, 330, 230, 530, [](platform::colour c) { return brightness(c) > 400; }), 30);
}

TEST(HazardsScreenshot, TheAsteroidFieldAtLevelForty) {
    shot_folder folder;
    normal_battle s("asteroid_field_shot", "asteroid", 40);
    for (platform::instance_id id : s.b().cha_inplay_list) s.unit(id).max_hp = s.unit(id).current_hp = 1e6;
    s.frames(700);
    EXPECT_EQ(s.b().game_result, "none");
    const int rocks = s.e.count("cha_e_z_asteroid_idle");
    EXPECT_GT(rocks, 8);
    const shot_pixels px = folder.take(s.e, "hazards_asteroid_field");
    ASSERT_GT(px.w, 0);
    // Brown rock between the bars and the crew.
    EXPECT_GT(px.count(0, 80, 480, 540, [](platform::colour c) { return c.r > 100 && c.r > c.b + 40 && c.g > 50; }),
              400);
}

}  // namespace
