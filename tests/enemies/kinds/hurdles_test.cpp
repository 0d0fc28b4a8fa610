// The falling hurdles: the a hurdle's barrier rides on it, through its death flight too; the b
// hurdle pairs itself across the scene, and the beam goes the moment either post dies.
#include <gtest/gtest.h>

#include "battle/battle_fixture.hpp"
#include "enemies/patterns/framework.hpp"

using namespace test;
using battle::unit;

namespace {

// The tests drop hurdles into a scene without crew, whose controller has its timer 3 set to 0, and
// follow them and their shots as they fall. A hurdle makes its barrier, or its second post and
// beam, in its first frame, so a test runs one frame before it looks for them. Each hurdle gets 5
// HP, so a hit of 100 kills it. What may vanish is then followed by its id, as the pointers do not
// outlive the object.
struct hurdle_scene : battle_scene {
    explicit hurdle_scene(const std::string& name) : battle_scene(name, 1, false) { controller->set_timer(3, 0); }
    // A hazard as the battle drops one: in no team and not in play.
    unit& hazard(const std::string& kind, double x, double y) {
        unit& u = battle::add_cha(e, x, y, kind, "enemy", 1, -4);
        stats(u, 5, 1, 0, 1);
        return u;
    }
    battle::shot* only(const std::string& kind) {
        // Null both when there is none and when there are several, so a caller's check against
        // null also proves that the shot was made just once.
        platform::instance* i = e.first(kind);
        return count(kind) == 1 && i ? &i->as<battle::shot>() : nullptr;
    }
};

TEST(Hurdles, TheBarrierRidesOnTheAHurdleUntilItsDeathFlightEnds) {
    hurdle_scene s("a_hurdle");
    unit& u = s.hazard("e_a_hurdle", 200, 400);
    EXPECT_EQ(u.type->name(), "cha_e_a_hurdle_idle");
    EXPECT_EQ(u.image_speed, 0.5);
    s.frames(1);
    battle::shot* bar = s.only("shot_a_hurdle");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->direction(), 90);
    EXPECT_EQ(bar->follow_creator, 1);
    s.frames(30);
    // 31 frames have run, the first one and these 30: 400 + 31 = 431.
    EXPECT_EQ(u.y, 431) << "1 px a frame";
    EXPECT_EQ(bar->x, u.x);
    EXPECT_EQ(bar->y, u.y);
    EXPECT_EQ(s.count("shot_a_hurdle"), 1) << "made once";
    const platform::instance_id id = u.id, bar_id = bar->id;
    s.hit(u, 100);
    // The hit does not remove the hurdle; the same unit changes to its died state and flies on
    // under the same id.
    ASSERT_TRUE(u.type->is_a(s.e.types.find("cha_e_gen_died")));
    int flight = 0;
    // The limit of 100 only ends the loop if the flight never does. The barrier is checked before
    // each frame, while its carrier is known to exist.
    while (s.e.exists(id) && flight < 100) {
        ASSERT_TRUE(s.e.exists(bar_id)) << "the barrier stays through the flight";
        s.frames(1);
        ++flight;
    }
    EXPECT_GT(flight, 10);
    s.frames(1);
    EXPECT_FALSE(s.e.exists(bar_id)) << "removed once its carrier is gone";
}

// Dropped 100 px above the scene as the battle drops it, the hurdle brings its turning barrier
// in with it, though the barrier slips in and out of the view's top edge as it turns.
TEST(Hurdles, TheBarrierComesInFromAboveTheSceneWithItsHurdle) {
    hurdle_scene s("a_hurdle_in");
    unit& u = s.hazard("e_a_hurdle", 200, -100);
    s.frames(1);
    ASSERT_NE(s.only("shot_a_hurdle"), nullptr);
    const platform::instance_id bar = s.only("shot_a_hurdle")->id;
    // At 1 px a frame this takes the hurdle from above the scene to about y 200, well past the top
    // edge.
    for (int f = 0; f < 300; ++f) {
        s.frames(1);
        ASSERT_TRUE(s.e.exists(bar)) << "at y " << u.y;
    }
}

TEST(Hurdles, TheAHurdleAndItsBarrierLeaveBelowTheScene) {
    hurdle_scene s("a_hurdle_leave");
    const double H = enemies::battle_field(s.e).H;
    unit& u = s.hazard("e_a_hurdle", 200, H + 60);
    const platform::instance_id id = u.id;
    s.frames(1);
    const platform::instance_id bar = s.only("shot_a_hurdle") ? s.only("shot_a_hurdle")->id : platform::none;
    int frames = 1;
    while (s.e.exists(id) && frames < 100) {
        s.frames(1);
        ++frames;
    }
    // It starts at H + 60, so frame 40 brings it to exactly H + 100, which is not yet past. Frame
    // 41 is, and the next multiple of 5 is 45.
    EXPECT_EQ(frames, 45) << "the check every 5 frames after passing H + 100 at frame 41";
    EXPECT_FALSE(s.e.exists(bar));
}

// Plain pointers into the scene, which owns the objects. The second post and the beam are null if
// they were not found, so callers check them before use.
struct pair_of_posts {
    unit* first;
    unit* second;
    battle::shot* beam;
};

pair_of_posts posts(hurdle_scene& s, double y) {
    unit& first = s.hazard("e_b_hurdle", 240, y);
    EXPECT_EQ(first.my_twin, platform::none);
    const platform::instance_id first_id = first.id;
    // The first post moves to its side and makes its partner and the beam in this frame. The
    // partner is then found as the idle b hurdle whose id is not the first one's.
    s.frames(1);
    pair_of_posts p{&first, nullptr, s.only("shot_b_hurdle")};
    for (platform::instance* i : s.e.all_instances())
        if (i->id != first_id && i->type->name() == "cha_e_b_hurdle_idle") p.second = &i->as<unit>();
    return p;
}

TEST(Hurdles, TheBHurdlePairsAcrossTheSceneAndFallsTogether) {
    hurdle_scene s("b_hurdle_pair");
    const double W = enemies::battle_field(s.e).W;
    pair_of_posts p = posts(s, 100);
    ASSERT_NE(p.second, nullptr);
    ASSERT_NE(p.beam, nullptr);
    EXPECT_EQ(p.first->x, 32);
    EXPECT_EQ(p.second->x, W - 32);
    EXPECT_EQ(p.second->y, p.first->y);
    EXPECT_EQ(p.second->image_xscale, -p.first->image_xscale) << "mirrored";
    EXPECT_EQ(p.second->my_twin, p.first->id);
    // Both posts hold the beam's id, so the death of either can take it away.
    EXPECT_EQ(p.second->my_shot, p.beam->id);
    EXPECT_EQ(p.first->my_shot, p.beam->id);
    EXPECT_EQ(p.second->my_ba_controller, platform::none);
    EXPECT_EQ(p.beam->direction(), 0);
    EXPECT_EQ(p.beam->follow_creator, 1);
    s.frames(20);
    EXPECT_EQ(s.count("cha_e_b_hurdle_idle"), 2) << "the second post makes no pair of its own";
    EXPECT_EQ(s.count("shot_b_hurdle"), 1);
    // 21 frames at 2 px, counting the one run in posts: 100 + 42 = 142.
    EXPECT_EQ(p.first->y, 100 + 2 * 21) << "2 px a frame";
    EXPECT_EQ(p.second->y, p.first->y);
    EXPECT_EQ(p.beam->x, p.first->x + 8);
    EXPECT_EQ(p.beam->y, p.first->y);
}

TEST(Hurdles, TheBeamGoesTheMomentEitherPostDiesAndTheOtherFallsOnAlone) {
    // Both orders are needed because the posts are not alike: the first made the pair and the
    // second was made by it.
    for (const bool shoot_first : {true, false}) {
        SCOPED_TRACE(shoot_first ? "the first post" : "the second post");
        hurdle_scene s(shoot_first ? "b_hurdle_first" : "b_hurdle_second");
        pair_of_posts p = posts(s, 100);
        ASSERT_NE(p.beam, nullptr);
        s.frames(5);
        const platform::instance_id beam = p.beam->id;
        unit& shot_down = shoot_first ? *p.first : *p.second;
        unit& other = shoot_first ? *p.second : *p.first;
        const platform::instance_id other_id = other.id;
        s.hit(shot_down, 100);
        // No frame runs between the hit and this check, so the beam must go within the death
        // itself.
        EXPECT_FALSE(s.e.exists(beam)) << "at once";
        const double y = other.y;
        s.frames(10);
        ASSERT_TRUE(s.e.exists(other_id));
        EXPECT_EQ(other.y, y + 20);
        EXPECT_EQ(s.count("shot_b_hurdle"), 0);
        // 600 frames allow a fall of 1200 px, more than enough to leave the scene; the loop ends
        // as soon as the post is gone.
        for (int f = 0; f < 600 && s.e.exists(other_id); ++f) s.frames(1);
        EXPECT_FALSE(s.e.exists(other_id)) << "it leaves below the scene on its own";
    }
}

}  // namespace
