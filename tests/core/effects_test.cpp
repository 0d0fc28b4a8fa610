// Screen effects through the real frame loop: the shake, the teleport blink, one-shot animations,
// the explosion, the glows and the end-of-battle slow motion.
#include <gtest/gtest.h>

#include <cmath>

#include "core/effects_blink.hpp"
#include "core/effects_end_slow.hpp"
#include "core/effects_ray_glow.hpp"
#include "core/effects_screenshake.hpp"
#include "core/effects_splash.hpp"
#include "core/particles_controller.hpp"
#include "effects_fixture.hpp"
#include "platform/audio.hpp"
#include "platform/particles.hpp"

using namespace test;

namespace {

// A shake (2, 2, 6) and, three frames later, (1, 1, 2) from a unit's step: the second takes the
// amplitude and keeps the longer duration, counted again from its call.
TEST(ScreenShake, ANewShakeKeepsTheLongerDurationCountedFromNow) {
    game_scene g("shake");
    // The view does not start at y 0, so vertical jolts are measured from its resting place; x
    // rests at 0 and needs no such offset.
    const double top = g.e.view.view.y;
    auto& unit = add_probe(g.e, "shaker");
    int steps = 0;
    // The calls come from a step event, as they do in play, so loop index f below is the frame
    // whose step ran. The lambda holds references to locals of the test and must not outlive it.
    unit.on_step = [&](platform::engine& e, platform::instance& self) {
        if (steps == 0) core::efx_screenshake(e, 2, 2, 6, &self);
        if (steps == 3) core::efx_screenshake(e, 1, 1, 2, &self);
        ++steps;
    };
    platform::instance& u = g.e.create("shaker", 100, 200);
    std::vector<double> dx, dy;
    // Twelve frames run past both possible ends: the first shake alone would stop in frame 6 (0 +
    // 6), the merged one stops in frame 9 (3 + 6). Jolts in frames 6 to 8 therefore prove that the
    // countdown was restarted.
    for (int f = 0; f < 12; ++f) {
        g.frames(1);
        dx.push_back(g.e.view.view.x);
        dy.push_back(g.e.view.view.y - top);
    }
    // Frame 0 makes the controller, which jolts the view from the next frame on, the sign
    // flipping every frame.
    EXPECT_EQ(dx[0], 0);
    EXPECT_EQ(dx[1], -2);
    EXPECT_EQ(dx[2], 2);
    EXPECT_EQ(dy[2], 2);
    // Frame 3 asks for (1, 1, 2); the countdown restarts at 6 and ends in frame 9.
    for (int f = 4; f <= 8; ++f) EXPECT_EQ(std::fabs(dx[f]), 1) << f;
    EXPECT_EQ(dx[4], -dx[5]);
    EXPECT_EQ(dx[9], 0);
    EXPECT_EQ(dy[9], 0);
    EXPECT_EQ(g.e.count("efx_screenshake_controller"), 0);
    // The stored id is not cleared when the controller goes, so a caller has to ask whether the
    // instance still exists instead of testing the id for being set.
    const auto id = g.e.state<core::screenshake_state>().efx_screenshake_current;
    EXPECT_FALSE(g.e.exists(id));
    (void)u;
    // The next shake makes a new controller.
    core::efx_screenshake(g.e, 1, 1, 2);
    EXPECT_NE(g.e.state<core::screenshake_state>().efx_screenshake_current, id);
    EXPECT_EQ(g.e.count("efx_screenshake_controller"), 1);
}

// A second shake has to find its controller through the stored id even while everything is frozen;
// otherwise two controllers would move the view after the thaw.
TEST(ScreenShake, AShakeDuringAFreezeReachesTheFrozenControllerAndMakesNoSecond) {
    game_scene g("shake_frozen");
    // Walks all_instances because that list still holds the controller once it is frozen, which
    // the check right after freeze_all depends on.
    const auto controllers = [&] {
        int n = 0;
        for (platform::instance* i : g.e.all_instances()) n += i->type->name() == "efx_screenshake_controller";
        return n;
    };
    core::efx_screenshake(g.e, 2, 2, 6);
    g.frames(2);
    const auto id = g.e.state<core::screenshake_state>().efx_screenshake_current;
    g.e.freeze_all();  // a pause over the battle
    // Asks for a duration above the 6 of the first shake, so both the amplitude and the time must
    // change: 1 and 9.
    core::efx_screenshake(g.e, 1, 1, 9);
    EXPECT_EQ(controllers(), 1);
    EXPECT_EQ(g.e.state<core::screenshake_state>().efx_screenshake_current, id);
    auto& c = g.e.get(id)->as<core::efx_screenshake_controller_data>();
    EXPECT_EQ(c.shake_x, 1);
    EXPECT_EQ(c.shake_time, 9);
    // More than twice the 9 frames left, so a countdown that ran during the freeze would have
    // removed the controller by now.
    g.frames(20);  // frozen: the countdown stands still
    EXPECT_TRUE(g.e.exists(id));
    g.e.thaw_all();
    // All 9 frames are still due after the thaw: the controller lives through 8 of them and goes
    // in the ninth.
    g.frames(8);
    EXPECT_TRUE(g.e.exists(id));
    g.frames(1);
    EXPECT_FALSE(g.e.exists(id));
    EXPECT_EQ(controllers(), 0);
}

TEST(ScreenShake, ASceneChangeEndsItWithAFreshView) {
    game_scene g("shake_scene");
    core::efx_screenshake(g.e, 2, 2, 6);
    g.frames(2);
    // Without a view that is really displaced here, finding it at rest after the scene change
    // would prove nothing.
    ASSERT_NE(g.e.view.view.x, 0);
    core::room_change_p(g.e, "rm_fx_test", -1);
    // Only 2 + 3 = 5 of the 6 frames have passed, so a controller carried into the new scene would
    // still be jolting the view.
    g.frames(3);
    EXPECT_EQ(g.e.view.view.x, 0);
    EXPECT_EQ(g.e.view.view.y, 53);
}

// One unit ready to blink, with values picked to show up in the results: the negative xscale shows
// whether the facing is kept, and an alpha of 0.4 differs from the 1 that the end of a blink sets.
// The unit pointer is valid only until a test destroys the unit.
struct blink_fixture {
    game_scene g;
    int spr;
    platform::instance* unit;
    explicit blink_fixture(const std::string& name) : g(name) {
        add_probe(g.e, "blink_unit");
        spr = g.sprite("spr_cha_p_1_1_idle");
        unit = &g.e.create("blink_unit", 100, 500);
        unit->sprite_index = spr;
        unit->image_xscale = -2;  // facing left
        unit->image_yscale = 2;
        unit->depth = 300;
        unit->image_alpha = 0.4;
    }
};

// Follows one blink through its two instances. The squeeze lasts 3 frames, then makes a separate
// grow-in instance that lasts 5, so the whole blink takes 8 frames.
TEST(Blink, SqueezesAwayInThreeFramesAndGrowsInAtTheTargetInFive) {
    blink_fixture b("blink");
    platform::engine& e = b.g.e;
    core::efx_ba_blink_in_out(e, *b.unit, "to", 300, 250);
    const int blink_sound = 13;
    ASSERT_EQ(e.count("efx_blink_in_out"), 1);
    const platform::instance& first = *e.first("efx_blink_in_out");
    EXPECT_EQ(first.depth, 299);
    EXPECT_EQ(first.image_xscale, -2);
    EXPECT_EQ(plays_of(e, blink_sound), 0);
    // The id is copied because the reference becomes invalid when the squeeze is destroyed, while
    // an id can still be looked up.
    const platform::instance_id to_id = first.id;

    b.g.frames(2);
    EXPECT_TRUE(e.exists(to_id));
    EXPECT_EQ(b.unit->x, 100);  // the unit stays where it is during the squeeze
    b.g.frames(1);
    // The third squeeze ends it and starts the grow-in at the target, with the blink sound.
    EXPECT_FALSE(e.exists(to_id));
    ASSERT_EQ(e.count("efx_blink_in_out"), 1);
    const auto& in = e.first("efx_blink_in_out")->as<core::efx_blink_in_out_data>();
    EXPECT_EQ(in.blink_type, "in");
    // The unit jumps to the target as soon as the grow-in starts; the blink itself starts 10
    // higher, at 250 - 10 = 240, and sinks towards the unit.
    EXPECT_EQ(b.unit->x, 300);
    EXPECT_EQ(b.unit->y, 250);
    EXPECT_EQ(in.image_xscale, 0.1);
    EXPECT_EQ(in.image_yscale, 3);
    EXPECT_EQ(in.y, 240);
    EXPECT_EQ(plays_of(e, blink_sound), 1);
    const platform::instance_id in_id = in.id;

    b.g.frames(4);
    EXPECT_TRUE(e.exists(in_id));
    // The unit keeps its own alpha until the last frame, which then sets it to 1 and does not
    // bring back the earlier 0.4.
    EXPECT_EQ(b.unit->image_alpha, 0.4);
    b.g.frames(1);
    EXPECT_FALSE(e.exists(in_id));
    // Placed where the blink stands: 10 / 32 above the target after five half-way steps.
    EXPECT_EQ(b.unit->x, 300);
    // The gap of 10 halves each frame: 5, 2.5, 1.25, 0.625, 0.3125. The unit takes that last
    // place, y 249.6875.
    EXPECT_DOUBLE_EQ(b.unit->y, 250 - 10.0 / 32);
    EXPECT_EQ(b.unit->image_alpha, 1);
}

TEST(Blink, AUnitDestroyedMidBlinkEndsTheBlinkTheNextFrame) {
    // After 1 frame the squeeze is running; after 4 the squeeze has ended in frame 3 and the
    // grow-in has run for one frame.
    for (const int destroyed_after : {1, 4}) {  // during the squeeze, during the grow-in
        SCOPED_TRACE(destroyed_after);
        blink_fixture b("blink_gone");
        platform::engine& e = b.g.e;
        core::efx_ba_blink_in_out(e, *b.unit, "to", 300, 250);
        b.g.frames(destroyed_after);
        // Taken before the unit goes, because the grow-in has already played its sound in the
        // second case; the check at the end is that no further one is added.
        const int sounds = plays_of(e, 13);
        e.destroy(*b.unit);
        // Destroying the unit does not take the blink with it at once. The blink finds out in its
        // own next frame.
        ASSERT_EQ(e.count("efx_blink_in_out"), 1);
        b.g.frames(1);
        EXPECT_EQ(e.count("efx_blink_in_out"), 0);
        b.g.frames(10);
        // No grow-in follows a squeeze whose unit is gone.
        EXPECT_EQ(e.count("efx_blink_in_out"), 0);
        EXPECT_EQ(plays_of(e, 13), sounds);
    }
}

// The unit ends where the blink stands, not at the target it was given (10 / 32 above it).
TEST(Blink, AUnitMovedDuringTheGrowInIsPutBackAtTheBlink) {
    blink_fixture b("blink_moved");
    core::efx_ba_blink_in_out(b.g.e, *b.unit, "to", 300, 250);
    // Three frames of squeeze and one of grow-in, so the unit is moved by hand while the blink is
    // already at the target. The 4 frames that follow complete the grow-in.
    b.g.frames(4);
    b.unit->x = 10;
    b.unit->y = 10;
    b.g.frames(4);
    EXPECT_EQ(b.unit->x, 300);
    EXPECT_DOUBLE_EQ(b.unit->y, 250 - 10.0 / 32);
}

TEST(Blink, IsDrawnWhiteOverTheUnit) {
    blink_fixture b("blink_draw");
    recording_canvas rec(b.g.e);
    b.g.e.set_canvas(&rec);
    core::efx_ba_blink_in_out(b.g.e, *b.unit, "to", 300, 250);
    b.g.frames(1);
    const auto calls = rec.of(b.spr);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_TRUE(calls[0].white);
    // One squeeze step takes the scale from -2 to -0.6 and from 2 to 2.4, a factor of 0.3 across
    // and 1.2 upwards, and lifts the picture from 500 to 498. The sign survives, so the unit still
    // faces left.
    EXPECT_DOUBLE_EQ(calls[0].xscale, -0.6);
    EXPECT_DOUBLE_EQ(calls[0].yscale, 2.4);
    EXPECT_EQ(calls[0].y, 498);
    // The recorder is declared after the fixture and so destroyed before the engine; it is
    // detached first so that the engine keeps no pointer to it.
    b.g.e.set_canvas(nullptr);
}

TEST(EndSlow, TwiceKeepsTenFramesASecondUntilThirtyFramesAfterTheSecond) {
    game_scene g("slow");
    core::end_slow(g.e);
    EXPECT_EQ(g.e.frame_rate, 10);
    EXPECT_EQ(plays_of(g.e, 46), 1);
    g.frames(20);
    core::end_slow(g.e);
    // Had the first call's 30 frames still counted, normal speed would have returned 10 frames
    // after the second call; 29 slow frames show that the wait began again.
    g.frames(29);
    EXPECT_EQ(g.e.frame_rate, 10);
    g.frames(1);
    EXPECT_EQ(g.e.frame_rate, 30);
    // A scene change does not end it: the persistent start-up object does.
    core::end_slow(g.e);
    core::room_change_p(g.e, "rm_fx_test", -1);
    g.frames(29);
    EXPECT_EQ(g.e.frame_rate, 10);
    g.frames(1);
    EXPECT_EQ(g.e.frame_rate, 30);
}

TEST(Splash, EfxGfxPlaysItsAnimationOnceThenGoes) {
    game_scene g("gfx");
    const int muzzle = g.e.sprites.find_number(120);
    ASSERT_GE(muzzle, 0);
    // The last four arguments are depth, angle, xscale and yscale. The two scales differ so that a
    // swap would be noticed.
    platform::instance& s = core::efx_gfx(g.e, muzzle, 40, 60, 99, 270, 2, 4);
    EXPECT_EQ(s.type->name(), "splash_parent");
    EXPECT_EQ(s.depth, 99);
    EXPECT_EQ(s.image_angle, 270);
    EXPECT_EQ(s.image_xscale, 2);
    EXPECT_EQ(s.image_yscale, 4);
    const int frames = g.e.sprites.get(muzzle)->frame_count();
    const platform::instance_id id = s.id;
    // At rate 1 a picture of n frames lives n game frames.
    g.frames(frames - 1);
    EXPECT_TRUE(g.e.exists(id));
    g.frames(1);
    EXPECT_FALSE(g.e.exists(id));
}

TEST(Explosion, BurstsDebrisMakesThreeBlastsAndEndsWithItsAnimation) {
    game_scene g("explosion");
    // Has to exist before the explosion, which bursts its debris while it is being created: the 30
    // particles are counted before any frame has run.
    g.e.create("part_controller", 0, 0);
    platform::instance& ex = g.e.create("explosion_top", 200, 400);
    ex.depth = 50;
    EXPECT_EQ(ex.image_xscale, 1.5);
    const core::particle_globals& pg = core::part_globals(g.e);
    EXPECT_EQ(platform::particles(g.e).count(pg.P_System), 30);
    g.frames(5);
    int subs = 0;
    // Place, angle and size are rolled at random, so the checks give the limits that every roll
    // must keep: within 48 of the centre, whole numbers for x and angle, one scale from 0.5 to 1
    // for both axes. Depth 49 is one less than the 50 set on the explosion.
    g.e.with_each("explosion_top_sub", [&](platform::instance& s) {
        ++subs;
        EXPECT_EQ(s.depth, 49);
        EXPECT_LE(std::fabs(s.x - 200), 48);
        EXPECT_LE(std::fabs(s.y - 400), 48);
        EXPECT_EQ(s.x, std::floor(s.x));
        EXPECT_EQ(s.image_angle, std::floor(s.image_angle));
        EXPECT_GE(s.image_xscale, 0.5);
        EXPECT_LE(s.image_xscale, 1);
        EXPECT_EQ(s.image_xscale, s.image_yscale);
    });
    EXPECT_EQ(subs, 3);
    EXPECT_EQ(g.e.count("splash_parent"), 4);  // the explosion and its blasts are one-shot animations
    const int frames = g.e.sprites.get(ex.sprite_index)->frame_count();
    const platform::instance_id id = ex.id;
    // Five frames have already run, so this reaches frame n - 1 of an animation of n pictures; the
    // next frame ends it.
    g.frames(frames - 6);
    EXPECT_TRUE(g.e.exists(id));
    g.frames(1);
    EXPECT_FALSE(g.e.exists(id));
}

TEST(StatGlow, FollowsItsUnitAndGoesWithIt) {
    game_scene g("glow");
    add_probe(g.e, "glow_unit");
    platform::instance& unit = g.e.create("glow_unit", 100, 100);
    unit.depth = 70;
    platform::instance& glow = g.e.create("efx_stat_glow", 100, 100);
    // The link is set by whoever makes the glow. Each frame the glow takes its place from this
    // unit and a depth one less, here 20 - 1 = 19, and it ends when the unit no longer exists.
    glow.my_creator = unit.id;
    glow.depth = 69;
    EXPECT_EQ(glow.image_xscale, 1.5);
    EXPECT_EQ(glow.image_speed, 0.5);
    unit.x = 150;
    unit.depth = 20;
    g.frames(1);
    EXPECT_EQ(glow.x, 150);
    EXPECT_EQ(glow.depth, 19);
    const platform::instance_id id = glow.id;
    g.e.destroy(unit);
    g.frames(1);
    EXPECT_FALSE(g.e.exists(id));
}

TEST(StatGlow, EndsWithItsAnimation) {
    game_scene g("glow_anim");
    add_probe(g.e, "glow_unit");
    platform::instance& unit = g.e.create("glow_unit", 100, 100);
    platform::instance& glow = g.e.create("efx_stat_glow", 100, 100);
    glow.my_creator = unit.id;
    const int frames = g.e.sprites.get(glow.sprite_index)->frame_count();
    const platform::instance_id id = glow.id;
    // At half speed each picture lasts two frames, so n pictures take 2n: with 8 pictures the glow
    // would still be there after 15 frames and gone after 16.
    g.frames(int(frames / 0.5) - 1);
    EXPECT_TRUE(g.e.exists(id));
    g.frames(1);
    EXPECT_FALSE(g.e.exists(id));
}

TEST(RayGlow, TurnsClockwiseEveryFiveFramesForEver) {
    game_scene g("rays");
    platform::instance& r = g.e.create("efx_ray_glow", 240, 400);
    EXPECT_EQ(r.image_xscale, 2);
    EXPECT_EQ(r.image_alpha, 1);
    g.frames(4);
    EXPECT_EQ(r.image_angle, 0);
    g.frames(1);
    // Turning clockwise lowers the angle, and the result is kept within a turn: 0 - 22.5 is stored
    // as 337.5, then 315.
    EXPECT_EQ(r.image_angle, 360 - 22.5);
    g.frames(5);
    EXPECT_EQ(r.image_angle, 360 - 45);
    // Another 60 steps, or 3.75 full turns at 16 steps a turn, without the glow ending.
    g.frames(300);
    EXPECT_TRUE(g.e.exists(r.id));
}

}  // namespace
