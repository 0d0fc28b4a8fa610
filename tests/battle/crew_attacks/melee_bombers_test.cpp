// Melee and bomber attacks, started by a real touch on a charged unit.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "battle/crew_attacks/attack_scene.hpp"
#include "battle/units/damage.hpp"
#include "core/effects_shots.hpp"

using namespace test;
using battle::shot;
using battle::unit;

namespace {

struct point {
    double x, y;
    bool operator==(const point& o) const { return x == o.x && y == o.y; }
};
std::ostream& operator<<(std::ostream& os, const point& p) { return os << "(" << p.x << ", " << p.y << ")"; }

// A shot as it was first seen.
struct seen_shot {
    int frame;
    double xstart, ystart, dir, speed, yscale, tar_x, tar_y;
};

// New shots of `kind` since the last call, with the frame they were first seen.
struct shot_log {
    std::set<platform::instance_id> seen;
    std::vector<seen_shot> made;
    void look(shot_scene& sc, const std::string& kind, int frame) {
        for (shot* s : sc.shots(kind))
            if (seen.insert(s->id).second)
                made.push_back(
                    {frame, s->xstart, s->ystart, s->direction(), s->speed(), s->image_yscale, s->tar_x, s->tar_y});
    }
    std::vector<int> frames() const {
        std::vector<int> v;
        for (const auto& m : made) v.push_back(m.frame);
        return v;
    }
};

// The places where the unit comes to rest, the shots it strikes with and its defence, frame by
// frame from the touch until it is idle again.
TEST(BattleMelee, PathsStrikesAndTheDoubledDefence) {
    struct row {
        const char* kind;
        double dir;  // the formation's facing
        std::vector<point> rests;
        const char* shot_kind;
        int strikes;
        int sound;
    };
    const point home{240, 545};
    const std::vector<point> dash_right{{448, 481}, {32, 97}, {448, 97}, {32, 481}};
    std::vector<point> dash_four = dash_right;
    dash_four.insert(dash_four.end(), {{448, 481}, {32, 97}, {448, 97}, {32, 481}});
    const row cases[] = {
        {"p_3_0", 1, {{240, 225}, {240, 235}, home}, "shot_splash_punch", 1, 49},
        {"p_3_1", 1, {{240, 225}, {240, 235}, home}, "shot_slash_wave", 1, 49},
        {"p_3_2", 1, {{240, 385}, {240, 225}, home}, "shot_slash_wave", 2, 49},
        {"p_3_3", 1, {{240, 225}, home}, "shot_splash_punch", 1, 50},
        {"p_3_4", 1, {{240, 225}, {240, 481}, home}, "shot_splash_punch", 2, 50},
        {"p_3_5", 1, {{240, 225}, home}, "shot_slash_wave", 2, 49},
        {"p_3_6", 1, {dash_right[0], dash_right[1], dash_right[2], dash_right[3], home}, "shot_dash_slash", 2, 51},
        {"p_3_6", -1, {{32, 481}, {448, 97}, {32, 97}, {448, 481}, home}, "shot_dash_slash", 2, 51},
        {"p_3_7", 1, {{240, 225}, {270, 225}, {240, 225}, {270, 225}, {240, 225}, home}, "shot_slash_wave", 4, 49},
        {"p_3_8", 1, {{240, 289}, {240, 481}, {240, 225}, home}, "shot_splash_punch", 3, 50},
        {"p_3_9", 1, {}, "shot_dash_slash", 4, 51},
        {"p_3_10", 1, {{240, 257}, {270, 257}, {240, 257}, {270, 257}, {240, 257}, home}, "shot_side_slash", 4, 49},
    };
    for (const row& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + (c.dir < 0 ? " facing left" : ""));
        attack_scene a(std::string("melee_") + c.kind, c.kind, 20, home.x, home.y);
        a.sc.s.b().formation_dir = c.dir;
        a.attack();
        std::vector<point> rests;
        shot_log log;
        log.look(a.sc, c.shot_kind, 0);
        bool returned = false;
        for (int f = 1; f <= 400 && !a.idle(); ++f) {
            // Twice the defence until the step that arms the return, its own from then on.
            returned = returned || a.u.timer(battle::timer_return) >= 0;
            EXPECT_EQ(a.u.stat_def, returned ? 20 : 40) << "frame " << f;
            a.sc.s.frames(1);
            log.look(a.sc, c.shot_kind, f);
            const point p{a.u.x, a.u.y};
            if (a.u.move_lerp_complete == 1 && (rests.empty() || !(rests.back() == p))) rests.push_back(p);
        }
        ASSERT_TRUE(a.idle());
        EXPECT_EQ(a.u.stat_def, 20);
        std::vector<point> want = c.rests;
        if (want.empty()) {  // four dashes
            want = dash_four;
            want.push_back(home);
        }
        EXPECT_EQ(rests, want);
        EXPECT_EQ(static_cast<int>(log.made.size()), c.strikes);
        EXPECT_EQ(static_cast<int>(a.sound_frames(c.sound).size()), c.strikes);
    }
}

// The slashes that fly: turned over, at their speed, to the right and then the left.
TEST(BattleMelee, FlyingSlashesAreTurnedOverAndAlternate) {
    struct row {
        const char* kind;
        const char* shot_kind;
        double speed;
        std::vector<double> dirs;
    } cases[] = {{"p_3_5", "shot_slash_wave", 15, {0, 180}},
                 {"p_3_7", "shot_slash_wave", 25, {0, 180, 0, 180}},
                 {"p_3_10", "shot_side_slash", 0, {315, 225, 315, 225}}};
    for (const row& c : cases) {
        SCOPED_TRACE(c.kind);
        attack_scene a(std::string("slashes_") + c.kind, c.kind, 20, 240, 545);
        a.attack();
        shot_log log;
        std::vector<double> dirs;
        for (int f = 1; f <= 120 && !a.idle(); ++f) {
            a.sc.s.frames(1);
            const size_t before = log.made.size();
            log.look(a.sc, c.shot_kind, f);
            for (size_t k = before; k < log.made.size(); ++k) {
                const seen_shot& s = log.made[k];
                dirs.push_back(s.dir);
                EXPECT_LT(s.yscale, 0);
                EXPECT_EQ(s.speed, c.speed);
            }
        }
        EXPECT_EQ(dirs, c.dirs);
    }
}

// A hit during the attack is taken with twice the defence, one after the return with its own.
TEST(BattleMelee, DamageTakenMidAttackUsesTwiceTheDefence) {
    attack_scene a("melee_def", "p_3_5", 30, 240, 545);
    unit& foe = a.sc.maker(240, 100, "enemy", 100);
    const auto loss_from_a_bullet = [&] {
        const double hp = a.u.current_hp;
        shot* b = a.sc.make(foe, a.u.x, a.u.y - 16, "shot_test_bullet", 270);
        EXPECT_NE(b, nullptr);
        a.sc.s.frames(2);
        return hp - a.u.current_hp;
    };
    crew::cha_fields target = a.u;
    battle::attack_values hit{1, 100, 0, 0, 1};
    target.stat_def = 60;
    const double doubled = battle::cal_dmg(hit, target);
    target.stat_def = 30;
    const double plain = battle::cal_dmg(hit, target);
    ASSERT_NE(doubled, plain);
    a.attack();
    // At the top of its rise, where it slashes.
    for (int f = 0; f < 60 && !(a.u.y < 300 && a.u.move_lerp_complete == 1); ++f) a.sc.s.frames(1);
    EXPECT_EQ(loss_from_a_bullet(), doubled);
    for (int f = 0; f < 200 && !a.idle(); ++f) a.sc.s.frames(1);
    ASSERT_TRUE(a.idle());
    EXPECT_EQ(loss_from_a_bullet(), plain);
}

// Bombs, mines and robots: what each kind makes, when, and how.
TEST(BattleBombers, ThrowsMinesAndRobots) {
    struct row {
        const char* kind;
        const char* shot_kind;
        std::vector<int> frames;
    } cases[] = {
        {"p_4_0", "shot_bomb", {0}},
        {"p_4_1", "shot_bomb", {0}},
        {"p_4_2", "shot_landmine", {0}},
        {"p_4_3", "shot_bomb_red", {0}},
        {"p_4_4", "shot_bomb_robot", {0}},
        {"p_4_9", "shot_bomb_nuke", {0}},
        {"p_4_5", "shot_landmine", {0, 2}},
        {"p_4_6", "shot_bomb_red", {0, 2}},
        {"p_4_8", "shot_bomb_red", {1, 6, 11, 16}},
        {"p_4_10", "shot_bomb_robot", {1, 6, 11}},
    };
    for (const row& c : cases) {
        SCOPED_TRACE(c.kind);
        attack_scene a(std::string("bomber_") + c.kind, c.kind);
        a.attack();
        shot_log log;
        log.look(a.sc, c.shot_kind, 0);
        for (int f = 1; f <= 30; ++f) {
            a.sc.s.frames(1);
            log.look(a.sc, c.shot_kind, f);
        }
        EXPECT_EQ(log.frames(), c.frames);
        EXPECT_EQ(a.sound_frames(45), c.frames);
        const std::string kind = c.kind;
        for (size_t k = 0; k < log.made.size(); ++k) {
            const seen_shot& s = log.made[k];
            if (s.frame == 0) EXPECT_EQ(s.ystart, 600 - 64);
            if (kind == "p_4_2" || kind == "p_4_5") {
                // The glide: up by 64 × m, m in [3.5, 4.5], [4, 5] then [3, 4]; 32 px aside at most.
                const double lo = kind == "p_4_2" ? 3.5 : (k == 0 ? 4 : 3);
                EXPECT_GE(s.ystart - s.tar_y, lo * 64);
                EXPECT_LE(s.ystart - s.tar_y, (lo + 1) * 64);
                EXPECT_LE(std::abs(s.tar_x - s.xstart), kind == "p_4_2" ? 0 : 32);
            } else if (kind == "p_4_4" || kind == "p_4_10") {
                EXPECT_EQ(s.dir, 90);
            } else {
                EXPECT_GE(s.speed, 15 * 0.8);
                EXPECT_LE(s.speed, 15);
            }
            if (kind == "p_4_6") EXPECT_TRUE(k == 0 ? s.xstart <= 240 : s.xstart >= 240);
            if (kind == "p_4_8") EXPECT_TRUE(s.dir >= 70 && s.dir <= 120) << s.dir;
        }
        for (int f = 0; f < 30 && !a.idle(); ++f) a.sc.s.frames(1);
        EXPECT_TRUE(a.idle());
        EXPECT_EQ(a.u.y, 600);
    }
}

// Up at 10 px a frame, three bombs dropped still at frames 15, 25 and 35, each bursting where it
// was left 20 frames later; out of the top, back from below to its place.
TEST(BattleBombers, BombingRunDropsThreeBombsThatBurstInPlace) {
    attack_scene a("p_4_7", "p_4_7", 20, 240, 545);
    a.attack();
    shot_log bombs, blasts;
    bool below = false;
    for (int f = 1; f <= 200 && !a.idle(); ++f) {
        a.sc.s.frames(1);
        bombs.look(a.sc, "shot_bomb", f);
        blasts.look(a.sc, "shot_explosion_top", f);
        below = below || a.u.y > 854;
    }
    ASSERT_EQ(bombs.frames(), (std::vector<int>{15, 25, 35}));
    ASSERT_EQ(blasts.frames(), (std::vector<int>{35, 45, 55}));
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        const seen_shot& blast = blasts.made[k];
        EXPECT_EQ(bombs.made[k].speed, 0);
        EXPECT_EQ(blast.xstart, bombs.made[k].xstart);  // burst where it was dropped
        EXPECT_EQ(blast.ystart, bombs.made[k].ystart);
        EXPECT_LE(std::abs(blast.xstart - 240), 64);
        if (k > 0) EXPECT_EQ(bombs.made[k - 1].ystart - bombs.made[k].ystart, 100);
    }
    EXPECT_TRUE(below);
    ASSERT_TRUE(a.idle());
    EXPECT_EQ(a.u.x, 240);
    EXPECT_EQ(a.u.y, 545);
}

// The kamikaze flies into the enemy above it: every live enemy in the scene takes its attack once,
// the ones in the blast also the blast's hit and a burn; the crew member is lost and injured.
TEST(BattleBombers, KamikazeStrikesEveryLiveEnemyInTheSceneOnceAndDies) {
    attack_scene a("kamikaze", "p_4_11", 20, 240, 600, 0);
    a.u.my_crew_i = 0;
    a.u.bonus_stat_atk = 10;
    a.sc.s.b().cha_inplay_list.push_back(a.u.id);
    struct row {
        const char* what;
        double x, y, hit_value;
        double loss;  // -1: more than the direct damage (in the blast)
    } cases[] = {{"above it", 240, 300, 0, -1},
                 {"far off", 400, 120, 0, 110},
                 {"after a critical", 60, 140, 2, 220},
                 {"parked", -500, -500, 0, 0},
                 {"dying", 90, 420, 0, 0}};
    std::vector<platform::instance_id> foes;
    for (const row& c : cases) {
        unit& f = a.sc.foe(c.x, c.y);
        f.hit_value = c.hit_value;
        foes.push_back(f.id);
    }
    const auto foe = [&](size_t k) { return a.sc.s.e.find<unit>(foes[k]); };
    a.sc.s.frames(1);
    std::vector<double> hp;
    for (size_t k = 0; k < foes.size(); ++k) hp.push_back(foe(k)->current_hp);
    const platform::instance_id me = a.u.id;
    a.attack();
    double dying_hp = 1;
    for (int f = 0; f < 60 && a.sc.s.e.exists(me); ++f) {
        if (dying_hp > 0 && a.u.y < 420) {  // dying when the blast comes
            a.sc.s.hit(*foe(4), foe(4)->current_hp);
            dying_hp = foe(4)->current_hp;
        }
        a.sc.s.frames(1);
    }
    ASSERT_FALSE(a.sc.s.e.exists(me));
    ASSERT_NE(foe(4), nullptr);
    EXPECT_EQ(foe(4)->current_hp, dying_hp);
    a.sc.s.frames(10);  // nothing more comes of it
    for (size_t k = 0; k < 4; ++k) {
        const row& c = cases[k];
        SCOPED_TRACE(c.what);
        ASSERT_NE(foe(k), nullptr);
        if (c.loss < 0)
            EXPECT_GT(hp[k] - foe(k)->current_hp, 110);
        else
            EXPECT_EQ(hp[k] - foe(k)->current_hp, c.loss);
    }
    int burning = 0;
    for (platform::instance* i : a.sc.s.e.all_instances())
        if (i->type->name() == "stat_fire") burning += i->my_creator == foes[0] ? 1 : 100;
    EXPECT_EQ(burning, 1);
    EXPECT_EQ(a.sound_frames(52).size(), 1u);
    EXPECT_TRUE(a.sc.s.b().cha_inplay_list.empty());
    EXPECT_EQ(core::g(a.sc.s.e).crew_data_map_list()[0]->injured, 1);
}

TEST(BattleBombers, KamikazeWithNothingAboveComesBackFromBelow) {
    attack_scene a("kamikaze_miss", "p_4_11", 20, 240, 600);
    a.attack();
    bool below = false;
    int f = 0;
    for (; f < 300 && !a.idle(); ++f) {
        a.sc.s.frames(1);
        below = below || a.u.y > 854;
    }
    EXPECT_TRUE(below);
    ASSERT_TRUE(a.idle());
    EXPECT_EQ(a.u.x, 240);
    EXPECT_EQ(a.u.y, 600);
    EXPECT_EQ(a.sc.count("shot_explosion_top"), 0);
}

}  // namespace

namespace {

// Pictures of both families mid-attack, each unit started by a touch in its formation place.
TEST(BattleMeleeBombersScreenshot, EachFamilyMidAttack) {
    struct row {
        const char* name;
        std::vector<const char*> kinds;
        int after;  // frames from the last touch to the picture
    } cases[] = {{"attack_melee", {"p_3_1", "p_3_4", "p_3_6", "p_3_7", "p_3_10", "p_3_5", "p_3_0"}, 14},
                 {"attack_dash", {"p_3_9", "p_3_2", "p_3_8", "p_3_3"}, 24},
                 {"attack_bombers", {"p_4_0", "p_4_2", "p_4_4", "p_4_8", "p_4_9", "p_4_5", "p_4_7"}, 9},
                 {"attack_kamikaze", {"p_4_11", "p_4_3", "p_4_10", "p_4_6"}, 0}};
    shot_folder folder;
    for (const row& c : cases) {
        SCOPED_TRACE(c.name);
        shot_scene sc(c.name);
        sc.s.frames(40);  // the curtain is gone
        for (int k = 0; k < 5; ++k) sc.foe(60 + k * 90, 200 + (k % 2) * 60);
        std::vector<unit*> crew;
        for (size_t k = 0; k < c.kinds.size(); ++k) {
            unit& u = battle::add_cha(sc.s.e, 48 + 64 * k, 545 + 64 * (k % 2), c.kinds[k], "ally", 1, -4);
            battle_scene::stats(u, 1000, 100, 20, 1);
            crew.push_back(&u);
        }
        sc.s.frames(1);
        for (unit* u : crew) {
            u->atk_rdy = 1;
            sc.s.e.push_pointer(platform::pointer_edge::press, u->x, u->y - 32);
            sc.s.frames(1);
            sc.s.e.push_pointer(platform::pointer_edge::release, u->x, u->y - 32);
        }
        const platform::instance_id first = crew[0]->id;
        if (std::string(c.name) == "attack_kamikaze") {
            for (int f = 0; f < 60 && sc.s.e.exists(first); ++f) sc.s.frames(1);
            sc.s.frames(3);
        } else {
            sc.s.frames(c.after);
        }
        const shot_pixels px = folder.take(sc.s.e, c.name);
        ASSERT_GT(px.w, 0);
        EXPECT_GT(px.count(0, 60, 480, 800, [](platform::colour p) { return brightness(p) > 300; }), 800);
    }
}

}  // namespace
