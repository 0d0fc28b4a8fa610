// The asteroid field: its planned rocks by level, the spawner, the end check that waits for the
// last planned rock and every fragment, the loss in slow motion and the win without it, the bars.
#include <gtest/gtest.h>

#include "battle/ba_globals.hpp"
#include "battle/controllers/ba_controller_asteroid.hpp"
#include "battle/units/cha_parent.hpp"
#include "core/effects_fixture.hpp"
#include "core/globals.hpp"
#include "core/room_change.hpp"

using namespace test;
using battle::unit;

namespace {

// Boots an engine in its own save folder, gives it a canvas that records what is drawn, and enters
// the battle room with the asteroid mission set. The canvas pointer is only borrowed: the engine
// owns the object after set_canvas, so it must not outlive e.
struct asteroid_field {
    save_folder dir;
    platform::engine e;
    recording_canvas* canvas = nullptr;

    asteroid_field(const std::string& name, double lvl) : dir(name) {
        boot(e, game_options(dir.path));
        auto c = std::make_unique<recording_canvas>(e);
        canvas = c.get();
        e.set_canvas(std::move(c));
        // The mission code and level go in before the room change, because entering rm_ba creates
        // the controller that plans its rocks from them.
        core::globals& gl = core::g(e);
        gl.mi_code = "asteroid";
        gl.mi_lvl = lvl;
        core::room_change_p(e, "rm_ba", -1);
    }
    battle::ba_asteroid_data& c() { return e.first("ba_controller_asteroid")->as<battle::ba_asteroid_data>(); }
    battle::ba_globals& b() { return battle::ba(e); }
    double game_over() { return core::g(e).game_over; }
    int rocks() { return e.count("cha_e_z_asteroid_idle"); }
    void frames(int n) { run_frames(e, n); }
    // Fires the damage event directly with more damage than the unit has HP, so a test needs no
    // shot or collision to get a death.
    void kill(unit& u) {
        u.dmg_value = u.current_hp + 1000;
        u.type->user(e, u, battle::user_damage);
    }
    void kill_rocks() {
        // Walks a snapshot of ids and looks each one up again, since a kill can change the set of
        // live instances. Rocks that appear through these kills are not in the snapshot and need
        // another call.
        for (platform::instance_id id : e.snapshot(e.types.find("cha_e_z_asteroid_idle")))
            if (unit* u = e.find<unit>(id)) kill(*u);
    }
    // Every crew member out of the rocks' way, and hardy.
    void crew_aside() {
        // Position and formation slot move together, so the slot does not keep the old column. The
        // million HP covers anything that still reaches the crew.
        for (platform::instance_id id : b().cha_inplay_list) {
            unit& u = *e.find<unit>(id);
            u.x = u.formation_x = -300;
            u.max_hp = u.current_hp = 1e6;
        }
    }
};

TEST(AsteroidField, PlansItsRocksByLevelAndCountsNoneInPlay) {
    struct row {
        double lvl, planned;
    };
    // The plan grows unevenly with the level: 5 rocks at level 1, 17 at level 20, 40 at level 40.
    for (const row r : {row{1, 5}, row{10, 9}, row{20, 17}, row{25, 22}, row{40, 40}}) {
        SCOPED_TRACE(r.lvl);
        EXPECT_EQ(battle::asteroids_planned(r.lvl), r.planned);
    }
    asteroid_field s("asteroid_plan", 25);
    EXPECT_EQ(s.e.count("ba_controller_normal_mi"), 0) << "the router makes the field's own controller";
    battle::ba_asteroid_data& c = s.c();
    EXPECT_EQ(c.enemy_total_num, 22);
    EXPECT_EQ(c.enemy_added_num, 0);
    // A timer of 1 fires in the very next frame, so the first spawn tick comes at once, while
    // timer 1 waits 60 frames.
    EXPECT_EQ(c.timer(2), 1);
    EXPECT_EQ(c.timer(1), 60);
    s.frames(400);
    EXPECT_GT(c.enemy_added_num, 0);
    EXPECT_GT(s.rocks(), 0);
    // Rocks stay out of the enemy list, so an empty list says nothing about whether the field is
    // cleared.
    EXPECT_TRUE(s.b().enemy_inplay_list.empty());
}

TEST(AsteroidField, SpawnsFromAboveTheViewAtOneAndAHalfToTwoAndAHalfOnceThePoolFills) {
    asteroid_field s("asteroid_spawn", 40);
    battle::ba_asteroid_data& c = s.c();
    const double top = s.e.view.view.y;
    int spawned_at = 0, f = 0;
    std::vector<int> ticks;
    // Stops at the fourth rock, or after 400 frames so that a spawner that never fires fails the
    // size check below instead of hanging.
    while (c.enemy_added_num < 4 && f < 400) {
        const double before = c.enemy_added_num;
        s.frames(1);
        ++f;
        // Only frames in which the count of added rocks rose are examined.
        if (c.enemy_added_num == before) continue;
        ticks.push_back(f);
        if (!spawned_at) spawned_at = f;
        // The newest rock: made in the timer phase, moved once since.
        unit* newest = nullptr;
        // The highest id marks the rock made last.
        for (platform::instance_id id : s.e.snapshot(s.e.types.find("cha_e_z_asteroid_idle")))
            if (unit* u = s.e.find<unit>(id); !newest || u->id > newest->id) newest = u;
        ASSERT_NE(newest, nullptr);
        EXPECT_GE(newest->speed(), 1.5);
        EXPECT_LE(newest->speed(), 2.5);
        EXPECT_EQ(newest->my_norm_speed, newest->speed());
        // A rock starts 32 above the view and has moved once by now: at speed 2 it stands at top -
        // 30.
        EXPECT_NEAR(newest->y, top - 32 + newest->speed(), 1e-9);
        EXPECT_GE(newest->x, 32);
        EXPECT_LE(newest->x, 448);
        EXPECT_EQ(newest->my_ba_controller, c.id);
    }
    ASSERT_EQ(ticks.size(), 4u);
    // The first tick falls in frame 1 and finds no shots to spend; the next one is at least 30
    // frames later, hence 31.
    EXPECT_GE(ticks[0], 31) << "the pool is empty at the first tick";
    for (size_t i = 1; i < ticks.size(); ++i) {
        EXPECT_GE(ticks[i] - ticks[i - 1], 30) << "every tick spawns from level 20 on";
        EXPECT_LE(ticks[i] - ticks[i - 1], 60);
    }
}

TEST(AsteroidField, NoWinBeforeTheLastPlannedRockAndAWinTwoFramesAfterTheLastKillWithoutSlowMotion) {
    asteroid_field s("asteroid_win", 1);
    battle::ba_asteroid_data& c = s.c();
    const int fill = s.e.sprites.find("spr_ba_bar_progress_fill");
    bool bar_checked = false;
    int f = 0;
    while (f < 3000) {
        s.kill_rocks();
        // Taken after the kills and before the frame runs, so when it is true the frame below is
        // the first one after the last kill. Any rock the kills leave behind keeps it false.
        const bool last_gone = c.enemy_added_num == c.enemy_total_num && s.rocks() == 0;
        // Cleared before each frame so that the recorded sprites belong to that frame alone.
        s.canvas->clear();
        s.frames(1);
        ++f;
        if (last_gone) break;
        ASSERT_EQ(s.game_over(), 0) << "frame " << f << ", " << c.enemy_added_num << " of 5 come";
        // Two of five planned rocks have come, which is 2 / 5 = 0.4 of the bar, although
        // kill_rocks has been destroying them all along.
        if (c.enemy_added_num == 2 && !bar_checked) {
            for (const auto& d : s.canvas->sprites)
                if (d.spr == fill) EXPECT_DOUBLE_EQ(d.xscale, 0.4) << "the share of rocks come, not destroyed";
            bar_checked = true;
        }
    }
    ASSERT_LT(f, 3000);
    EXPECT_TRUE(bar_checked);
    EXPECT_EQ(s.game_over(), 0) << "one frame after the last kill";
    s.frames(1);
    EXPECT_EQ(s.game_over(), 1) << "two frames after it";
    EXPECT_EQ(s.b().game_result, "win");
    EXPECT_EQ(s.e.frame_rate, 30) << "a win here has no slow motion";
    EXPECT_TRUE(logged(s.e, "GAME OVER: WIN"));
    // The result screen is due 45 frames after the decision: 44 frames show nothing, the next one
    // opens it.
    s.frames(44);
    EXPECT_EQ(s.e.count("ba_result_screen"), 0);
    s.frames(1);
    EXPECT_EQ(s.e.count("ba_result_screen"), 1);
}

// Nothing is killed here: the rocks leave by falling, and with no death to prompt the end check
// the win may take up to 60 frames.
TEST(AsteroidField, RocksThatFallPastTheSceneWinItWithinSixtyFrames) {
    asteroid_field s("asteroid_fall", 1);
    s.crew_aside();
    battle::ba_asteroid_data& c = s.c();
    int f = 0, gone_at = 0;
    while (s.game_over() == 0 && f < 4000) {
        s.frames(1);
        ++f;
        // Noted after the frame has run, so the win can already be there in the same frame and a
        // difference of 0 is valid.
        if (!gone_at && c.enemy_added_num == c.enemy_total_num && s.rocks() == 0) gone_at = f;
        if (!gone_at) ASSERT_EQ(s.game_over(), 0);
    }
    ASSERT_GT(gone_at, 0);
    EXPECT_EQ(s.b().game_result, "win");
    EXPECT_GE(f - gone_at, 0);
    EXPECT_LE(f - gone_at, 60);
}

TEST(AsteroidField, ALossComesWithinTwoFramesInSlowMotion) {
    asteroid_field s("asteroid_loss", 10);
    s.frames(100);
    // A copy, so that the indexes below stay put while the kills change the live list.
    const auto crew = s.b().cha_inplay_list;
    // The number of crew that may still stand when the battle is lost. With ten crew and an offset
    // of 3, the loop kills seven.
    const double offset = s.c().cha_num_offset;
    ASSERT_GT(crew.size(), offset);
    // Down to the 30 % the battle may lose: the last death decides it.
    for (size_t i = 0; i + offset < crew.size(); ++i) s.kill(*s.e.find<unit>(crew[i]));
    s.frames(1);
    EXPECT_EQ(s.game_over(), 1);
    EXPECT_EQ(s.b().game_result, "lost");
    EXPECT_EQ(s.e.frame_rate, 10);
    EXPECT_TRUE(logged(s.e, "GAME OVER: LOST"));
    s.frames(45);
    EXPECT_EQ(s.e.count("ba_result_screen"), 1);
}

}  // namespace
