// The tips book and the crew record played through replay scripts of real taps and drags from
// crafted saves: entered from the map (the record through the cabin), scrolled to their ends
// and back, and left by their exits; the scroll bounds, the silhouettes of kinds not yet met and
// the undiscovered-crew picture; screenshots in English and both Chinese scripts.
#include <gtest/gtest.h>

#include <algorithm>

#include "campaign/world_map/wm_but_round.hpp"
#include "campaign/world_map/wm_fixture.hpp"
#include "core/data_tables.hpp"
#include "core/effects_shots.hpp"
#include "crew/books/crew_record_book.hpp"
#include "crew/books/dnatip_book.hpp"
#include "scenario.hpp"

using namespace test;

namespace {

// A game past its openings with the map's menu shown, `tips` bought and a few kinds met.
craft_fn with_tips(std::vector<int> tips, std::string lang = "en") {
    // The lambda holds copies of both arguments, because it runs later, when the game under test
    // is built, and references to the parameters would dangle by then.
    return [tips, lang](platform::engine& e, core::globals& gl) {
        seen_openings(e, gl);
        for (const char* k : {"0tutwm_1b", "0tutcab_1", "0tutcab_1c", "0tutcab_1b", "0tutcab_2"}) gl.story_map()[k] = 1;
        // The map shows its menu only with two cells cleared, and state 3 is cleared. The count of
        // cleared blocks is set to 2 to agree with the cells.
        set_cell(gl, 10, 16, 3);
        set_cell(gl, 9, 17, 3);
        gl.p_data_map.total_cleared_block = 2;
        gl.p_data_map.r_language = lang;
        auto& list = gl.dnatip_unlocked_list();
        for (int n : tips) {
            // The list is indexed by tip number and grows on demand, new places holding 0. Tip 40
            // on a shorter list makes it 41 long, and place 0 stays unused by all_tips.
            if (n >= static_cast<int>(list.size())) list.resize(static_cast<std::size_t>(n) + 1, 0);
            list[static_cast<std::size_t>(n)] = 1;
        }
        // Only a few kinds are marked as met, so the record has both real pictures and silhouettes
        // to show.
        for (const char* k : {"p_1_2", "p_3_1", "p_s_swolf", "p_g_egg"}) gl.crew_unlocked_map()[k] = 1;
    };
}

// Tip numbers start at 1, and the 40 of them match the 40 entries the book is expected to build.
std::vector<int> all_tips() {
    std::vector<int> v;
    for (int n = 1; n <= 40; ++n) v.push_back(n);
    return v;
}

// Returns null when the menu has no button of that type, so a caller asserts on the result before
// using it. If several matched, the last one visited would win.
platform::instance* menu_button(wm_game& g, const std::string& type) {
    platform::instance* b = nullptr;
    g.e.with_each("wm_but_round", [&](platform::instance& i) {
        if (i.as<campaign::wm_but_round_data>().my_type == type) b = &i;
    });
    return b;
}

// The title must exist in the current scene, since the lookup is used without a null test. The
// books scroll by moving this title, so its y serves as the scroll position.
double title_y(wm_game& g, const char* type) { return g.e.first(type)->y; }

// Every follower stands at the title's y plus its distance.
void expect_in_place(wm_game& g, const char* family, const char* title) {
    // The title's y is read once before the walk, so the followers are compared with the same
    // scroll position. The small tolerance absorbs rounding in the sums.
    const double ty = title_y(g, title);
    g.e.with_each(family, [&](platform::instance& i) {
        EXPECT_NEAR(i.y, ty + i.as<crew::book_follower_data>().offset_y, 1e-6) << i.type->name();
    });
}

}  // namespace

// One script is run in stages: into the book, down to the lower bound, on to a later frame still
// at that bound, then back to the top. Between stages the title's y is compared with the
// controller's bounds. The exit is tapped by the test itself, after the script has ended.
TEST(BooksScenario, TheTipsBookScrolledToItsEndAndLeft) {
    wm_game g("sc_books_tips", with_tips(all_tips()));
    platform::instance* b = menu_button(g, "dnatip");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->image_index, 6);  // enabled: tips were bought
    EXPECT_EQ(b->x, 368);
    EXPECT_EQ(b->y, 670);
    // The note is raised by hand so that its fall to 0 after the script's tap shows that opening
    // the book clears it.
    g.gl().but_note_dnatip = 1;
    scenario_script s("dnatip_scroll.script");
    s.run_to(g.e, 5);
    ASSERT_EQ(g.e.scene(), "rm_dnatip");
    EXPECT_EQ(g.gl().current_bgm, 27);
    EXPECT_EQ(g.gl().but_note_dnatip, 0);
    crew::sc_dnatip_controller_data* c = crew::dnatip_current(g.e);
    ASSERT_NE(c, nullptr);
    const double top = g.e.view.view.y, view_h = g.e.view.view.h;
    EXPECT_EQ(g.e.count("dnatip_entry"), 40);
    EXPECT_EQ(c->book.title_y_max, top);
    // The sum comes to top + view_h - 4320. The title starts at top, so the list can travel 4320 -
    // view_h pixels upward.
    EXPECT_EQ(c->book.title_y_min, top - 100 - 100 * 42 + view_h - 20);
    const platform::instance* exit = g.e.first("dnatip_but_exit_follow");
    // This is top + 4150 at rest. At the lower bound the exit has moved with the title to top +
    // 4150 + view_h - 4320, which is 170 pixels above the bottom of the view.
    EXPECT_EQ(exit->y, top + 100 + 100 * 39 + 150);
    s.run_to(g.e, 150);
    // Exact equality is meant: the title is held on the bound itself, not merely close to it.
    EXPECT_EQ(title_y(g, "dnatip_title"), c->book.title_y_min);
    expect_in_place(g, "dnatip_follower_parent", "dnatip_title");
    // The exit stands inside the view at the end.
    exit = g.e.first("dnatip_but_exit_follow");
    EXPECT_LT(exit->y, top + view_h - 20);
    EXPECT_GT(exit->y, top);
    s.run_to(g.e, 178);
    EXPECT_EQ(title_y(g, "dnatip_title"), c->book.title_y_min);
    s.run_all(g.e);
    // These extra frames give the list time to settle after the last event, before its position is
    // compared exactly with the top.
    g.frames(30);
    EXPECT_EQ(title_y(g, "dnatip_title"), top);
    expect_in_place(g, "dnatip_follower_parent", "dnatip_title");
    // The tap takes the button's present position. With the title back at the top this is again
    // about top + 4150, far down the list, so the button's place at the end of the scroll would no
    // longer do.
    exit = g.e.first("dnatip_but_exit_follow");
    // Plays are counted before and after the tap, so earlier plays of the same sound in this run
    // don't disturb the check.
    const int button = plays_of(g.e, 1);
    g.tap(exit->x, exit->y);
    g.frames(3);
    EXPECT_EQ(g.e.scene(), "rm_wm");
    EXPECT_EQ(plays_of(g.e, 1), button + 1);
}

// The script goes through the cabin into the record and scrolls it. The holders are checked on
// entry, before scrolling, because their places are worked out from the unscrolled top. The final
// part enters the record a second time to see a newly met kind.
TEST(BooksScenario, TheCrewRecordReachedThroughTheCabinScrolledToItsEnd) {
    wm_game g("sc_books_record", with_tips({1}));
    scenario_script s("crew_record_scroll.script");
    s.run_to(g.e, 60);
    ASSERT_EQ(g.e.scene(), "rm_cabin");
    const platform::instance* button = g.e.first("cabin_but_crew_record");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->y, 450);  // where the script taps it, the cabin at the end of its list
    s.run_to(g.e, 65);
    ASSERT_EQ(g.e.scene(), "rm_crew_record");
    EXPECT_EQ(g.gl().current_bgm, 27);
    crew::sc_crew_record_controller_data* c = crew::crew_record_current(g.e);
    ASSERT_NE(c, nullptr);
    const double top = g.e.view.view.y, view_h = g.e.view.view.h;
    // One holder per crew kind, in table order, six to a row; known kinds as themselves.
    const std::vector<std::string> kinds = crew::crew_record_kinds(g.e);
    std::vector<std::string> shown;
    int unknown = 0;
    for (platform::instance_id id : g.e.snapshot(g.e.types.find("crew_record_cha_holder"))) {
        const auto* h = g.e.find<crew::crew_record_cha_holder_data>(id);
        // The number of holders seen so far is this one's place in the grid, so it must be read
        // before the push. Place 6, for example, starts the second row at x 40 and y top + 244.
        // The snapshot order therefore has to be the table order.
        const std::size_t i = shown.size();
        shown.push_back(h->cha_prefix);
        EXPECT_EQ(h->x, 40 + 80 * static_cast<double>(i % 6));
        EXPECT_EQ(h->y, top + 164 + 80 * static_cast<double>(i / 6));
        EXPECT_EQ(h->depth, 10000 - h->y);
        const bool known = g.gl().crew_unlocked_map()[h->cha_prefix] == 1;
        EXPECT_EQ(h->known, known) << h->cha_prefix;
        const std::string picture = known ? "spr_cha_" + h->cha_prefix + "_idle" : "spr_crew_record_unknown";
        EXPECT_EQ(h->sprite_index, g.e.sprites.find(picture)) << h->cha_prefix;
        if (!known) {
            EXPECT_EQ(h->image_speed, 0.1);
            ++unknown;
        }
    }
    EXPECT_EQ(shown, kinds);
    std::vector<std::string> expected;
    // The expected list is built here from the full table: names that begin with "p_", without
    // "p_0_none", which stands for an empty room.
    for (const std::string& k : g.e.state<core::data_tables>().cha_prefix_full_list())
        if (k.rfind("p_", 0) == 0 && k != "p_0_none") expected.push_back(k);
    EXPECT_EQ(kinds, expected);
    EXPECT_EQ(kinds.size(), 132u);
    // Guards against the silhouette checks above passing because hardly any kind was unknown.
    EXPECT_GT(unknown, 100);
    for (const char* k : {"p_1_2", "p_s_swolf", "p_g_egg", "p_s_tom"})
        EXPECT_NE(std::find(kinds.begin(), kinds.end(), k), kinds.end()) << k;
    // 132 kinds at six to a row fill 22 rows, so the last row has index 21 and stands at top +
    // 1844. A change in the number of kinds can move this row and the bounds below.
    const double last_y = top + 164 + 80 * 21;
    EXPECT_EQ(c->book.title_y_max, top);
    // last_y already contains top, so top cancels out and the bound is view_h - 2094. The exit, at
    // top + 1964 at rest, then ends at view_h - 130.
    EXPECT_EQ(c->book.title_y_min, top - 100 - last_y + view_h - 150);
    EXPECT_EQ(g.e.first("sc_crew_record_but_exit")->y, last_y + 120);
    s.run_to(g.e, 180);
    EXPECT_EQ(title_y(g, "sc_crew_record_title"), c->book.title_y_min);
    expect_in_place(g, "crew_record_follow_parent", "sc_crew_record_title");
    const platform::instance* exit = g.e.first("sc_crew_record_but_exit");
    EXPECT_GT(exit->y, top);
    EXPECT_LT(exit->y, top + view_h - 20);
    s.run_all(g.e);
    g.frames(30);
    EXPECT_EQ(title_y(g, "sc_crew_record_title"), top);
    expect_in_place(g, "crew_record_follow_parent", "sc_crew_record_title");
    // Back to the cabin; a kind met since shows itself on the next visit.
    exit = g.e.first("sc_crew_record_but_exit");
    g.tap(exit->x, exit->y);
    g.frames(3);
    ASSERT_EQ(g.e.scene(), "rm_cabin");
    g.gl().crew_unlocked_map()["p_10_egg"] = 1;
    // Remembered after the new kind is marked and before the visit, so the comparison at the end
    // shows that opening the record leaves this value alone.
    const double share = g.gl().p_data_map.crew_discovery;
    core::room_change_p(g.e, "rm_crew_record", -1);
    g.frames(2);
    // Starts false, so the check also fails if the kind has no holder at all.
    bool shown_now = false;
    g.e.with_each("crew_record_cha_holder", [&](platform::instance& i) {
        const auto& h = i.as<crew::crew_record_cha_holder_data>();
        if (h.cha_prefix == "p_10_egg") shown_now = h.known && h.sprite_index == g.e.sprites.find("spr_cha_p_10_egg_idle");
    });
    EXPECT_TRUE(shown_now);
    EXPECT_EQ(g.gl().p_data_map.crew_discovery, share);
}

// The scripts of the two tests above are reused, stopped near the top and at the frame where those
// tests find the list at its end. Pictures are written without comparing their content; only the
// first tips picture in each language is checked for a size.
TEST(BooksScenario, ScreenshotsInEnglishAndBothChineseScripts) {
    shot_folder shots;
    for (const char* lang : {"en", "cn", "zh"}) {
        SCOPED_TRACE(lang);
        {
            // The language is part of the save's name, which keeps the runs apart, and the inner
            // block ends this game before the record's game begins.
            wm_game g(std::string("sc_books_tips_shot_") + lang, with_tips(all_tips(), lang));
            scenario_script s("dnatip_scroll.script");
            s.run_to(g.e, 30);
            const shot_pixels first = shots.take(g.e, std::string("dnatip_top_") + lang);
            ASSERT_GT(first.w, 0);
            s.run_to(g.e, 150);
            shots.take(g.e, std::string("dnatip_end_") + lang);
        }
        {
            wm_game g(std::string("sc_books_record_shot_") + lang, with_tips({1}, lang));
            scenario_script s("crew_record_scroll.script");
            s.run_to(g.e, 100);
            ASSERT_EQ(g.e.scene(), "rm_crew_record");
            shots.take(g.e, std::string("crew_record_top_") + lang);
            s.run_to(g.e, 180);
            shots.take(g.e, std::string("crew_record_end_") + lang);
        }
    }
}
