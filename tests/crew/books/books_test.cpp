// The tips book and the crew record opened in the real game headless and dragged through its
// input: what each entry shows, the tips past the new game's list, the bounds when everything
// fits on the screen, and the record's choice of kinds.
#include <gtest/gtest.h>

#include "core/data_tables.hpp"
#include "core/globals.hpp"
#include "core/room_change.hpp"
#include "crew/books/crew_record_book.hpp"
#include "crew/books/dnatip_book.hpp"
#include "platform/text_layout.hpp"
#include "support/game.hpp"

namespace {

// Boots the whole game for each case and works on it from outside. A test sets up globals and
// tables first, then opens a scene, and reads the instances that appear: their order, contents and
// height on the screen. Scrolling is checked by sending a pointer drag and comparing positions
// before and after it.
struct book_game {
    // Declared before the engine, so it exists when the engine boots on its path and is removed
    // only after the engine is gone.
    test::save_folder dir;
    platform::engine e;
    explicit book_game(const std::string& name) : dir(name) {
        test::boot(e, test::game_options(dir.path));
        test::run_frames(e, 1);
    }
    core::globals& gl() { return core::g(e); }
    core::data_tables& tables() { return e.state<core::data_tables>(); }
    void open(const char* scene) {
        core::room_change_p(e, scene, -1);
        test::run_frames(e, 2);
    }
    // A drag from (240, y0) to (240, y1) over a few frames, released, then time to glide.
    void drag(double y0, double y1) {
        e.push_pointer(platform::pointer_edge::press, 240, y0);
        e.run_frame();
        // Moves in four equal steps with a frame after each: from 500 to 150 the pointer passes
        // 412.5, 325 and 237.5.
        for (int k = 1; k <= 4; ++k) {
            e.move_pointer(240, y0 + (y1 - y0) * k / 4);
            e.run_frame();
        }
        e.push_pointer(platform::pointer_edge::release, 240, y1);
        test::run_frames(e, 40);
    }
    // The pointers refer to instances the engine owns, so use them before the scene changes. Their
    // order matters to the tests, which compare it with the order of the tips.
    std::vector<crew::dnatip_entry_data*> entries() {
        std::vector<crew::dnatip_entry_data*> v;
        for (platform::instance_id id : e.snapshot(e.types.find("dnatip_entry"))) v.push_back(e.find<crew::dnatip_entry_data>(id));
        return v;
    }
    // The scene must hold at least one instance of the type, because the first one is read without
    // a check.
    double y_of(const char* type) { return e.first(type)->y; }
};

TEST(TipsBook, WhatOpensForTheTipsBought) {
    struct tips_case {
        const char* what;
        std::vector<int> bought;
        std::vector<double> shown;  // my_data_i in order
        bool fits;                   // everything on one screen: a drag moves nothing
    };
    // Bought tips are numbered from 1 and shown ones from 0, sorted by number and not by purchase:
    // 40, 2, 7 appear as 1, 6, 39.
    const tips_case cases[] = {
        {"none: the title and the exit", {}, {}, true},
        {"three, the last past the new game's list", {40, 2, 7}, {1, 6, 39}, true},
        {"six: the list scrolls", {1, 2, 3, 4, 5, 6}, {0, 1, 2, 3, 4, 5}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        book_game g("tips_cases");
        auto& list = g.gl().dnatip_unlocked_list();
        for (int n : c.bought) {
            // The list is indexed by tip number, so tip 40 needs 41 slots. It has to grow before
            // the write, and the new slots count as not bought.
            if (n >= static_cast<int>(list.size())) list.resize(static_cast<std::size_t>(n) + 1, 0);
            list[static_cast<std::size_t>(n)] = 1;
        }
        // Set so that the 0 expected after opening shows that the tips book clears the mark.
        g.gl().but_note_dnatip = 1;
        g.open("rm_dnatip");
        ASSERT_EQ(g.e.scene(), "rm_dnatip");
        EXPECT_EQ(g.gl().but_note_dnatip, 0);
        const double top = g.e.view.view.y;
        std::vector<double> shown;
        for (auto* en : g.entries()) {
            EXPECT_EQ(en->y, top + 100 + 100 * en->my_pos_i);
            shown.push_back(en->my_data_i);
        }
        EXPECT_EQ(shown, c.shown);
        // The exit sits 150 below the last entry but never higher than 697: three entries put it
        // at top + 450 and six at top + 750, unless 697 is larger.
        const double exit_y = c.shown.empty() ? 697 : std::max(697.0, top + 100 + 100 * (c.shown.size() - 1.0) + 150);
        EXPECT_EQ(g.y_of("dnatip_but_exit_follow"), exit_y);
        const auto* ctl = crew::dnatip_current(g.e);
        // A lower bound above the upper one leaves the title no range to move in, which is how a
        // book that fits is recognised.
        EXPECT_EQ(ctl->book.title_y_min > ctl->book.title_y_max, c.fits);
        g.drag(500, 150);
        // Comparing two truth values covers both cases: the title must stay when everything fits
        // and must move when it does not.
        EXPECT_EQ(g.y_of("dnatip_title") == top, c.fits);
        EXPECT_EQ(g.y_of("dnatip_but_exit_follow") == exit_y, c.fits);
    }
}

TEST(TipsBook, AnEntryShowsTheFirstFourNeedsAndSilhouettesOfKindsNotMet) {
    book_game g("tips_entry");
    auto& t = g.tables();
    const auto& tips = t.c_evo_tip_list_list();
    ASSERT_GE(tips.size(), 3u);
    // Tip 1 needs six feeds; tip 2 leads to a kind without requirements; tip 3 as shipped.
    t.c_evo_map.c_evo_req_list_map[tips[0][1]] = {9, 0, 3, 0, 5, 1, 0, 2, 7, 0, 4};
    // Without a requirement row the entry still has to open, with a blank age and four zero feeds.
    t.c_evo_map.c_evo_req_list_map.erase(tips[1][1]);
    for (int n : {1, 2, 3}) g.gl().dnatip_unlocked_list()[static_cast<std::size_t>(n)] = 1;
    // Tip 1 knows only its source and tip 3 only its target, so swapping the two flags would fail
    // on both.
    auto& met = g.gl().crew_unlocked_map();
    met[tips[0][0]] = 1;
    met[tips[0][1]] = 0;
    met[tips[2][0]] = 0;
    met[tips[2][1]] = 1;
    g.open("rm_dnatip");
    const auto en = g.entries();
    ASSERT_EQ(en.size(), 3u);
    EXPECT_EQ(en[0]->from_kind, tips[0][0]);
    EXPECT_EQ(en[0]->to_kind, tips[0][1]);
    EXPECT_EQ(en[0]->age_text, "9");
    // Element 0 of the row is the age, and a feed's frame is its index in the row. Feeds that need
    // nothing are passed over, giving 2, 4, 5, 7 with counts 3, 5, 1, 2; the needs at 8 and 10 no
    // longer fit.
    EXPECT_EQ(en[0]->feed_frame, (std::array<double, 4>{2, 4, 5, 7}));
    EXPECT_EQ(en[0]->feed_count, (std::array<std::string, 4>{"3", "5", "1", "2"}));
    EXPECT_EQ(en[0]->spr_from, g.e.sprites.find("spr_cha_" + tips[0][0] + "_idle"));
    EXPECT_TRUE(en[0]->from_known);
    EXPECT_FALSE(en[0]->to_known);
    EXPECT_EQ(en[1]->age_text, "");
    EXPECT_EQ(en[1]->feed_frame, (std::array<double, 4>{0, 0, 0, 0}));
    EXPECT_EQ(en[1]->feed_count, (std::array<std::string, 4>{"0", "0", "0", "0"}));
    EXPECT_FALSE(en[2]->from_known);
    EXPECT_TRUE(en[2]->to_known);
    const core::evo_req_row* req = t.c_evo_map.find_req(tips[2][1]);
    ASSERT_NE(req, nullptr);
    EXPECT_EQ(en[2]->age_text, platform::format_number((*req)[0]));
}

TEST(CrewRecord, ShowsOnlyCrewKindsAndHoldsStillWhenOneRowFits) {
    book_game g("record_few");
    // Replaces the shipped list with six kinds, of which the "e_" ones and "p_0_none" must be left
    // out. The three that remain fit in one row.
    g.tables().base_stat_map.cha_prefix_full_list = {"e_a_1s", "p_0_none", "p_2_1", "e_z_boss_ra", "p_s_tom", "p_g_egg"};
    // A kind not yet met is still listed, but as unknown. The other two are expected to be known
    // without being set here.
    g.gl().crew_unlocked_map()["p_g_egg"] = 0;
    // Sets the mark and keeps its value in one step, for the comparison at the end.
    const double mark = g.gl().but_note_dnatip = 1;
    g.open("rm_crew_record");
    ASSERT_EQ(g.e.scene(), "rm_crew_record");
    std::vector<std::string> shown;
    std::vector<bool> known;
    g.e.with_each("crew_record_cha_holder", [&](platform::instance& i) {
        shown.push_back(i.as<crew::crew_record_cha_holder_data>().cha_prefix);
        known.push_back(i.as<crew::crew_record_cha_holder_data>().known);
    });
    EXPECT_EQ(shown, (std::vector<std::string>{"p_2_1", "p_s_tom", "p_g_egg"}));
    EXPECT_EQ(known, (std::vector<bool>{true, true, false}));
    const double top = g.e.view.view.y, bottom = top + g.e.view.view.h;
    // The exit stands 25 above the bottom of the view, or at 697 if that is further down.
    EXPECT_EQ(g.y_of("sc_crew_record_but_exit"), std::max(697.0, bottom - 25));
    g.drag(500, 150);
    EXPECT_EQ(g.y_of("sc_crew_record_title"), top);
    EXPECT_EQ(g.gl().but_note_dnatip, mark);  // the map's news marks stay
}

}  // namespace
