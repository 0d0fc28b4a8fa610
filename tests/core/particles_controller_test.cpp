// The battle's particle systems, types and emitters, and the debris burst of a hit.
#include <gtest/gtest.h>

#include "core/particles_controller.hpp"
#include "effects_fixture.hpp"
#include "platform/particles.hpp"

using namespace test;

namespace {

// The controller puts the numbers of what it makes into the shared particle globals, and other
// code reaches systems, emitters and types through them. The values checked here define how each
// effect looks.
TEST(PartController, MakesTwoSystemsFourEmittersAndFiveTypes) {
    game_scene g("parts");
    g.e.create("part_controller", 0, 0);
    const core::particle_globals& pg = core::part_globals(g.e);
    platform::particle_world& w = platform::particles(g.e);
    EXPECT_TRUE(w.system_exists(pg.P_System));
    EXPECT_TRUE(w.system_exists(pg.P_System_star));
    for (const int em : {pg.part_emitter_debris, pg.part_emitter_star, pg.part_emitter_fire_trail,
                         pg.part_emitter_fire_ball})
        EXPECT_TRUE(w.emitter_exists(em));
    for (const int t : {pg.part_debris1, pg.part_debris2, pg.part_star1, pg.part_fire_trail, pg.part_fire_ball})
        EXPECT_NE(w.type(t), nullptr);

    const platform::particle_type& d1 = *w.type(pg.part_debris1);
    EXPECT_EQ(d1.speed_max, 40);
    EXPECT_EQ(d1.speed_change, -7);
    EXPECT_EQ(d1.orientation_change, 10);
    EXPECT_TRUE(d1.orientation_relative);
    EXPECT_TRUE(d1.additive);
    // The last of the three alpha stages is 0, so debris has faded out completely by the time its
    // life ends.
    EXPECT_EQ(d1.alpha[2], 0);
    EXPECT_EQ(w.type(pg.part_debris2)->orientation_change, 25);
    // Stars live at least 28000 frames, far longer than debris, so their field does not empty by
    // itself in any short time and has to be freed with the scene.
    EXPECT_EQ(w.type(pg.part_star1)->life_min, 28000);
    EXPECT_EQ(w.type(pg.part_star1)->direction_min, 270);
    EXPECT_EQ(w.type(pg.part_fire_trail)->speed_max, 0);
    EXPECT_FALSE(w.type(pg.part_fire_trail)->additive);
    EXPECT_EQ(w.type(pg.part_fire_trail)->colour_stages, 2);
    EXPECT_EQ(w.type(pg.part_fire_ball)->colour_stages, 3);
    EXPECT_EQ(w.type(pg.part_fire_ball)->direction_wobble, 10);
}

// A hit makes 30 debris particles, 15 of each type, all gone after at most 15 frames; the star
// system lies behind the units.
TEST(PartController, ADebrisBurstIsGoneWithinItsLife) {
    game_scene g("debris");
    g.e.create("part_controller", 0, 0);
    const core::particle_globals& pg = core::part_globals(g.e);
    platform::particle_world& w = platform::particles(g.e);
    core::efx_debris_part(g.e, 200, 300);
    // Stops the test if the burst is missing, since the loop below would pass without checking
    // anything on an empty system.
    ASSERT_EQ(w.count(pg.P_System), 30);
    for (const platform::particle& p : w.particles_of(pg.P_System)) {
        // The limits hold for every random roll: up to 30 from the hit on each axis, a scale from
        // 0.5 to below 1, and a life of 5 to 15 frames.
        EXPECT_LE(std::abs(p.x - 200), 30);
        EXPECT_LE(std::abs(p.y - 300), 30);
        EXPECT_GE(p.look.xscale, 0.5);
        EXPECT_LT(p.look.xscale, 1);
        EXPECT_GE(p.life, 5);
        EXPECT_LE(p.life, 15);
    }
    // Together 15 frames, the longest life a debris particle can have.
    g.frames(14);
    g.frames(1);
    EXPECT_EQ(w.count(pg.P_System), 0);
    EXPECT_EQ(w.count(pg.P_System_star), 0);
}

// Without a controller the globals hold -1 for the system. The burst must then return quietly and
// must not create a system of its own.
TEST(PartController, DebrisOutsideABattleDoesNothing) {
    game_scene g("debris_none");
    core::efx_debris_part(g.e, 200, 300);
    EXPECT_EQ(core::part_globals(g.e).P_System, -1);
}

// Leaving the battle scene frees everything, so the next battle starts with fresh systems and
// without the old star field; also when the controller was frozen and heard no scene end.
TEST(PartController, LeavingTheSceneFreesTheSystemsAndTheStarField) {
    // Runs once with a controller that can react to the scene's end and once with a frozen one
    // that cannot, so the cleanup must not depend on the controller alone.
    for (const bool frozen : {false, true}) {
        SCOPED_TRACE(frozen);
        game_scene g("parts_leave");
        platform::instance& c = g.e.create("part_controller", 0, 0);
        core::particle_globals& pg = core::part_globals(g.e);
        platform::particle_world& w = platform::particles(g.e);
        // Copied because pg refers to the live globals, whose fields go back to -1 when the scene
        // is left; the old number is needed to ask whether that system is gone.
        const int old_star = pg.P_System_star;
        w.set_region(pg.part_emitter_star, 0, 0, 480, 854, platform::emitter_shape::rectangle,
                     platform::emitter_distribution::linear);
        // These 50 stars would outlive the single frame below by far, so only freeing the system
        // can remove them. The region is set first because the burst places its particles inside
        // it.
        w.burst(pg.part_emitter_star, pg.part_star1, 50);
        if (frozen) g.e.freeze(c);
        core::room_change_p(g.e, "rm_fx_test", -1);
        g.frames(1);
        EXPECT_FALSE(w.system_exists(old_star));
        EXPECT_EQ(pg.P_System_star, -1);
        EXPECT_EQ(pg.part_star1, -1);
        g.e.create("part_controller", 0, 0);
        EXPECT_TRUE(w.system_exists(pg.P_System_star));
        // A new controller must get an empty star system, with none of the 50 stars of the last
        // battle in it.
        EXPECT_EQ(w.count(pg.P_System_star), 0);
    }
}

}  // namespace
