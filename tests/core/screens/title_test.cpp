// The title screen: its layout by operating system, the scenery's motion, the buttons, the
// language buttons, the hidden desktop holds and the repair of an earlier version's save.
#include <gtest/gtest.h>

#include <cmath>

#include "core/input_guard.hpp"
#include "core/popup.hpp"
#include "core/room_change.hpp"
#include "core/saving.hpp"
#include "platform/grid.hpp"
#include "platform/protected_file.hpp"
#include "screens_fixture.hpp"

using namespace test;

namespace {

// The heights are offsets from the controller, so 440 means y = 667. With an exit button the lower
// row stands at 170, 240 and 310; iOS has none, and its two buttons move to 205 and 275, keeping
// the spacing of 70 and the centre of 240.
TEST(TitleScreen, LaysOutItsButtonsByOperatingSystem) {
    struct pos {
        const char* type;
        double x, dy;
    };
    struct os_case {
        const char* os;
        std::vector<pos> present;
        std::vector<const char*> absent;
    };
    const os_case cases[] = {
        {"desktop",
         {{"sc_title_but_play", 240, 320}, {"but_lang_en", 188, 375}, {"but_lang_cn", 240, 375},
          {"but_lang_zh", 292, 375}, {"sc_title_but_game", 170, 440}, {"sc_title_but_leaderboard", 240, 440},
          {"sc_title_but_exit", 310, 440}, {"sc_title_debug_overlay", 16, 320}, {"sc_title_debug_skip_ba", 464, 320}},
         {}},
        {"android",
         {{"sc_title_but_game", 170, 440}, {"sc_title_but_leaderboard", 240, 440}, {"sc_title_but_exit", 310, 440}},
         {"sc_title_debug_overlay", "sc_title_debug_skip_ba"}},
        {"ios",
         {{"sc_title_but_game", 205, 440}, {"sc_title_but_leaderboard", 275, 440}},
         {"sc_title_but_exit", "sc_title_debug_overlay", "sc_title_debug_skip_ba"}},
    };
    for (const os_case& c : cases) {
        SCOPED_TRACE(c.os);
        save_folder dir("title_layout");
        screen_run g(dir.path, [&](replay::options& o) { o.os = c.os; });
        g.to_title();
        platform::instance* ctl = g.first("sc_title_controller");
        ASSERT_NE(ctl, nullptr);
        EXPECT_EQ(ctl->x, 0);
        EXPECT_EQ(ctl->y, title_y);
        EXPECT_EQ(ctl->depth, 10000);
        for (const pos& p : c.present) {
            SCOPED_TRACE(p.type);
            platform::instance* b = g.first(p.type);
            // A missing button ends the test at once, because the lines after this read through
            // the pointer.
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(b->x, p.x);
            EXPECT_EQ(b->y, title_y + p.dy);
            EXPECT_EQ(b->depth, 9900);
        }
        for (const char* t : c.absent) EXPECT_EQ(g.first(t), nullptr) << t;
        // The overlay's control exists but is not drawn, so it must be found by type and cannot be
        // judged from the picture.
        if (std::string(c.os) == "desktop") EXPECT_FALSE(g.first("sc_title_debug_overlay")->visible);
        // No popup for a new game's save.
        EXPECT_FALSE(core::popup_exists(g.e));
    }
}

TEST(TitleScreen, TheSkyHoldsAGridOfStarsAndTheShipFliesInAndBobs) {
    save_folder dir("title_scenery");
    screen_run g(dir.path);
    g.to_title();
    // The stars are expected in creation order, row by row with seven to a row, so k % 7 is the
    // column and k / 7 the row.
    const auto stars = g.all("wm_star");
    ASSERT_EQ(stars.size(), 7u * 13u);  // the 480 x 854 sky
    for (size_t k = 0; k < stars.size(); ++k) {
        const platform::instance& s = *stars[k];
        // Each star may stray up to 16 from its point on the 64-pixel grid. Star 10, for example,
        // is in column 3 of row 1, around x = 40 + 192 = 232 and y = 227 + 32 + 64 = 323.
        EXPECT_LE(std::abs(s.x - (40 + 64 * double(k % 7))), 16) << k;
        EXPECT_LE(std::abs(s.y - (title_y + 32 + 64 * double(k / 7))), 16) << k;
        EXPECT_EQ(s.depth, 9999);
        const int number = g.e.sprites.get(s.sprite_index)->number;
        EXPECT_TRUE(number >= 7 && number <= 10) << number;
    }
    // The five planets drift left and come back at 580.
    const auto planets = g.all("sc_title_pla");
    ASSERT_EQ(planets.size(), 5u);
    // The last planet starts at 580 and may already have made its first small move when the title
    // is reached, hence the allowance of 0.1.
    EXPECT_NEAR(planets[4]->x, 580, 0.1 + 1e-9);
    EXPECT_EQ(planets[1]->image_index, 1);
    const double x0 = planets[1]->x;
    g.frames(10);
    // Ten frames move this planet by 2, so it drifts 0.2 a frame; the first planet, checked below,
    // drifts 0.1.
    EXPECT_NEAR(planets[1]->x, x0 - 2, 1e-9);
    // Placing the planet past the left end spares the test the long drift there. The next frame
    // must carry out both the jump to 580 and the ordinary step, giving 579.9.
    planets[0]->x = -100.5;
    g.frames(1);
    EXPECT_NEAR(planets[0]->x, 580 - 0.1, 1e-9) << "it jumps, then moves on";

    platform::instance* ship = g.first("sc_title_ufo");
    ASSERT_NE(ship, nullptr);
    // The height is compared before further frames run, because the bobbing changes it. After the
    // 200 frames only x is checked.
    EXPECT_EQ(ship->y, title_y + 240);
    EXPECT_EQ(ship->image_speed, 0.3);
    EXPECT_EQ(ship->image_xscale, 2);
    g.frames(200);
    EXPECT_EQ(ship->x, 240) << "it stops in the middle";
}

TEST(TitleScreen, PlayStartsTheMapWithTheStartSoundAndExitEndsTheGame) {
    {
        save_folder dir("title_play");
        screen_run g(dir.path);
        g.to_title();
        // The marks have to be set before the tap: without them a story or tutorial could take
        // over from the map and the scene check would fail.
        g.skip_openings();
        g.tap_and_settle(240, title_y + 320);
        EXPECT_EQ(g.e.scene(), "rm_wm");
        EXPECT_EQ(g.plays(0), 1);
    }
    {
        save_folder dir("title_exit");
        screen_run g(dir.path);
        g.to_title();
        // A plain tap is enough here. The release acts in the second frame, and the game is
        // expected to be quitting by then, so no settling frame is run.
        g.tap(310, title_y + 440);
        g.frames(2);
        EXPECT_TRUE(g.e.quitting());
    }
}

// The game boots offline so that no sign-in happens at the start, and the network is switched on
// afterwards. The first tap then has to sign in by itself, which puts that call at the head of the
// recorded list.
TEST(TitleScreen, TheLeaderboardButtonSignsInPostsAndShowsTheBoards) {
    save_folder dir("title_board");
    screen_run g(dir.path);  // offline: the start-up did not sign in
    g.to_title();
    g.e.svc.network = true;
    g.tap_and_settle(240, title_y + 440);
    EXPECT_EQ(g.plays(6), 1);
    // The boards are shown at once; the scores posted while the sign-in ran go when it completes.
    std::vector<std::string> seen;
    // Only the names of the calls are compared, in order; their arguments are left out.
    for (const auto& r : g.e.svc.leaderboard) seen.push_back(r.call);
    EXPECT_EQ(seen, (std::vector<std::string>{"sign_in", "show", "post", "post"}));
    EXPECT_TRUE(g.e.svc.leaderboard_signed_in);
    // Signed in: only the boards; while a popup is open: nothing.
    const size_t calls = g.e.svc.leaderboard.size();
    g.tap_and_settle(240, title_y + 440);
    ASSERT_EQ(g.e.svc.leaderboard.size(), calls + 1);
    EXPECT_EQ(g.e.svc.leaderboard.back().call, "show");
    core::pop_notificaton(g.e, *g.first("sc_title_controller"), 240, 100, "yes", 0, 0, 0, "Hi");
    g.tap_and_settle(240, title_y + 440);
    EXPECT_EQ(g.e.svc.leaderboard.size(), calls + 1);
}

// The pictures of the title and the play button are noted before the tap, since the choice of
// Chinese must leave them as they were. The language itself is checked in three places: the
// running game, the data to be saved and the file.
TEST(TitleScreen, ALanguageButtonSavesTheLanguageAndLightsOnlyItself) {
    save_folder dir("title_lang");
    screen_run g(dir.path);
    g.to_title();
    EXPECT_EQ(g.first("but_lang_en")->image_index, 1);
    const int title_picture = g.first("sc_title_title")->sprite_index;
    const int play_picture = g.first("sc_title_but_play")->sprite_index;
    g.tap_and_settle(292, title_y + 375);
    EXPECT_EQ(g.gl().r_language, "zh");
    EXPECT_EQ(g.gl().p_data_map.r_language, "zh");
    EXPECT_EQ(g.plays(6), 1);
    EXPECT_EQ(g.first("but_lang_en")->image_index, 0);
    EXPECT_EQ(g.first("but_lang_cn")->image_index, 0);
    EXPECT_EQ(g.first("but_lang_zh")->image_index, 1);
    EXPECT_EQ(g.first("sc_title_title")->sprite_index, title_picture);
    EXPECT_EQ(g.first("sc_title_but_play")->sprite_index, play_picture);
    // The settling frame of the tap has ended by now, so the save requested at the release can be
    // read from disk.
    const auto pdm = platform::protected_read(dir.file("pdm.gms"), {});
    ASSERT_TRUE(pdm.has_value());
    EXPECT_EQ(pdm->at("r_language"), "zh");
}

// The counter starts at 1, so its ninetieth value falls on the 89th held frame: 88 frames do
// nothing and 89 switch once. Holding for 180 frames is long enough for a second switch, which
// restores the value, and too short for a third.
TEST(TitleScreen, TheHiddenHoldsActAtEveryNinetiethHeldFrame) {
    struct hold_case {
        double x;
        int frames;
        double skip_ba, overlay;
        int clicks;
    };
    const hold_case cases[] = {
        {464, 88, 0, 0, 0},   // not yet
        {464, 89, 1, 0, 1},   // the count started at 1
        {464, 180, 0, 0, 2},  // twice: back to its value
        {16, 89, 0, 1, 0},
    };
    for (const hold_case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + " held " + std::to_string(c.frames));
        save_folder dir("title_hold");
        screen_run g(dir.path);
        g.to_title();
        // The press frame is part of the count given here. The release runs in one more frame,
        // which must not count as held; otherwise the case of 88 would switch too.
        g.hold(c.x, title_y + 320, c.frames);
        EXPECT_EQ(g.gl().debug_skip_ba, c.skip_ba);
        EXPECT_EQ(g.gl().my_debug_overlay, c.overlay);
        // The engine's own overlay setting has to follow the game's variable, so both are
        // compared.
        EXPECT_EQ(g.e.debug_overlay, c.overlay == 1);
        EXPECT_EQ(g.plays(6), c.clicks);
    }
}

// Turns a new game's save into one from an earlier version: no "patch_1", and the given cells
// cleared with the given codes.
void craft_old_save(const std::string& dir, const std::vector<std::tuple<int, int, std::string>>& cleared,
                    bool drop_tutorial_marks) {
    // The game lives only as long as this function, so the caller's next game starts from the
    // files written here.
    screen_run g(dir);
    core::globals& gl = g.gl();
    gl.p_puzzle_map.patch_1.reset();
    // The codes are kept as text, so they are parsed into a separate grid and must be written back
    // below. The cells' states are a live grid and are changed in place.
    auto codes = platform::ds_grid::from_text(gl.p_wm_map.wmg_mi_code);
    ASSERT_TRUE(codes.has_value());
    for (const auto& [x, y, code] : cleared) {
        codes->set(x, y, code);
        gl.wmg_mi_state.set(x, y, 3);
    }
    gl.p_wm_map.wmg_mi_code = codes->to_text();
    // Removing the two marks imitates a save made before they existed, so that a test can see the
    // repair put them back.
    if (drop_tutorial_marks) {
        gl.story_map().erase("0tutcab_1b");
        gl.story_map().erase("0tutwm_1b");
    }
    core::save_all(g.e);
    // The files are on disk once a frame has ended; without this one the next game could start
    // from the old save.
    g.frames(1);
}

// The four cleared cells are worth two blocks and two bases. Both totals are kept outside the
// inner scopes, so the second start can be compared with the values from before the repair.
TEST(TitleSaveRepair, AnEarlierSaveGetsItsBlocksBasesAndOneNoticeOnce) {
    save_folder dir("title_repair");
    craft_old_save(dir.path, {{2, 3, "asteroid"}, {5, 6, "asteroid"}, {7, 8, "2droid9"}, {9, 9, "code"}}, true);
    size_t blocks = 0;
    double bases = 0;
    {
        screen_run g(dir.path);
        blocks = g.gl().puz_block_data_map_list().size();
        bases = g.gl().p_puzzle_map.base_unlocked;
        // The mark is still missing after loading, which shows that opening the title does the
        // repair and not the loading of the save.
        EXPECT_FALSE(g.gl().p_puzzle_map.patch_1.has_value());
        g.to_title();
        EXPECT_EQ(g.gl().puz_block_data_map_list().size(), blocks + 2);
        EXPECT_EQ(g.gl().p_puzzle_map.base_unlocked, bases + 2);
        EXPECT_EQ(g.gl().p_puzzle_map.patch_1, 1);
        EXPECT_EQ(g.gl().but_note_puzzle, 1);
        EXPECT_EQ(g.gl().story_map().at("0tutcab_1b"), 1);
        EXPECT_EQ(g.gl().story_map().at("0tutwm_1b"), 1);
        auto* p = g.e.find<core::popup_msg_confirmation_data>(g.first("sc_title_controller")->popup_msg);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->my_type, "yes");
        EXPECT_EQ(p->my_text, "-Update-##Space puzzle bug fixed.");
        EXPECT_EQ(p->x, 240);
        EXPECT_EQ(p->y, 427 - 150);
        EXPECT_EQ(p->bg_dim, 0);
        // The repair's own save reaches the disk at the end of this frame. The file is then
        // checked as well as memory, because the next start relies on it.
        g.frames(1);
        const auto pzd = platform::protected_read(dir.file("pzd.gms"), {});
        ASSERT_TRUE(pzd.has_value());
        EXPECT_EQ(pzd->at("patch_1"), 1);
        EXPECT_EQ(pzd->at("base_unlocked"), bases + 2);
        EXPECT_EQ(pzd->at("puz_block_data_map_list").size(), blocks + 2);
    }
    {
        // The next start and opening repair nothing more.
        screen_run g(dir.path);
        // This game loads the file that now holds the mark, so the title finds nothing to repair
        // and shows no second notice.
        g.to_title();
        EXPECT_EQ(g.gl().puz_block_data_map_list().size(), blocks + 2);
        EXPECT_EQ(g.gl().p_puzzle_map.base_unlocked, bases + 2);
        EXPECT_FALSE(core::popup_exists(g.e));
    }
}

TEST(TitleSaveRepair, WithNothingClearedOrADamagedCodeGridStillPatchesOnceWithoutACrash) {
    for (bool damaged : {false, true}) {
        SCOPED_TRACE(damaged ? "damaged code grid" : "nothing cleared");
        save_folder dir("title_repair_empty");
        craft_old_save(dir.path, {}, false);
        screen_run g(dir.path);
        // The text is damaged in memory after the start, so loading and crafting work on a
        // readable grid and only the title's repair meets the broken one.
        if (damaged) g.gl().p_wm_map.wmg_mi_code = "G1:3x";
        const size_t blocks = g.gl().puz_block_data_map_list().size();
        const double bases = g.gl().p_puzzle_map.base_unlocked;
        g.to_title();
        EXPECT_EQ(g.gl().puz_block_data_map_list().size(), blocks);
        EXPECT_EQ(g.gl().p_puzzle_map.base_unlocked, bases);
        EXPECT_EQ(g.gl().p_puzzle_map.patch_1, 1);
        EXPECT_TRUE(core::popup_exists(g.e));
        // The message must appear in the damaged case and be absent in the other. Either way the
        // mark is set, so an unreadable grid is not tried again at each start.
        EXPECT_EQ(logged(g.e, "[title] the cells' mission codes cannot be read"), damaged);
    }
}

TEST(TitleSaveRepair, ACurrentSaveOpensTheTitleWithoutANoticeOrASave) {
    save_folder dir("title_no_repair");
    { screen_run first(dir.path); first.frames(2); }
    screen_run g(dir.path);
    // Eighty frames stop short of the title, which comes at frame 90. Saves made by the start-up
    // are thus in the count already, and an increase after this can come only from the approach to
    // the title and its opening.
    g.frames(80);
    const size_t saves = std::count(g.e.log_lines().begin(), g.e.log_lines().end(), "GAME SAVED");
    g.to_title();
    // Two more frames give a save requested by the opening time to be carried out and logged.
    g.frames(2);
    EXPECT_FALSE(core::popup_exists(g.e));
    EXPECT_EQ(std::count(g.e.log_lines().begin(), g.e.log_lines().end(), "GAME SAVED"), long(saves));
}

}  // namespace
