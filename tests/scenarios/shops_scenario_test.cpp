// The egg machine and the item shop played through replay scripts of real taps and drags,
// from crafted save folders, entered by the map's menu buttons.
#include <gtest/gtest.h>

#include "campaign/world_map/wm_but_round.hpp"
#include "campaign/world_map/wm_fixture.hpp"
#include "core/data_tables.hpp"
#include "core/hud_counter_gold.hpp"
#include "crew/shops/item_shop.hpp"
#include "platform/text_layout.hpp"
#include "crew/shops/gacha_box.hpp"
#include "crew/shops/gacha_controller.hpp"
#include "crew/shops/gacha_machine.hpp"
#include "core/effects_shots.hpp"
#include "scenario.hpp"

using namespace test;

namespace {

// A game past its opening with the shops open on the map.
void shops_open(platform::engine& e, core::globals& gl) {
    seen_openings(e, gl);
    gl.story_map()["0tutwm_1b"] = 1;
    set_cell(gl, 10, 16, 3);
    set_cell(gl, 9, 17, 3);
    gl.special_mi_state_map()["02shop2"] = 1;
}

// Taps the map's round menu button of `type`.
void tap_menu(wm_game& g, const std::string& type) {
    platform::instance* b = nullptr;
    g.e.with_each("wm_but_round", [&](platform::instance& i) {
        if (i.as<campaign::wm_but_round_data>().my_type == type) b = &i;
    });
    // A failed assertion here leaves only this helper, not the test, which is why callers check
    // the scene right after.
    ASSERT_NE(b, nullptr) << type;
    // The position is copied out first, so nothing reads the button once the tap may have changed
    // the scene.
    const double x = b->x, y = b->y;
    g.tap(x, y);
    g.frames(2);
}

}  // namespace

TEST(ShopsScenario, EggMachineFromCoinToCollectedEggThenRefundOnExit) {
    wm_game g("sc_gacha", shops_open);
    tap_menu(g, "gacha");
    ASSERT_EQ(g.e.scene(), "rm_gacha");
    EXPECT_EQ(g.gl().current_bgm, 31);
    // Later gold checks are relative to this: 14 less after the first coin, 30 less after the
    // second, then 14 less again after the refund.
    const double gold = g.gl().p_data_map.gold;
    auto* coin = g.e.first("gacha_but_insert_coin");
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->as<crew::gacha_but_insert_coin_data>().my_cost, 14);
    scenario_script s("gacha_draw.script");
    s.run_to(g.e, 4);
    EXPECT_EQ(g.e.count("gacha_but_insert_coin"), 0);
    EXPECT_EQ(g.gl().p_data_map.gold, gold - 14);
    EXPECT_EQ(plays_of(g.e, 65), 1);
    // The dial box shows only between the coin and the turn: visible here, hidden again by frame
    // 7, when the stage is 2.
    EXPECT_TRUE(g.e.first("gacha_dail_box")->visible);
    s.run_to(g.e, 7);
    EXPECT_EQ(plays_of(g.e, 68), 1);
    EXPECT_FALSE(g.e.first("gacha_dail_box")->visible);
    EXPECT_EQ(crew::gacha_stage(g.e), 2);
    s.run_to(g.e, 69);
    ASSERT_EQ(crew::gacha_stage(g.e), 3);
    EXPECT_EQ(plays_of(g.e, 17), 1);
    // The drawn kind is read from the reveal while it still exists, as it is gone by frame 75.
    // Taking the count now lets the test hold for whichever kind comes out.
    const int kind = static_cast<int>(g.e.first("gacha_egg_reveal")->as<crew::gacha_egg_reveal_data>().egg_i);
    const double before = g.gl().egg_num_list()[static_cast<size_t>(kind)];
    s.run_to(g.e, 75);
    EXPECT_EQ(g.e.count("gacha_egg_reveal"), 0);
    EXPECT_EQ(g.e.count("efx_ray_glow"), 0);
    EXPECT_EQ(g.gl().egg_num_list()[static_cast<size_t>(kind)], before + 1);
    // The new price counts the new egg.
    coin = g.e.first("gacha_but_insert_coin");
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->as<crew::gacha_but_insert_coin_data>().my_cost, 16);
    // The egg is saved at once: a game booted from the folder holds it.
    {
        platform::engine again;
        boot(again, game_options(g.dir.path));
        run_frames(again, 1);
        EXPECT_EQ(core::g(again).egg_num_list()[static_cast<size_t>(kind)], before + 1);
        EXPECT_EQ(core::g(again).p_data_map.gold, gold - 14);
    }
    // The second coin costs the new price: 14 + 16 = 30 gold spent so far.
    s.run_to(g.e, 84);
    EXPECT_EQ(g.gl().p_data_map.gold, gold - 30);
    s.run_all(g.e);
    g.frames(3);
    EXPECT_EQ(g.e.scene(), "rm_wm");
    // Leaving with the second coin paid but its egg not drawn gives the 16 back: gold - 30 + 16 =
    // gold - 14.
    EXPECT_EQ(g.gl().p_data_map.gold, gold - 14);
}

TEST(ShopsScenario, EggMachineScreensInEnglishAndChinese) {
    shot_folder shots;
    for (const char* lang : {"en", "cn"}) {
        SCOPED_TRACE(lang);
        wm_game g(std::string("sc_gacha_shot_") + lang, [lang](platform::engine& e, core::globals& gl) {
            shops_open(e, gl);
            gl.p_data_map.r_language = lang;
            // Seven eggs in all, which sets the coin price checked after the drag.
            gl.egg_num_list() = {1, 1, 0, 3, 0, 0, 2, 0, 0, 0};
        });
        tap_menu(g, "gacha");
        ASSERT_EQ(g.e.scene(), "rm_gacha");
        g.frames(10);
        EXPECT_GT(shots.take(g.e, std::string("gacha_ready_") + lang).w, 0);
        scenario_script s("gacha_draw.script");
        // Script frames count from the script's own start, so the ten frames run above do not
        // shift them.
        s.run_to(g.e, 4);
        shots.take(g.e, std::string("gacha_paid_") + lang);
        s.run_to(g.e, 30);
        shots.take(g.e, std::string("gacha_turning_") + lang);
        s.run_to(g.e, 66);
        shots.take(g.e, std::string("gacha_revealed_") + lang);
        // An egg held in the bin's path, then too little gold for the next coin.
        s.run_to(g.e, 76);
        const double held = g.gl().egg_num_list()[3];  // the drawn kind may have been this one
        // The drag is made by hand, not by script, so that a picture can be taken while the egg is
        // still held.
        g.press(210, 551);
        g.move(380, 590);
        shots.take(g.e, std::string("gacha_drag_") + lang);
        g.release(380, 590);
        EXPECT_EQ(g.gl().egg_num_list()[3], held - 1);
        // Seven eggs at first, eight after the draw and seven after the drop. The price falls with
        // the count, so 24 is the price at seven.
        EXPECT_EQ(g.e.first("gacha_but_insert_coin")->as<crew::gacha_but_insert_coin_data>().my_cost, 24);
        g.gl().p_data_map.gold = 0;
        g.tap(310, 384);
        g.frames(12);
        shots.take(g.e, std::string("gacha_no_gold_") + lang);
        // `lang` is a plain character pointer; wrapping one side in a string compares the text,
        // not the addresses.
        EXPECT_EQ(g.popup_text(), lang == std::string("en") ? "Not enough gold :(" : "资金不足 :(");
    }
}

namespace {

std::vector<double> inventory(wm_game& g) { return g.gl().inventory_item_list(); }

// Item ids in the order the slots are visited; an empty slot gives -1.
std::vector<double> slots_shown(wm_game& g) {
    std::vector<double> out;
    g.e.with_each("item_slot", [&](platform::instance& i) { out.push_back(i.as<crew::item_slot_data>().item_i); });
    return out;
}

}  // namespace

TEST(ShopsScenario, BuyingUntilTheInventoryIsFull) {
    shot_folder shots;
    wm_game g("sc_item_buy", [](platform::engine& e, core::globals& gl) {
        shops_open(e, gl);
        gl.p_data_map.gold = 105;  // the last purchase spends the last coin
    });
    tap_menu(g, "item");
    ASSERT_EQ(g.e.scene(), "rm_item");
    // There is no buy button until an item is picked, so each round below taps the item first.
    EXPECT_EQ(g.e.count("item_but_buy"), 0);
    const auto& list = g.e.state<core::data_tables>().base_item_map_list();
    // Items 0, 1, 2 of the first row, then item 0 again, twice.
    const int picks[] = {0, 1, 2, 0, 0};
    // Follows the expected gold by the table's prices. The starting 105 must equal three times
    // item 0 plus items 1 and 2, so a price change there needs a new starting sum.
    double gold = 105;
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        // Columns are 70 apart from x 60, so item 2 is tapped at x 200.
        g.tap(60 + 70 * picks[k], 171);
        g.tap(340, 492);
        EXPECT_EQ(g.popup_text(), "Buy item?#cost: " + platform::format_number(list[size_t(picks[k])].item_price) + "g");
        g.answer(true);
        gold -= list[size_t(picks[k])].item_price;
        EXPECT_EQ(g.gl().p_data_map.gold, gold);
        EXPECT_EQ(inventory(g).size(), size_t(k + 1));
    }
    // Repeated purchases are not merged: item 0 takes three of the five slots.
    EXPECT_EQ(inventory(g), (std::vector<double>{0, 1, 2, 0, 0}));
    EXPECT_EQ(slots_shown(g), (std::vector<double>{0, 1, 2, 0, 0}));
    EXPECT_EQ(g.gl().p_data_map.gold, 0);
    g.frames(30);
    shots.take(g.e, "item_full_en");
    // Gold is checked before space, so some is given back to reach the full inventory message. The
    // last item picked is still selected.
    g.gl().p_data_map.gold = 10;
    g.tap(340, 492);
    g.frames(10);
    EXPECT_EQ(g.popup_text(), "Inventory is full.");
    shots.take(g.e, "item_full_popup_en");
    g.answer(true);
    // Closing the notice may bring up another popup; it is answered no, so that the next message
    // read is surely a new one.
    if (!g.popup_text().empty()) g.answer(false);
    g.frames(10);
    ASSERT_EQ(g.popup_text(), "");
    // Too little gold is told first, even with the inventory full.
    g.gl().p_data_map.gold = 0;
    g.tap(340, 492);
    g.frames(10);
    EXPECT_EQ(g.popup_text(), "Not enough gold :(");
    // The purchases were saved.
    platform::engine again;
    boot(again, game_options(g.dir.path));
    run_frames(again, 1);
    // Only the inventory is compared, since the test itself has changed the gold by hand after the
    // last purchase.
    EXPECT_EQ(core::g(again).inventory_item_list(), (std::vector<double>{0, 1, 2, 0, 0}));
}

TEST(ShopsScenario, DiscardingSlotOneOfThree) {
    shot_folder shots;
    for (const char* lang : {"en", "cn"}) {
        SCOPED_TRACE(lang);
        wm_game g(std::string("sc_item_discard_") + lang, [lang](platform::engine& e, core::globals& gl) {
            shops_open(e, gl);
            gl.p_data_map.r_language = lang;
            // Three different items, so the result shows which one left: removing slot 1 takes the
            // 5 and keeps 2 and 7 in order.
            gl.inventory_item_list() = {2, 5, 7};
        });
        tap_menu(g, "item");
        ASSERT_EQ(g.e.scene(), "rm_item");
        g.frames(20);
        shots.take(g.e, std::string("item_greeting_") + lang);
        g.tap(130, 256);  // item 7 of the second row
        // A short wait catches the text partly typed; the 40 frames after the picture let it run
        // on.
        g.frames(4);
        shots.take(g.e, std::string("item_typing_") + lang);
        g.frames(40);
        shots.take(g.e, std::string("item_selected_") + lang);
        scenario_script s("item_discard.script");
        s.run_to(g.e, 4);
        // The carrier exists only while the item is dragged; it must be gone once the script has
        // let go.
        EXPECT_EQ(g.e.count("item_carrier"), 1);
        shots.take(g.e, std::string("item_drag_") + lang);
        s.run_all(g.e);
        EXPECT_EQ(g.e.count("item_carrier"), 0);
        EXPECT_EQ(inventory(g), (std::vector<double>{2, 7}));
        // The 7 moves up from slot 2 to slot 1, and the three slots behind it are empty.
        EXPECT_EQ(slots_shown(g), (std::vector<double>{2, 7, -1, -1, -1}));
        // A second game booted from the same folder shows that the discard was written to disk,
        // not just made in memory.
        platform::engine again;
        boot(again, game_options(g.dir.path));
        run_frames(again, 1);
        EXPECT_EQ(core::g(again).inventory_item_list(), (std::vector<double>{2, 7}));
    }
}
