// The world map through the real game: the drag and its wrapping torus, the tap tolerance, the
// block set-up rules, the sun's states and the refusals, the menu buttons and the beacon.
#include <gtest/gtest.h>

#include <cmath>

#include "campaign/world_map/wm_but_round.hpp"
#include "core/effects_fixture.hpp"
#include "campaign/world_map/wm_fixture.hpp"

using namespace test;

namespace {

// Marks missions as won by code. This record is separate from the cells' states, so a test can
// have a mission won while its cell is not cleared, or the reverse.
void won(core::globals& gl, std::initializer_list<const char*> codes) {
    for (const char* c : codes) gl.special_mi_state_map()[c] = 1;
}

// A map opened with the ship on cleared cell (x, y), the openings seen.
craft_fn ship_on(int x, int y, const craft_fn& more = {}) {
    // Everything is captured by value because the returned function runs after this call has ended
    // and its parameters are gone.
    return [=](platform::engine& e, core::globals& gl) {
        seen_openings(e, gl);
        gl.story_map()["0tutwm_1b"] = 1;
        set_cell(gl, 9, 17, 3);  // two cleared cells: no tutorial restriction
        set_cell(gl, x, y, 3);
        gl.p_wm_map.my_ship_xx = x;
        gl.p_wm_map.my_ship_yy = y;
        // The extra changes run last, so they can override what was set above, as the menu test
        // does to make a tutorial unseen again.
        if (more) more(e, gl);
    };
}

// The screen position of a cell's block.
std::pair<double, double> pos(wm_game& g, int x, int y) {
    const campaign::wm_block* b = g.block(x, y);
    // A missing block gives a position far outside the map, so a comparison fails plainly instead
    // of the helper reading through a null pointer.
    return {b ? b->x : -1e9, b ? b->y : -1e9};
}

void tap_cell(wm_game& g, int x, int y) {
    // The position is read at the moment of the tap, so the helper still hits the cell after the
    // map has been dragged.
    const auto [px, py] = pos(g, x, y);
    g.tap(px, py);
}

}  // namespace

TEST(WmDrag, TenPixelsInOneFrameMoveBlocksFifteenStarsFiveBackdropFour) {
    wm_game g("wm_drag10");
    const auto [bx, by] = pos(g, 10, 17);
    std::vector<std::pair<double, double>> stars;
    // The stars start at various places, so each one's position is kept and compared by its order
    // in the walk.
    g.e.with_each("wm_star", [&](platform::instance& s) { stars.push_back({s.x, s.y}); });
    ASSERT_EQ(stars.size(), 91u);
    const double bg_x = g.e.layer(0).x, bg_y = g.e.layer(0).y;
    const double ship_x = g.ship()->x;
    g.press(200, 600);
    g.move(210, 600);
    EXPECT_EQ(pos(g, 10, 17), (std::pair{bx + 15, by}));
    EXPECT_EQ(g.ship()->x, ship_x + 15);
    size_t k = 0;
    g.e.with_each("wm_star", [&](platform::instance& s) {
        // Stars move at half the finger's speed, 10 × 0.5 = 5, and wrap at the view's width: one
        // at 478 would reach 483 and come back at 3.
        const double want = stars[k].first + 5 > 480 ? stars[k].first + 5 - 480 : stars[k].first + 5;
        EXPECT_EQ(s.x, want) << k;
        EXPECT_EQ(s.y, stars[k].second) << k;
        ++k;
    });
    EXPECT_EQ(g.e.layer(0).x, bg_x + 4);
    EXPECT_EQ(g.e.layer(0).y, bg_y);
    // A block leaving the right boundary comes back past the left one by the same distance.
    auto* c = g.controller();
    ASSERT_NE(c, nullptr);
    // Twenty columns of 64 pixels make a loop 1280 wide around the view's middle at 240, so it
    // runs from -400 to 880.
    EXPECT_EQ(c->loop_boundary_l, 240 - 20 * 32);
    EXPECT_EQ(c->loop_boundary_r, 240 + 20 * 32);
    // Column 19 lies nine cells right of the centred column 10: 240 + 9 × 64 = 816, and the first
    // drag added 15.
    const double x19 = pos(g, 19, 17).first;  // 816 + 15
    EXPECT_EQ(x19, 831);
    g.move(210 + 40, 600);  // +60
    // Another 40 finger pixels add 60, and 831 + 60 = 891 is 11 past the right boundary of 880.
    // The block therefore lands 11 past the left one, at -389, which is outside the view and so
    // hidden.
    EXPECT_EQ(pos(g, 19, 17).first, c->loop_boundary_l + (891 - c->loop_boundary_r));
    EXPECT_FALSE(g.block(19, 17)->visible);
    g.release(250, 600);
    g.move(300, 600);  // released: the map stands still
    EXPECT_EQ(pos(g, 19, 17).first, c->loop_boundary_l + 11);
}

TEST(WmDrag, AThousandRandomDragsLeaveNoDrift) {
    wm_game g("wm_drag_random");
    auto* c = g.controller();
    ASSERT_NE(c, nullptr);
    const double l = c->loop_boundary_l, r = c->loop_boundary_r, t = c->loop_boundary_t, b = c->loop_boundary_b;
    // The fixed seed makes the run repeatable, so a failure comes back with the same moves.
    platform::random rnd(7);
    double px = 240, py = 500;
    g.press(px, py);
    for (int k = 0; k < 1000; ++k) {
        // Mostly finger-sized moves, sometimes a jump far beyond the map's size.
        const double span = k % 97 == 0 ? 9000 : 60;
        // The added tenths give the finger fractional positions, so the map has to round its
        // movement again and again; an error that built up from this would show after a thousand
        // moves.
        px = 240 + double(rnd.irandom_range(-int64_t(span), int64_t(span))) + rnd.irandom_range(0, 9) / 10.0;
        py = 427 + double(rnd.irandom_range(-int64_t(span), int64_t(span))) + rnd.irandom_range(0, 9) / 10.0;
        g.move(px, py);
    }
    g.release(px, py);
    // Every block keeps its place on the torus relative to the start cell, inside the loop.
    const auto [sx, sy] = pos(g, 10, 17);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 20; ++x) {
            const auto [bx, by] = pos(g, x, y);
            // Both ends of the loop are allowed, as a block may stand exactly on a boundary.
            ASSERT_GE(bx, l);
            ASSERT_LE(bx, r);
            ASSERT_GE(by, t);
            ASSERT_LE(by, b);
            // Apart from its column distance, a block may differ from the start cell only by whole
            // loop widths. Column 19 belongs 576 to the right; wrapped, it stands at -704, and
            // -704 - 576 = -1280. The added 12800 is ten widths and leaves the remainder alone.
            EXPECT_EQ(std::fmod(bx - sx - (x - 10) * 64 + 12800, 1280), 0) << x << "," << y;
            // The same holds for the rows, with 30 × 64 = 1920 as the loop's height.
            EXPECT_EQ(std::fmod(by - sy - (y - 17) * 64 + 19200, 1920), 0) << x << "," << y;
            // Blocks stay on whole pixels, so no fraction of a move is carried in their positions.
            EXPECT_EQ(std::floor(bx), bx);
        }
    // The ship still stands on its cell.
    EXPECT_EQ(g.ship()->x, sx);
    EXPECT_EQ(g.ship()->y, sy);
    g.e.with_each("wm_star", [](platform::instance& s) {
        EXPECT_GE(s.x, 0);
        EXPECT_LE(s.x, 480);
        EXPECT_GE(s.y, 0);
        EXPECT_LE(s.y, 854);
    });
}

TEST(WmTap, AFingerThatMovedIsNoTap) {
    struct row {
        double finger_dx;
        bool popup;
    };
    // 1.5 × 2 = 3 px is within the 4 px tolerance; 1.5 × 3 = 4.5 rounds to 5.
    for (const row& c : {row{2, true}, row{3, false}}) {
        SCOPED_TRACE(c.finger_dx);
        wm_game g("wm_tolerance");
        // The press lands on cell (10, 16), one cell above the centred ship, where an unmoved tap
        // would open the mission's popup.
        g.press(240, 363);
        g.move(240 + c.finger_dx, 363);
        g.release(240 + c.finger_dx, 363);
        EXPECT_EQ(g.e.count("popup_msg_confirmation"), c.popup ? 1 : 0);
    }
}

TEST(WmTap, ATapOnTwoBlocksAtOnceMakesOnePopup) {
    wm_game g("wm_two_blocks", ship_on(10, 17, [](platform::engine&, core::globals& gl) {
                  set_cell(gl, 10, 16, 2);
                  set_cell(gl, 11, 16, 2);
              }));
    // Slide one block half over the other, so that the finger lands on both.
    const auto [x, y] = pos(g, 10, 16);
    // The second block's centre is now 32 right of the first one's, so a finger at x + 16 is 16
    // from both centres and well within each 64 pixel cell.
    g.block(11, 16)->x = x + 32;
    // Without this check the test could pass with the finger on a single block, which shows
    // nothing about the double hit.
    ASSERT_EQ(g.e.instances_at(x + 16, y, "wm_block").size(), 2u);
    g.tap(x + 16, y);
    EXPECT_EQ(g.e.count("popup_msg_confirmation"), 1);
}

TEST(WmTap, OnlyTheFirstMissionAnswersWhileOneCellIsCleared) {
    wm_game g("wm_tutorial_only", [](platform::engine& e, core::globals& gl) {
        seen_openings(e, gl);
        // State 2 would normally let the neighbour answer. It is not a cleared cell, so the count
        // stays at one and the restriction holds.
        set_cell(gl, 9, 17, 2);
    });
    tap_cell(g, 9, 17);
    EXPECT_EQ(g.e.count("popup_msg_confirmation"), 0);
    // The round menu buttons are missing as well while only one cell is cleared.
    EXPECT_EQ(g.e.count("wm_but_round"), 0);
    tap_cell(g, 10, 16);
    EXPECT_EQ(g.e.count("popup_msg_confirmation"), 1);
}

TEST(WmSun, StatesAndRefusals) {
    struct row {
        const char* name;
        std::vector<const char*> wins;
        std::string text;
        std::string code_after_yes;  // "" for a refusal
    };
    const row cases[] = {
        {"A before 13reb29", {}, "Too HOT!#Can't go there.", ""},
        {"open after 13reb29", {"13reb29"}, "#Enemy Lv.32#Commence?", "14sunreb32"},
        {"B guardians first", {"13reb29", "14sunreb32", "15rag1", "15rag3"}, "We have to beat#all the guardians first!", ""},
        {"final boss", {"13reb29", "14sunreb32", "15rag1", "15rag2", "15rag3", "15rag4"}, "#Enemy Lv.38#Commence?",
         "16sunra38"},
        {"C for good", {"13reb29", "14sunreb32", "15rag1", "15rag2", "15rag3", "15rag4", "16sunra38"},
         "Back to normal.#Too hot to visit.", ""},
    };
    for (const row& c : cases) {
        SCOPED_TRACE(c.name);
        // The sun is cell (13, 13), and the ship waits on the cleared cell to its left. The stored
        // state is 2 in each case, so the differing answers come from the missions won.
        wm_game g("wm_sun", ship_on(12, 13, [&c](platform::engine&, core::globals& gl) {
                      set_cell(gl, 13, 13, 2);
                      won(gl, std::initializer_list<const char*>{});
                      for (const char* w : c.wins) gl.special_mi_state_map()[w] = 1;
                  }));
        tap_cell(g, 13, 13);
        EXPECT_EQ(g.popup_text(), c.text);
        if (c.code_after_yes.empty()) {
            // A refusal's only button is the one the popup keeps as its no button, so the no
            // answer presses it.
            g.answer(false);  // the refusal's single button
            EXPECT_EQ(g.e.scene(), "rm_wm");
            g.frames(10);
            // Sent back to the cleared cell it came from.
            EXPECT_EQ(g.gl().p_wm_map.my_ship_xx, 12);
            EXPECT_EQ(g.ship()->x, pos(g, 12, 13).first);
        } else {
            g.answer(true);
            EXPECT_EQ(g.gl().mi_code, c.code_after_yes);
            // None of the sun's stories are marked as seen by the set-up, so yes leads to the
            // story and not to character selection. The story's key is the mission code with _1
            // added, such as 14sunreb32_1.
            EXPECT_EQ(g.e.scene(), "rm_story");
            EXPECT_EQ(g.gl().script_current, c.code_after_yes + "_1");
        }
    }
}

TEST(WmTap, RefusalsAndOffersOfEachKind) {
    struct row {
        const char* name;
        int sx, sy, tx, ty;  // ship's cleared cell, tapped cell
        craft_fn more;
        std::string text;
    };
    const row cases[] = {
        {"required mission unwon: refusal D", 19, 19, 19, 20,
         [](platform::engine&, core::globals& gl) { set_cell(gl, 19, 20, 2); },
         "Sir, can't do.#We should head to the#beacon location."},
        {"energy field after its story", 11, 24, 11, 25,
         [](platform::engine&, core::globals& gl) {
             set_cell(gl, 11, 25, 2);
             // The story decides here: with it seen the energy field is refused, while the set-up
             // test below finds the same stored cell open before it.
             gl.story_map()["efield_1"] = 1;
         },
         "Sir, can't do.#We should head to the#beacon location."},
        {"replay of a cleared cell", 10, 17, 10, 16,
         [](platform::engine&, core::globals& gl) { set_cell(gl, 10, 16, 3); },
         "---Cleared---##Enemy Lv.1#Replay mission?"},
        {"level 4 above: normal", 10, 18, 10, 19,
         [](platform::engine&, core::globals& gl) {
             set_cell(gl, 10, 19, 2);  // dnatip1, level 4
             // The offer depends on how far the mission's level is above the highest level
             // reached: 4 - 0 = 4 still gets the normal text.
             gl.p_data_map.higest_mi_lvl = 0;
         },
         "[ Unexplored ]##Enemy Lv.4#Commence?"},
        {"level 5 above: cautious", 10, 18, 10, 19,
         [](platform::engine&, core::globals& gl) {
             set_cell(gl, 10, 19, 2);
             // Here the gap is 4 - (-1) = 5, which is enough for the cautious text. The value -1
             // serves only to widen the gap by one on the same cell.
             gl.p_data_map.higest_mi_lvl = -1;
         },
         "#Enemy Lv.4#Commence?"},
    };
    for (const row& c : cases) {
        SCOPED_TRACE(c.name);
        wm_game g("wm_refusal", ship_on(c.sx, c.sy, c.more));
        tap_cell(g, c.tx, c.ty);
        EXPECT_EQ(g.popup_text(), c.text);
        // The ship's stored cell changes as soon as the cell is tapped, before any answer and even
        // for a refusal. That is why a no has to send it back.
        EXPECT_EQ(g.gl().p_wm_map.my_ship_xx, c.tx);
        EXPECT_EQ(g.gl().p_wm_map.my_ship_yy, c.ty);
        g.answer(false);
        g.frames(10);
        // No sends the ship back, except from a cleared cell.
        const bool cleared = g.block(c.tx, c.ty)->my_block_state == 3;
        EXPECT_EQ(g.gl().p_wm_map.my_ship_xx, cleared ? c.tx : c.sx);
        EXPECT_EQ(g.gl().p_wm_map.my_ship_yy, cleared ? c.ty : c.sy);
        EXPECT_EQ(g.e.count("popup_msg_confirmation"), 0);
        EXPECT_EQ(g.e.scene(), "rm_wm");
    }
}

TEST(WmTap, TextsInChinese) {
    // The code cn selects simplified characters and zh traditional ones.
    EXPECT_EQ(campaign::wm_offer_text("cn", "normal", 7), "[ 未探索 ]##敌人等级：7#执行？");
    EXPECT_EQ(campaign::wm_offer_text("zh", "replay", 12), "---Cleared---##敵人等級：12#再次執行？");
    // The cautious offer leaves out the heading line that the normal and replay offers begin with.
    EXPECT_EQ(campaign::wm_offer_text("zh", "cautious", 3), "#敵人等級：3#執行？");
    EXPECT_EQ(campaign::wm_refusal_text("cn", 'D'), "抱歉无法执行，#我们应该先往红色指標前进。");
    EXPECT_EQ(campaign::wm_refusal_text("zh", 'C'), "不行！#太燙了！");
    // A language without texts of its own falls back to English.
    EXPECT_EQ(campaign::wm_refusal_text("fr", 'B'), "We have to beat#all the guardians first!");
}

TEST(WmBlock, SetUpRules) {
    struct row {
        const char* name;
        int x, y;
        craft_fn craft;
        std::string code;
        double state;
    };
    const row cases[] = {
        {"dinrob waits for the five dinosaurs", 2, 23, [](platform::engine&, core::globals& gl) {
             // With din5 unwon the requirement is not complete, so the cell falls back to the
             // generic mission called code and keeps its state.
             won(gl, {"din1", "din2", "din3", "din4"});
             set_cell(gl, 2, 23, 2);
         }, "code", 2},
        {"dinrob with all five", 2, 23, [](platform::engine&, core::globals& gl) {
             won(gl, {"din1", "din2", "din3", "din4", "din5"});
             // A cleared state alone does not use up this cell: as long as dinrob itself is not
             // won, the cell keeps offering it.
             set_cell(gl, 2, 23, 3);
         }, "dinrob", 3},
        {"dinrob once won", 2, 23, [](platform::engine&, core::globals& gl) {
             won(gl, {"din1", "din2", "din3", "din4", "din5", "dinrob"});
             set_cell(gl, 2, 23, 2);
         }, "code", 2},
        {"one-time cell before its requirement", 8, 22, [](platform::engine&, core::globals& gl) {
             set_cell(gl, 8, 22, 2);
         }, "code", 2},
        {"one-time cell after its requirement", 8, 22, [](platform::engine&, core::globals& gl) {
             // Winning bfat is what opens this cell. Once bthin is won as well, the next case
             // finds it generic again.
             won(gl, {"bfat"});
             set_cell(gl, 8, 22, 2);
         }, "bthin", 2},
        {"one-time cell once won", 8, 22, [](platform::engine&, core::globals& gl) {
             won(gl, {"bfat", "bthin"});
             set_cell(gl, 8, 22, 2);
         }, "code", 2},
        {"permanent cell before its requirement is red", 19, 20, [](platform::engine&, core::globals& gl) {
             // The set-up lowers the stored 2 to 1 on the block while the code stays, unlike the
             // one-time cells, which lose their code and keep state 2.
             set_cell(gl, 19, 20, 2);
         }, "uman2", 1},
        {"a cleared special cell replays as generic", 9, 16, [](platform::engine&, core::globals& gl) {
             // This cell belongs to 02shop2. Once cleared it loses its special code, whereas the
             // asteroid field and the tip cell in the next two cases keep theirs.
             set_cell(gl, 9, 16, 3);
         }, "code", 3},
        {"a cleared asteroid field keeps its code", 12, 17, [](platform::engine&, core::globals& gl) {
             set_cell(gl, 12, 17, 3);
         }, "asteroid", 3},
        {"a cleared tip cell keeps its code", 10, 19, [](platform::engine&, core::globals& gl) {
             set_cell(gl, 10, 19, 3);
         }, "dnatip1", 3},
        {"the energy field is open before its story", 11, 25, [](platform::engine&, core::globals& gl) {
             set_cell(gl, 11, 25, 2);
         }, "efield", 2},
    };
    for (const row& c : cases) {
        SCOPED_TRACE(c.name);
        wm_game g("wm_setup", ship_on(10, 17, c.craft));
        const campaign::wm_block* b = g.block(c.x, c.y);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->mi_code, c.code);
        EXPECT_EQ(b->my_block_state, c.state);
    }
    // The cleared asteroid field shows its rocks.
    wm_game g("wm_setup_rocks", ship_on(10, 17, [](platform::engine&, core::globals& gl) { set_cell(gl, 12, 17, 3); }));
    // The cleared look is a choice of sprite, so it is compared by the index found under the
    // sprite's name.
    EXPECT_EQ(g.block(12, 17)->spr_obj, g.e.sprites.find("spr_wm_asteroid_cleared"));
}

TEST(WmMenu, ButtonsFramesAndNewsMarks) {
    struct row {
        const char* name;
        craft_fn craft;
        std::vector<double> frames;
    };
    const row cases[] = {
        {"early: shop, puzzle and tips disabled", {}, {1, 2, 0, 0, 0, 0}},
        {"after the shop and an asteroid field, a tip bought",
         [](platform::engine&, core::globals& gl) {
             // The shop's and the asteroid field's wins enable the third to fifth buttons. The
             // sixth depends on the tips alone, and a single unlocked entry in the list is enough.
             won(gl, {"02shop2", "asteroid"});
             gl.dnatip_unlocked_list()[3] = 1;
         },
         {1, 2, 3, 4, 5, 6}},
        {"codes missing from the map leave their buttons on",
         [](platform::engine&, core::globals& gl) {
             // A button is disabled by a code that is present and not won, so a missing code must
             // not count as unwon. The sixth button stays at 0, since no tip is unlocked here.
             gl.special_mi_state_map().erase("02shop2");
             gl.special_mi_state_map().erase("asteroid");
         },
         {1, 2, 3, 4, 5, 0}},
    };
    for (const row& c : cases) {
        SCOPED_TRACE(c.name);
        wm_game g("wm_menu", ship_on(10, 17, c.craft));
        std::vector<double> got;
        // Frame 0 is the disabled picture, and an enabled button shows the frame of its own place,
        // from 1 to 6. The comparison relies on the buttons being visited in menu order.
        g.e.with_each("wm_but_round", [&](platform::instance& b) { got.push_back(b.image_index); });
        EXPECT_EQ(got, c.frames);
    }
    // The cabin's hand stays until the cabin button is pressed; "select" keeps its news mark.
    wm_game g("wm_menu_press", ship_on(10, 17, [](platform::engine& e, core::globals& gl) {
                  // This runs after the openings are marked, so it makes the menu's tutorial
                  // unseen again. Together with the two cleared cells that makes it due on this
                  // visit, and the cabin's hand comes with it.
                  gl.story_map()["0tutwm_1b"] = 0;
              }));
    EXPECT_EQ(g.gl().but_cursor_cabin, 1);
    EXPECT_EQ(g.e.count("hand_cursor"), 1);
    EXPECT_TRUE(g.gl().story_map().at("0tutwm_1b") == 1);  // shown once
    // No recording hook is installed here, so a real overlay lies over the map and has to be
    // tapped through before the buttons can be pressed.
    g.close_overlay();
    ASSERT_FALSE(g.e.any("sc_story_controller"));
    g.gl().but_note_select = 1;
    // The button row is at y 53 + 747 - 130 = 670. The select button is at x 48 and the cabin
    // button 64 further right, at 112.
    g.tap(48, 53 + 747 - 130);
    EXPECT_EQ(g.e.scene(), "rm_select_cha");
    EXPECT_EQ(g.gl().but_note_select, 1);
    g.enter_map();
    // The first hand went with the room. A new one appears because the flag for it is still set
    // after a visit to another screen.
    EXPECT_EQ(g.e.count("hand_cursor"), 1);
    g.tap(112, 53 + 747 - 130);
    EXPECT_EQ(g.e.scene(), "rm_cabin");
    // Pressing the cabin button itself is what clears the flag, so later visits have no reason to
    // show the hand.
    EXPECT_EQ(g.gl().but_cursor_cabin, 0);
}

TEST(WmBeacon, StandsOnTheNextMainMission) {
    struct row {
        const char* name;
        std::vector<const char*> wins;
        craft_fn more;
        std::vector<std::pair<int, int>> cells;
    };
    // These are the main missions in order up to the one before 08spcsta18, which makes that one
    // the next.
    const std::vector<const char*> to_08 = {"01pla1", "02shop2", "02spcsta2", "03flt5",
                                            "04rebhid8", "05rebhq11", "06bat12", "07flt15"};
    std::vector<const char*> to_15rag2 = to_08;
    for (const char* c : {"08spcsta18", "09plaa19", "10reb22", "11plab24", "12rui28", "13reb29", "14sunreb32", "15rag1"})
        to_15rag2.push_back(c);
    std::vector<const char*> to_sun = to_15rag2;
    // Taking off 15rag1 and then 14sunreb32 leaves the sun's mission as the first unwon one.
    to_sun.pop_back();
    to_sun.pop_back();
    const row cases[] = {
        {"a new game: the first mission", {}, {}, {{10, 16}}},
        {"only the first unwon code counts", {"01pla1", "03flt5"}, {}, {{9, 16}}},
        {"before the energy field's story: the planet behind it", to_08, {}, {{11, 27}}},
        {"after it: the station", to_08,
         [](platform::engine&, core::globals& gl) { gl.story_map()["efield_1"] = 1; }, {{15, 23}}},
        {"the guardians not yet cleared", to_15rag2,
         [](platform::engine&, core::globals& gl) { set_cell(gl, 4, 2, 3); }, {{0, 1}, {16, 2}, {0, 6}}},
        {"the sun: none", to_sun, {}, {}},
    };
    for (const row& c : cases) {
        SCOPED_TRACE(c.name);
        wm_game g("wm_beacon", ship_on(10, 17, [&c](platform::engine& e, core::globals& gl) {
                      for (const char* w : c.wins) gl.special_mi_state_map()[w] = 1;
                      if (c.more) c.more(e, gl);
                  }));
        std::vector<std::pair<double, double>> got, want;
        g.e.with_each("wm_beacon_next_mi", [&](platform::instance& b) { got.push_back({b.x, b.y}); });
        for (const auto& [x, y] : c.cells) want.push_back(pos(g, x, y));
        // Both lists are sorted, so the order in which the beacons were created does not matter.
        std::sort(got.begin(), got.end());
        std::sort(want.begin(), want.end());
        EXPECT_EQ(got, want);
    }
}

TEST(WmBeacon, HeldAtTheEdgeWhenItsCellIsOutside) {
    wm_game g("wm_beacon_edge");
    recording_canvas rec(g.e);
    g.e.set_canvas(&rec);
    const int spr = g.e.sprites.find("spr_beacon");
    platform::instance* b = g.e.first("wm_beacon_next_mi");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->depth, 8999);
    // Drag the map until the beacon's cell lies left of the view, level with the middle: the
    // finger moves 21 and 21 px down (32 and 32 on the map), then 200 px left (300 on the map).
    EXPECT_EQ(b->x, 240);
    EXPECT_EQ(b->y, 363);
    g.press(300, 300);
    // Each move is rounded on its own: 21 × 1.5 = 31.5 becomes 32, and two of them make 64. A
    // single move of 42 would give 63 and miss the middle by one pixel.
    g.move(300, 321);
    g.move(300, 342);
    g.move(100, 342);
    g.release(100, 342);
    // The beacon itself keeps following its cell out of the view, 240 - 300 = -60; only the
    // drawing is held at the edge.
    EXPECT_EQ(b->x, -60);
    EXPECT_EQ(b->y, 427);
    // Earlier frames were recorded as well, so the list is emptied to leave the draws of exactly
    // one frame.
    rec.clear();
    g.frames(1);
    auto calls = rec.of(spr);
    ASSERT_EQ(calls.size(), 1u);
    // The marker is drawn at the left edge, at x 0 rather than -60, with scale 2 in place of 3.
    // The angle is 270 because the cell lies straight to the left at the same height.
    EXPECT_EQ(calls[0].x, 0);
    EXPECT_EQ(calls[0].y, 427);
    EXPECT_EQ(calls[0].xscale, 2);
    EXPECT_NEAR(calls[0].angle, 270, 1e-9);
    EXPECT_EQ(calls[0].alpha, 1);
    // A tap hides the beacon, but its edge marker still shows.
    b->image_alpha = 0;
    rec.clear();
    g.frames(1);
    calls = rec.of(spr);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].alpha, 1);
    // Scrolled back into view: its own picture at scale 3 and its opacity.
    g.press(100, 342);
    // The way back is 200 × 1.5 = 300, which brings the beacon from -60 to 240 again.
    g.move(300, 342);
    g.release(300, 342);
    b->image_alpha = 1;
    rec.clear();
    g.frames(1);
    calls = rec.of(spr);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].xscale, 3);
    EXPECT_EQ(calls[0].x, 240);
    // The canvas is declared after the game and so is destroyed first; detaching it keeps the
    // engine from holding a pointer to a dead object.
    g.e.set_canvas(nullptr);
}
