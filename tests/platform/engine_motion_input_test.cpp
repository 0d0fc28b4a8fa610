// Motion, input, outside events, masks and searches.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/geometry.hpp"
#include "support/probe.hpp"

using namespace test;

namespace {

// Checks how the engine moves instances, delivers input and service reports, tests masks and
// searches for objects, along with the random and date helpers. Engine tests follow one path:
// register probe types and their handlers, start an empty scene, create instances, then run frames
// and compare what the handlers recorded or what the instances hold. Frame numbers count from 1
// after the start, and several expectations depend on the exact frame. Handlers capture local
// variables by reference, so those locals must outlive the frames being run.
TEST(Motion, DirectionIsStoredModulo360AndKeptAtSpeedZero) {
    instance i;
    i.set_direction(-90);
    EXPECT_EQ(i.direction(), 270);
    i.set_direction(725);
    // Two full turns come off: 725 - 720 = 5.
    EXPECT_EQ(i.direction(), 5);
    i.set_direction(360);
    EXPECT_EQ(i.direction(), 0);
    // Speed 0 gives a vector without a direction, so the angle has to be kept separately from the
    // speed components.
    i.motion_set(135, 0);
    i.set_speed(0);
    EXPECT_EQ(i.direction(), 135);
    i.set_hspeed(0);  // a zero vector keeps the direction
    EXPECT_EQ(i.direction(), 135);
}

TEST(Motion, ExactAxes) {
    engine e;
    add_probe(e, "obj");
    start_empty(e);
    struct row {
        double dir, dx, dy;
    };
    // Directions turn anticlockwise while y grows downwards, so 90 means up and lowers y. The
    // results are compared exactly, not within a tolerance.
    for (const row r : {row{0, 5, 0}, row{90, 0, -5}, row{180, -5, 0}, row{270, 0, 5}}) {
        instance& i = e.create("obj", 100, 100);
        i.motion_set(r.dir, 5);
        e.run_frame();
        EXPECT_EQ(i.x, 100 + r.dx) << r.dir;
        EXPECT_EQ(i.y, 100 + r.dy) << r.dir;
        e.destroy(i);
    }
}

TEST(Motion, GravityBeforeFrictionLetsAnEasedMoveComplete) {
    // A timer-driven eased move at 0.5 on a falling body (gravity 1.5, friction 0.8), as a dying
    // unit's return does: with gravity first the drift is 0.7 a frame and the move completes.
    engine e;
    auto& t = add_probe(e, "body");
    t.on_timer = [](engine&, instance& self, int k) {
        // The handler receives the timer's number; only timer 7 drives this move.
        if (k != 7) return;
        // Clearing the speed stops the fall from building up: each pass starts from rest, so
        // gravity adds 1.5, friction takes 0.8, and the drift stays at 0.7.
        self.set_speed(0);
        self.x += (self.tar_x - self.x) * self.lerp_decay;
        self.y += (self.tar_y - self.y) * self.lerp_decay;
        // The pass halves the remaining distance and the drift then shifts it by 0.7. It would
        // settle at 1.4 beyond the target, which halves to 0.7, inside this limit of 1. Both axes
        // must be close in the same pass before the position snaps to the target.
        if (std::abs(self.x - self.tar_x) < 1 && std::abs(self.y - self.tar_y) < 1) {
            self.x = self.tar_x;
            self.y = self.tar_y;
            self.move_lerp_complete = 1;
        } else {
            // The move goes on only because each unfinished pass sets the timer again.
            self.set_timer(7, 1);
        }
    };
    start_empty(e);
    instance& b = e.create("body", 100, 100);
    b.gravity = 1.5;
    b.friction = 0.8;
    b.tar_x = 200;
    b.tar_y = 300;
    b.lerp_decay = 0.5;
    b.move_lerp_complete = 0;
    b.set_timer(7, 1);
    // The limit of 60 frames turns a move that never lands into a failed check instead of an
    // endless loop.
    for (int f = 0; f < 60 && !b.move_lerp_complete; ++f) e.run_frame();
    EXPECT_EQ(b.move_lerp_complete, 1);
}

TEST(Motion, FrictionStopsAtZeroAndGravityPullsDown) {
    engine e;
    add_probe(e, "obj");
    start_empty(e);
    instance& i = e.create("obj", 0, 0);
    i.motion_set(0, 1);
    i.friction = 0.4;
    e.run_frame();
    e.run_frame();
    e.run_frame();
    // The speed goes 0.6, 0.2, then 0: the last 0.4 of friction must not push it to -0.2 and send
    // the instance backwards.
    EXPECT_EQ(i.speed(), 0);
    // Friction acts before the move, so the first frame covers 0.6 rather than 1, and the third
    // adds nothing.
    EXPECT_NEAR(i.x, 0.6 + 0.2, 1e-12);
    instance& g = e.create("obj", 0, 0);
    g.gravity = 1;
    e.run_frame();
    e.run_frame();
    EXPECT_EQ(g.direction(), 270);
    // Gravity also acts before the move: speeds of 1 and 2 give 1 + 2 = 3.
    EXPECT_EQ(g.y, 3);
}

TEST(Input, PressAndReleaseInOneFrameArriveInTwoFrames) {
    engine e;
    auto& t = add_probe(e, "button");
    const int pic = add_box_picture(e, "box", 20, 20, 10, 10);
    std::vector<std::string> log;
    t.on_press = [&](engine& e, instance&) { log.push_back("press@" + std::to_string(e.frame())); };
    t.on_release = [&](engine& e, instance&) { log.push_back("release@" + std::to_string(e.frame())); };
    t.on_hold = [&](engine& e, instance&) { log.push_back("hold@" + std::to_string(e.frame())); };
    t.on_global_press = [&](engine& e, instance&) { log.push_back("gpress@" + std::to_string(e.frame())); };
    start_empty(e);
    e.create("button", 50, 50).sprite_index = pic;
    e.push_pointer(platform::pointer_edge::press, 50, 50);
    e.push_pointer(platform::pointer_edge::release, 50, 50);
    e.run_frame();
    e.run_frame();
    e.run_frame();
    // Both edges were queued before the first frame, but the release is held over to the second,
    // so a quick tap is still seen as down for one frame. Frame 2 brings no further hold, and the
    // third frame shows that nothing arrives late.
    EXPECT_EQ(log, (std::vector<std::string>{"press@1", "gpress@1", "hold@1", "release@2"}));
}

TEST(Input, ControlCreatedByAPressDoesNotSeeThatPress) {
    engine e;
    auto& opener = add_probe(e, "opener");
    auto& control = add_probe(e, "control");
    const int pic = add_box_picture(e, "box", 20, 20, 10, 10);
    int control_presses = 0, control_holds = 0;
    // The opener has no picture to hit, so it listens for the global press. It creates the control
    // right under the pointer while that press is still being handled.
    opener.on_global_press = [&](engine& e, instance&) { e.create("control", 50, 50).sprite_index = pic; };
    control.on_press = [&](engine&, instance&) { ++control_presses; };
    control.on_global_press = [&](engine&, instance&) { ++control_presses; };
    control.on_hold = [&](engine&, instance&) { ++control_holds; };
    start_empty(e);
    e.create("opener", 0, 0);
    e.push_pointer(platform::pointer_edge::press, 50, 50);
    e.run_frame();
    EXPECT_EQ(control_presses, 0);
    // The hold of the creating frame is withheld too, not just the press.
    EXPECT_EQ(control_holds, 0);
    e.run_frame();  // still held down: hold reaches it from the next frame
    EXPECT_EQ(control_holds, 1);
}

TEST(Input, PressReachesEveryObjectUnderThePointerInvisibleOnesToo) {
    engine e;
    auto& t = add_probe(e, "obj");
    const int pic = add_box_picture(e, "box", 20, 20, 10, 10);
    std::vector<int> pressed;
    t.on_press = [&](engine&, instance& i) { pressed.push_back(int(i.x)); };
    start_empty(e);
    e.create("obj", 50, 50).sprite_index = pic;
    instance& hidden = e.create("obj", 55, 50);
    hidden.sprite_index = pic;
    hidden.visible = false;
    e.create("obj", 200, 50).sprite_index = pic;
    e.push_pointer(platform::pointer_edge::press, 52, 50);
    e.run_frame();
    // The boxes reach 10 to each side, so x 52 lies in 40 to 60 and in 45 to 65 but not in 190 to
    // 210. The presses arrive in order of creation.
    EXPECT_EQ(pressed, (std::vector<int>{50, 55}));
    EXPECT_TRUE(e.touch[0].down);
    EXPECT_EQ(e.touch[0].x, 52);
}

TEST(Bounds, OutsideViewFiresOnceAndNotForOneMadeOutside) {
    engine e;
    auto& t = add_probe(e, "shot");
    const int pic = add_box_picture(e, "dot", 4, 4, 2, 2);
    std::vector<int> fired;
    // The starting x serves as a label telling the two shots apart.
    t.on_outside_view = [&](engine&, instance& i) { fired.push_back(int(i.xstart)); };
    start_empty(e);
    e.view = platform::portrait_view(480, 747);  // view top 53
    instance& leaving = e.create("shot", 1, 100);
    leaving.sprite_index = pic;
    // Moving up 20 a frame, it goes from y 100 to 40 in three frames and passes the view's top
    // edge. It then stays outside for the rest of the run, where a repeated event would show up as
    // an extra entry.
    leaving.motion_set(90, 20);
    instance& above = e.create("shot", 2, 0);  // made above the view
    above.sprite_index = pic;
    above.motion_set(270, 20);
    std::vector<uint64_t> frames_fired;
    for (int f = 0; f < 80; ++f) {
        const size_t before = fired.size();
        e.run_frame();
        if (fired.size() != before) frames_fired.push_back(e.frame());
        // By now it has come down 11 * 20 = 220, well inside the view. Having been inside, it
        // counts as leaving when it goes back over the top.
        if (f == 10) above.motion_set(90, 40);  // come back up and leave
    }
    ASSERT_EQ(fired.size(), 2u);
    EXPECT_EQ(fired[0], 1);
    EXPECT_EQ(fired[1], 2);
}

TEST(Masks, PointTestOnRotatedAndMirroredPictures) {
    engine e;
    add_probe(e, "obj");
    // An L shape: a bar along the top and a leg down the left, origin at the corner.
    const int pic = add_picture(e, "ell", {"####", "#...", "#...", "#..."}, 0, 0);
    start_empty(e);
    instance& i = e.create("obj", 100, 100);
    i.sprite_index = pic;
    struct row {
        double angle, xs, ys;
        double px, py;
        bool hit;
    };
    // Points are pixel centres, and the picture is scaled before it is turned. A turn of 90 takes
    // an offset (dx, dy) to (dy, -dx), so the bar's end at (3.5, 0.5) lands at (0.5, -3.5), the
    // point 100.5, 96.5. With xscale -2 the offset (3.25, 0.5) first becomes (-6.5, 0.5), then
    // (0.5, 6.5), which is 106.5 down.
    const row rows[] = {
        {0, 1, 1, 103.5, 100.5, true},    // end of the bar
        {0, 1, 1, 102.5, 102.5, false},   // inside the corner
        {90, 1, 1, 100.5, 96.5, true},    // bar now points up
        {90, 1, 1, 103.5, 99.5, true},    // leg now points right
        {90, 1, 1, 103.5, 96.5, false},
        {0, -1, 1, 96.5, 100.5, true},    // mirrored: bar points left
        {0, -1, 1, 103.5, 100.5, false},
        {90, -2, 1, 100.5, 106.5, true},  // mirrored (points left), doubled, turned: points down
        {90, -2, 1, 100.5, 93.5, false},
        {-450, 1, 1, 99.5, 102.5, true},  // -450 is 270: bar points down
        {-450, 1, 1, 103.5, 100.5, false},
        {-450, 1, 1, 96.5, 100.5, true},  // leg points left
    };
    for (const row& r : rows) {
        // One instance serves all rows, so angle and both scales are set each time and nothing
        // carries over from the row before.
        i.image_angle = r.angle;
        i.image_xscale = r.xs;
        i.image_yscale = r.ys;
        EXPECT_EQ(e.point_in(i, r.px, r.py), r.hit) << r.angle << " " << r.xs << " at " << r.px << "," << r.py;
    }
}

TEST(Masks, BoundingBoxVersusPrecise) {
    engine e;
    add_probe(e, "obj");
    const std::vector<std::string> ring = {"####", "#..#", "#..#", "####"};
    // The same pixels are added under three mask kinds, so any difference in the results comes
    // from the mask alone.
    const int precise = add_picture(e, "ring_p", ring, 0, 0, platform::mask_kind::precise);
    const int box = add_picture(e, "ring_b", ring, 0, 0, platform::mask_kind::bbox);
    const int none = add_picture(e, "ring_n", ring, 0, 0, platform::mask_kind::none);
    start_empty(e);
    instance& i = e.create("obj", 0, 0);
    i.sprite_index = precise;
    EXPECT_FALSE(e.point_in(i, 1.5, 1.5));
    EXPECT_TRUE(e.point_in(i, 0.5, 1.5));
    i.sprite_index = box;
    EXPECT_TRUE(e.point_in(i, 1.5, 1.5));
    i.sprite_index = none;
    // This point is on an opaque pixel, yet without a mask nothing is hit.
    EXPECT_FALSE(e.point_in(i, 0.5, 0.5));
    // Overlap: a dot inside the ring's hole touches the box but not the ring.
    const int dot = add_picture(e, "dot", {"#"}, 0, 0);
    // The dot covers 1 to 2 on both axes, entirely within the hole.
    instance& d = e.create("obj", 1, 1);
    d.sprite_index = dot;
    i.sprite_index = precise;
    EXPECT_FALSE(e.overlaps(i, d));
    i.sprite_index = box;
    EXPECT_TRUE(e.overlaps(i, d));
}

TEST(Collisions, ByParentTypeInIdOrderSkippingFrozen) {
    engine e;
    add_probe(e, "unit");
    add_probe(e, "enemy", "unit");
    auto& shot = add_probe(e, "shot");
    const int pic = add_box_picture(e, "box", 10, 10, 5, 5);
    std::vector<std::pair<int, int>> hits;
    shot.targets = {"unit"};
    shot.on_collision = [&](engine&, instance& s, instance& o) { hits.emplace_back(int(s.x), int(o.x)); };
    start_empty(e);
    auto make = [&](const char* t, double x) -> instance& {
        instance& i = e.create(t, x, 0);
        i.sprite_index = pic;
        return i;
    };
    make("shot", 0);
    make("enemy", 3);
    make("unit", 4);
    // At x 2 it would touch both shots; being frozen is all that keeps it out of the list.
    e.freeze(make("enemy", 2));
    // Made after its targets, this shot still gets its pairs with itself as the first of each
    // pair.
    make("shot", 1);
    make("enemy", 30);  // far away
    e.run_frame();
    // Pairs are grouped by shot, then ordered by the other's id; the x values stand in for the
    // ids. The enemies match through their parent type. The shots overlap each other too, but
    // "shot" is not among the targets.
    EXPECT_EQ(hits, (std::vector<std::pair<int, int>>{{0, 3}, {0, 4}, {1, 3}, {1, 4}}));
}

TEST(Searches, CountNearestAndWithEachOverASnapshot) {
    engine e;
    add_probe(e, "unit");
    add_probe(e, "crew", "unit");
    start_empty(e);
    e.create("crew", 10, 0);
    instance& far = e.create("unit", 100, 0);
    instance& frozen = e.create("crew", 1, 0);
    e.freeze(frozen);
    // Counting a parent type includes its children: the crew member at 10 and the unit at 100, but
    // not the frozen one.
    EXPECT_EQ(e.count("unit"), 2);
    EXPECT_EQ(e.count("crew"), 1);
    // The frozen crew member at x 1 is nearer but is passed over.
    EXPECT_EQ(e.nearest("unit", 0, 0)->x, 10);
    int visited = 0;
    e.with_each("unit", [&](instance& i) {
        ++visited;
        e.create("crew", 0, 0);  // not visited
        if (i.x == 10) e.destroy(far);  // skipped once destroyed
    });
    // The crew member at 10 comes first and destroys the other unit before its turn.
    EXPECT_EQ(visited, 1);
    e.freeze_region(-600, -600, -400, -400);
    e.thaw_all();
    // These are the one at 10, the one made during the visit, and the one at 1 that was frozen
    // until thaw_all.
    EXPECT_EQ(e.count("crew"), 3);
}

TEST(Services, ReportWaitsWhileItsObjectIsFrozen) {
    engine e;
    auto& svc = add_probe(e, "video_service");
    svc.service_name = "video_a";
    std::vector<uint64_t> got;
    svc.on_service = [&](engine& e, instance&, const platform::service_report&) { got.push_back(e.frame()); };
    start_empty(e);
    instance& s = e.create("video_service", 0, 0);
    e.freeze(s);
    // The report's first field matches the object's service_name, which is how it finds its
    // receiver.
    e.svc.reports.push_back({"video_a", "start", "rewardedVideo", ""});
    e.run_frame();
    e.run_frame();
    // Two frames pass without delivery, but the report has to stay queued rather than be dropped.
    EXPECT_TRUE(got.empty());
    e.thaw(s);
    e.run_frame();
    // The braces make a list holding the single frame number 3, not three elements.
    EXPECT_EQ(got, std::vector<uint64_t>{3});
}

TEST(Random, SameSeedSameSequenceAndRangesHold) {
    platform::random a(7), b(7);
    for (int k = 0; k < 1000; ++k) {
        const auto v = a.irandom_range(3, 5);
        // Swapped bounds give the same value, so the order of the arguments does not matter.
        EXPECT_EQ(v, b.irandom_range(5, 3));
        EXPECT_GE(v, 3);
        EXPECT_LE(v, 5);
        const double r = a.random_range(-1, 1);
        // The result is not needed; the draw keeps both generators at the same place in their
        // sequences for the next round.
        b.random_range(-1, 1);
        EXPECT_GE(r, -1);
        // The real range leaves out its upper end, while the integer range above includes both.
        EXPECT_LT(r, 1);
    }
    std::vector<int> v{1, 2, 3, 4, 5};
    a.shuffle(v);
    // The shuffled order is not checked; sorting shows that no element was lost or doubled.
    std::sort(v.begin(), v.end());
    EXPECT_EQ(v, (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST(Clock, DateNumberRoundTripsAndGivesYearAndHourOfYear) {
    const platform::civil_time t{2026, 12, 26, 7, 26, 41};
    const double d = platform::make_date_time(t);
    const auto back = platform::split_date_time(d);
    EXPECT_EQ(back.year, 2026);
    EXPECT_EQ(back.month, 12);
    EXPECT_EQ(back.day, 26);
    EXPECT_EQ(back.hour, 7);
    EXPECT_EQ(back.minute, 26);
    // The seconds must survive the trip through a floating-point day count without being rounded
    // to a neighbour.
    EXPECT_EQ(back.second, 41);
    EXPECT_EQ(platform::date_year(d), 2026);
    // In a year of 365 days, 334 days precede December and 25 whole days precede the 26th: 359 *
    // 24 + 7 = 8623.
    EXPECT_EQ(platform::date_hour_of_year(d), (334 + 25) * 24 + 7);
    // Date numbers count from this day, so its midnight is exactly 0.
    EXPECT_EQ(platform::make_date_time({1899, 12, 30, 0, 0, 0}), 0);
}

}  // namespace
