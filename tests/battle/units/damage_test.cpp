// The damage rule, the critical roll, status effects with their timing, healing and texts.
#include <gtest/gtest.h>

#include "battle/units/damage.hpp"
#include "battle/units/status_effects.hpp"
#include "battle/battle_fixture.hpp"

using namespace test;
using battle::unit;

namespace {

// Checks how damage and critical hits are computed, then how statuses and healing change a unit
// over time. The first two tests call the rules directly on plain values, and the others need a
// scene because statuses are instances of their own that the frame loop runs. A status changes its
// unit's bonus, or a value shared by the whole battle, a frame after it is added and takes the
// change back at its end. The tests therefore count frames from the call that adds it.
TEST(BattleDamage, RuleTable) {
    // The expected values follow from twice the attack plus the bonus, minus both defences, times
    // a level factor of 1 plus 0.1 per level of advantage. Row two: 40 + 4 - 10 = 34, and 34 * 1.5
    // = 51. The result is at least 1 before scaling and the factor at least 0.1, while the last
    // row's 20 levels give a factor of 3.
    struct dmg_case {
        const char* what;
        double atk, bonus, lvl, def, bonus_def, target_lvl, scale, expected;
    } cases[] = {
        {"defence above twice the attack", 10, 0, 5, 30, 0, 5, 1, 1},
        {"bonus added once, level factor 1.5", 20, 4, 10, 8, 2, 5, 1, 51},
        {"level gap -9 gives 0.1", 5, 0, 1, 0, 0, 10, 1, 1},
        {"level gap -20 still 0.1", 50, 0, 1, 0, 0, 21, 1, 10},
        {"scale after the rounding", 3.6, 0, 1, 0.2, 0, 1, 0.3, 7 * 0.3},
        {"no upper limit on the factor", 10, 0, 21, 0, 0, 1, 1, 60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        battle::attack_values shot;
        shot.stat_atk = c.atk;
        shot.bonus_stat_atk = c.bonus;
        shot.stat_lvl = c.lvl;
        shot.dmg_scale = c.scale;
        crew::cha_fields target;
        target.stat_def = c.def;
        target.bonus_stat_def = c.bonus_def;
        target.stat_lvl = c.target_lvl;
        EXPECT_DOUBLE_EQ(battle::cal_dmg(shot, target), c.expected);
    }
}

TEST(BattleDamage, CriticalRoll) {
    platform::engine e;
    battle::attack_values shot;
    int crits = 0;
    shot.stat_crit = 0;
    for (int k = 0; k < 2000; ++k) crits += battle::cal_hit(e, shot) == 2;
    EXPECT_EQ(crits, 0);
    // A value above 1 makes each of the rolls critical.
    shot.stat_crit = 1.5;
    for (int k = 0; k < 2000; ++k) crits += battle::cal_hit(e, shot) == 2;
    EXPECT_EQ(crits, 2000);
    crits = 0;
    shot.stat_crit = 0.15;
    for (int k = 0; k < 10000; ++k) crits += battle::cal_hit(e, shot) == 2;
    // A stat of 0.15 is expected to give a rate of about 0.1, not 0.15. The margin of 120 is four
    // standard deviations for 10000 rolls, so chance rarely breaks it.
    EXPECT_NEAR(crits, 1000, 120);
}

// A scale of 0.3 on a rounded 7: the unit loses 2.1, the text shows "2".
TEST(BattleDamage, FractionTakenInFullShownRounded) {
    battle_scene s("fraction", 1, false);
    unit& foe = s.enemy("e_a_1s", 240, 300);
    battle_scene::stats(foe, 50, 1, 0, 1);
    // Hit value 0 is an ordinary hit; with 2 the damage would be doubled.
    foe.hit_value = 0;
    s.hit(foe, 7 * 0.3);
    EXPECT_DOUBLE_EQ(foe.current_hp, 50 - 2.1);
    EXPECT_EQ(s.texts().at(0)->my_text, "2");
}

TEST(BattleStatus, TwoAttackBonusesStackAndEndInOrder) {
    battle_scene s("atk_up", 1, false);
    unit& u = s.enemy("e_a_1s", 240, 300);
    s.frames(1);
    battle::cha_add_stat(s.e, u.id, "atk_up", 120, 10);
    EXPECT_EQ(u.bonus_stat_atk, 0);  // added the frame after
    s.frames(1);
    EXPECT_EQ(u.bonus_stat_atk, 10);
    // Counted from the first call, this reaches frame 60, where the second bonus is added; it
    // shows at 61. The first ends at 120, the second at 180, so for a while both are active and
    // sum to 20.
    s.frames(59);
    battle::cha_add_stat(s.e, u.id, "atk_up", 120, 10);
    s.frames(1);
    EXPECT_EQ(u.bonus_stat_atk, 20);
    EXPECT_EQ(s.count("stat_parent"), 2);
    s.frames(58);
    EXPECT_EQ(u.bonus_stat_atk, 20);
    s.frames(1);  // the first ends 120 frames after it was put on
    EXPECT_EQ(u.bonus_stat_atk, 10);
    s.frames(60);
    EXPECT_EQ(u.bonus_stat_atk, 0);
    EXPECT_EQ(s.count("stat_parent"), 0);
}

TEST(BattleStatus, StatusesFollowTheirUnitAndNamesMap) {
    battle_scene s("stat_names", 1, false);
    unit& u = s.enemy("e_a_1s", 240, 300);
    s.frames(2);
    struct stat_case {
        const char* name;
        // A pointer to member lets one loop read whichever bonus the status is meant to change.
        double unit::*bonus;
        double expected;
        const char* icon;
    } cases[] = {
        {"atk_up", &unit::bonus_stat_atk, 4, "spr_stat_atk_up"},
        {"atk_down", &unit::bonus_stat_atk, -4, "spr_stat_atk_down"},
        {"def_up", &unit::bonus_stat_def, 4, "spr_stat_def_up"},
        {"def_down", &unit::bonus_stat_def, -4, "spr_stat_def_down"},
        {"spd_up", &unit::bonus_stat_spd, 4, "spr_stat_spd_up"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const double before = u.*c.bonus;
        battle::cha_add_stat(s.e, u.id, c.name, 10, 4);
        s.frames(2);
        EXPECT_EQ(u.*c.bonus - before, c.expected);
        // The status of the previous row has ended by now, so the first one found belongs to this
        // row.
        platform::instance* st = s.e.first("stat_parent");
        ASSERT_NE(st, nullptr);
        EXPECT_EQ(st->sprite_index, s.e.sprites.find(c.icon));
        EXPECT_EQ(st->x, u.x + 8);
        EXPECT_EQ(st->depth, u.depth - 1);
        // With the two frames above this makes 11, one more than the duration of 10.
        s.frames(9);
        EXPECT_EQ(u.*c.bonus, before);
    }
    // An unknown status name and an id that belongs to no unit both add nothing.
    battle::cha_add_stat(s.e, u.id, "nonsense", 10, 4);
    battle::cha_add_stat(s.e, platform::instance_id(12345), "atk_up", 10, 4);
    EXPECT_EQ(s.count("stat_parent"), 0);
}

// A parked enemy (frozen) loses its statuses and keeps what they took off.
TEST(BattleStatus, DefenceDownStaysOnAFrozenUnit) {
    battle_scene s("def_down", 1, false);
    unit& u = s.enemy("e_a_1s", 240, 300);
    s.frames(1);
    battle::cha_add_stat(s.e, u.id, "def_down", 90, 3);
    s.frames(2);
    EXPECT_EQ(u.bonus_stat_def, -3);
    s.e.freeze(u);
    // One frame is enough for the status to go, and it does so without giving the defence back.
    s.frames(1);
    EXPECT_EQ(s.count("stat_parent"), 0);
    s.e.thaw(u);
    // Well beyond the 90 frames the status was given, so its normal end would have shown by now.
    s.frames(100);
    EXPECT_EQ(u.bonus_stat_def, -3);
}

TEST(BattleStatus, BurnTicksAtFifteenFortyFiveAndSeventyFive) {
    battle_scene s("burn", 1, false);
    unit& u = s.enemy("e_a_1s", 240, 300);
    battle_scene::stats(u, 100, 1, 50, 1);
    s.frames(1);
    battle::cha_add_stat(s.e, u.id, "fire", 90, 4);
    // Burn damage goes through the unit's current hit value, so it is set to 0 here to get plain
    // ticks of 4.
    u.hit_value = 0;
    std::vector<int> ticks;
    double hp = u.current_hp;
    // A tick is any frame in which the HP changed. They come every 30 frames from frame 15, and a
    // fourth at 105 would lie beyond the duration of 90.
    for (int f = 1; f <= 100; ++f) {
        s.frames(1);
        if (u.current_hp != hp) ticks.push_back(f);
        hp = u.current_hp;
    }
    EXPECT_EQ(ticks, (std::vector<int>{15, 45, 75}));
    // Under the damage rule a defence of 50 would cut a hit this small to 1, yet each tick takes
    // the full 4.
    EXPECT_EQ(u.current_hp, 100 - 3 * 4);  // defence and level ignored
    EXPECT_EQ(s.count("stat_fire"), 0);

    // After a critical shot the burn is doubled and shown red.
    u.hit_value = 2;
    battle::cha_add_stat(s.e, u.id, "fire", 90, 4);
    s.frames(15);
    // The first burn left 88, and one tick of 4 counts double.
    EXPECT_EQ(u.current_hp, 88 - 8);
    bool red = false;
    s.frames(1);
    for (auto* t : s.texts()) red = red || (t->my_text == "8" && t->font_size == 1.5);
    EXPECT_TRUE(red);
}

TEST(BattleStatus, MoveUpLatestWinsAndEndResets) {
    battle_scene s("move_up", 1, false);
    unit& a = s.enemy("e_a_1s", 100, 300);
    unit& b = s.enemy("e_a_1s", 200, 300);
    s.frames(1);
    battle::cha_add_stat(s.e, a.id, "move_up", 30, 2);
    s.frames(1);
    battle::cha_add_stat(s.e, b.id, "move_up", 60, 1);
    s.frames(1);
    // The bonus is one number for the whole battle, so the later status overwrites the earlier 2
    // instead of adding to it.
    EXPECT_EQ(s.b().move_spd_bonus, 1);
    // This is frame 30 after the first call, when the first status ends. The second was added at
    // frame 1 for 60 frames and is still running, but the shared value is cleared all the same.
    s.frames(28);
    EXPECT_EQ(s.b().move_spd_bonus, 0);  // the first to end resets it for all
}

TEST(BattleStatus, HealShowsTheRoundedAmountAndFillsToTheMaximum) {
    battle_scene s("heal", 1, false);
    unit& u = s.enemy("e_a_1s", 240, 300);
    battle_scene::stats(u, 100, 1, 0, 1);
    u.current_hp = 95;
    // 95 + 12.4 would be 107.4, so the HP stops at 100. The text shows the amount offered, 12, not
    // the 5 actually gained.
    battle::ba_heal_unit(s.e, u, 12.4);
    EXPECT_EQ(u.current_hp, 100);
    EXPECT_EQ(u.show_hp, 30);
    ASSERT_EQ(s.texts().size(), 1u);
    EXPECT_EQ(s.texts()[0]->my_text, "12");
    EXPECT_EQ(s.texts()[0]->my_type, "perks");
    EXPECT_EQ(s.count("efx_stat_glow"), 1);
    s.frames(2);
    EXPECT_EQ(s.texts()[0]->text_color, (platform::colour{0, 255, 255}));
    EXPECT_EQ(s.texts()[0]->direction(), 90);
    s.frames(15);
    EXPECT_TRUE(s.texts().empty());  // 16 frames in all
}

}  // namespace
