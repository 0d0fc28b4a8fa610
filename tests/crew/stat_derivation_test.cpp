// The stat rule on hand-made base stat rows: level curve, cabin factor, puzzle percentages,
// feeding offsets, the boss pool and kinds without a row.
#include <gtest/gtest.h>

#include "core/data_tables.hpp"
#include "core/globals.hpp"
#include "crew/stat_derivation.hpp"
#include "platform/engine.hpp"

namespace {

// Derives stats from rows with round numbers, so that each expected value can be worked out by
// hand. The fixture puts these rows straight into the engine's tables; no game is booted and no
// file is read. cha_plug_stat then finds the row by kind, scales from minimum to maximum by (level
// / 40) to the power of the row's rate, and writes the result into the fields. Crew kinds also
// take a cabin factor, then a puzzle percentage, then an offset, in that order.
core::base_stat_record row(double rate) {
    core::base_stat_record r;
    r.stat_name = "Test";
    r.stat_img_spd = 0.15;
    r.stat_rate = rate;
    r.stat_hp_min = 100, r.stat_hp_max = 500;
    r.stat_atk_min = 10, r.stat_atk_max = 90;
    r.stat_def_min = 4, r.stat_def_max = 44;
    r.stat_spd_min = 20, r.stat_spd_max = 60;
    r.stat_crit = 0.2;
    r.stat_atk_odd = 30;
    r.stat_move_spd = 2;
    r.stat_eva = 0.1;
    return r;
}

// The test framework builds a new fixture for each test, so rows and bonuses never carry over.
struct StatDerivation : ::testing::Test {
    platform::engine e;
    void SetUp() override {
        auto& m = e.state<core::data_tables>().base_stat_map;
        m.records["p_1_1"] = row(1);
        m.records["e_a_1s"] = row(1);
        // Rate 2 bends the level curve, which tells the exponent apart from a straight line.
        m.records["e_a_boss_colonel"] = row(2);
    }
    crew::cha_fields crew_member(std::vector<double> cabin) {
        crew::cha_fields f;
        f.cabin_stat_list = std::make_shared<std::vector<double>>(std::move(cabin));
        return f;
    }
    // Percentages in the order HP, ATK, DEF, SPD, CRIT.
    void bonus(std::vector<double> b) { core::g(e).puz_base_bonus_total_list() = std::move(b); }
};

// The cabin factor is 0.5 + stat / 200, so 70 gives 0.85. At level 20 HP is 100 + 400 × 0.5 = 300,
// times 0.85 = 255, times 1.1 = 280.5, plus 4 = 284.5. A cabin stat of -5 gives 0.475, below the
// half that zero gives.
TEST_F(StatDerivation, CrewHpByLevelCabinStatsBonusAndOffset) {
    struct c {
        double lvl;
        std::vector<double> cabin;
        double hp_bonus, hp_offset, hp;
    } cases[] = {
        {20, {70, 70, 70}, 0, 0, 255},
        {20, {70, 70, 70}, 10, 0, 280.5},
        {20, {70, 70, 70}, 10, 4, 284.5},
        {40, {100, 100, 100}, 0, 0, 500},
        {40, {0, 0, 0}, 0, 0, 250},
        {40, {0, -5, 0}, 0, 0, 500 * 0.475},   // a sick member's hunger
        {0, {100, 100, 100}, 0, 0, 100},       // level 0 is the row's minimum
        {1, {100, 100, 100}, 0, 0, 110},
        {1, {100, 100, 100}, 0, 7, 117},       // the offset is added unscaled
        {80, {100, 100, 100}, 0, 0, 900},      // no clamp above level 40
    };
    for (const c& k : cases) {
        SCOPED_TRACE(k.lvl);
        bonus({k.hp_bonus, 0, 0, 0, 0});
        crew::cha_fields f = crew_member(k.cabin);
        crew::cha_plug_stat(e, f, "p_1_1", k.lvl, k.hp_offset, 0, 0);
        EXPECT_DOUBLE_EQ(f.stat_hp, k.hp);
        EXPECT_DOUBLE_EQ(f.max_hp, k.hp);
        // Deriving stats also refills current HP to the maximum.
        EXPECT_DOUBLE_EQ(f.current_hp, k.hp);
    }
}

TEST_F(StatDerivation, EachCrewStatTakesItsOwnCabinStatBonusAndOffsetInOrder) {
    // Cabin stats: [0] ATK, [1] HP, [2] DEF; bonuses HP, ATK, DEF, SPD, CRIT.
    bonus({10, 20, 30, 40, 50});
    for (double lvl : {0.0, 1.0, 20.0, 40.0}) {
        SCOPED_TRACE(lvl);
        // The three cabin values differ, so a mixed-up index would show: ATK reads 20 (factor
        // 0.6), HP 60 (0.8) and DEF 100 (1.0).
        crew::cha_fields f = crew_member({20, 60, 100});
        crew::cha_plug_stat(e, f, "p_1_1", lvl, 3, 2, 1);
        const double t = lvl / 40;
        // At level 20: 300 × 0.8 × 1.1 + 3 = 267.
        EXPECT_DOUBLE_EQ(f.stat_hp, (100 + 400 * t) * 0.8 * 1.1 + 3);
        EXPECT_DOUBLE_EQ(f.stat_atk, (10 + 80 * t) * 0.6 * 1.2 + 2);
        EXPECT_DOUBLE_EQ(f.stat_def, (4 + 40 * t) * 1.0 * 1.3 + 1);
        // SPD takes level and bonus but no cabin factor or offset; CRIT below does not grow with
        // level either.
        EXPECT_DOUBLE_EQ(f.stat_spd, (20 + 40 * t) * 1.4);
        EXPECT_DOUBLE_EQ(f.stat_crit, 0.2 * 1.5);
        EXPECT_DOUBLE_EQ(f.max_hp, f.stat_hp);
        EXPECT_EQ(f.stat_lvl, lvl);
        EXPECT_EQ(f.stat_hp_cabin_offset, 3);
        EXPECT_EQ(f.stat_atk_cabin_offset, 2);
        EXPECT_EQ(f.stat_def_cabin_offset, 1);
        EXPECT_EQ(f.stat_name, "Test");
        EXPECT_EQ(f.stat_atk_odd, 30);
        EXPECT_EQ(f.stat_move_spd, 2);
        EXPECT_EQ(f.stat_img_spd, 0.15);
        EXPECT_EQ(f.stat_eva, 0.1);
    }
}

// A boss's pool is stat_hp times 2 + level / 40: 2 at level 0, 2.5 at 20 and 3 at 40. Its stat_hp
// stays unmultiplied. If crew rules applied to the level 20 enemy, 300 would become 300 × 0.5 ×
// 1.5 = 225.
TEST_F(StatDerivation, EnemiesIgnoreCabinStatsAndBonusesAndBossesGetALargerPool) {
    bonus({50, 50, 50, 50, 50});
    struct c {
        const char* kind;
        double lvl, stat_hp, max_hp, stat_spd;
    } cases[] = {
        {"e_a_1s", 20, 300, 300, 40},
        {"e_a_1s", 40, 500, 500, 60},
        {"e_a_boss_colonel", 20, 200, 500, 30},  // (20/40)^2 = 0.25; 200 × 2.5
        {"e_a_boss_colonel", 40, 500, 1500, 60},
        {"e_a_boss_colonel", 0, 100, 200, 20},
    };
    for (const c& k : cases) {
        SCOPED_TRACE(std::string(k.kind) + " " + std::to_string(k.lvl));
        crew::cha_fields f = crew_member({0, 0, 0});  // would halve a crew member's stats
        crew::cha_plug_stat(e, f, k.kind, k.lvl, 0, 0, 0);
        EXPECT_DOUBLE_EQ(f.stat_hp, k.stat_hp);
        EXPECT_DOUBLE_EQ(f.max_hp, k.max_hp);
        EXPECT_DOUBLE_EQ(f.current_hp, k.max_hp);
        EXPECT_DOUBLE_EQ(f.stat_crit, 0.2);
        EXPECT_DOUBLE_EQ(f.stat_spd, k.stat_spd);
    }
}

TEST_F(StatDerivation, AKindWithoutARowIsLoggedAndKeepsOnlyKindLevelAndOffsets) {
    crew::cha_fields f = crew_member({70, 70, 70});
    // The -1 marks show which fields the call leaves untouched when it finds no row.
    f.stat_hp = f.max_hp = f.current_hp = -1;
    f.stat_atk = f.stat_spd = f.stat_crit = f.stat_eva = f.bonus_stat_atk = -1;
    f.stat_name = "old";
    crew::cha_plug_stat(e, f, "p_9_99", 12, 1, 2, 3);
    // back() on an empty log is undefined, so the test stops here if nothing was logged.
    ASSERT_FALSE(e.log_lines().empty());
    EXPECT_EQ(e.log_lines().back(), "[scr_cha_plug_stat] cha not found:p_9_99");
    EXPECT_EQ(f.cha_prefix, "p_9_99");
    EXPECT_EQ(f.stat_lvl, 12);
    EXPECT_EQ(f.stat_hp_cabin_offset, 1);
    EXPECT_EQ(f.stat_atk_cabin_offset, 2);
    EXPECT_EQ(f.stat_def_cabin_offset, 3);
    for (double v : {f.stat_hp, f.max_hp, f.current_hp, f.stat_atk, f.stat_spd, f.stat_crit, f.stat_eva,
                     f.bonus_stat_atk})
        EXPECT_EQ(v, -1);
    EXPECT_EQ(f.stat_name, "old");
}

TEST_F(StatDerivation, SameInputsGiveTheSameFieldsAndResetTheBattleBonuses) {
    bonus({3, 1, 4, 1, 5});
    crew::cha_fields a = crew_member({33, 66, 99}), b = crew_member({33, 66, 99});
    // Leftovers of a battle in `b` must not leak into the new values, which are compared exactly
    // because the same sums give the same bits.
    b.bonus_stat_atk = b.bonus_stat_def = b.bonus_stat_spd = 9;
    b.current_hp = 1;
    crew::cha_plug_stat(e, a, "p_1_1", 17, 1, 1, 1);
    crew::cha_plug_stat(e, b, "p_1_1", 17, 1, 1, 1);
    EXPECT_EQ(a.stat_hp, b.stat_hp);
    EXPECT_EQ(a.current_hp, b.current_hp);
    EXPECT_EQ(a.stat_atk, b.stat_atk);
    EXPECT_EQ(a.stat_def, b.stat_def);
    EXPECT_EQ(a.stat_spd, b.stat_spd);
    EXPECT_EQ(a.stat_crit, b.stat_crit);
    EXPECT_EQ(b.bonus_stat_atk, 0);
    EXPECT_EQ(b.bonus_stat_def, 0);
    EXPECT_EQ(b.bonus_stat_spd, 0);
}

TEST_F(StatDerivation, ACrewKindWithoutCabinStatsReadsThemAsZero) {
    // With no cabin list the factor falls to 0.5, so level 40 gives 500 × 0.5 = 250, and the lack
    // is logged.
    crew::cha_fields f;  // no record plugged
    crew::cha_plug_stat(e, f, "p_1_1", 40, 0, 0, 0);
    EXPECT_DOUBLE_EQ(f.stat_hp, 250);
    EXPECT_EQ(e.log_lines().back(), "[scr_cha_plug_stat] no cabin stats:p_1_1");
}

}  // namespace
