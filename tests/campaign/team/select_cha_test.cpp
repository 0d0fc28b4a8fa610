// Team selection through the real input path: entered after a mission is accepted on the map,
// members dragged from the list into slots, the refusal with fewer than five, and the start.
#include <gtest/gtest.h>

#include "campaign/team/select_cha_controller.hpp"
#include "campaign/team/select_cha_pieces.hpp"
#include "core/effects_shots.hpp"
#include "campaign/world_map/wm_fixture.hpp"

using namespace test;

namespace {

std::pair<double, double> slot_xy(int i) { return {48.0 + (i % 7) * 64, 427.0 + 118 + (i / 7) * 64}; }
std::pair<double, double> holder_xy(int i) { return {48.0 + (i % 7) * 64, 203.0 + ((i / 7) % 4) * 64}; }

// Drags from (x1, y1) to (x2, y2) over a few frames; the drop point is 30 px above the finger.
void drag(wm_game& g, double x1, double y1, double x2, double y2) {
    g.press(x1, y1);
    for (int k = 1; k <= 4; ++k) g.move(x1 + (x2 - x1) * k / 4, y1 + (y2 - y1) * k / 4);
    g.release(x2, y2);
}

void drop_on_slot(wm_game& g, double x1, double y1, int slot) {
    const auto [sx, sy] = slot_xy(slot);
    drag(g, x1, y1 - 20, sx, sy - 2);
}

// The openings seen and nobody in the formation.
void empty_formation(platform::engine& e, core::globals& gl) {
    seen_openings(e, gl);
    for (auto& r : gl.crew_data_map_list()) r->formation_pos = -4;
}

}  // namespace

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
    for (int i = 0; i < 4; ++i) {
        const auto [hx, hy] = holder_xy(i);
        drop_on_slot(g, hx, hy, 7 + i);
    }
    for (int i = 0; i < 4; ++i) EXPECT_EQ(g.gl().crew_data_map_list()[i]->formation_pos, -4) << "not saved yet";
    g.tap(240, 723);
    g.frames(2);
    EXPECT_EQ(g.e.scene(), "rm_select_cha");
    EXPECT_EQ(g.popup_text(), "Battle formation must consist of#at least 5 members.");
    // The formation was saved anyway.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(g.gl().crew_data_map_list()[i]->formation_pos, 7 + i);
    g.answer(false);
    const auto [hx, hy] = holder_xy(4);
    drop_on_slot(g, hx, hy, 11);
    g.tap(240, 723);
    g.frames(2);
    EXPECT_EQ(g.e.scene(), "rm_ba");
    EXPECT_EQ(g.gl().crew_data_map_list()[4]->formation_pos, 11);
}

TEST(SelectChaScreenshot, FullFormationOfTwentyOneFromThirtyRecords) {
    shot_folder folder;
    wm_game g("sc_shot_full", [](platform::engine& e, core::globals& gl) {
        seen_openings(e, gl);
        const char* kinds[] = {"p_1_2", "p_2_3", "p_3_2", "p_4_3", "p_5_2", "p_6_4", "p_7_3", "p_8_2", "p_9_3", "p_10_2"};
        auto& list = gl.crew_data_map_list();
        for (int i = 10; i < 30; ++i) {
            auto r = std::make_shared<core::crew_record>(*list[static_cast<std::size_t>(i % 10)]);
            r->cha_prefix = kinds[i % 10];
            r->stat_lvl = 1 + i;
            list.push_back(r);
        }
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
    auto* h28 = g.e.find<campaign::select_cha_holder_data>(c->my_cha_holder_list[28]);
    EXPECT_EQ(h28->x, 48);
    EXPECT_EQ(h28->y, 203);
}
