// Team selection through the real input path: entered after a mission is accepted on the map,
// members dragged from the list into slots, the refusal with fewer than five, and the start.
#include <gtest/gtest.h>

#include "campaign/team/select_cha_controller.hpp"
#include "campaign/team/select_cha_pieces.hpp"
#include "core/effects_shots.hpp"
#include "campaign/world_map/wm_fixture.hpp"

using namespace test;

namespace {

// Seven columns and rows, both 64 apart. Slot 10 is column 3 of row 1, at (240, 609).
std::pair<double, double> slot_xy(int i) { return {48.0 + (i % 7) * 64, 427.0 + 118 + (i / 7) * 64}; }
// Gives the place within a page of 28, not on the whole list: the row wraps after four, so record
// 28 gets the same (48, 203) as record 0.
std::pair<double, double> holder_xy(int i) { return {48.0 + (i % 7) * 64, 203.0 + ((i / 7) % 4) * 64}; }

// Drags from (x1, y1) to (x2, y2) over a few frames; the drop point is 30 px above the finger.
void drag(wm_game& g, double x1, double y1, double x2, double y2) {
    g.press(x1, y1);
    // Four equal steps, the last exactly on the target, so the drag passes through points in
    // between and has arrived before the release.
    for (int k = 1; k <= 4; ++k) g.move(x1 + (x2 - x1) * k / 4, y1 + (y2 - y1) * k / 4);
    g.release(x2, y2);
}

// Both ends lie above the given points. For slot 10 the finger lets go at y 607 and the drop point
// is 577, halfway between the row positions 545 and 609, well away from the neighbouring rows.
void drop_on_slot(wm_game& g, double x1, double y1, int slot) {
    const auto [sx, sy] = slot_xy(slot);
    drag(g, x1, y1 - 20, sx, sy - 2);
}

// The openings seen and nobody in the formation.
void empty_formation(platform::engine& e, core::globals& gl) {
    seen_openings(e, gl);
    // -4 stands for "not placed" in a record, and an empty slot shows the same value. Zero cannot
    // be used for this, as it is the first slot and the first record.
    for (auto& r : gl.crew_data_map_list()) r->formation_pos = -4;
}

}  // namespace

// Four placed members are one short of the minimum, so the first attempt is refused and the fifth
// member alone makes the second succeed. In between, the test tells apart what the screen shows
// from what the records hold: drops stay on the screen until the battle button is pressed.
TEST(SelectCha, FromTheMapPlaceByDragRefusedBelowFiveThenBattle) {
    wm_game g("sc_from_map", empty_formation);
    g.tap(240, 363);
    g.answer(true);
    ASSERT_EQ(g.e.scene(), "rm_select_cha");
    g.frames(3);
    EXPECT_EQ(g.e.count("select_cha_slot"), 21);
    EXPECT_EQ(g.e.count("select_cha_holder"), 10);
    // The first battle: only the battle button.
    EXPECT_EQ(g.e.count("but_select_cha_battle"), 1);
    EXPECT_EQ(g.e.count("but_select_cha_clear"), 0);
    // Records 0 to 3 go into slots 7 to 10, the left part of the middle row.
    for (int i = 0; i < 4; ++i) {
        const auto [hx, hy] = holder_xy(i);
        drop_on_slot(g, hx, hy, 7 + i);
    }
    for (int i = 0; i < 4; ++i) EXPECT_EQ(g.gl().crew_data_map_list()[i]->formation_pos, -4) << "not saved yet";
    // The battle button is at x 240 while it stands alone. Once the first battle is past it shares
    // the row with others, and the tests below press it at x 310.
    g.tap(240, 723);
    g.frames(2);
    EXPECT_EQ(g.e.scene(), "rm_select_cha");
    EXPECT_EQ(g.popup_text(), "Battle formation must consist of#at least 5 members.");
    // The formation was saved anyway.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(g.gl().crew_data_map_list()[i]->formation_pos, 7 + i);
    g.answer(false);
    // The four earlier members are still in their slots after the refusal, so this one makes five.
    const auto [hx, hy] = holder_xy(4);
    drop_on_slot(g, hx, hy, 11);
    g.tap(240, 723);
    g.frames(2);
    EXPECT_EQ(g.e.scene(), "rm_ba");
    EXPECT_EQ(g.gl().crew_data_map_list()[4]->formation_pos, 11);
}

TEST(SelectChaScreenshot, FullFormationOfTwentyOneFromThirtyRecords) {
    shot_folder folder;
    // Thirty records are more than the 28 of one page, which gives the second page that the later
    // checks need.
    wm_game g("sc_shot_full", [](platform::engine& e, core::globals& gl) {
        seen_openings(e, gl);
        const char* kinds[] = {"p_1_2", "p_2_3", "p_3_2", "p_4_3", "p_5_2", "p_6_4", "p_7_3", "p_8_2", "p_9_3", "p_10_2"};
        auto& list = gl.crew_data_map_list();
        for (int i = 10; i < 30; ++i) {
            // Each new entry is a copy of its own. Pushing the same pointer again would make two
            // list places share one formation position.
            auto r = std::make_shared<core::crew_record>(*list[static_cast<std::size_t>(i % 10)]);
            r->cha_prefix = kinds[i % 10];
            r->stat_lvl = 1 + i;
            list.push_back(r);
        }
        // 5 and 21 have no common factor, so the first 21 records land on 21 different slots:
        // record 4 on 20, record 5 on 25 % 21 = 4. The last nine stay in the list.
        for (int i = 0; i < 30; ++i) list[static_cast<std::size_t>(i)]->formation_pos = i < 21 ? (i * 5) % 21 : -4;
        list[25]->cabin_current_feed = 100;  // injured: faded, with its mark
        list[26]->cha_prefix = "p_3_egg";
        list[27]->cha_prefix = "p_0_none";
        set_cell(gl, 9, 17, 3);  // two cleared cells: past the first battle
    });
    g.tap(240, 363);  // the first mission's cell, ready
    g.answer(true);
    ASSERT_EQ(g.e.scene(), "rm_select_cha");
    g.frames(20);
    auto* c = campaign::select_cha_current(g.e);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->page_total_num, 2);
    EXPECT_EQ(g.e.count("but_select_cha_back"), 1);
    EXPECT_EQ(g.e.count("but_select_cha_clear"), 1);
    // Counts slots that hold a record index, 0 included. A total of 21 also shows that no two
    // records were given the same slot.
    int filled = 0;
    g.e.with_each("select_cha_slot", [&](platform::instance& i) {
        filled += i.as<campaign::select_cha_slot_data>().my_crew_i >= 0 ? 1 : 0;
    });
    EXPECT_EQ(filled, 21);
    const shot_pixels px = folder.take(g.e, "select_cha_full");
    ASSERT_GT(px.w, 0);
    // The next tab to page 2, then the list shows record 28 at the first place.
    g.tap(440, 443);
    g.frames(20);
    const shot_pixels px2 = folder.take(g.e, "select_cha_page2");
    ASSERT_GT(px2.w, 0);
    // Record 28 is the first of page 2, so after the page has turned it stands where record 0
    // stood before.
    auto* h28 = g.e.find<campaign::select_cha_holder_data>(c->my_cha_holder_list[28]);
    EXPECT_EQ(h28->x, 48);
    EXPECT_EQ(h28->y, 203);
}

// One long sequence in which each step starts from the formation the last one left, so the steps
// cannot be reordered. The comments below give the slot contents where they matter.
TEST(SelectCha, DropOutcomesAndTheRefusalButtonOverASlot) {
    wm_game g("sc_drops", [](platform::engine& e, core::globals& gl) {
        seen_openings(e, gl);
        for (auto& r : gl.crew_data_map_list()) r->formation_pos = -4;
        gl.crew_data_map_list()[6]->cabin_current_feed = 99;  // sick: stays in the list
        gl.wmg_mi_state.set(9, 17, 3);
    }, false);
    core::room_change_p(g.e, "rm_select_cha", -1);  // from the map's menu: no mission under way
    g.frames(3);
    EXPECT_EQ(g.e.count("but_select_cha_clear"), 1);
    EXPECT_EQ(g.e.count("but_select_cha_exit"), 1);
    // Reads the position held by the list entry on the screen, not the saved record; the two
    // differ until the formation is saved.
    auto fp = [&](int i) {
        auto* c = campaign::select_cha_current(g.e);
        return g.e.find<campaign::select_cha_holder_data>(c->my_cha_holder_list[static_cast<size_t>(i)])->formation_pos;
    };
    // Returns the index of the record in the slot, so 0 means record 0 and -4 means empty.
    auto slot = [&](int i) {
        auto* c = campaign::select_cha_current(g.e);
        return g.e.find<campaign::select_cha_slot_data>(c->my_cha_slot_list[static_cast<size_t>(i)])->my_crew_i;
    };
    const auto h = [](int i) { return holder_xy(i); };
    drop_on_slot(g, h(0).first, h(0).second, 3);
    drop_on_slot(g, h(1).first, h(1).second, 4);
    EXPECT_EQ(fp(0), 3);
    EXPECT_EQ(slot(3), 0);
    // A placed holder ignores presses.
    drop_on_slot(g, h(0).first, h(0).second, 5);
    EXPECT_EQ(slot(5), -4);
    // Holder on an occupied slot: the occupant goes back to the list.
    drop_on_slot(g, h(2).first, h(2).second, 3);
    EXPECT_EQ(fp(0), -4);
    EXPECT_EQ(fp(2), 3);
    // Slot to occupied slot: a swap; slot to itself: nothing.
    drag(g, slot_xy(3).first, slot_xy(3).second - 20, slot_xy(4).first, slot_xy(4).second - 2);
    EXPECT_EQ(slot(3), 1);
    EXPECT_EQ(slot(4), 2);
    drag(g, slot_xy(4).first, slot_xy(4).second - 20, slot_xy(4).first, slot_xy(4).second - 2);
    EXPECT_EQ(slot(4), 2);
    // Slot to an empty one, then out to the list.
    drag(g, slot_xy(4).first, slot_xy(4).second - 20, slot_xy(18).first, slot_xy(18).second - 2);
    EXPECT_EQ(slot(4), -4);
    EXPECT_EQ(slot(18), 2);
    // The release at y 300 is far above the first slot row at 545, so the drop hits no slot and
    // the member returns to the list.
    drag(g, slot_xy(18).first, slot_xy(18).second - 20, 240, 300);
    EXPECT_EQ(slot(18), -4);
    EXPECT_EQ(fp(2), -4);
    EXPECT_TRUE(logged(g.e, "not drop on slot"));
    // The sick member cannot be lifted.
    drop_on_slot(g, h(6).first, h(6).second, 0);
    EXPECT_EQ(slot(0), -4);
    // Clear empties everything and saves nothing; exit saves and leaves for the map.
    g.tap(205, 723);
    // Slot 3 still held record 1 from the swap, so an empty slot here is the work of the clear
    // button.
    EXPECT_EQ(slot(3), -4);
    EXPECT_EQ(fp(1), -4);
    EXPECT_EQ(g.gl().crew_data_map_list()[1]->formation_pos, -4);
    // A member placed after clearing gives the exit something to save; slot 10 in the record then
    // proves that leaving wrote it.
    drop_on_slot(g, h(3).first, h(3).second, 10);
    g.tap(275, 723);
    g.frames(2);
    EXPECT_EQ(g.e.scene(), "rm_wm");
    EXPECT_EQ(g.gl().crew_data_map_list()[3]->formation_pos, 10);
}

// The popup's button and slot 10 cover the same spot, so one press could reach both. Record 0 is
// put in that slot, and the test checks that answering the popup does not also pick the member up.
TEST(SelectCha, TheRefusalsButtonOverASlotLiftsNobody) {
    wm_game g("sc_refusal_button", [](platform::engine& e, core::globals& gl) {
        seen_openings(e, gl);
        for (auto& r : gl.crew_data_map_list()) r->formation_pos = -4;
        // Slot 10 is at (240, 609) and reaches up towards 545, so the button at y 562 lies over
        // it.
        gl.crew_data_map_list()[0]->formation_pos = 10;  // under the refusal's button
        gl.wmg_mi_state.set(9, 17, 3);
    });
    g.tap(240, 363);
    g.answer(true);
    ASSERT_EQ(g.e.scene(), "rm_select_cha");
    g.frames(3);
    g.tap(310, 723);  // battle with one member
    g.frames(2);
    ASSERT_EQ(g.e.count("popup_msg_confirmation"), 1);
    g.answer(false);  // its button at (240, 562), over slot 10
    EXPECT_EQ(g.e.count("popup_msg_confirmation"), 0);
    // A carrier exists while a member is being dragged, so none here means that the press stopped
    // at the popup.
    EXPECT_EQ(g.e.count("select_cha_carrier"), 0);
    // The saved record and the slot on the screen are checked separately, since a lifted member
    // would first show in the slot alone.
    EXPECT_EQ(g.gl().crew_data_map_list()[0]->formation_pos, 10);
    auto* c = campaign::select_cha_current(g.e);
    EXPECT_EQ(g.e.find<campaign::select_cha_slot_data>(c->my_cha_slot_list[10])->my_crew_i, 0);
    // Dragging still works while a popup is open.
    g.tap(310, 723);
    g.frames(2);
    drop_on_slot(g, holder_xy(1).first, holder_xy(1).second, 2);
    EXPECT_EQ(g.e.find<campaign::select_cha_slot_data>(c->my_cha_slot_list[2])->my_crew_i, 1);
}

// Presses and drops are matched against a picture's collision mask. A picture with no mask or an
// empty box could be drawn but not hit, so the shipped pictures themselves are tested here.
TEST(SelectChaPictures, WhatIsPressedOrDroppedOnHasAMask) {
    const platform::sprite_bank& bank = shipped_pictures();
    for (const char* name : {"spr_select_cha_slot", "spr_wm_block", "spr_wm_but_round", "spr_but_box_back",
                             "spr_but_box_next", "spr_but_select_cha_clear_en", "spr_but_select_cha_clear_cn",
                             "spr_but_select_cha_exit", "spr_but_select_cha_back", "spr_but_select_cha_battle"}) {
        SCOPED_TRACE(name);
        const platform::sprite* s = bank.get(bank.find(name));
        ASSERT_NE(s, nullptr);
        EXPECT_NE(s->mask, platform::mask_kind::none);
        EXPECT_FALSE(s->bbox.empty());
    }
}

TEST(SelectChaScreenshot, FirstBattleWhileAMemberIsCarried) {
    shot_folder folder;
    wm_game g("sc_shot_first", empty_formation);
    g.tap(240, 363);
    g.answer(true);
    ASSERT_EQ(g.e.scene(), "rm_select_cha");
    g.frames(3);
    // Slots 8 to 10 are filled first, so the picture shows placed members together with the
    // carried one.
    for (int i = 0; i < 3; ++i) drop_on_slot(g, holder_xy(i).first, holder_xy(i).second, 8 + i);
    const auto [hx, hy] = holder_xy(3);
    // Pressed without a release, unlike the drag helper, so the member is still in the air when
    // the picture is taken. The release at the end finishes the drag.
    g.press(hx, hy - 20);
    g.move(300, 500);
    g.move(330, 520);
    g.frames(10);
    EXPECT_EQ(g.e.count("select_cha_carrier"), 1);
    const shot_pixels px = folder.take(g.e, "select_cha_first_battle");
    ASSERT_GT(px.w, 0);
    g.release(330, 520);
}

TEST(SelectCha, TheFirstBattleGoesThroughItsStoryOnce) {
    // Runs once with the story unseen and once with it seen. The unseen run must go to the story
    // room with the script set; the seen run goes straight to battle with no script.
    for (const bool seen : {false, true}) {
        SCOPED_TRACE(seen);
        wm_game g("sc_first_story", [seen](platform::engine& e, core::globals& gl) {
            seen_openings(e, gl);
            gl.story_map()["0tutba_1"] = seen ? 1 : 0;
        });
        g.tap(240, 363);
        g.answer(true);
        ASSERT_EQ(g.e.scene(), "rm_select_cha");
        g.frames(3);
        g.tap(240, 723);  // a new game's ten members are already placed
        g.frames(2);
        EXPECT_EQ(g.e.scene(), seen ? "rm_ba" : "rm_story");
        EXPECT_EQ(g.gl().script_current, seen ? "" : "0tutba_1");
        // The flag is already 1 two frames after the button, while the story room has only just
        // been entered, so it is set on the way in and not when the story ends.
        EXPECT_EQ(g.gl().story_map().at("0tutba_1"), 1);
    }
}

// "de" stands for a language without its own text and gets the English one. "#" is the line break
// inside a popup text.
TEST(SelectCha, TooFewTextInEachLanguage) {
    EXPECT_EQ(campaign::select_cha_too_few_text("en", 5), "Battle formation must consist of#at least 5 members.");
    EXPECT_EQ(campaign::select_cha_too_few_text("de", 5), "Battle formation must consist of#at least 5 members.");
    EXPECT_EQ(campaign::select_cha_too_few_text("cn", 5), "上阵人数至少要有#5位队员");
    EXPECT_EQ(campaign::select_cha_too_few_text("zh", 5), "上陣人數至少要有#5位隊員");
}

TEST(SelectCha, PagesOfTwentyEightAndTheirTabs) {
    struct row {
        int records;
        double pages;
        std::vector<double> tab_frames;  // back, next: 0 enabled, 1 disabled
    };
    // 28 records just fill one page and leave both tabs disabled; one more opens a second page and
    // enables the next tab only.
    for (const row& c : {row{28, 1, {1, 1}}, row{29, 2, {1, 0}}}) {
        SCOPED_TRACE(c.records);
        wm_game g("sc_pages", [n = c.records](platform::engine& e, core::globals& gl) {
            seen_openings(e, gl);
            auto& list = gl.crew_data_map_list();
            while (static_cast<int>(list.size()) < n) list.push_back(std::make_shared<core::crew_record>(*list[1]));
            // The added records are copies of record 1, which a new game has already placed.
            // Without this reset they would all claim its slot.
            for (size_t i = 10; i < list.size(); ++i) list[i]->formation_pos = -4;
        }, false);
        core::room_change_p(g.e, "rm_select_cha", -1);
        g.frames(3);
        auto* c2 = campaign::select_cha_current(g.e);
        ASSERT_NE(c2, nullptr);
        EXPECT_EQ(c2->page_total_num, c.pages);
        EXPECT_EQ((std::vector<double>{g.e.get(c2->tab_back)->image_index, g.e.get(c2->tab_next)->image_index}),
                  c.tab_frames);
        if (c.records == 29) {
            // Record 28 waits one page width of 480 to the right of its final place. The pointer
            // is kept and read again after the turn, which shows that the same holder has moved.
            const auto* last = g.e.get(c2->my_cha_holder_list[28]);
            EXPECT_EQ(last->x, 48 + 480);
            EXPECT_EQ(last->y, 203);
            g.tap(40, 443);  // the disabled back tab does nothing
            EXPECT_EQ(c2->page_current, 1);
            g.tap(440, 443);
            // Gives the page time to slide before positions are read; fewer frames could catch the
            // holder on its way from 528 to 48.
            g.frames(15);
            EXPECT_EQ(c2->page_current, 2);
            EXPECT_EQ(last->x, 48);
            EXPECT_EQ(g.e.get(c2->tab_back)->image_index, 0);
            EXPECT_EQ(g.e.get(c2->tab_next)->image_index, 1);
        }
    }
}
