// Ice and electric crew attacks, started by a real touch on a charged unit.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "battle/controllers/ba_controller_parent.hpp"
#include "battle/crew_attacks/attack_scene.hpp"
#include "battle/units/status_effects.hpp"
#include "core/effects_shots.hpp"

using namespace test;
using battle::shot;
using battle::unit;

namespace {

// What a shot was made with (shots end before the log is read).
struct made_shot {
    // The caller supplies the number; 0 stands for shots made by the touch itself, before a frame
    // is stepped.
    int frame = 0;
    double x = 0, y = 0, xscale = 0, yscale = 0, dmg_scale = 0, stat_value = 0;
};

// The shots of `kinds` made since the last call, by attack frame.
struct shot_log {
    std::set<platform::instance_id> seen;
    std::vector<made_shot> made;
    // Values are copied out at first sight, so the log stays usable after the shots are gone. Call
    // it after each frame: a shot that is made and ends between two calls is missed, and one found
    // late gets the later frame.
    void look(attack_scene& a, const std::vector<std::string>& kinds, int frame) {
        for (const std::string& k : kinds)
            for (shot* s : a.sc.shots(k))
                if (seen.insert(s->id).second)
                    made.push_back({frame, s->xstart, s->ystart, s->image_xscale, s->image_yscale, s->dmg_scale,
                                    s->add_stat_value});
    }
    std::vector<int> frames() const {
        std::vector<int> v;
        for (const made_shot& m : made) v.push_back(m.frame);
        return v;
    }
};

// For example, every(3, 1, 5) gives 1, 6 and 11.
std::vector<int> every(int n, int first, int step) {
    std::vector<int> v;
    for (int i = 0; i < n; ++i) v.push_back(first + i * step);
    return v;
}

// The usual end of a creation-only attack: the recoil shows in the next frame, and the unit is
// idle at its place from frame 8.
void expect_recoil_then_back_at_frame_8(attack_scene& a) {
    a.sc.s.frames(1);
    EXPECT_GT(a.u.y, 600);
    a.sc.s.frames(6);
    EXPECT_FALSE(a.idle());
    a.sc.s.frames(1);
    EXPECT_TRUE(a.idle());
    EXPECT_EQ(a.u.y, 600);
}

// The status objects standing on `u`.
std::vector<battle::stat_data*> statuses_on(attack_scene& a, const unit& u) {
    std::vector<battle::stat_data*> v;
    // A status names the unit it stands on as its creator, and that is how it is found. Subtypes
    // of stat_parent count too, while objects already destroyed but still listed are passed over.
    for (platform::instance* i : a.sc.s.e.all_instances())
        if (i->alive() && i->type->is_a(a.sc.s.e.types.find("stat_parent")) && i->my_creator == u.id)
            v.push_back(&i->as<battle::stat_data>());
    return v;
}

// ATK 37 tells rounding down from rounding: 3.7, 1.85 and 5.55 give 3, 1 and 5.
TEST(BattleIceElectric, VolleysOfTheCreation) {
    struct row {
        const char* kind;
        const char* shot;
        // The directions are compared one by one with the shots in the order the scene returns
        // them, so for p_6_4 the row starts with 80 and 60, not with the outermost shot.
        std::vector<double> dirs;
        int sound;
        const char* status;
        double value;
        int shards;  // an ice bomb's burst
    } cases[] = {
        {"p_5_0", "shot_bullet_snow", {90}, 45, "atk_down", 3, 0},
        {"p_5_1", "shot_bullet_snow", {90}, 45, "atk_down", 3, 0},
        {"p_5_2", "shot_bullet_snow", {80, 100}, 45, "atk_down", 1, 0},
        {"p_5_3", "shot_bullet_frost", {90}, 45, "atk_down", 5, 0},
        {"p_5_4", "shot_ice_shard", {80, 100}, 45, "def_down", 3, 0},
        {"p_5_5", "shot_bullet_ice_dropburst", {90}, 44, "none", 0, 3},
        {"p_5_6", "shot_bullet_snow", {75, 90, 105}, 45, "atk_down", 3, 0},
        {"p_5_8", "shot_bullet_ice_dropburst", {90}, 44, "none", 0, 5},
        {"p_6_0", "shot_bullet_bolt", {90}, 40, "none", 0, 0},
        {"p_6_1", "shot_bullet_bolt", {90}, 40, "none", 0, 0},
        {"p_6_3", "shot_bullet_bolt_zigzag", {90}, 55, "none", 0, 0},
        {"p_6_4", "shot_bullet_bolt", {80, 60, 100, 120}, 55, "none", 0, 0},
    };
    for (const row& c : cases) {
        SCOPED_TRACE(c.kind);
        attack_scene a(std::string("volley_") + c.kind, c.kind, 20, 240, 600, -4, 37);
        a.attack();
        EXPECT_EQ(a.u.cha_state, battle::cha_state_attacking);
        const auto made = a.sc.shots(c.shot);
        ASSERT_EQ(made.size(), c.dirs.size());
        for (size_t i = 0; i < made.size(); ++i) {
            EXPECT_EQ(made[i]->direction(), c.dirs[i]);
            EXPECT_EQ(made[i]->xstart, 240);
            EXPECT_EQ(made[i]->ystart, 600 - 64);
            EXPECT_EQ(made[i]->add_stat_type, c.status);
            EXPECT_EQ(made[i]->add_stat_value, c.value);
            // One side is turned into a std::string because comparing two const char pointers
            // would compare addresses, not text.
            if (c.status != std::string("none")) {
                EXPECT_EQ(made[i]->add_stat_time, 90);
            }
        }
        EXPECT_EQ(a.sound_frames(c.sound), std::vector<int>{0});
        if (c.shards > 0) {
            // The bomb carries the number of its shards in total_shot. Its speed is not fixed but
            // lies between 12 and 15, so the burst is looked for after 20 frames and not at an
            // exact one.
            EXPECT_EQ(made[0]->total_shot, c.shards);
            EXPECT_GE(made[0]->speed(), 15 * 0.8);
            EXPECT_LE(made[0]->speed(), 15);
            a.sc.s.frames(20);
            const auto shards = a.sc.shots("shot_ice_shard");
            ASSERT_EQ(static_cast<int>(shards.size()), c.shards);
            EXPECT_EQ(shards[0]->add_stat_type, "def_down");
            EXPECT_EQ(shards[0]->add_stat_value, 3);
        } else {
            // This is left to the kinds without a burst, because the bomb's branch has already
            // stepped 20 frames and the helper counts from the touch.
            expect_recoil_then_back_at_frame_8(a);
        }
    }
}

TEST(BattleIceElectric, SnowBulletLowersItsTargetsAttackForThreeSeconds) {
    struct row {
        // A tenth of the attack is taken, rounded down: 25 gives 2.5 and so 2, while 9 gives 0.9
        // and so 0. In the second case a status must still stand on the target, though it lowers
        // nothing.
        double atk, down;
    } cases[] = {{25, 2}, {9, 0}};
    for (const row& c : cases) {
        SCOPED_TRACE(c.atk);
        attack_scene a("snow_" + std::to_string(int(c.atk)), "p_5_0", 20, 240, 600, -4, c.atk);
        unit& foe = a.sc.foe(240, 420);
        a.attack();
        int hit_at = -1;
        for (int f = 1; f <= 30 && hit_at < 0; ++f) {
            a.sc.s.frames(1);
            // The hit is recognised by the bullet being gone. The limit of 30 frames makes a miss
            // fail the check below and not run on.
            if (a.sc.count("shot_bullet_snow") == 0) hit_at = f;
        }
        ASSERT_GT(hit_at, 0);
        EXPECT_LT(foe.current_hp, foe.max_hp);
        a.sc.s.frames(1);
        const auto on = statuses_on(a, foe);
        ASSERT_EQ(on.size(), 1u);
        EXPECT_EQ(on[0]->type->name(), "stat_parent");
        EXPECT_EQ(foe.bonus_stat_atk, -c.down);
        // With the frame stepped above, this makes 88 frames after the hit and the status still
        // stands. Two more reach 90, where it must have gone and taken the lowered attack with it.
        a.sc.s.frames(87);
        EXPECT_EQ(statuses_on(a, foe).size(), 1u);
        a.sc.s.frames(2);
        EXPECT_TRUE(statuses_on(a, foe).empty());
        EXPECT_EQ(foe.bonus_stat_atk, 0);
    }
}

// The series: when each shot is made and when the return is armed (frame and delay).
TEST(BattleIceElectric, SeriesTimelines) {
    struct row {
        const char* kind;
        std::vector<std::string> shots;
        std::vector<int> at;
        // The delay is what the timer shows when it is first seen running. The evenly spaced
        // series arm it one step after the last shot: 50 shots three frames apart from frame 1 end
        // at 148, and the return is armed at 151.
        int return_armed, return_delay;
    } cases[] = {
        {"p_5_7", {"shot_ice_shard"}, {1, 6, 11}, 16, 1},
        {"p_5_9", {"shot_bullet_snow"}, every(50, 1, 3), 151, 1},
        {"p_6_2", {"shot_bolt_direct"}, {0}, 0, 4},
        {"p_6_6", {"shot_bolt_top_down"}, every(25, 1, 3), 76, 1},
        {"p_6_7", {"shot_bolt_direct"}, {1, 5, 9}, 9, 4},
        {"p_6_8", {"shot_cloud"}, {0}, 0, 90},
        {"p_6_9", {"shot_bolt_chain"}, {60}, 60, 40},
    };
    for (const row& c : cases) {
        SCOPED_TRACE(c.kind);
        attack_scene a(std::string("series_") + c.kind, c.kind);
        a.attack();
        shot_log log;
        log.look(a, c.shots, 0);
        // Some attacks arm the return in the touch itself, so the timer is read once before the
        // loop; -1 marks that it is not running yet.
        int armed = a.u.timer(battle::timer_return) > 0 ? 0 : -1, delay = a.u.timer(battle::timer_return);
        // The loop ends when the unit is idle. The limit of 200 leaves room for the longest
        // series, whose return is armed at frame 151.
        for (int f = 1; f <= 200 && !a.idle(); ++f) {
            a.sc.s.frames(1);
            log.look(a, c.shots, f);
            if (armed < 0 && a.u.timer(battle::timer_return) > 0) {
                armed = f;
                delay = a.u.timer(battle::timer_return);
            }
        }
        EXPECT_EQ(log.frames(), c.at);
        EXPECT_EQ(armed, c.return_armed);
        EXPECT_EQ(delay, c.return_delay);
        EXPECT_TRUE(a.idle());
        EXPECT_EQ(a.u.y, 600);
    }
}

TEST(BattleIceElectric, SweepsAndStorms) {
    {
        attack_scene a("p_5_7_sweep", "p_5_7");
        a.attack();
        // Twelve frames take in the last shard, made at frame 11, while the earlier two are still
        // in flight, so all three can be read directly without a log.
        a.sc.s.frames(12);
        std::vector<double> dirs;
        for (shot* s : a.sc.shots("shot_ice_shard")) {
            dirs.push_back(s->direction());
            EXPECT_EQ(s->add_stat_type, "def_down");
            EXPECT_EQ(s->add_stat_value, 10);
        }
        EXPECT_EQ(dirs, (std::vector<double>{105, 90, 75}));
        EXPECT_EQ(a.sound_frames(44), (std::vector<int>{1, 6, 11}));
    }
    {
        attack_scene a("p_5_9_storm", "p_5_9", 20, 240, 600, -4, 250);
        a.attack();
        EXPECT_EQ(a.sound_frames(54), std::vector<int>{0});
        shot_log log;
        std::set<double> xs;
        // The last of the 50 bullets comes at 1 + 49 * 3 = 148. Over so many frames the early ones
        // may be gone before the end, hence the log.
        for (int f = 1; f <= 148; ++f) {
            a.sc.s.frames(1);
            log.look(a, {"shot_bullet_snow"}, f);
        }
        for (const made_shot& s : log.made) {
            SCOPED_TRACE(s.frame);
            xs.insert(s.x);
            EXPECT_GE(s.x, 0);
            EXPECT_LE(s.x, 480);
            EXPECT_EQ(s.x, std::floor(s.x));
            EXPECT_GE(s.y, 600 - 64);  // from the unit's line, pushed down by its recoil
            EXPECT_LE(s.y, 610 - 64);
            EXPECT_EQ(s.xscale, 1);
            EXPECT_EQ(s.yscale, 1);
            EXPECT_DOUBLE_EQ(s.dmg_scale, 0.1);
            EXPECT_EQ(s.stat_value, 2);
        }
        EXPECT_EQ(log.made.size(), 50u);
        // The places are drawn at random in whole pixels, so some may repeat. More than 30
        // different ones among 50 is enough to show a spread.
        EXPECT_GT(xs.size(), 30u);  // spread over the width
        EXPECT_EQ(a.u.image_speed, 0.5);
    }
    {
        attack_scene a("p_6_6_storm", "p_6_6");
        a.attack();
        shot_log log;
        for (int f = 1; f <= 76; ++f) {
            a.sc.s.frames(1);
            log.look(a, {"shot_bolt_top_down"}, f);
        }
        ASSERT_EQ(log.made.size(), 25u);
        for (const made_shot& s : log.made) {
            SCOPED_TRACE(s.frame);
            // The bolts keep 32 px clear of both sides: 480 - 32 = 448. Their heights range from
            // 427 - 290 = 137 to 427.
            EXPECT_GE(s.x, 32);
            EXPECT_LE(s.x, 448);
            EXPECT_GE(s.y, 427 - 290);
            EXPECT_LE(s.y, 427);
            EXPECT_DOUBLE_EQ(s.dmg_scale, 0.7);
        }
        EXPECT_EQ(a.sound_frames(55), every(25, 1, 3));
    }
}

TEST(BattleIceElectric, StrikePointIsAboveTheNearestEnemyOrHighAboveTheUnit) {
    struct row {
        const char* kind;
        const char* shot;
        int wait;
        bool enemy;
    } cases[] = {{"p_6_2", "shot_bolt_direct", 0, false},
                 {"p_6_2", "shot_bolt_direct", 0, true},
                 {"p_6_9", "shot_bolt_chain", 60, false},
                 {"p_6_9", "shot_bolt_chain", 60, true}};
    for (const row& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + (c.enemy ? " with an enemy" : " alone"));
        attack_scene a(std::string("strike_") + c.kind + (c.enemy ? "_foe" : ""), c.kind);
        // From the unit at (240, 600) this enemy is about 331 px away and the other about 528, so
        // the choice of the nearest is clear.
        unit* foe = c.enemy ? &a.sc.foe(100, 300) : nullptr;
        unit* far = c.enemy ? &a.sc.foe(460, 120) : nullptr;
        a.attack();
        if (c.wait > 0) {
            // Stopping one frame short proves that the strike does not come early; the next frame
            // must bring it.
            a.sc.s.frames(c.wait - 1);
            EXPECT_EQ(a.sc.count(c.shot), 0);
            a.sc.s.frames(1);
        }
        const auto made = a.sc.shots(c.shot);
        ASSERT_EQ(made.size(), 1u);
        const shot& s = *made[0];
        const double ux = 240, uy = 600;  // where the unit stood at the strike
        EXPECT_EQ(s.xstart, foe ? foe->x : ux);
        // With an enemy at y 300 the strike starts at 268. Alone, it starts at 600 - 164 = 436
        // above the unit.
        EXPECT_EQ(s.ystart, foe ? foe->y - 32 : uy - 164);
        EXPECT_EQ(s.direction(), 0);
        if (c.kind == std::string("p_6_9")) {
            EXPECT_EQ(s.my_target, foe ? foe->id : platform::none);
        }
        a.sc.s.frames(8);
        // The strike may begin right over the unit, which must not be hurt by it.
        EXPECT_EQ(a.u.current_hp, a.u.max_hp);
        if (foe) {
            EXPECT_LT(foe->current_hp, foe->max_hp);
            // The direct bolt has to spare the second enemy. For the chain bolt the test leaves
            // open whether it gets that far.
            if (c.kind == std::string("p_6_2")) {
                EXPECT_EQ(far->current_hp, far->max_hp);
            }
        }
        EXPECT_EQ(a.sc.count("shot_bolt_direct"), 0);
    }
}

// The strikes go to the enemies nearest to x 360, 240 and 120 at the unit's height, in that order.
TEST(BattleIceElectric, TripleStrikeFromRightToLeft) {
    struct row {
        const char* name;
        std::vector<std::pair<double, double>> foes;
        // In the case with two enemies, the one at x 300 is 60 px from both 360 and 240 and so is
        // struck twice; from 120 the nearer one is at 60. With no enemy all three strikes fall at
        // the unit's own x.
        std::vector<double> struck_x;
    } cases[] = {
        {"three", {{100, 560}, {240, 540}, {380, 560}}, {380, 240, 100}},
        {"two", {{300, 560}, {60, 560}}, {300, 300, 60}},  // nearest to both 360 and 240
        {"none", {}, {240, 240, 240}},
    };
    for (const row& c : cases) {
        SCOPED_TRACE(c.name);
        attack_scene a(std::string("triple_") + c.name, "p_6_7");
        for (const auto& [x, y] : c.foes) a.sc.foe(x, y);
        a.attack();
        shot_log log;
        // Ten frames cover the last strike, at frame 9. The log is needed because a direct bolt is
        // short-lived.
        for (int f = 1; f <= 10; ++f) {
            a.sc.s.frames(1);
            log.look(a, {"shot_bolt_direct"}, f);
        }
        std::vector<double> xs;
        for (const made_shot& s : log.made) xs.push_back(s.x);
        EXPECT_EQ(xs, c.struck_x);
        EXPECT_EQ(a.sound_frames(55), (std::vector<int>{1, 5, 9}));
    }
}

TEST(BattleIceElectric, RisingChargerHoldsTwoChargesThenEasesBack) {
    // The number is not a random seed. It only sets how many frames pass before the touch: 0, 7 or
    // 14.
    for (int seed = 0; seed < 3; ++seed) {
        SCOPED_TRACE(seed);
        attack_scene a("p_6_5_" + std::to_string(seed), "p_6_5");
        a.sc.s.frames(seed * 7);  // another draw of the height
        a.attack();
        EXPECT_EQ(a.u.image_speed, 0);
        EXPECT_EQ(a.u.image_index, 0);
        shot_log log;
        double top = 600;
        int back = -1;
        for (int f = 1; f <= 150 && back < 0; ++f) {
            a.sc.s.frames(1);
            log.look(a, {"shot_elec_charge"}, f);
            // y grows downwards, so the smallest value is the highest point reached.
            top = std::min(top, a.u.y);
            if (a.idle()) back = f;
        }
        // The rise is drawn anew for each attack and lies within a tenth of 320 px either way,
        // from 288 to 352.
        EXPECT_GE(600 - top, 288);
        EXPECT_LE(600 - top, 352);
        ASSERT_EQ(log.made.size(), 2u);
        // The time of the first charge is not fixed here, so everything after it is measured from
        // that frame: the second 30 frames later, and the return only after both have run, past
        // 60.
        const int first = log.made[0].frame;
        EXPECT_EQ(log.made[1].frame, first + 30);
        EXPECT_EQ(a.sound_frames(56), (std::vector<int>{first, first + 30}));
        EXPECT_GT(back, first + 60);
        EXPECT_EQ(a.u.y, 600);
    }
    // Each charge lasts 30 frames at the unit's middle, striking an enemy there every 10.
    attack_scene a("p_6_5_hits", "p_6_5");
    a.attack();
    int first = -1;
    for (int f = 1; f <= 40 && first < 0; ++f) {
        a.sc.s.frames(1);
        if (a.sc.count("shot_elec_charge") == 1) first = f;
    }
    ASSERT_GT(first, 0);
    const shot& c = *a.sc.shots("shot_elec_charge")[0];
    EXPECT_EQ(c.xstart, 240);
    // The unit holds still while it charges, so its present y still tells where the charge was
    // made.
    EXPECT_NEAR(c.ystart, a.u.y - 32, 1e-9);
    const platform::instance_id id = c.id;
    // After 29 frames the first charge is still there. The next frame ends it and starts the
    // second, so the count is 1 and not 2, and only the id tells them apart.
    a.sc.s.frames(29);
    EXPECT_TRUE(a.sc.s.e.exists(id));
    a.sc.s.frames(1);
    EXPECT_FALSE(a.sc.s.e.exists(id));
    EXPECT_EQ(a.sc.count("shot_elec_charge"), 1);  // the second
}

TEST(BattleIceElectric, CloudMakerLeavesACloudAtAThirdOfTheDamage) {
    attack_scene a("p_6_8", "p_6_8");
    a.attack();
    const auto clouds = a.sc.shots("shot_cloud");
    ASSERT_EQ(clouds.size(), 1u);
    EXPECT_EQ(clouds[0]->xstart, 240);
    EXPECT_EQ(clouds[0]->ystart, 600 - 64);
    EXPECT_EQ(clouds[0]->direction(), 90);
    EXPECT_DOUBLE_EQ(clouds[0]->dmg_scale, 0.3);
    EXPECT_EQ(a.u.image_speed, 0.2);
    // The enemy is added after the cloud has been checked, to give it something to fire at within
    // the 16 frames that follow.
    a.sc.foe(240, 200);
    a.sc.s.frames(16);
    const auto bolts = a.sc.shots("shot_bullet_bolt");
    ASSERT_EQ(bolts.size(), 1u);
    // The bolt carries the cloud's own reduced factor, so the reduction reaches the damage that
    // the enemies take.
    EXPECT_DOUBLE_EQ(bolts[0]->dmg_scale, 0.3);
}

}  // namespace

// Each family mid-attack over a battle, drawn by the software renderer: a formation of the
// family's kinds, every one touched once it is charged, pictures taken as the attacks fly.
TEST(BattleIceElectric, ScreenshotsOfEachFamilyMidAttack) {
    struct family {
        const char* name;
        std::vector<const char*> kinds;  // formation slots 0, 1, ...
        std::vector<int> shots_at;       // frames after the touches
    } cases[] = {
        {"ice", {"p_5_0", "p_5_2", "p_5_3", "p_5_4", "p_5_5", "p_5_6", "p_5_7", "p_5_8", "p_5_9", "p_5_1"}, {12, 26}},
        {"electric", {"p_6_0", "p_6_3", "p_6_4", "p_6_5", "p_6_6", "p_6_8", "p_6_1"}, {7, 30}},
        {"lightning", {"p_6_2", "p_6_2", "p_6_7", "p_6_9", "p_6_9", "p_6_9"}, {2, 63, 67}},
    };
    for (const family& c : cases) {
        SCOPED_TRACE(c.name);
        shot_folder folder;
        battle_scene s(std::string("shots_") + c.name, 1, false);
        s.frames(40);
        const char* foes[] = {"e_a_1s", "e_a_r1s", "e_a_2s", "e_b_1s", "e_a_1s", "e_a_2s"};
        // The six enemies stand 68 px apart from x 70 to 410, alternating between y 170 and 230.
        for (int k = 0; k < 6; ++k) battle_scene::stats(s.enemy(foes[k], 70 + k * 68, 170 + (k % 2) * 60), 100000, 1, 0, 1);
        std::vector<unit*> crew;
        for (size_t k = 0; k < c.kinds.size(); ++k) {
            const platform::point p = battle::formation_point(s.e, static_cast<double>(k));
            unit& u = battle::add_cha(s.e, p.x, p.y, c.kinds[k], "ally", 1, -4);
            battle_scene::stats(u, 1000, 60, 20, 1);
            // Marking the unit as ready saves waiting for its charge, so that the touch starts the
            // attack at once.
            u.atk_rdy = 1;
            crew.push_back(&u);
        }
        s.frames(1);
        for (unit* u : crew) {
            // The press and the release fall 16 px above the unit's y. A frame is stepped for each
            // unit, so the touches are handled one by one and the attacks start one frame apart.
            s.e.push_pointer(platform::pointer_edge::press, u->x, u->y - 16);
            s.e.push_pointer(platform::pointer_edge::release, u->x, u->y - 16);
            s.frames(1);
        }
        int at = 0;
        for (const int f : c.shots_at) {
            // One frame is held back for taking the picture, so the two numbers of the ice family,
            // 12 and 26, step 11 and then 13 frames.
            s.frames(f - at - 1);
            at = f;
            const shot_pixels px = folder.take(s.e, std::string("crew_attacks_") + c.name + "_" + std::to_string(f));
            // The picture must have a size before its pixels are counted, so this check stops the
            // test at once.
            ASSERT_GT(px.w, 0);
            // Something bright between the crew and the enemies.
            EXPECT_GT(px.count(0, 120, 480, 520, [](platform::colour col) { return brightness(col) > 300; }), 100);
        }
    }
}
