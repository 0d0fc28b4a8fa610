// Fire and laser crew attacks, started by a real touch on a charged unit: what each makes, where,
// when and with which payload; the flame breathers' rise and flames; the bouncing lasers after
// real formation moves; and a picture of each family.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <sstream>

#include "battle/controllers/normal_battle.hpp"
#include "battle/crew_attacks/attack_scene.hpp"
#include "core/effects_shots.hpp"

using namespace test;
using battle::shot;
using battle::unit;

namespace {

// ATK 133: a burn of 6 (6.65 rounded down), a defence loss of 13 (13.3).
constexpr double atk = 133;

// "frame kind dx dy dir [status value] [own fields]" of a shot as its attack made it.
std::string describe(int frame, const shot& s, double ux, double uy) {
    std::ostringstream o;
    o << frame << ' ' << s.type->name() << ' ' << s.xstart - ux << ' ' << s.ystart - uy << ' ' << s.direction();
    if (s.add_stat_type != "none") o << ' ' << s.add_stat_type << ' ' << s.add_stat_value << '/' << s.add_stat_time;
    const std::string k = s.type->name();
    if (k == "shot_bullet_fire_orbit") o << " angle=" << s.Angle;
    if (k == "shot_bullet_laser_bounce" || k == "shot_laser_wave") o << " max=" << s.max_hit;
    if (k == "shot_bullet_laser_pt") o << " pt=" << s.total_pt << " ys=" << s.image_yscale;
    return o.str();
}

struct attack_log {
    std::vector<std::string> shots;
    int return_at = -1;  // the frame (after the touch) at which timer 0 first fires
};

// Touches the unit, then runs `frames` frames, listing each shot the unit made as it is first
// seen and the frame at which its return is first due.
attack_log run_attack(attack_scene& a, int frames) {
    attack_log log;
    std::set<platform::instance_id> seen;
    double y_before = a.u.y;
    const auto look = [&](int f) {
        for (platform::instance* i : a.sc.s.e.all_instances()) {
            if (std::string(i->type->family()) != shot::family_name) continue;
            auto& s = i->as<shot>();
            if (s.my_creator == a.u.id && seen.insert(s.id).second)
                log.shots.push_back(describe(f, s, a.u.formation_x, y_before));
        }
        if (log.return_at < 0 && a.u.timer(battle::timer_return) > 0) log.return_at = f + a.u.timer(battle::timer_return);
    };
    a.attack();
    look(0);
    for (int f = 1; f <= frames; ++f) {
        y_before = a.u.y;
        a.sc.s.frames(1);
        look(f);
    }
    return log;
}

TEST(BattleFireLasers, AttacksMadeInTheirCreation) {
    struct row {
        const char* kind;
        int sound;
        std::vector<std::string> shots;
    } cases[] = {
        {"p_7_0", 40, {"0 shot_bullet_fire 0 -64 90 fire 6/90"}},
        {"p_7_1", 40, {"0 shot_bullet_fire 0 -64 90 fire 6/90"}},
        {"p_7_2",
         57,
         {"0 shot_bullet_fire_orbit 0 -64 89 fire 6/90 angle=0", "0 shot_bullet_fire_orbit 0 -64 90 fire 6/90 angle=180"}},
        {"p_7_5",
         58,
         {"0 shot_bullet_fire 0 -64 80 fire 6/90", "0 shot_bullet_fire 0 -64 100 fire 6/90",
          "0 shot_bullet_fire 0 -64 60 fire 6/90", "0 shot_bullet_fire 0 -64 120 fire 6/90"}},
        {"p_7_6", 58, {"0 shot_bullet_fire_throw 0 -64 90"}},
        {"p_8_0", 59, {"0 shot_bullet_laser 0 -64 90"}},
        {"p_8_1", 59, {"0 shot_bullet_laser 0 -64 90"}},
        {"p_8_3", 61, {"0 shot_laser_wave 0 -64 90 max=2"}},
        {"p_8_4", 60, {"0 shot_bullet_laser_bounce 0 -64 45 max=2"}},
        {"p_8_5", 60, {"0 shot_bullet_laser_pt 0 -64 90 pt=4 ys=1"}},
        {"p_8_6", 61, {"0 shot_laser_wave -16 -64 105 max=2", "0 shot_laser_wave 16 -64 75 max=2"}},
        {"p_8_7",
         60,
         {"0 shot_bullet_laser_bounce 16 -64 45 max=2", "0 shot_bullet_laser_bounce -16 -64 135 max=2"}},
        {"p_8_8", 60, {"0 shot_bullet_laser_pt 0 -64 90 pt=5 ys=2"}},
    };
    for (const row& c : cases) {
        SCOPED_TRACE(c.kind);
        attack_scene a(std::string("fl_") + c.kind, c.kind, 20, 240, 600, -4, atk);
        const attack_log log = run_attack(a, 1);
        EXPECT_EQ(log.shots, c.shots);
        EXPECT_EQ(log.return_at, 1);
        EXPECT_EQ(a.sound_frames(c.sound), std::vector<int>{0});
        EXPECT_GT(a.u.y, 600);  // the recoil
        for (int f = 0; f < 30 && !a.idle(); ++f) a.sc.s.frames(1);
        EXPECT_TRUE(a.idle());
        EXPECT_EQ(a.u.y, 600);
    }
}

TEST(BattleFireLasers, TheFireThrowerFliesAtEightyToAHundredPercentOfItsSpeed) {
    for (int k = 0; k < 4; ++k) {
        attack_scene a("fl_thrower_" + std::to_string(k), "p_7_6");
        a.attack();
        const auto t = a.sc.shots("shot_bullet_fire_throw");
        ASSERT_EQ(t.size(), 1u);
        EXPECT_GE(t[0]->speed(), 12);
        EXPECT_LE(t[0]->speed(), 15);
    }
}

TEST(BattleFireLasers, SeriesStepByStep) {
    struct row {
        const char* kind;
        std::vector<std::string> shots;
        int return_at;
        int sound;
        std::vector<int> sound_at;
    } cases[] = {
        // The fire bullet burns nothing; only the snow bullet carries a status.
        {"p_7_3", {"0 shot_bullet_fire 16 -64 90", "4 shot_bullet_snow -16 -64 90 def_down 13/90"}, 8, 57, {0}},
        {"p_7_7",
         {"0 shot_bullet_fire 16 -64 90 fire 6/90", "0 shot_bullet_fire 30 -64 75 fire 6/90",
          "4 shot_bullet_snow -16 -64 90 def_down 13/90", "4 shot_bullet_snow -30 -64 105 def_down 13/90"},
         8,
         44,
         {4}},
        {"p_7_10",
         {"1 shot_bullet_fire_orbit 0 -85 60 fire 6/90 angle=0", "1 shot_bullet_fire_orbit 0 -85 60 fire 6/90 angle=180",
          "4 shot_bullet_fire_orbit 0 -85 90 fire 6/90 angle=0", "4 shot_bullet_fire_orbit 0 -85 90 fire 6/90 angle=180",
          "7 shot_bullet_fire_orbit 0 -85 120 fire 6/90 angle=0",
          "7 shot_bullet_fire_orbit 0 -85 120 fire 6/90 angle=180"},
         10,
         57,
         {1, 4, 7}},
        {"p_8_2", {"1 shot_bullet_laser 0 -64 90", "4 shot_bullet_laser 0 -64 90"}, 5, 59, {1, 4}},
        {"p_8_9",
         {"0 shot_bullet_laser_bounce 16 -64 45 max=1", "0 shot_bullet_laser_bounce -16 -64 135 max=1",
          "3 shot_bullet_laser_bounce 16 -64 55 max=1", "3 shot_bullet_laser_bounce -16 -64 145 max=1",
          "6 shot_bullet_laser_bounce 16 -64 35 max=1", "6 shot_bullet_laser_bounce -16 -64 125 max=1"},
         9,
         60,
         {0, 3, 6}},
    };
    for (const row& c : cases) {
        SCOPED_TRACE(c.kind);
        attack_scene a(std::string("fl_series_") + c.kind, c.kind, 20, 240, 600, -4, atk);
        const attack_log log = run_attack(a, 12);
        EXPECT_EQ(log.shots, c.shots);
        EXPECT_EQ(log.return_at, c.return_at);
        EXPECT_EQ(a.sound_frames(c.sound), c.sound_at);
        for (int f = 0; f < 30 && !a.idle(); ++f) a.sc.s.frames(1);
        EXPECT_TRUE(a.idle());
    }
    // The volley with snow shows frame 0 for its fire and frame 1 for its snow, standing still.
    attack_scene a("fl_frames_p_7_7", "p_7_7");
    a.attack();
    EXPECT_EQ(a.u.image_index, 0);
    EXPECT_EQ(a.u.image_speed, 0);
    a.sc.s.frames(4);
    EXPECT_EQ(a.u.image_index, 1);
    EXPECT_EQ(a.u.image_speed, 0);
    EXPECT_EQ(a.sound_frames(57), std::vector<int>{0});
}

// Each breather rises 2.5 to 4 cells, then breathes two flames 15 frames apart, each lasting 15
// frames with its row of fire balls, and comes back.
TEST(BattleFireLasers, FlameBreathersRiseAndBreatheTwoFlames) {
    struct row {
        const char* kind;
        double lo, hi;
        size_t balls;
        int sound, priority;
    } cases[] = {{"p_7_4", 3, 4, 2, 57, 2}, {"p_7_8", 2.5, 3.5, 3, 58, 1}, {"p_7_9", 2.5, 3.5, 4, 58, 1}};
    for (const row& c : cases) {
        for (int trial = 0; trial < 3; ++trial) {
            SCOPED_TRACE(std::string(c.kind) + " #" + std::to_string(trial));
            attack_scene a(std::string("fl_flame_") + c.kind + std::to_string(trial), c.kind, 20, 240, 600, -4, atk);
            a.attack();
            EXPECT_EQ(a.u.image_speed, 0);
            std::vector<int> made, gone;
            std::map<platform::instance_id, int> alive;
            double top = 600;
            for (int f = 1; f <= 80 && !a.idle(); ++f) {
                a.sc.s.frames(1);
                top = std::min(top, a.u.y);
                std::set<platform::instance_id> now;
                for (shot* s : a.sc.shots("shot_flame")) {
                    now.insert(s->id);
                    if (alive.count(s->id)) continue;
                    alive[s->id] = f;
                    made.push_back(f);
                    EXPECT_EQ(a.u.move_lerp_complete, 1);  // only once risen
                    EXPECT_EQ(s->ball_x.size(), c.balls);
                    EXPECT_EQ(s->fire_ball_num, static_cast<double>(c.balls));
                    EXPECT_EQ(s->ystart, a.u.y - 70);
                    EXPECT_EQ(s->direction(), 90);
                    EXPECT_EQ(s->add_stat_type, "fire");
                    EXPECT_EQ(s->add_stat_value, 6);
                    EXPECT_EQ(a.u.image_speed, 0.5);
                }
                for (auto& [id, born] : alive)
                    if (born > 0 && !now.count(id)) {
                        gone.push_back(f - born);
                        born = 0;
                    }
            }
            ASSERT_EQ(made.size(), 2u);
            EXPECT_EQ(made[1] - made[0], 15);
            EXPECT_EQ(gone, (std::vector<int>{15, 15}));
            EXPECT_GE(600 - top, c.lo * 64 - 1);
            EXPECT_LE(600 - top, c.hi * 64);
            EXPECT_EQ(a.sound_frames(c.sound), (std::vector<int>{made[0], made[1]}));
            EXPECT_TRUE(a.idle());
            EXPECT_EQ(a.u.y, 600);
        }
    }
}

// The bouncing lasers follow the formation's last move, made by holding the battle's move
// buttons: the single one turns with the unit, the pairs keep their directions.
TEST(BattleFireLasers, TheBouncingLasersFollowTheFormationsLastMove) {
    struct row {
        const char* kind;
        const char* moves;  // the move buttons held in turn, one frame each: 'L' left, 'R' right
        std::multiset<double> dirs;
        double facing;
    } cases[] = {{"p_8_4", "", {45}, 1},          {"p_8_4", "L", {135}, -1},     {"p_8_4", "R", {45}, 1},
                 {"p_8_4", "RL", {135}, -1},      {"p_8_4", "LR", {45}, 1},      {"p_8_7", "L", {45, 135}, -1},
                 {"p_8_9", "L", {45, 135}, -1},   {"p_8_9", "", {45, 135}, 1}};
    for (const row& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " moves " + c.moves);
        const std::string kind = c.kind;
        normal_battle s(std::string("fl_bounce_") + c.kind + c.moves, "01pla1", 1,
                        [kind](core::globals& gl) { gl.crew_data_map_list()[0]->cha_prefix = kind; });
        s.frames(2);
        unit* u = nullptr;
        for (platform::instance_id id : s.b().cha_inplay_list)
            if (auto* m = s.e.find<unit>(id); m && m->my_crew_i == 0) u = m;
        ASSERT_NE(u, nullptr);
        for (const char* m = c.moves; *m; ++m) {
            const double x = *m == 'L' ? 32 : 448;
            s.e.push_pointer(platform::pointer_edge::press, x, 715);
            s.frames(1);
            s.e.push_pointer(platform::pointer_edge::release, x, 715);
            s.frames(1);
        }
        for (int f = 0; f < 3000 && u->atk_rdy != 1; ++f) s.frames(1);
        ASSERT_EQ(u->atk_rdy, 1);
        s.tap(u->x, u->y - 16);
        s.frames(1);
        ASSERT_EQ(u->cha_state, battle::cha_state_attacking);
        std::multiset<double> dirs;
        for (platform::instance* i : s.e.all_instances())
            if (i->type->name() == "shot_bullet_laser_bounce" && i->as<shot>().my_creator == u->id)
                dirs.insert(i->as<shot>().direction());
        EXPECT_EQ(dirs, c.dirs);
        EXPECT_EQ(u->image_xscale > 0 ? 1 : -1, c.facing);
    }
}

// The families mid-attack over a battle: the pictures are written for a look, and something
// bright must fly above the crew.
TEST(BattleFireLasers, EachFamilyMidAttack) {
    struct row {
        const char* name;
        std::vector<const char*> kinds;
        int frames_after;
    } cases[] = {
        {"crew_fire_volleys", {"p_7_0", "p_7_2", "p_7_3", "p_7_5", "p_7_6", "p_7_7", "p_7_10"}, 6},
        {"crew_fire_flames", {"p_7_4", "p_7_8", "p_7_9"}, 14},
        {"crew_lasers", {"p_8_0", "p_8_2", "p_8_3", "p_8_4", "p_8_5", "p_8_6", "p_8_7", "p_8_8", "p_8_9"}, 8},
    };
    for (const row& c : cases) {
        SCOPED_TRACE(c.name);
        shot_folder folder;
        battle_scene s(c.name, 1, false);
        s.frames(40);
        for (int k = 0; k < 6; ++k) {
            unit& foe = s.enemy(k % 2 ? "e_a_r1s" : "e_a_1s", 70 + k * 68, 150 + (k % 2) * 60);
            battle_scene::stats(foe, 100000, 1, 0, 1);
        }
        std::vector<unit*> crew;
        const int n = static_cast<int>(c.kinds.size());
        for (int k = 0; k < n; ++k) {
            const double x = 240 + (k - (n - 1) / 2.0) * (n > 7 ? 50 : 64);
            unit& u = battle::add_cha(s.e, x, 690, c.kinds[k], "ally", 1, -4);
            battle_scene::stats(u, 1000, 100, 20, 1);
            s.b().cha_inplay_list.push_back(u.id);
            crew.push_back(&u);
        }
        s.frames(1);
        // A touch every two frames along the row, the last one `frames_after` frames before the picture.
        for (unit* u : crew) {
            u->atk_rdy = 1;
            s.e.push_pointer(platform::pointer_edge::press, u->x, u->y - 32);
            s.frames(1);
            s.e.push_pointer(platform::pointer_edge::release, u->x, u->y - 32);
            EXPECT_EQ(u->cha_state, battle::cha_state_attacking) << u->cha_prefix;
            if (u != crew.back()) s.frames(1);
        }
        s.frames(c.frames_after);
        const shot_pixels px = folder.take(s.e, c.name);
        ASSERT_GT(px.w, 0);
        EXPECT_GT(px.count(0, 300, 480, 640, [](platform::colour col) { return brightness(col) > 300; }), 150);
    }
}

}  // namespace
