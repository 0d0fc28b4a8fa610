// The saber: its attack shakes it 21 frames in place, then it dives and slashes once at most,
// only where the point below it passes over a crew unit.
#include <gtest/gtest.h>

#include <cmath>

#include "battle/battle_fixture.hpp"
#include "battle/registries.hpp"
#include "enemies/patterns/framework.hpp"

using namespace test;
using battle::unit;

namespace {

// Arms a saber's attack timer one frame ahead and steps the scene through the shake, the dive and
// the parking, once above a crew unit and once with no crew at all. Each stage begins where the
// frame loop before it stopped, so the checks depend on running in this order. The second test
// skips the attack: it hands a unit a slash shot and switches the unit to its died type, to see
// the shot removed with it.
TEST(Saber, ShakesThenDivesAndSlashesAtMostOnceAPass) {
    for (const bool crew_below : {false, true}) {
        SCOPED_TRACE(crew_below ? "over a crew unit" : "over no crew");
        battle_scene s(crew_below ? "saber_crew" : "saber_none", 1, crew_below);
        // Stops the refill of the shot pool, so the fall from 3 to 2 checked below shows just what
        // the attack took.
        s.controller->set_timer(3, 0);
        double x = 240, y = 200;
        if (crew_below) {
            const auto crew = s.e.snapshot(s.e.types.find("cha_player_parent"));
            ASSERT_FALSE(crew.empty());
            platform::instance* c = s.e.get(crew.front());
            x = c->x;
            // y grows downward, so this starts the saber 150 px above the crew unit, with its dive
            // path through it.
            y = c->y - 150;
        }
        unit& u = s.enemy("e_a_saber", x, y);
        EXPECT_EQ(u.pat_list, (std::vector<std::string>{"e_pat_c_drill_v", "e_pat_c_drill_3x3"}));
        battle::set_pattern(s.e, u, "e_pat_c_drill_v");
        u.pat_state = 9;  // gliding in place on a long count
        u.pat_timer = 1000;
        // Faces down at speed 0, so x and y stay the fixed centre that the shake is measured from.
        u.motion_set(270, 0);
        u.stat_atk_odd = 100;
        u.stat_spd = 10;
        s.b().m_shot_rdy = 3;
        const int swings = plays_of(s.e, 49), dives = plays_of(s.e, 52);
        u.set_timer(1, 1);
        s.frames(1);
        ASSERT_EQ(u.pat_state, 5);
        EXPECT_EQ(plays_of(s.e, 52), dives + 1);
        EXPECT_EQ(s.b().m_shot_rdy, 2);
        EXPECT_EQ(u.bullet_left, 0);
        EXPECT_EQ(u.timer(1), -1) << "the dive ends the ticks";
        EXPECT_EQ(u.sprite_index, u.my_spr_atk);
        // Starts at 1 for the frame that entered state 5. The loop also counts the frame that
        // leaves it, so 21 means 20 frames ending in state 5 and one ending outside it.
        int shaking = 1;
        while (u.pat_state == 5 && shaking < 100) {
            EXPECT_LE(std::abs(u.x - x), 2);
            EXPECT_LE(std::abs(u.y - y), 2);
            s.frames(1);
            ++shaking;
        }
        EXPECT_EQ(shaking, 21);
        const platform::instance_id id = u.id;
        int slashes = 0;
        platform::instance_id seen = platform::none;
        for (int f = 0; f < 120 && s.e.exists(id) && u.pat_state; ++f) {
            s.frames(1);
            // my_shot keeps its id over many frames; comparing it with the last one seen counts
            // each slash once.
            if (u.my_shot != platform::none && u.my_shot != seen) {
                seen = u.my_shot;
                ++slashes;
                EXPECT_EQ(s.e.get(seen)->type->name(), "shot_slash_wave");
                EXPECT_EQ(u.sprite_index, s.e.sprites.find("spr_cha_e_a_saber_atk_swing"));
            }
        }
        EXPECT_EQ(slashes, crew_below ? 1 : 0);
        EXPECT_EQ(plays_of(s.e, 49), swings + slashes);
        ASSERT_TRUE(s.e.exists(id));
        EXPECT_FALSE(u.pat_state) << "parked by the exit below the scene";
        // The next pass makes it ready again.
        u.type->user(s.e, u, enemies::user_pass_reset);
        EXPECT_EQ(u.bullet_left, 1);
        EXPECT_EQ(u.sprite_index, u.my_spr_idle);
        EXPECT_EQ(u.timer(2), -1);
    }
}

TEST(Saber, ItsSlashGoesWithIt) {
    battle_scene s("saber_gone", 1, false);
    unit& u = s.enemy("e_a_saber", 240, 300);
    battle::shot* w = battle::cha_create_shot(s.e, u, u.x, u.y, "shot_slash_wave", 270);
    ASSERT_NE(w, nullptr);
    // The id is kept because the pointer must not be used once the shot is gone.
    const platform::instance_id slash = w->id;
    u.my_shot = slash;
    s.e.change_type(u, u.my_obj_died);
    s.frames(1);
    EXPECT_FALSE(s.e.exists(slash));
}

}  // namespace
