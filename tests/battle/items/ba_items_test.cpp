// The item row and the formation move in a mission's battle, driven through touches: the row's
// places, each category's effect on the crew, dimming and re-enabling, the inventory and its
// save, the held move buttons, tilt control, and the dead controls behind the result screen.
#include <gtest/gtest.h>

#include <cmath>

#include "battle/items/ba_items.hpp"
#include "battle/units/status_effects.hpp"
#include "battle/controllers/normal_battle.hpp"
#include "core/effects_shots.hpp"
#include "core/saving.hpp"

using namespace test;

namespace {

// Item numbers of the shipped table.
constexpr double atk1 = 0, atk2 = 1, def1 = 3, heal1 = 9, move1 = 12;

std::vector<battle::ba_but_item_data*> item_buttons(platform::engine& e) {
    std::vector<battle::ba_but_item_data*> v;
    for (platform::instance_id id : e.snapshot(e.types.find("ba_but_item")))
        v.push_back(e.find<battle::ba_but_item_data>(id));
    std::sort(v.begin(), v.end(), [](auto* a, auto* b) { return a->slot_i < b->slot_i; });
    return v;
}

battle::ba_but_item_data* button_of(platform::engine& e, double item) {
    for (auto* b : item_buttons(e))
        if (b->item_i == item) return b;
    return nullptr;
}

std::vector<battle::unit*> crew_units(normal_battle& s) {
    std::vector<battle::unit*> v;
    for (platform::instance_id id : s.b().cha_inplay_list)
        if (auto* u = s.e.find<battle::unit>(id)) v.push_back(u);
    return v;
}

auto carrying(std::vector<double> items) {
    return [items](core::globals& gl) { gl.inventory_item_list() = items; };
}

void touch_item(normal_battle& s, double item) {
    battle::ba_but_item_data* b = button_of(s.e, item);
    ASSERT_NE(b, nullptr);
    s.tap(b->x, b->y);
    s.frames(2);
}

double largest_formation_x(normal_battle& s) {
    double m = -1e9;
    for (auto* u : crew_units(s)) m = std::max(m, u->formation_x);
    return m;
}

}  // namespace

TEST(BattleItems, TheRowIsCentredSixtyFourApartAtTheBottom) {
    struct {
        std::vector<double> inv;
        std::vector<double> xs;
    } cases[] = {{{}, {}}, {{atk1}, {240}}, {{atk1, def1, heal1}, {176, 240, 304}},
                 {{atk1, atk1, def1, heal1, move1}, {112, 176, 240, 304, 368}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.inv.size());
        normal_battle s("items_row", "01pla1", 1, carrying(c.inv));
        s.frames(1);
        const auto buttons = item_buttons(s.e);
        ASSERT_EQ(buttons.size(), c.xs.size());
        for (size_t i = 0; i < buttons.size(); ++i) {
            EXPECT_DOUBLE_EQ(buttons[i]->x, c.xs[i]);
            EXPECT_DOUBLE_EQ(buttons[i]->y, 715);
            EXPECT_EQ(buttons[i]->item_i, c.inv[i]);
            EXPECT_DOUBLE_EQ(buttons[i]->image_index, c.inv[i]);
            EXPECT_EQ(buttons[i]->image_alpha, 1);
        }
    }
}

// "Attack Boost I": a fifth of each member's own ATK for 300 frames; the other attack item is
// dimmed as long, a shield item stays usable, and the used entry leaves the inventory.
TEST(BattleItems, AnAttackBoostRaisesEveryMembersAttackAndDimsTheOtherAttackItem) {
    normal_battle s("items_atk", "01pla1", 1, carrying({atk2, atk1, def1}));
    s.frames(2);
    const auto members = crew_units(s);
    ASSERT_FALSE(members.empty());
    std::vector<double> atk;
    for (auto* u : members) atk.push_back(u->stat_atk);
    touch_item(s, atk1);
    EXPECT_EQ(button_of(s.e, atk1), nullptr);
    EXPECT_EQ(core::g(s.e).inventory_item_list(), (std::vector<double>{atk2, def1}));
    for (size_t i = 0; i < members.size(); ++i) EXPECT_DOUBLE_EQ(members[i]->bonus_stat_atk, atk[i] / 5);
    EXPECT_EQ(button_of(s.e, atk2)->image_alpha, 0.5);
    EXPECT_EQ(button_of(s.e, def1)->image_alpha, 1);
    EXPECT_GE(s.e.count("efx_stat_glow"), static_cast<int>(members.size()));

    touch_item(s, atk2);  // dimmed: nothing happens
    EXPECT_NE(button_of(s.e, atk2), nullptr);
    EXPECT_EQ(core::g(s.e).inventory_item_list(), (std::vector<double>{atk2, def1}));
    for (size_t i = 0; i < members.size(); ++i) EXPECT_DOUBLE_EQ(members[i]->bonus_stat_atk, atk[i] / 5);

    std::vector<double> def;
    for (auto* u : members) def.push_back(u->stat_def);
    touch_item(s, def1);  // another category stays usable
    for (size_t i = 0; i < members.size(); ++i) EXPECT_DOUBLE_EQ(members[i]->bonus_stat_def, def[i] / 5);
    EXPECT_EQ(core::g(s.e).inventory_item_list(), (std::vector<double>{atk2}));

    s.frames(290);  // 296 frames since the use
    EXPECT_EQ(button_of(s.e, atk2)->image_alpha, 0.5);
    for (size_t i = 0; i < members.size(); ++i) EXPECT_DOUBLE_EQ(members[i]->bonus_stat_atk, atk[i] / 5);
    s.frames(8);
    EXPECT_EQ(button_of(s.e, atk2)->image_alpha, 1);
    for (auto* u : members) EXPECT_DOUBLE_EQ(u->bonus_stat_atk, 0);

    // The spent entries are written with the next save.
    core::save_all(s.e);
    s.frames(2);
    core::g(s.e).inventory_item_list() = {heal1, heal1};
    core::load_or_create_player_data(s.e);
    EXPECT_EQ(core::g(s.e).inventory_item_list(), (std::vector<double>{atk2}));
}

TEST(BattleItems, ARepairKitHealsThirtyPercentOfMaximumRoundedAndCapped) {
    normal_battle s("items_heal", "01pla1", 1, carrying({heal1}));
    s.frames(2);
    const auto members = crew_units(s);
    ASSERT_GE(members.size(), 2u);
    members[0]->max_hp = 103;  // 30.9 heals 31
    members[0]->current_hp = 10;
    members[1]->max_hp = 103;
    members[1]->current_hp = 90;  // capped at 103
    touch_item(s, heal1);
    EXPECT_DOUBLE_EQ(members[0]->current_hp, 41);
    EXPECT_DOUBLE_EQ(members[1]->current_hp, 103);
    EXPECT_TRUE(core::g(s.e).inventory_item_list().empty());
}

// Once the result screen stands, items and moves take no touch and the item stays carried.
TEST(BattleItems, ItemsAndMovesAreDeadBehindTheResultScreen) {
    normal_battle s("items_over", "01pla1", 1, carrying({atk1}));
    s.settle(true);
    ASSERT_TRUE(s.e.any("ba_result_screen"));
    const auto members = crew_units(s);
    std::vector<double> fx;
    for (auto* u : members) fx.push_back(u->formation_x);
    battle::ba_but_item_data* b = button_of(s.e, atk1);
    ASSERT_NE(b, nullptr);
    b->type->press(s.e, *b);
    platform::instance* right = nullptr;
    for (platform::instance_id id : s.e.snapshot(s.e.types.find("ba_but_move")))
        if (s.e.get(id)->as<battle::ba_but_move_data>().move_dir == 1) right = s.e.get(id);
    ASSERT_NE(right, nullptr);
    right->type->hold(s.e, *right);
    EXPECT_EQ(core::g(s.e).inventory_item_list(), (std::vector<double>{atk1}));
    for (auto* u : members) EXPECT_DOUBLE_EQ(u->bonus_stat_atk, 0);
    for (size_t i = 0; i < members.size(); ++i) EXPECT_DOUBLE_EQ(members[i]->formation_x, fx[i]);
}

// Holding the right button steps idle members 4 px a frame (6 under a 50 % thruster) until the
// largest formation x has passed 480; the left one turns them and walks them back.
TEST(BattleMoves, HoldingAMoveButtonWalksTheFormationToItsEdge) {
    struct {
        bool thruster;
        double step;
    } cases[] = {{false, 4}, {true, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        normal_battle s("moves_hold", "01pla1", 1, carrying({move1}));
        s.frames(2);
        if (c.thruster) touch_item(s, move1);
        const auto members = crew_units(s);
        ASSERT_FALSE(members.empty());
        const double start = largest_formation_x(s);
        s.e.push_pointer(platform::pointer_edge::press, 448, 715);
        s.frames(1);
        EXPECT_DOUBLE_EQ(largest_formation_x(s), start + c.step);
        s.frames(200);
        const double end = largest_formation_x(s);
        EXPECT_GT(end, 480);
        EXPECT_LE(end, 480 + c.step);
        EXPECT_DOUBLE_EQ(std::fmod(end - start, c.step), 0);
        for (auto* u : members) {
            if (u->cha_state != battle::cha_state_idle) continue;
            EXPECT_DOUBLE_EQ(u->x, u->formation_x);
            EXPECT_GT(u->image_xscale, 0);
        }
        s.e.push_pointer(platform::pointer_edge::release, 448, 715);
        s.e.push_pointer(platform::pointer_edge::press, 32, 715);
        s.frames(3);
        EXPECT_LT(largest_formation_x(s), end);
        for (auto* u : members)
            if (u->cha_state == battle::cha_state_idle) EXPECT_LT(u->image_xscale, 0);
        s.e.push_pointer(platform::pointer_edge::release, 32, 715);
        s.frames(1);
    }
}

// A member that is attacking keeps its place while the formation moves and comes back to the
// moved formation point.
TEST(BattleMoves, AnAttackerKeepsItsPlaceAndReturnsToTheMovedPoint) {
    normal_battle s("moves_attacker", "01pla1", 1);
    s.frames(2);
    battle::unit* a = crew_units(s).front();
    int guard = 0;
    while (a->atk_rdy != 1 && guard++ < 3000) s.frames(1);
    ASSERT_EQ(a->atk_rdy, 1);
    s.tap(a->x, a->y - 16);
    s.frames(2);
    ASSERT_EQ(a->cha_state, battle::cha_state_attacking);
    const double x0 = a->x, fx0 = a->formation_x;
    s.e.push_pointer(platform::pointer_edge::press, 448, 715);
    s.frames(1);
    EXPECT_DOUBLE_EQ(a->formation_x, fx0 + 4);
    EXPECT_DOUBLE_EQ(a->x, x0);
    s.frames(4);
    s.e.push_pointer(platform::pointer_edge::release, 448, 715);
    s.frames(1);
    EXPECT_DOUBLE_EQ(a->formation_x, fx0 + 20);
    guard = 0;
    while (a->cha_state != battle::cha_state_idle && guard++ < 600) s.frames(1);
    s.frames(60);
    EXPECT_NEAR(a->x, fx0 + 20, 0.5);
}

TEST(BattleMoves, WithTiltTheButtonsAreHiddenAndAHoldDoesNothing) {
    normal_battle s("moves_tilt", "01pla1", 1, [](core::globals& gl) { gl.p_data_map.control_option = "tilt"; });
    s.frames(2);
    ASSERT_EQ(s.e.count("ba_but_move"), 2);
    for (platform::instance_id id : s.e.snapshot(s.e.types.find("ba_but_move"))) EXPECT_FALSE(s.e.get(id)->visible);
    const double start = largest_formation_x(s);
    s.e.push_pointer(platform::pointer_edge::press, 448, 715);
    s.frames(20);
    EXPECT_DOUBLE_EQ(largest_formation_x(s), start);
}

// The bottom of the battle with three items (one dimmed) and the two move buttons, to look at.
TEST(BattleItems, TheItemRowAndMoveButtonsDrawOverTheBattle) {
    normal_battle s("items_shot", "01pla1", 1, carrying({atk1, atk2, def1, heal1, move1}));
    s.frames(40);
    touch_item(s, atk1);
    s.frames(10);
    shot_folder folder;
    const shot_pixels px = folder.take(s.e, "battle_items");
    ASSERT_GT(px.w, 0);
    // The dimmed attack item is darker than the shield item beside it.
    const battle::ba_but_item_data* dim = button_of(s.e, atk2);
    const battle::ba_but_item_data* lit = button_of(s.e, def1);
    ASSERT_TRUE(dim && lit);
    int dim_n = px.count(dim->x - 24, dim->y - 24, dim->x + 24, dim->y + 24, [](platform::colour c) { return brightness(c) > 300; });
    int lit_n = px.count(lit->x - 24, lit->y - 24, lit->x + 24, lit->y + 24, [](platform::colour c) { return brightness(c) > 300; });
    EXPECT_LT(dim_n, lit_n);
}
