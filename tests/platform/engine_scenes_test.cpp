// Scene switches, persistent objects, quit and restart.
#include <gtest/gtest.h>

#include "support/probe.hpp"

using namespace test;

namespace {

// Starts at 0, so the restart test can tell a newly made state from the one it set to 5.
struct counter_state {
    int value = 0;
};

TEST(Scenes, SwitchMidHandlerFinishesTheHandlerThenNothingOfTheOldSceneRuns) {
    engine e;
    auto& asker = add_probe(e, "asker");
    auto& other = add_probe(e, "other");
    auto& keeper = add_probe(e, "keeper");
    std::vector<std::string> log;
    asker.on_step = [&](engine& e, instance&) {
        // The request waits until the handler returns: the next line still reads rm_a from
        // e.scene().
        e.goto_scene("rm_b");
        log.push_back("asker after switch call, scene " + e.scene());
    };
    other.on_step = [&](engine&, instance&) { log.push_back("other step"); };
    // Stays out of the log too: a switch removes objects without calling their destroy handler.
    other.on_destroy = [&](engine&, instance&) { log.push_back("other destroyed"); };
    other.on_scene_end = [&](engine&, instance&) { log.push_back("other hears end"); };
    keeper.on_scene_start = [&](engine& e, instance&) { log.push_back("keeper hears start of " + e.scene()); };
    keeper.on_step = [&](engine& e, instance&) { log.push_back("keeper step in " + e.scene()); };
    platform::scene_def a{"rm_a"}, b{"rm_b"};
    e.add_scene(a);
    e.add_scene(b);
    e.start("rm_a");
    instance& k = e.create("keeper", 0, 0);
    k.persistent = true;
    e.create("asker", 0, 0);
    const auto other_id = e.create("other", 0, 0).id;
    e.run_frame();
    EXPECT_EQ(e.scene(), "rm_b");
    EXPECT_FALSE(e.exists(other_id));
    // The keeper's turn (lowest id) came before the switch; after it nothing of rm_a ran.
    EXPECT_EQ(log, (std::vector<std::string>{"keeper step in rm_a", "asker after switch call, scene rm_a",
                                             "other hears end", "keeper hears start of rm_b"}));
    e.run_frame();
    EXPECT_EQ(log.back(), "keeper step in rm_b");
}

TEST(Scenes, PlacedInstancesAreCreatedInOrderAndHearTheStart) {
    engine e;
    auto& t = add_probe(e, "placed");
    std::vector<std::string> log;
    t.on_create = [&](engine&, instance& i) { log.push_back("create " + std::to_string(int(i.x))); };
    t.on_scene_start = [&](engine&, instance& i) { log.push_back("start " + std::to_string(int(i.x))); };
    platform::scene_def s{"rm_a"};
    // Here x only marks the instances in the log. Both creations precede either start, so a start
    // handler can count on the other placed instances.
    s.placed = {{"placed", 1, 0}, {"placed", 2, 0}};
    e.add_scene(s);
    e.start("rm_a");
    EXPECT_EQ(log, (std::vector<std::string>{"create 1", "create 2", "start 1", "start 2"}));
}

TEST(Scenes, SwitchFromCreationAndSceneStartChains) {
    // The start-up object asks for a scene in its creation handler and goes on; a reset scene
    // switches again from its scene start.
    engine e;
    auto& boot = add_probe(e, "boot");
    std::vector<std::string> log;
    boot.on_create = [&](engine& e, instance& self) {
        self.persistent = true;
        // Taken up once creation ends and before rm_start announces its start, which is why no
        // "start rm_start" appears in the log.
        e.goto_scene("rm_reset");
        log.push_back("boot finishes creation in " + e.scene());
    };
    boot.on_scene_start = [&](engine& e, instance&) {
        log.push_back("start " + e.scene());
        // Without the test on the name, the handler would ask for rm_menu again from within
        // rm_menu, since the persistent boot hears that start as well.
        if (e.scene() == "rm_reset") e.goto_scene("rm_menu");
    };
    auto& made = add_probe(e, "made_in_start");
    made.on_scene_start = [&](engine&, instance&) { log.push_back("made hears start"); };
    auto& menu_ctl = add_probe(e, "menu_ctl");
    // An object made during the scene start does not hear that start, so "made hears start" stays
    // out of the log.
    menu_ctl.on_scene_start = [&](engine& e, instance&) { e.create("made_in_start", 0, 0); };
    platform::scene_def start{"rm_start"}, reset{"rm_reset"}, menu{"rm_menu"};
    start.placed = {{"boot", 0, 0}};
    menu.placed = {{"menu_ctl", 0, 0}};
    e.add_scene(start);
    e.add_scene(reset);
    e.add_scene(menu);
    // With no name given, play begins in rm_start, the first scene added here. Both switches are
    // finished when the call returns; no frame is run before the checks.
    e.start();
    EXPECT_EQ(e.scene(), "rm_menu");
    EXPECT_EQ(log, (std::vector<std::string>{"boot finishes creation in rm_start", "start rm_reset", "start rm_menu"}));
    EXPECT_EQ(e.count("boot"), 1);
}

TEST(Scenes, FrozenObjectsHearNoSceneEndAndVanishAnyway) {
    engine e;
    auto& t = add_probe(e, "obj");
    int ends = 0;
    t.on_scene_end = [&](engine&, instance&) { ++ends; };
    platform::scene_def a{"rm_a"}, b{"rm_b"};
    e.add_scene(a);
    e.add_scene(b);
    e.start("rm_a");
    instance& i = e.create("obj", 0, 0);
    const auto id = i.id;
    e.freeze(i);
    e.goto_scene("rm_b");
    EXPECT_EQ(ends, 0);
    EXPECT_FALSE(e.exists(id));
}

TEST(Scenes, RestartRemovesEverythingAndReleasesTheGameState) {
    engine e;
    int installs = 0;
    // A restart sets up types and scenes again through this: one run for the start, one for the
    // restart.
    e.add_installer([&](engine& e) {
        ++installs;
        auto& t = add_probe(e, "keeper");
        // Persistence carries an object through a scene switch but not through a restart; if it
        // did, the placed keeper would join the old one and the count would be 2.
        t.on_create = [](engine&, instance& self) { self.persistent = true; };
        platform::scene_def s{"rm_start"};
        s.placed = {{"keeper", 0, 0}};
        e.add_scene(s);
    });
    e.start();
    e.state<counter_state>().value = 5;
    e.run_frame();
    EXPECT_EQ(e.count("keeper"), 1);
    e.restart();
    e.run_frame();
    EXPECT_EQ(installs, 2);
    EXPECT_EQ(e.count("keeper"), 1);  // never two
    EXPECT_EQ(e.state<counter_state>().value, 0);
}

TEST(Scenes, QuitEndsAfterTheFrame) {
    engine e;
    auto& t = add_probe(e, "obj");
    int steps = 0;
    t.on_step = [&](engine& e, instance&) {
        ++steps;
        // The first object quits during its own step, yet the second still takes its turn, hence
        // two steps.
        e.quit();
    };
    start_empty(e);
    e.create("obj", 0, 0);
    e.create("obj", 0, 0);
    e.run_frame();
    EXPECT_TRUE(e.quitting());
    EXPECT_EQ(steps, 2);
}

TEST(View, PortraitFitTable) {
    struct row {
        double dw, dh, h, top;
    };
    // The width is 480 in each row and the height follows the display's shape: 9x16 gives 480 * 16
    // / 9 = 853.3, so 853. The top is half of what the height leaves of 853: (853 - 747) / 2 = 53.
    // The taller 1x2 needs 960, more than 853, so its top is negative.
    for (const row r : {row{480, 747, 747, 53}, row{9, 16, 853, 0}, row{3, 4, 640, 107}, row{1, 2, 960, -53}}) {
        const auto vp = platform::portrait_view(r.dw, r.dh);
        EXPECT_EQ(vp.view.w, 480);
        EXPECT_EQ(vp.view.h, r.h) << r.dw << "x" << r.dh;
        EXPECT_EQ(vp.view.y, r.top) << r.dw << "x" << r.dh;
        EXPECT_EQ(vp.port_w, r.dw);
        EXPECT_EQ(vp.port_h, r.dh);
    }
}

}  // namespace
