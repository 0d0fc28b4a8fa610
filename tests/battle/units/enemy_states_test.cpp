// The enemies' generic states and the pattern registry: the idle state runs the unit's pattern
// once a frame, the attack state returns with `pat_state` 3, the death flight.
#include <gtest/gtest.h>

#include "battle/registries.hpp"
#include "battle/battle_fixture.hpp"

using namespace test;
using battle::unit;

namespace {

struct step_count {
    int steps = 0;
};

void count_steps(platform::engine& e, unit& u) {
    ++e.state<step_count>().steps;
    u.x += 1;
}

TEST(BattleEnemies, IdleRunsItsPatternOnceAFrame) {
    battle_scene s("pattern_run", 1, false);
    battle::patterns(s.e).add("e_pat_test_count", count_steps);
    unit& u = s.enemy("e_a_1s", 100, 200);
    s.frames(2);
    EXPECT_EQ(s.e.state<step_count>().steps, 0);  // e_pat_none
    battle::set_pattern(s.e, u, "e_pat_test_count");
    s.frames(5);
    EXPECT_EQ(s.e.state<step_count>().steps, 5);
    EXPECT_EQ(u.x, 105);
    EXPECT_NE(u.dump_fields().find("\"pat_scr\":\"e_pat_test_count\""), std::string::npos);
    s.e.freeze(u);  // parked
    s.frames(3);
    EXPECT_EQ(s.e.state<step_count>().steps, 5);
    battle::set_pattern(s.e, u, "e_pat_nowhere");
    battle::set_pattern(s.e, u, "e_pat_nowhere");
    int lines = 0;
    for (const auto& l : s.e.log_lines()) lines += l == "[pattern] unknown e_pat_nowhere";
    EXPECT_EQ(lines, 1);
}

TEST(BattleEnemies, AttackReturnsToIdleWithPatternStateThree) {
    battle_scene s("enemy_attack", 1, false);
    unit& u = s.enemy(s.stateless_kind(), 100, 200);
    u.set_timer(1, 40);  // an attack tick
    u.pat_list = {"e_pat_none"};
    s.frames(1);
    u.image_xscale = -2;
    u.set_speed(3);
    s.e.change_type(u, u.my_obj_atk);
    EXPECT_EQ(u.cha_state, battle::cha_state_attacking);
    EXPECT_EQ(u.image_xscale, 2);
    EXPECT_EQ(u.speed(), 0);
    EXPECT_EQ(u.timer(1), -1);  // the action timers stop
    u.set_timer(battle::timer_return, 3);
    s.frames(3);
    EXPECT_EQ(u.type->name(), "cha_e_gen_idle");
    ASSERT_TRUE(u.pat_state.has_value());
    EXPECT_EQ(*u.pat_state, 3);
    EXPECT_TRUE(u.pat_list.empty());  // built anew by the kind on every return
}

TEST(BattleEnemies, ShotsPassADyingEnemy) {
    battle_scene s("pass_dying", 1, false);
    unit& dying = s.enemy("e_a_1s", 240, 300);
    unit& gunner = battle::add_cha(s.e, 240, 700, "p_1_1", "ally", 1, 0);
    battle_scene::stats(gunner, 100, 10, 0, 1);
    s.frames(1);
    dying.hit_value = 0;
    s.hit(dying, dying.current_hp);
    const double hp = dying.current_hp;
    const platform::instance_id b = s.bullet(gunner, dying.x, dying.y - 10, 90, 0).id, d = dying.id;
    s.frames(1);
    ASSERT_TRUE(s.e.exists(d));
    ASSERT_TRUE(s.e.exists(b));  // a single shot that hit would be gone
    EXPECT_TRUE(s.e.overlaps(*s.e.get(b), dying));
    EXPECT_EQ(dying.current_hp, hp);
}

}  // namespace
