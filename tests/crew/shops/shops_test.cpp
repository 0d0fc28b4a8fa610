// The egg machine's and the item shop's rules, driven through the pointer of a game booted
// headless from a save folder written by the game itself.
#include <gtest/gtest.h>

#include <functional>

#include "core/globals.hpp"
#include "core/room_change.hpp"
#include "core/saving.hpp"
#include "crew/shops/gacha_box.hpp"
#include "crew/shops/gacha_controller.hpp"
#include "crew/shops/gacha_machine.hpp"
#include "crew/shops/item_shop.hpp"
#include "platform/text_layout.hpp"
#include "support/game.hpp"

using namespace test;

namespace {

// Plays the egg machine and the item shop through pointer taps in a game loaded from disk. A first
// engine makes a new game, applies a test's changes and saves; a second boots from the same folder
// and enters the shop's scene, so the changes reach the tested game through the save files. The
// tests then tap fixed screen points, run frames and read gold, stage, eggs and text. Frame counts
// matter, since a tap itself runs two frames.
struct shop_game {
    save_folder dir;
    platform::engine e;
    shop_game(const std::string& name, const std::string& scene,
              const std::function<void(core::globals&)>& craft = nullptr)
        : dir(name) {
        {
            // The writer lives in this inner block, so it is destroyed before the second engine
            // boots from its folder.
            platform::engine w;
            boot(w, game_options(dir.path));
            run_frames(w, 1);
            // The map opens without its opening story.
            for (const char* k : {"0_start_1", "0tutwm_1", "0tutwm_1b", "01pla1_1", "0tutba_1"})
                core::g(w).story_map()[k] = 1;
            // The changes must be made before save_all, or the second engine would never see them.
            if (craft) craft(core::g(w));
            core::save_all(w);
            // This frame runs while the writer still exists, so a write put off to the end of a
            // frame still reaches the folder.
            run_frames(w, 1);
        }
        boot(e, game_options(dir.path));
        run_frames(e, 1);
        core::room_change_p(e, scene, -1);
        run_frames(e, 2);
    }
    core::globals& gl() { return core::g(e); }
    void tap(double x, double y) {
        // Press and release fall in separate frames, so the game sees the pointer held for one
        // frame before it is let go.
        e.push_pointer(platform::pointer_edge::press, x, y);
        e.run_frame();
        e.push_pointer(platform::pointer_edge::release, x, y);
        e.run_frame();
    }
    double price() {
        platform::instance* b = e.first("gacha_but_insert_coin");
        // A missing button gives -1, which no test expects as a price, so its absence fails the
        // comparison.
        return b ? b->as<crew::gacha_but_insert_coin_data>().my_cost : -1;
    }
};

constexpr double coin_x = 310, coin_y = 384, dial_x = 166, dial_y = 397, exit_x = 240, exit_y = 707;

}  // namespace

// From a base of 10, an extra room adds 2 and an egg adds 2, whatever its kind. The new game's two
// eggs give 10 + 4 = 14, two rooms give 10 + 4 = 14 and three eggs of one kind give 10 + 6 = 16.
TEST(GachaRules, ThePriceCountsRoomsAndEggs) {
    struct row {
        const char* name;
        int extra_rooms;
        std::vector<double> eggs;
        double price;
    } cases[] = {
        {"a new game", 0, {1, 1, 0, 0, 0, 0, 0, 0, 0, 0}, 14},
        {"no eggs", 0, std::vector<double>(10, 0), 10},
        {"two more rooms", 2, std::vector<double>(10, 0), 14},
        {"three eggs", 0, {0, 0, 3, 0, 0, 0, 0, 0, 0, 0}, 16},
    };
    for (const row& c : cases) {
        SCOPED_TRACE(c.name);
        shop_game g("gacha_price", "rm_gacha", [&](core::globals& gl) {
            gl.egg_num_list() = c.eggs;
            // Copying the last crew record raises the number of records without needing new
            // contents for them.
            for (int k = 0; k < c.extra_rooms; ++k)
                gl.crew_data_map_list().push_back(gl.crew_data_map_list().back());
        });
        EXPECT_EQ(g.price(), c.price);
    }
    // Never below 1, however few records there are.
    shop_game g("gacha_price_low", "rm_gacha", [](core::globals& gl) {
        gl.egg_num_list() = std::vector<double>(10, 0);
        gl.crew_data_map_list().resize(2);
    });
    EXPECT_EQ(g.price(), 1);
}

TEST(GachaRules, ThePoolWeighsKindsElevenDownToTwo) {
    shop_game g("gacha_pool", "rm_gacha");
    const std::vector<int> pool = crew::gacha_pool(g.e);
    ASSERT_EQ(pool.size(), 65u);
    // Kind 0 is in the pool 11 times and kind 9 twice: 11 + 10 + ... + 2 = 65 entries.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(std::count(pool.begin(), pool.end(), i), 11 - i) << i;
    std::vector<int> seen(10, 0);
    // With 65000 draws kind 0 should come about 11000 times and kind 9 about 2000. The tolerance
    // of 0.01 is 650 draws, several times the random spread, so chance hardly ever fails this.
    const int draws = 65000;
    for (int k = 0; k < draws; ++k) ++seen[static_cast<size_t>(crew::gacha_draw_kind(g.e))];
    EXPECT_NEAR(seen[0] / double(draws), 11.0 / 65, 0.01);
    EXPECT_NEAR(seen[9] / double(draws), 2.0 / 65, 0.01);
}

TEST(GachaRules, CoinAndDialGuards) {
    // Gold is set to exactly the new game's price of 14, the least that still buys a turn.
    shop_game g("gacha_guards", "rm_gacha", [](core::globals& gl) { gl.p_data_map.gold = 14; });
    // The dial does nothing before a coin is in.
    g.tap(dial_x, dial_y);
    // The stage is 0 with no coin, 1 once paid, 2 while the dial turns and 3 when the egg is
    // revealed.
    EXPECT_EQ(crew::gacha_stage(g.e), 0);
    EXPECT_EQ(plays_of(g.e, 68), 0);
    // Gold equal to the price: the coin goes in, the gold is 0.
    g.tap(coin_x, coin_y);
    EXPECT_EQ(g.gl().p_data_map.gold, 0);
    EXPECT_EQ(crew::gacha_stage(g.e), 1);
    // The turn: 13 frames of spin, the capsule 5 frames after the release, 45 frames of roll.
    g.tap(dial_x, dial_y);
    EXPECT_EQ(crew::gacha_stage(g.e), 2);
    int until_capsule = 0;
    // Counting starts after the tap's release frame. The limit keeps the loop from running forever
    // if no capsule comes, and the check for 5 then fails.
    while (!g.e.any("gacha_ball_spit") && until_capsule < 20) {
        g.e.run_frame();
        ++until_capsule;
    }
    EXPECT_EQ(until_capsule, 5);
    EXPECT_LT(g.e.first("gacha_dail")->image_angle, 0);
    int roll = 0;
    while (g.e.any("gacha_ball_spit") && roll < 100) {
        g.e.run_frame();
        ++roll;
    }
    EXPECT_LE(roll, 45);
    EXPECT_GE(roll, 44);
    EXPECT_EQ(crew::gacha_stage(g.e), 3);
    EXPECT_EQ(g.e.first("gacha_dail")->image_angle, 0);
    const platform::instance* egg = g.e.first("gacha_egg_reveal");
    ASSERT_NE(egg, nullptr);
    // The sums come to the point (342.5, 487).
    EXPECT_DOUBLE_EQ(egg->x, 140 + 30 + 172.5);
    EXPECT_DOUBLE_EQ(egg->y, 427 + 60 - 18 + 18);
    EXPECT_EQ(g.e.count("gacha_ball_a") + g.e.count("gacha_ball_b"), 2);
}

TEST(GachaRules, ExitWhilePaidRefundsAndWhileTurningGivesTheEgg) {
    {
        shop_game g("gacha_exit_paid", "rm_gacha");
        const double gold = g.gl().p_data_map.gold;
        g.tap(coin_x, coin_y);
        g.tap(exit_x, exit_y);
        run_frames(g.e, 3);
        EXPECT_EQ(g.e.scene(), "rm_wm");
        // The coin was in but the dial not turned, so leaving gives back the whole price.
        EXPECT_EQ(g.gl().p_data_map.gold, gold);
    }
    shop_game g("gacha_exit_turning", "rm_gacha");
    const double gold = g.gl().p_data_map.gold;
    g.tap(coin_x, coin_y);
    g.tap(dial_x, dial_y);
    // Twenty frames on, the capsule is out (5 frames) but still rolling (about 45), so the exit
    // falls in the middle of the turn.
    run_frames(g.e, 20);
    g.tap(exit_x, exit_y);
    run_frames(g.e, 3);
    EXPECT_EQ(g.e.scene(), "rm_wm");
    // Once the dial turns the price stays paid, and the egg comes in return: 2 + 1 = 3.
    EXPECT_EQ(g.gl().p_data_map.gold, gold - 14);
    double eggs = 0;
    for (double n : g.gl().egg_num_list()) eggs += n;
    EXPECT_EQ(eggs, 3);
    // Saved with the egg.
    platform::engine again;
    boot(again, game_options(g.dir.path));
    run_frames(again, 1);
    double saved = 0;
    for (double n : core::g(again).egg_num_list()) saved += n;
    EXPECT_EQ(saved, 3);
}

TEST(GachaRules, DiscardingTheLastEggFadesItAndLowersThePrice) {
    shop_game g("gacha_discard", "rm_gacha");
    EXPECT_EQ(g.price(), 14);
    // Kind 1's box egg (110, H/2 + 140) into the bin (390, H/2 + 168); a drop elsewhere first.
    for (const auto& [tx, ty] : {std::pair{240.0, 500.0}, std::pair{390.0, 595.0}}) {
        g.e.push_pointer(platform::pointer_edge::press, 110, 551);
        g.e.run_frame();
        // Press, move and release each get a frame, so the egg is lifted, carried and dropped in
        // turn.
        g.e.move_pointer(tx, ty);
        g.e.run_frame();
        g.e.push_pointer(platform::pointer_edge::release, tx, ty);
        g.e.run_frame();
    }
    EXPECT_EQ(g.gl().egg_num_list()[1], 0);
    EXPECT_EQ(g.price(), 12);
    const crew::gacha_egg_data* egg = nullptr;
    // Each kind has its own egg object, so the right one is found by its egg_i.
    g.e.with_each("gacha_egg", [&](platform::instance& i) {
        if (i.as<crew::gacha_egg_data>().egg_i == 1) egg = &i.as<crew::gacha_egg_data>();
    });
    ASSERT_NE(egg, nullptr);
    // The object stays in the box at a count of zero.
    EXPECT_EQ(egg->my_egg_num, 0);
    // An empty egg cannot be lifted.
    g.e.push_pointer(platform::pointer_edge::press, 110, 551);
    g.e.run_frame();
    EXPECT_EQ(g.e.count("gacha_egg_carrier"), 0);
}

TEST(ItemShopRules, TypingSoundsEveryFrameUntilTheTextIsWhole) {
    shop_game g("item_typing", "rm_item");
    // A live reference: later reads of `k` see the shopkeeper's current text.
    auto& k = g.e.first("item_khajiit")->as<crew::item_khajiit_data>();
    EXPECT_EQ(k.message, "Welcome,#how may i help you?");
    run_frames(g.e, 10);
    EXPECT_EQ(k.message_show, k.message);
    // A long description at 3 letters a frame.
    const int before = plays_of(g.e, 7);
    g.tap(130, 256);
    const size_t n = platform::utf8_length(k.message);
    // Rounds n / 3 up, so 100 letters take 34 frames. Letters are counted as UTF-8 characters, not
    // bytes.
    const int frames = static_cast<int>((n + 2) / 3);
    // The extra frames go past the end of the text, so a sound that kept playing would break the
    // count.
    run_frames(g.e, frames + 3);
    EXPECT_EQ(plays_of(g.e, 7) - before, frames);
    EXPECT_EQ(k.message_show, k.message);
    EXPECT_EQ(k.image_index, 0);
}
