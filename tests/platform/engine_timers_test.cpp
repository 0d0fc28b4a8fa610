// Timers, freezing and the order of handlers within a frame.
#include <gtest/gtest.h>

#include "support/probe.hpp"

using namespace test;

namespace {

// A fires_in of 0 stands for a timer that never fires.
struct timer_case {
    double set;
    uint64_t fires_in;  // frames after the one that set it
};

class TimerDelay : public ::testing::TestWithParam<timer_case> {};

TEST_P(TimerDelay, FiresAfterTheRoundedUpNumberOfFrames) {
    engine e;
    auto& t = add_probe(e, "obj");
    std::vector<uint64_t> fired;
    t.on_timer = [&](engine& e, instance&, int) { fired.push_back(e.frame()); };
    start_empty(e);
    // Keeps frame numbers and delays apart: a delay of 3 must show up as frame 4.
    e.run_frame();  // frame 1
    instance& i = e.create("obj", 0, 0);
    i.set_timer(0, GetParam().set);
    // Ten frames run well past the longest delay of 3, so a timer that fired twice or late would
    // show in the list.
    for (int f = 0; f < 10; ++f) e.run_frame();
    if (GetParam().fires_in == 0) {
        EXPECT_TRUE(fired.empty());
    } else {
        ASSERT_EQ(fired.size(), 1u);
        EXPECT_EQ(fired[0], 1 + GetParam().fires_in);
    }
}

// A timer loses 1 each frame and fires in the frame that uses it up: 2.2 goes to 1.2, 0.2, then
// below 0 in the third frame. 0.5 is used up in the first. Set to 0 or less, it is off and never
// fires.
INSTANTIATE_TEST_SUITE_P(Values, TimerDelay,
                         ::testing::Values(timer_case{1, 1}, timer_case{3, 3}, timer_case{2.2, 3},
                                           timer_case{0.5, 1}, timer_case{0, 0}, timer_case{-2, 0}));

TEST(Timers, RunInNumberOrderBeforeTheStep) {
    engine e;
    auto& t = add_probe(e, "obj");
    std::vector<std::string> order;
    t.on_timer = [&](engine&, instance&, int k) { order.push_back("timer" + std::to_string(k)); };
    t.on_step = [&](engine&, instance&) { order.push_back("step"); };
    start_empty(e);
    instance& i = e.create("obj", 0, 0);
    for (int k : {5, 0, 11, 2}) i.set_timer(k, 1);
    e.run_frame();
    EXPECT_EQ(order, (std::vector<std::string>{"timer0", "timer2", "timer5", "timer11", "step"}));
}

TEST(Timers, ArmedByATimerHandlerFiresNextFrameNotThisOne) {
    engine e;
    auto& t = add_probe(e, "obj");
    std::vector<std::pair<uint64_t, int>> fired;
    t.on_timer = [&](engine& e, instance& self, int k) {
        fired.emplace_back(e.frame(), k);
        // In frame 1 timer 2 is set while its place in the turn is still ahead, yet it must wait:
        // a count set during the turn is first lowered in the next frame.
        if (k == 1) self.set_timer(2, 1);  // a later timer of the same turn
        // Re-arms in frame 1 only. If timer 1 fired every frame, it would put timer 2 back to 1
        // each time and timer 2 would never fire.
        if (k == 1 && e.frame() == 1) self.set_timer(1, 1);
    };
    start_empty(e);
    instance& i = e.create("obj", 0, 0);
    i.set_timer(1, 1);
    e.run_frame();
    e.run_frame();
    e.run_frame();
    // Frame 2: timer 2 stood at 0 too, but timer 1's handler re-armed it first, so it waits.
    EXPECT_EQ(fired, (std::vector<std::pair<uint64_t, int>>{{1, 1}, {2, 1}, {3, 2}}));
}

TEST(Timers, ArmedForAnotherObjectDuringTheTimerPhaseWaitsAFrame) {
    engine e;
    auto& a = add_probe(e, "a");
    auto& b = add_probe(e, "b");
    std::vector<uint64_t> b_fired;
    b.on_timer = [&](engine& e, instance&, int) { b_fired.push_back(e.frame()); };
    start_empty(e);
    instance& first = e.create("a", 0, 0);
    instance& second = e.create("b", 0, 0);  // later id: its turn comes after a's
    // Given after creation because it needs the instance of b. That instance's turn comes later in
    // this same phase; if counts were lowered turn by turn, the 1 set here would run out in frame
    // 1 and not in frame 2.
    a.on_timer = [&](engine&, instance&, int) { second.set_timer(0, 1); };
    first.set_timer(0, 1);
    e.run_frame();
    e.run_frame();
    EXPECT_EQ(b_fired, std::vector<uint64_t>{2});
}

TEST(Timers, CancelledOrReArmedByAnEarlierHandlerOfTheSameTurnDoesNotFire) {
    engine e;
    auto& t = add_probe(e, "obj");
    std::vector<int> fired;
    t.on_timer = [&](engine&, instance& self, int k) {
        fired.push_back(k);
        if (k == 0) {
            self.set_timer(3, 0);  // cancelled
            self.set_timer(4, 2);  // re-armed
        }
    };
    start_empty(e);
    instance& i = e.create("obj", 0, 0);
    // All three are due in frame 1. Whether a due timer fires is decided when its number comes up,
    // so timer 0 can still stop 3 and move 4, which then runs out in frame 3.
    for (int k : {0, 3, 4}) i.set_timer(k, 1);
    e.run_frame();
    EXPECT_EQ(fired, std::vector<int>{0});
    e.run_frame();
    e.run_frame();
    EXPECT_EQ(fired, (std::vector<int>{0, 4}));
}

TEST(Timers, StandStillWhileFrozenAndResumeWhereTheyWere) {
    engine e;
    auto& t = add_probe(e, "obj");
    std::vector<uint64_t> fired;
    t.on_timer = [&](engine& e, instance&, int) { fired.push_back(e.frame()); };
    start_empty(e);
    instance& i = e.create("obj", 0, 0);
    i.set_timer(0, 3);
    e.run_frame();  // 2 left
    e.freeze(i);
    // Frames 2 to 6 pass with the count held at 2; after the thaw it falls to 1 in frame 7 and
    // fires in frame 8.
    for (int f = 0; f < 5; ++f) e.run_frame();
    EXPECT_EQ(i.timer(0), 2);
    EXPECT_TRUE(e.exists(i.id));
    EXPECT_EQ(e.count("obj"), 0);
    i.set_timer(1, 7);  // can still be set while frozen
    e.thaw(i);
    e.run_frame();
    e.run_frame();
    EXPECT_EQ(fired, std::vector<uint64_t>{8});
}

TEST(Frame, ObjectCreatedInAStepFirstStepsNextFrameButIsDrawnThisFrame) {
    engine e;
    auto& maker = add_probe(e, "maker");
    auto& made = add_probe(e, "made");
    std::vector<std::string> seen;
    made.on_step = [&](engine& e, instance&) { seen.push_back("step@" + std::to_string(e.frame())); };
    made.on_draw = [&](engine& e, instance&, platform::canvas&) { seen.push_back("draw@" + std::to_string(e.frame())); };
    made.on_timer = [&](engine& e, instance&, int) { seen.push_back("timer@" + std::to_string(e.frame())); };
    maker.on_step = [&](engine& e, instance& self) {
        if (e.frame() == 1) {
            // Made in the middle of the step phase with a later id than its maker. A step pass
            // that took in new objects would reach it in frame 1, so the pass must leave them out,
            // while the drawing pass takes them in.
            instance& m = e.create("made", 0, 0);
            m.set_timer(0, 1);
            EXPECT_EQ(e.count("made"), 1);  // searches see it at once
        }
    };
    start_empty(e);
    e.create("maker", 0, 0);
    e.run_frame();
    e.run_frame();
    EXPECT_EQ(seen, (std::vector<std::string>{"draw@1", "timer@2", "step@2", "draw@2"}));
}

TEST(Frame, ObjectThawedByAnEarlierObjectsTimerStepsThisFrame) {
    engine e;
    auto& a = add_probe(e, "a");
    auto& b = add_probe(e, "b");
    std::vector<uint64_t> steps;
    b.on_step = [&](engine& e, instance&) { steps.push_back(e.frame()); };
    start_empty(e);
    instance& first = e.create("a", 0, 0);
    instance& second = e.create("b", 0, 0);
    e.freeze(second);
    // Who steps is settled after this handler has run, not at the start of the frame, so b still
    // gets its step in frame 1.
    a.on_timer = [&](engine& e, instance&, int) { e.thaw(second); };
    first.set_timer(0, 1);
    e.run_frame();
    EXPECT_EQ(steps, std::vector<uint64_t>{1});
}

TEST(Frame, ChangeTypeInsideItsOwnTimerKeepsFieldsAndTimers) {
    engine e;
    auto& base = add_probe(e, "unit");
    auto& idle = add_probe(e, "idle", "unit");
    auto& atk = add_probe(e, "atk", "unit");
    std::vector<std::string> log;
    idle.on_destroy = [&](engine&, instance&) { log.push_back("idle destroy"); };
    atk.on_create = [&](engine&, instance&) { log.push_back("atk create"); };
    idle.on_timer = [&](engine& e, instance& self, int k) {
        log.push_back("idle timer" + std::to_string(k));
        if (k == 0) {
            // Runs idle's destroy handler and atk's creation handler before it returns. The
            // instance, its id, x and timers stay, so timer 1, also due in this frame, goes to
            // atk's handler, and so does the step.
            e.change_type(self, "atk");
            log.push_back("after change, x=" + std::to_string(int(self.x)));
        }
    };
    atk.on_timer = [&](engine&, instance&, int k) { log.push_back("atk timer" + std::to_string(k)); };
    atk.on_step = [&](engine&, instance&) { log.push_back("atk step"); };
    idle.on_step = [&](engine&, instance&) { log.push_back("idle step"); };
    (void)base;
    start_empty(e);
    instance& u = e.create("idle", 7, 0);
    const auto id = u.id;
    u.set_timer(0, 1);
    u.set_timer(1, 1);
    u.set_timer(5, 4);
    e.run_frame();
    EXPECT_EQ(log, (std::vector<std::string>{"idle timer0", "idle destroy", "atk create", "after change, x=7",
                                             "atk timer1", "atk step"}));
    EXPECT_EQ(u.id, id);
    EXPECT_EQ(u.timer(5), 3);
    // Counting a type includes those derived from it: the atk instance counts as a unit.
    EXPECT_EQ(e.count("unit"), 1);
    EXPECT_EQ(e.count("idle"), 0);
}

TEST(Frame, DestroyInsideItsOwnHandler) {
    engine e;
    auto& t = add_probe(e, "obj");
    auto& other = add_probe(e, "watcher");
    const int pic = add_box_picture(e, "box", 10, 10, 5, 5);
    int read_after = 0;
    int collisions = 0, presses = 0;
    t.on_timer = [&](engine& e, instance& self, int) {
        // Gone at once for exists and count, while its fields last at least until the handler
        // returns.
        e.destroy(self);
        self.x = 42;  // the fields are still there for the rest of the handler
        read_after = int(self.x);
        EXPECT_FALSE(e.exists(self.id));
        EXPECT_EQ(e.count("obj"), 0);
    };
    t.on_press = [&](engine&, instance&) { ++presses; };
    other.targets = {"obj"};
    other.on_collision = [&](engine&, instance&, instance&) { ++collisions; };
    start_empty(e);
    instance& victim = e.create("obj", 100, 100);
    victim.sprite_index = pic;
    instance& w = e.create("watcher", 100, 100);
    w.sprite_index = pic;
    const auto dead_id = victim.id;
    victim.set_timer(0, 1);
    // Queued at the victim's own position before the frame in which its timer destroys it. No
    // press and no collision may reach it after that, though both objects share the spot and the
    // picture.
    e.push_pointer(platform::pointer_edge::press, 100, 100);
    e.run_frame();
    e.run_frame();
    EXPECT_EQ(read_after, 42);
    EXPECT_EQ(collisions, 0);
    EXPECT_EQ(presses, 0);
    EXPECT_EQ(e.get(dead_id), nullptr);
    // Ids are not handed out again, so an old id kept somewhere cannot come to mean a new object.
    for (int k = 0; k < 5; ++k) EXPECT_GT(e.create("obj", 0, 0).id, dead_id);
}

TEST(Frame, DestructionHandlerRunsOnceAndAtOnce) {
    engine e;
    auto& t = add_probe(e, "obj");
    int destroyed = 0;
    t.on_destroy = [&](engine& e, instance& self) {
        ++destroyed;
        e.destroy(self);  // destroying again inside does nothing
    };
    start_empty(e);
    instance& i = e.create("obj", 0, 0);
    e.destroy(i);
    EXPECT_EQ(destroyed, 1);
    e.destroy(i.id);
    EXPECT_EQ(destroyed, 1);
}

TEST(Frame, PopupAnswerChainTiming) {
    // Released in frame F; the button's timer answers the creator in F+1; the popup goes in F+2.
    engine e;
    auto& creator = add_probe(e, "creator");
    auto& button = add_probe(e, "button");
    const int pic = add_box_picture(e, "but", 40, 20, 20, 10);
    uint64_t released = 0, answered = 0, removed = 0;
    creator.on_user = [&](engine& e, instance&, int n) {
        if (n == 7) answered = e.frame();
    };
    button.on_release = [&](engine& e, instance& self) {
        released = e.frame();
        self.set_timer(1, 1);
    };
    button.on_timer = [&](engine& e, instance& self, int k) {
        if (k == 1) {
            // The creator is held by id and looked up at use, since it may be gone by then; get
            // gives null for an id that no longer exists.
            if (instance* c = e.get(self.my_creator)) c->type->user(e, *c, 7);
            // Set to 1 in frame 4, so the button stays through that frame and goes in frame 5.
            self.set_timer(2, 1);
        } else if (k == 2) {
            removed = e.frame();
            e.destroy(self);
        }
    };
    start_empty(e);
    instance& c = e.create("creator", 0, 0);
    instance& b = e.create("button", 200, 300);
    b.sprite_index = pic;
    b.my_creator = c.id;
    e.run_frame();
    e.push_pointer(platform::pointer_edge::press, 200, 300);
    e.push_pointer(platform::pointer_edge::release, 200, 300);
    for (int k = 0; k < 5; ++k) e.run_frame();
    EXPECT_EQ(released, 3u);  // the press took frame 2, the release frame 3
    EXPECT_EQ(answered, released + 1);
    EXPECT_EQ(removed, released + 2);
}

}  // namespace
