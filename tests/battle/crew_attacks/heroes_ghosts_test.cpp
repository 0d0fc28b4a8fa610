// Hero and ghost attacks, started by a real touch on a charged unit.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "battle/crew_attacks/attack_scene.hpp"
#include "core/data_tables.hpp"

using namespace test;
using battle::shot;
using battle::unit;

namespace {

// One unit at a formation slot, touched.
struct hero_scene : crew_scene {
    // The base class is built before this member, so the scene already exists when place() is
    // called to bind it. The frame stepped in the constructor comes before any touch.
    unit& u;
    hero_scene(const std::string& name, const std::string& kind, int slot = 10)
        : crew_scene(name), u(place(slot, kind)) {
        sc.s.frames(1);
    }
    void attack() { touch(u); }
    bool idle() const { return u.cha_state == battle::cha_state_idle; }
    // What a shot of `kind` is as the kind makes it: its own speed, scales and damage factor.
    struct own_values {
        double speed = 0, image_xscale = 0, image_yscale = 0, dmg_scale = 0;
    };
    // Tests compare a hero's shot with these values times a factor, so they keep working when the
    // shot kind itself is retuned. The sample is made far outside the scene and destroyed, and a
    // frame passes, so that it is not taken for a shot of the attack. Because of that frame, call
    // this before attack().
    own_values reference(const std::string& kind) {
        unit& m = sc.maker(-300, -300);
        shot* s = sc.make(m, -300, -300, kind, 90);
        EXPECT_NE(s, nullptr);
        if (!s) return {};
        const own_values v{s->speed(), s->image_xscale, s->image_yscale, s->dmg_scale};
        sc.s.e.destroy(*s);
        sc.s.e.destroy(m);
        sc.s.frames(1);
        return v;
    }
    // New shots of `kind`, with the frame after the touch at which each appeared, run for `frames`.
    struct seen_shot {
        int frame;
        // Offsets are taken when the shot is first seen, and the unit's place and facing are
        // stored with them, because the unit may have moved or turned by the time the test reads
        // the list.
        double dx, dy;  // from the unit's place at that frame
        double xscale, yscale, dir;
        bool unit_faces_right;
        double unit_x, unit_y;
    };
    // Each pass steps first and looks afterwards, so the numbering starts at 1 for the frame after
    // the call. It equals the frame after the touch only if nothing was stepped in between. A shot
    // already there at the call is reported at frame 1.
    std::vector<seen_shot> watch(const std::string& kind, int frames) {
        std::vector<seen_shot> v;
        std::set<platform::instance_id> seen;
        for (int f = 1; f <= frames; ++f) {
            sc.s.frames(1);
            for (shot* s : sc.shots(kind))
                if (seen.insert(s->id).second)
                    v.push_back({f, s->xstart - u.x, s->ystart - u.y, s->image_xscale, s->image_yscale, s->direction(),
                                 u.image_xscale > 0, u.x, u.y});
        }
        return v;
    }
    void until_idle(int limit = 120) { crew_scene::until_idle(u, limit); }
};

TEST(BattleHeroes, OneShotHeroesFireFromAboveTheirHeadAndRecoil) {
    struct row {
        const char* kind;
        const char* shot;
        int sound;
        // Speed and scale are factors on the shot's own values, not absolute ones: p_s_swolf fires
        // at three times the usual speed, p_s_zaza1 at half the usual size.
        double dx, speed, scale;
        bool behind;
    } cases[] = {{"p_s_bobothin", "shot_bobathin", 40, 0, 1, 1, false},
                 {"p_s_swolf", "shot_bullet_laser_fullscreen", 42, 25, 3, 1, true},
                 {"p_s_zaza1", "shot_bullet_hadoken", 40, 0, 1, 0.5, true}};
    for (const row& c : cases) {
        SCOPED_TRACE(c.kind);
        hero_scene h(std::string("hero_") + c.kind, c.kind);
        const auto ref = h.reference(c.shot);
        const double ref_speed = ref.speed, ref_xs = ref.image_xscale, ref_ys = ref.image_yscale;
        h.attack();
        const auto made = h.sc.shots(c.shot);
        ASSERT_EQ(made.size(), 1u);
        const shot* s = made[0];
        EXPECT_EQ(s->xstart, h.u.x + c.dx);
        EXPECT_EQ(s->ystart, h.u.formation_y - 64);
        EXPECT_DOUBLE_EQ(s->speed(), ref_speed * c.speed);
        EXPECT_DOUBLE_EQ(s->image_xscale, ref_xs * c.scale);
        EXPECT_DOUBLE_EQ(s->image_yscale, ref_ys * c.scale);
        EXPECT_EQ(h.sound_frames(c.sound), std::vector<int>{0});
        bool flash_behind = false;
        // The flash is recognised by its exact depth, ten more than 10000 less the y of the unit's
        // place. For a place at y 600 that is 9410.
        for (platform::instance* i : h.sc.s.e.all_instances())
            if (i->type->name() == "splash_parent" && i->depth == 10000 - h.u.formation_y + 10) flash_behind = true;
        EXPECT_EQ(flash_behind, c.behind);
        h.sc.s.frames(1);
        EXPECT_GT(h.u.y, h.u.formation_y);
        h.until_idle();
        EXPECT_TRUE(h.idle());
    }
    hero_scene idle("hero_bobothin_idle", "p_s_bobothin");
    EXPECT_EQ(idle.u.type->name(), "cha_p_s_bobothin_idle");
    EXPECT_EQ(idle.u.image_speed, 0.5);
}

TEST(BattleHeroes, SisFiresTenHalfSizeBulletsFromFrame5To50) {
    hero_scene h("hero_sis", "p_s_sis");
    const auto ref = h.reference("shot_bullet_enemy");
    const double xs = ref.image_xscale, dmg = ref.dmg_scale;
    h.attack();
    EXPECT_EQ(h.u.image_speed, 0.5);
    // The watch stops at 64, one frame short of the return, so that the timer can be caught at 1
    // below.
    const auto seen = h.watch("shot_bullet_enemy", 64);
    std::vector<int> at;
    for (const auto& s : seen) {
        at.push_back(s.frame);
        // The bullets are scattered over the 32 px to the right of the unit's x, so only the range
        // is checked.
        EXPECT_GE(s.dx, 0);
        EXPECT_LE(s.dx, 32);
        EXPECT_DOUBLE_EQ(s.xscale, xs * 0.5);
    }
    EXPECT_EQ(at, (std::vector<int>{5, 10, 15, 20, 25, 30, 35, 40, 45, 50}));
    EXPECT_EQ(h.sound_frames(39), at);
    // The damage factor is not part of what watch() records, so it is read from the bullets still
    // in flight.
    for (shot* s : h.sc.shots("shot_bullet_enemy")) EXPECT_DOUBLE_EQ(s->dmg_scale, dmg * 0.5);
    EXPECT_FALSE(h.idle());
    EXPECT_EQ(h.u.timer(battle::timer_return), 1);  // armed at 55, runs at 65
    h.until_idle();
    EXPECT_TRUE(h.idle());
}

TEST(BattleHeroes, Mp870TeleportsUpFiresARingAndBlinksBack) {
    hero_scene h("hero_mp870", "p_s_mp870");
    h.attack();
    // Frame 69 is the last one before the blink back, so the whole ring is seen while the unit is
    // still up.
    const auto seen = h.watch("shot_bullet", 69);
    std::vector<int> at;
    std::vector<double> dirs;
    for (const auto& s : seen) {
        at.push_back(s.frame);
        dirs.push_back(s.dir);
        EXPECT_NEAR(s.unit_y, h.u.formation_y - 320, 0.5);  // the blink leaves it 10/32 px high
        EXPECT_EQ(s.dx, 0);
        EXPECT_EQ(s.dy, -32);
    }
    EXPECT_EQ(at, (std::vector<int>{20, 25, 30, 35, 40, 45, 50, 55}));
    // Each shot turns 45 degrees back from the last, wrapping below zero: 0, then 360 - 45 = 315,
    // and so on down to 45.
    EXPECT_EQ(dirs, (std::vector<double>{0, 315, 270, 225, 180, 135, 90, 45}));
    EXPECT_NEAR(h.u.y, h.u.formation_y - 320, 0.5);
    h.sc.s.frames(1);  // frame 70: the blink back
    EXPECT_EQ(h.sc.s.count("efx_blink_in_out"), 1);
    // At frame 79 the unit is back to within half a pixel but still attacking. Only the return to
    // idle puts it exactly on its place, which is why the last check needs no tolerance.
    h.sc.s.frames(9);
    EXPECT_NEAR(h.u.y, h.u.formation_y, 0.5);
    EXPECT_FALSE(h.idle());
    h.until_idle(5);
    EXPECT_TRUE(h.idle());
    EXPECT_EQ(h.u.y, h.u.formation_y);
}

TEST(BattleHeroes, AzalinesShieldLives150FramesThenFiresAndCostsNoBullet) {
    hero_scene h("hero_azaline", "p_s_azaline");
    h.attack();
    // image_index can hold a fraction, so it is cut to the whole picture number before comparing.
    EXPECT_EQ(static_cast<int>(h.u.image_index), 1);
    EXPECT_EQ(h.u.bullet_left, 1);
    EXPECT_EQ(h.sound_frames(44), std::vector<int>{0});
    ASSERT_EQ(h.sc.s.count("shield_azaline"), 1);
    h.sc.s.frames(30);
    ASSERT_TRUE(h.idle());
    unit* sh = nullptr;
    for (platform::instance* i : h.sc.s.e.all_instances())
        if (i->type->name() == "shield_azaline") sh = &i->as<unit>();
    ASSERT_NE(sh, nullptr);
    EXPECT_EQ(sh->y, h.u.formation_y - 64);
    // The second attack shows that a living shield does not block another one, and that the two
    // run on separate clocks.
    h.attack();  // a second one while the first lives
    EXPECT_EQ(h.sc.s.count("shield_azaline"), 2);
    EXPECT_EQ(h.sc.count("shot_azaline"), 0);
    // 150 less the 31 frames counted so far and less 2 is 117, which stops just before the first
    // shield ends. Two more frames carry it past the end: that shield is gone and one shot has
    // appeared, while the younger shield still stands.
    h.sc.s.frames(150 - 31 - 2);
    EXPECT_EQ(h.sc.s.count("shield_azaline"), 2);
    h.sc.s.frames(2);
    EXPECT_EQ(h.sc.s.count("shield_azaline"), 1);
    EXPECT_EQ(h.sc.count("shot_azaline"), 1);
}

TEST(BattleHeroes, BeatlemanSlashesFourTimesRisingWithItsDefenceDoubled) {
    hero_scene h("hero_beatleman", "p_s_beatleman");
    // 57 tells rounding down from rounding to the nearest: a tenth is 5.7, and the slash must
    // carry 5.
    h.u.stat_atk = 57;
    h.attack();
    EXPECT_EQ(h.u.stat_def, 40);
    const double H = h.sc.s.e.scene_definition()->height;
    std::vector<int> at;
    std::vector<double> dxs, ys;
    std::set<platform::instance_id> seen;
    int last_arrival = -1;
    std::vector<int> gaps;  // frames from the end of each move to the next slash
    double last_y = h.u.y;
    for (int f = 1; f <= 200 && !h.idle(); ++f) {
        h.sc.s.frames(1);
        // A move ends in the frame where the flag is 1 and y has still changed. In later frames
        // the unit stands still, so the flag alone does not overwrite the arrival.
        if (h.u.move_lerp_complete == 1 && h.u.y != last_y) last_arrival = f;
        last_y = h.u.y;
        for (shot* s : h.sc.shots("shot_dash_slash"))
            if (seen.insert(s->id).second) {
                at.push_back(f);
                dxs.push_back(s->xstart - h.u.x);
                ys.push_back(s->ystart);
                // The first slash comes with no move before it, so gaps are taken from the second
                // on, which makes three for four slashes.
                if (at.size() > 1) gaps.push_back(f - last_arrival);
                EXPECT_EQ(s->add_stat_type, "def_down");
                EXPECT_EQ(s->add_stat_time, 90);
                EXPECT_EQ(s->add_stat_value, 5);
                EXPECT_EQ(s->image_xscale, 0.7);
                EXPECT_EQ(s->follow_creator, 1);
                EXPECT_EQ(h.u.stat_def, 40);
            }
    }
    ASSERT_EQ(at.size(), 4u);
    EXPECT_EQ(at[0], 1);
    EXPECT_EQ(dxs, (std::vector<double>{25, -25, 25, -25}));
    EXPECT_EQ(ys[0], h.u.formation_y - 60);  // where it stands
    // After the first slash the unit goes to half the scene's height and then climbs 76.8 px for
    // each further slash. The shot starts 60 px above it each time.
    EXPECT_NEAR(ys[1], H / 2 - 60, 1);
    EXPECT_NEAR(ys[2], H / 2 - 76.8 - 60, 1);
    EXPECT_NEAR(ys[3], H / 2 - 2 * 76.8 - 60, 1);
    EXPECT_EQ(gaps, (std::vector<int>{3, 3, 3}));  // the poll sees it the next frame, then 2 more
    EXPECT_TRUE(h.idle());
    EXPECT_EQ(h.u.stat_def, 20);
}

TEST(BattleHeroes, ZazaSeries) {
    struct row {
        const char* kind;
        const char* shot;
        int sound;
        std::vector<int> at;
        // The side of the shot and the facing are checked apart because they do not go together:
        // p_s_zaza2 first fires on its left while facing right, p_s_zaza3 the other way round.
        std::vector<double> dx;
        std::vector<bool> right;  // the unit's facing as it fires
        double xs, ys;            // scale factors
        // The frame at which the return runs. The watch ends one frame earlier, where the timer
        // must read 1: for p_s_zaza2 that is frame 24.
        int idle_by;
    } cases[] = {{"p_s_zaza2", "shot_bullet_hadoken", 40, {5, 10}, {-25, 25}, {true, false}, 0.7, 0.7, 25},
                 {"p_s_zaza3", "shot_zaza", 52, {5, 15}, {-25, 25}, {false, true}, 1, 1.5, 35},
                 {"p_s_zaza4", "shot_zaza_black", 42, {30}, {25}, {true}, 1, 1, 40}};
    for (const row& c : cases) {
        SCOPED_TRACE(c.kind);
        hero_scene h(std::string("hero_") + c.kind, c.kind);
        const auto ref = h.reference(c.shot);
        const double xs = ref.image_xscale, ys = ref.image_yscale;
        h.attack();
        EXPECT_EQ(h.u.image_speed, 0);
        const auto seen = h.watch(c.shot, c.idle_by - 1);
        std::vector<int> at;
        std::vector<double> dx;
        std::vector<bool> right;
        for (const auto& s : seen) {
            at.push_back(s.frame);
            // Rounding keeps a fraction of a pixel in the unit's position from failing the
            // comparison with whole offsets.
            dx.push_back(std::round(s.dx));
            right.push_back(s.unit_faces_right);
            EXPECT_DOUBLE_EQ(s.xscale, xs * c.xs);
            EXPECT_DOUBLE_EQ(s.yscale, ys * c.ys);
        }
        EXPECT_EQ(at, c.at);
        EXPECT_EQ(dx, c.dx);
        EXPECT_EQ(right, c.right);
        EXPECT_EQ(h.sound_frames(c.sound), c.at);
        EXPECT_EQ(h.u.timer(battle::timer_return), 1);
        h.until_idle();
        EXPECT_TRUE(h.idle());
        // The series turns the unit about, so it has to be facing right again once it is idle.
        EXPECT_GT(h.u.image_xscale, 0);
    }
}

TEST(BattleGhosts, HandReachesOutFromTheMiddleOfTheScene) {
    for (const char* kind : {"p_g_2", "p_g_1"}) {
        SCOPED_TRACE(kind);
        hero_scene h(std::string("ghost_") + kind, kind);
        const double H = h.sc.s.e.scene_definition()->height;
        h.attack();
        EXPECT_EQ(static_cast<int>(h.u.image_index), 0);
        h.sc.s.frames(1);
        EXPECT_EQ(static_cast<int>(h.u.image_index), 1);
        EXPECT_EQ(h.u.image_speed, 0);
        int made = -1;
        // The travel time to the middle is not fixed by this test; it only has to end before frame
        // 60. Counting starts at 2 because one frame was stepped above.
        for (int f = 2; f < 60 && made < 0; ++f) {
            h.sc.s.frames(1);
            if (h.sc.count("shot_ghost_hand") > 0) made = f;
        }
        ASSERT_GT(made, 0);
        EXPECT_EQ(h.u.y, H / 2 + 64);
        const shot* hand = h.sc.shots("shot_ghost_hand")[0];
        EXPECT_EQ(hand->xstart, h.u.x + 15);
        EXPECT_EQ(hand->ystart, H / 2 + 64 - 50);
        // The return is armed in the very frame that makes the hand, so the full 15 is still on
        // the timer.
        EXPECT_EQ(h.u.timer(battle::timer_return), 15);
        h.until_idle();
        EXPECT_TRUE(h.idle());
    }
}

TEST(BattleGhosts, SlashGhostTeleportsToTheNearestEnemyOr320Up) {
    for (const bool foe : {true, false}) {
        SCOPED_TRACE(foe ? "an enemy" : "no enemy");
        hero_scene h(foe ? "ghost_slash_foe" : "ghost_slash_none", "p_g_3");
        if (foe) {
            // Two enemies give the search a choice; the ghost must go to the one at (400, 200) and
            // ignore the other.
            h.sc.foe(400, 200);
            h.sc.foe(100, 100);
        }
        h.sc.s.frames(1);
        h.attack();
        // The target is 32 px above the enemy, at y 168, or straight up from the ghost's own place
        // when there is no enemy.
        const double tx = foe ? 400 : h.u.formation_x, ty = foe ? 200 - 32 : h.u.formation_y - 320;
        const auto seen = h.watch("shot_slash_wave", 29);
        ASSERT_EQ(seen.size(), 2u);
        EXPECT_EQ(seen[0].frame, 10);
        EXPECT_EQ(seen[1].frame, 15);
        EXPECT_EQ(seen[0].unit_x, tx);
        EXPECT_NEAR(seen[0].unit_y, ty, 0.5);  // the blink leaves it 10/32 px high
        // Between the slashes the ghost drops 10 px and turns round. The second wave is flipped by
        // a negative vertical scale, its horizontal scale staying 1.
        EXPECT_NEAR(seen[1].unit_y, ty + 10, 0.5);
        EXPECT_TRUE(seen[0].unit_faces_right);
        EXPECT_FALSE(seen[1].unit_faces_right);
        for (const auto& s : seen) {
            EXPECT_EQ(s.dx, 0);
            EXPECT_EQ(s.dir, 270);
            EXPECT_EQ(s.xscale, 1);
        }
        EXPECT_EQ(seen[1].yscale, -2);
        EXPECT_EQ(h.sound_frames(49), (std::vector<int>{10, 15}));
        // This is frame 39. The ghost is at its place again to within half a pixel, and has five
        // more frames to become idle.
        h.sc.s.frames(10);
        EXPECT_EQ(h.u.x, h.u.formation_x);
        EXPECT_NEAR(h.u.y, h.u.formation_y, 0.5);
        h.until_idle(5);
        EXPECT_TRUE(h.idle());
    }
}

TEST(BattleGhosts, HealingGhostHealsItsRowItsColumnAndItself) {
    struct row {
        int slot;
        // Each slot sees six others in its row of seven and two others in its column of three, so
        // the count is 9 wherever the ghost stands.
        int healed;  // itself included
    } cases[] = {{10, 1 + 6 + 2}, {0, 1 + 6 + 2}, {17, 1 + 6 + 2}};
    for (const row& c : cases) {
        SCOPED_TRACE(c.slot);
        crew_scene a("ghost_heal");
        std::map<int, unit*> at;
        for (int slot = 0; slot < 21; ++slot) at[slot] = &a.place(slot, slot == c.slot ? "p_g_4" : "p_1_0");
        unit& g = *at[c.slot];
        a.sc.s.frames(1);
        a.touch(g);
        EXPECT_EQ(g.cha_state, battle::cha_state_attacking);
        int healed = 0;
        for (const auto& [slot, u] : at) {
            // The remainder by 7 is the column and the quotient is the row. For slot 10, column 3
            // and row 1, that picks 7 to 13 together with 3 and 17.
            const bool on_line = slot % 7 == c.slot % 7 || slot / 7 == c.slot / 7;
            EXPECT_EQ(u->current_hp, on_line ? 600 : 500) << "slot " << slot;
            healed += u->current_hp > 500;
        }
        EXPECT_EQ(healed, c.healed);
        EXPECT_EQ(static_cast<int>(a.sc.s.texts().size()), c.healed);
        EXPECT_EQ(a.sound_frames(62), std::vector<int>{0});
        a.sc.s.frames(1);
        EXPECT_LT(g.y, g.formation_y);
        a.until_idle(g, 30);
        EXPECT_EQ(g.cha_state, battle::cha_state_idle);
    }
}

}  // namespace

namespace {

// Every kind of the healers, the missile crew, the heroes and the ghosts in the kind table has
// an attack type of its own, which returns (the generic one never does).
TEST(BattleHeroes, EverySupportKindOfTheKindTableHasItsOwnAttack) {
    battle_scene s("support_registry", 1, false);
    // The generic attack type is the yardstick: a kind's own type must derive from it without
    // being it.
    const platform::object_type* base = s.e.types.find("cha_p_gen_atk");
    int checked = 0;
    for (const auto& [kind, row] : s.e.state<core::data_tables>().base_stat_map.records) {
        // The underscore after the number matters: without it a prefix such as p_1 would also take
        // in p_10.
        const bool ours = kind.rfind("p_9_", 0) == 0 || kind.rfind("p_10_", 0) == 0 || kind.rfind("p_s_", 0) == 0 ||
                          kind.rfind("p_g_", 0) == 0;
        if (!ours || kind.find("egg") != std::string::npos) continue;
        SCOPED_TRACE(kind);
        const platform::object_type* t = s.e.types.find("cha_" + kind + "_atk");
        ASSERT_NE(t, nullptr);
        EXPECT_NE(t, base);
        EXPECT_TRUE(t->is_a(base));
        ++checked;
    }
    // The total of 36 keeps the loop honest. If the table's names changed and no kind matched, the
    // checks inside would pass without having run.
    EXPECT_EQ(checked, 10 + 11 + 11 + 4);  // healers, missile crew, heroes, ghosts
}

}  // namespace
