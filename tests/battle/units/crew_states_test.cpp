// The crew's states through the frame loop and the real touch points: formation, charge and the
// pie, the touch that starts an attack, the return, death, the neighbour and nearest searches.
#include <gtest/gtest.h>

#include <iostream>

#include "battle/battle_fixture.hpp"
#include "core/data_tables.hpp"

using namespace test;
using battle::unit;

namespace {

// An attack that arms its return at once, without moving.
struct still_attack : battle::cha_p_gen_atk {
    // The base runs first, so the timer set here is the value that stands when creation ends.
    void create(platform::engine& e, platform::instance& self) const override {
        cha_p_gen_atk::create(e, self);
        self.set_timer(battle::timer_return, 1);
    }
};

// Wraps a battle with the steps the crew tests share: giving a member a known charge speed and
// attack, and putting a finger on it. The scene is a member, so each test gets a fresh one.
struct crew_scene {
    battle_scene s;
    explicit crew_scene(const std::string& name) : s(name) {
        // Registered by name under the generic attack, and only if the name is not known yet, so
        // that a test can pick it through the type table.
        if (!s.e.types.find("still_attack")) s.e.types.add<still_attack>("still_attack", "cha_p_gen_atk");
    }
    // The speed is added to the charge in each frame, so 900 makes a unit ready in its second
    // frame and 0 keeps it uncharged. The index must name a living crew member, as the result is
    // dereferenced at once.
    unit& member(int i, double spd, const char* attack = "probe_attack") {
        unit* u = s.crew(i);
        u->stat_spd = spd;
        u->my_obj_atk = s.e.types.find(attack);
        return *u;
    }
    // Finger 0 goes through the pointer events and any other value writes touch slot 1. The two
    // are lifted differently as well: finger 0 by a release event, slot 1 by clearing its down
    // flag. The point is 32 px above the unit's position.
    void hold(int finger, const unit& u) {
        if (finger == 0) {
            s.e.push_pointer(platform::pointer_edge::press, u.x, u.y - 32);
        } else {
            s.e.touch[1] = {true, u.x, u.y - 32};
        }
    }
};

TEST(BattleCrew, NewGameCrewStandsAtItsFormationPoints) {
    battle_scene s("formation");
    const auto& records = core::g(s.e).crew_data_map_list();
    ASSERT_EQ(s.b().cha_inplay_list.size(), 10u);
    EXPECT_EQ(s.b().cha_num_start, 10);
    EXPECT_EQ(s.controller->cha_num_offset, 3);
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        unit* u = s.crew(i);
        ASSERT_NE(u, nullptr);
        // Seven places fill a row, 64 px apart. Position 9 is column 2 of row 1, which gives x 48
        // + 128 = 176 and y 545 + 64 = 609.
        const int pos = static_cast<int>(records[i]->formation_pos);
        EXPECT_EQ(u->x, 48 + (pos % 7) * 64);
        EXPECT_EQ(u->y, 427 + 118 + (pos / 7) * 64);
        EXPECT_EQ(u->formation_x, u->x);
        EXPECT_EQ(u->cha_prefix, records[i]->cha_prefix);
        EXPECT_EQ(u->stat_lvl, records[i]->stat_lvl);
        EXPECT_EQ(u->my_side, "ally");
        EXPECT_TRUE(u->type->is_a(s.e.types.find("cha_p_gen_idle")));
        EXPECT_EQ(u->image_xscale, 2);  // facing right with the formation
    }
}

TEST(BattleCrew, ChargeReadyAfterThirtyOneFramesNeverAtSpeedZero) {
    crew_scene c("charge");
    unit& a = c.member(0, 30);
    unit& z = c.member(1, 0);
    // At 30 a frame the count is exactly 900 after 30 frames, and the unit is still not ready. The
    // next frame makes it ready and clears the count.
    c.s.frames(30);
    EXPECT_EQ(a.atk_speed_count, 900);
    EXPECT_EQ(a.atk_rdy, 0);
    c.s.frames(1);
    EXPECT_EQ(a.atk_rdy, 1);
    EXPECT_EQ(a.atk_speed_count, 0);  // it stays 0 while ready
    c.s.frames(5);
    EXPECT_EQ(a.atk_speed_count, 0);
    EXPECT_EQ(z.atk_rdy, 0);
    EXPECT_EQ(z.atk_speed_count, 0);
    // A unit that cannot charge is drawn half transparent.
    EXPECT_EQ(z.image_alpha, 0.5);
    EXPECT_EQ(a.image_alpha, 1);
}

TEST(BattleCrew, ThePieGrowsFromTheTopAnticlockwise) {
    crew_scene c("pie");
    // Speed 0 leaves the count alone, so the value written below is the one the frame draws.
    unit& u = c.member(0, 0);
    struct pie_case {
        double count;
        size_t points;  // the centre and the rim; 0: not drawn
    } cases[] = {{0, 0}, {15, 0}, {16, 3}, {450, 32}, {899, 61}};
    // The rim has one step per 15 counts. 450 makes 30 steps, so 31 rim points and the centre give
    // 32; 899 has 59 whole steps, hence 60 rim points and 61 in all. A count of 15 still draws
    // nothing.
    for (const auto& k : cases) {
        SCOPED_TRACE(k.count);
        u.atk_speed_count = k.count;
        c.s.canvas->fans.clear();
        c.s.frames(1);
        size_t pts = 0;
        // The other crew members charge too and may draw pies of their own, so this one is picked
        // out by its centre.
        for (const auto& f : c.s.canvas->fans)
            if (f[0].x == u.x && f[0].y == u.y - 32) pts = f.size();
        EXPECT_EQ(pts, k.points);
        if (k.count == 450) {
            // The radius is 10, so half a pie starts at u.y - 42 and ends at u.y - 22. Point 15 is
            // 14 steps of 6 degrees from the top, almost level with the centre.
            for (const auto& f : c.s.canvas->fans) {
                if (f[0].x != u.x || f[0].y != u.y - 32) continue;
                EXPECT_NEAR(f[1].y, u.y - 42, 1e-9);  // from the top
                EXPECT_LT(f[15].x, u.x);              // down the left side
                EXPECT_NEAR(f.back().y, u.y - 22, 1e-9);  // to the bottom
            }
        }
    }
}

TEST(BattleCrew, ATouchHeldBeforeTheChargeAttacksInTheFrameItIsReady) {
    crew_scene c("touch_early");
    unit& u = c.member(0, 30);
    c.s.frames(10);
    c.hold(0, u);
    // That makes 30 frames at speed 30: the count stands at 900, one frame short of ready, and the
    // held finger has no effect yet.
    c.s.frames(20);
    EXPECT_EQ(u.cha_state, battle::cha_state_idle);
    c.s.frames(1);  // ready in this frame's step, and touched
    EXPECT_EQ(u.type->name(), "probe_attack");
    EXPECT_EQ(u.cha_state, battle::cha_state_attacking);
    EXPECT_EQ(u.atk_rdy, 0);
    EXPECT_EQ(u.sprite_index, u.my_spr_atk);
}

TEST(BattleCrew, TwoFingersStartTwoUnitsInOneFrame) {
    crew_scene c("two_fingers");
    unit& a = c.member(0, 900);
    unit& b = c.member(3, 900);
    // As fully charged as the other two but not touched, it shows that a touch reaches only the
    // unit under it.
    unit& idle = c.member(5, 900);
    c.s.frames(3);
    c.hold(0, a);
    c.hold(1, b);
    c.s.frames(1);
    EXPECT_EQ(a.cha_state, battle::cha_state_attacking);
    EXPECT_EQ(b.cha_state, battle::cha_state_attacking);
    EXPECT_EQ(idle.cha_state, battle::cha_state_idle);
}

TEST(BattleCrew, NoAttackOnceTheBattleIsDecidedOrWithoutBullets) {
    crew_scene c("decided");
    unit& a = c.member(0, 900);
    unit& b = c.member(1, 900);
    b.bullet_left = 0;
    c.s.frames(3);
    core::g(c.s.e).game_over = 1;
    c.hold(0, a);
    c.s.frames(3);
    EXPECT_EQ(a.cha_state, battle::cha_state_idle);
    EXPECT_EQ(a.atk_rdy, 1);
    // The first unit is still charged and under the finger, so the release has to come before the
    // next frame or it would attack now that the battle is open again.
    core::g(c.s.e).game_over = 0;
    c.s.e.push_pointer(platform::pointer_edge::release, a.x, a.y - 32);
    c.hold(1, b);
    c.s.frames(3);
    EXPECT_EQ(b.cha_state, battle::cha_state_idle);
    // The charge is complete, so the missing bullets are what holds the attack back.
    EXPECT_EQ(b.atk_rdy, 1);
}

TEST(BattleCrew, TheAttackReturnsToTheFormationAndToIdle) {
    crew_scene c("return");
    unit& u = c.member(0, 900);
    const double fx = u.formation_x, fy = u.formation_y;
    c.s.frames(2);
    c.hold(0, u);
    c.s.frames(1);
    ASSERT_EQ(u.type->name(), "probe_attack");
    c.s.e.push_pointer(platform::pointer_edge::release, u.x, u.y - 32);
    c.s.frames(3);
    EXPECT_EQ(u.y, fy + 10);  // the recoil
    u.formation_x = fx + 64;  // a formation step during the attack: the way back takes it
    int frames = 0;
    // The limit of 60 frames ends the loop if the unit never turns idle; the checks after it then
    // fail instead of the test hanging.
    while (u.cha_state != battle::cha_state_idle && frames < 60) {
        c.s.frames(1);
        ++frames;
    }
    EXPECT_EQ(u.type->name(), "cha_p_gen_idle");
    EXPECT_EQ(u.x, fx + 64);
    EXPECT_EQ(u.y, fy);

    // Ending at its formation height it turns idle at the next firing of timer 0.
    unit& w = c.member(2, 900);
    c.s.frames(2);
    c.hold(1, w);
    // Swapping the attack after the finger is down still works, because the touch is not handled
    // until the next frame.
    w.my_obj_atk = c.s.e.types.find("still_attack");
    c.s.frames(1);
    EXPECT_EQ(w.type->name(), "still_attack");
    c.s.e.touch[1].down = false;
    c.s.frames(1);
    EXPECT_EQ(w.type->name(), "cha_p_gen_idle");
}

// Killed on its way back, a unit finishes the move, then falls, blinks and is gone at 45 frames.
TEST(BattleCrew, DyingMidEaseFinishesTheMoveThenFalls) {
    crew_scene c("dying_ease");
    unit& u = c.member(0, 900);
    const double fy = u.formation_y;
    c.s.frames(2);
    c.hold(0, u);
    c.s.frames(1);
    c.s.e.push_pointer(platform::pointer_edge::release, u.x, u.y - 32);
    // Replaces whatever move the attack had begun with a known one, ending 100 px above the
    // formation height.
    battle::cha_set_move_lerp(u, u.x, fy - 100, 0.5);
    u.set_timer(battle::timer_return, 0);
    c.s.frames(1);
    u.hit_value = 0;
    c.s.hit(u, u.current_hp + 5);
    ASSERT_EQ(u.type->name(), "cha_p_gen_died");
    // Counted across all three stretches below, the move, the five frames of falling and the
    // blinking, so the last check measures the whole time from death to removal.
    int life = 0;  // frames since the death
    while (u.move_lerp_complete == 0 && life < 45) {
        c.s.frames(1);
        ++life;
    }
    EXPECT_LT(std::abs(u.y - (fy - 100)), 1.5);  // the move completed
    const double y_done = u.y;
    c.s.frames(5);
    life += 5;
    EXPECT_GT(u.y, y_done);  // falling
    bool blinked = false;
    // Copied while the unit exists, because the loop must still be able to ask for it after its
    // removal, when u no longer refers to a live unit.
    const platform::instance_id id = u.id;
    while (c.s.e.exists(id) && life < 60) {
        blinked = blinked || u.image_alpha == 0;  // read while it still exists
        c.s.frames(1);
        ++life;
    }
    EXPECT_TRUE(blinked);
    EXPECT_EQ(life, 45);
}

// Every crew idle picture covers the point the touch and the neighbour search test.
TEST(BattleCrew, IdlePicturesCoverTheirCentre) {
    battle_scene s("idle_boxes", 1, false);
    for (const auto& [kind, row] : s.e.state<core::data_tables>().base_stat_map.records) {
        // rfind with position 0 is a prefix test, so only kinds starting with p_ pass.
        if (kind.rfind("p_", 0) != 0 || kind == "p_0_none") continue;
        SCOPED_TRACE(kind);
        unit& u = battle::add_cha(s.e, 240, 600, kind, "ally", 1, 0);
        const platform::rect_d b = s.e.bbox(u);
        // The units stand at y 600, so 568 is the point 32 px above, the same offset the touches
        // use.
        EXPECT_TRUE(b.top <= 568 && b.bottom >= 568 && b.left <= 240 && b.right >= 240);
        EXPECT_TRUE(s.e.point_in(u, 240, 568));
        // Removed before the next kind is placed on the same spot.
        s.e.destroy(u);
    }
}

TEST(BattleCrew, NeighboursInTheOrderRightAboveLeftBelow) {
    battle_scene s("neighbours", 1, false);
    unit& mid = battle::add_cha(s.e, 240, 600, "p_1_1", "ally", 1, 0);
    // Each neighbour is one formation step of 64 px away, and y grows downwards, so the unit above
    // has the smaller y.
    EXPECT_TRUE(battle::find_adjacent_ally(s.e, mid).empty());
    unit& right = battle::add_cha(s.e, 304, 600, "p_1_1", "ally", 1, 1);
    unit& above = battle::add_cha(s.e, 240, 536, "p_1_1", "ally", 1, 2);
    unit& left = battle::add_cha(s.e, 176, 600, "p_1_1", "ally", 1, 3);
    unit& below = battle::add_cha(s.e, 240, 664, "p_1_1", "ally", 1, 4);
    s.frames(1);
    EXPECT_EQ(battle::find_adjacent_ally(s.e, mid),
              (std::vector<platform::instance_id>{right.id, above.id, left.id, below.id}));
    below.hit_value = 0;
    // It is still at its place in the dying state, yet the search leaves it out.
    s.hit(below, below.current_hp);  // a dying unit is no neighbour
    EXPECT_EQ(battle::find_adjacent_ally(s.e, mid).size(), 3u);
}

TEST(BattleCrew, NearestEnemySkipsTheDying) {
    battle_scene s("nearest", 1, false);
    unit& near = s.enemy("e_a_1s", 240, 300);
    unit& far = s.enemy("e_a_1s", 240, 100);
    s.frames(1);
    // From y 400 the two are 100 and 300 px away.
    EXPECT_EQ(battle::nearest_unit(s.e, "cha_enemy_parent", 240, 400), &near);
    near.hit_value = 0;
    s.hit(near, near.current_hp);
    EXPECT_EQ(battle::nearest_unit(s.e, "cha_enemy_parent", 240, 400), &far);
}

// Every fightable crew kind of the kind table attacks with a type of its own name, standing under
// the attack protocol.
TEST(BattleCrew, RegistryOfCrewAttacks) {
    battle_scene s("attack_registry", 1, false);
    std::vector<std::string> missing;
    const platform::object_type* base = s.e.types.find("cha_p_gen_atk");
    int checked = 0;
    for (const auto& [kind, row] : s.e.state<core::data_tables>().base_stat_map.records) {
        // Enemy kinds, eggs and the empty kind need no attack type.
        if (kind.rfind("p_", 0) != 0 || kind.find("egg") != std::string::npos || kind == "p_0_none") continue;
        const platform::object_type* t = s.e.types.find("cha_" + kind + "_atk");
        if (!t) {
            // Collected rather than asserted at once, so one run names all the kinds that lack a
            // type.
            missing.push_back(kind);
            continue;
        }
        SCOPED_TRACE(kind);
        ++checked;
        EXPECT_TRUE(t->is_a(base));
        // The check above also holds for the base type itself, so this one demands a type of the
        // kind's own.
        EXPECT_NE(t, base);
        EXPECT_EQ(std::string(t->family()), "unit");
    }
    std::string list;
    for (const auto& k : missing) list += (list.empty() ? "" : " ") + k;
    EXPECT_TRUE(missing.empty()) << "crew kinds without an attack type: " << list;
    // Without a lower limit an empty table would pass, since the loop would check nothing.
    EXPECT_GT(checked, 100);
    // A record whose kind is not in the table would have no base values, so each crew record is
    // looked up as well.
    for (const auto& r : core::g(s.e).crew_data_map_list()) {
        const bool known = s.e.state<core::data_tables>().base_stat_map.find(r->cha_prefix) != nullptr;
        EXPECT_TRUE(known) << r->cha_prefix;
    }
}

}  // namespace
