// The pause screen: the pause button (placed in the map scene here, as the map will), the freeze
// and the thaw, the volume steps, the control and language options, and quitting from the map and
// from a battle.
#include <gtest/gtest.h>

#include "core/hooks.hpp"
#include "core/input_guard.hpp"
#include "core/popup.hpp"
#include "core/room_change.hpp"
#include "core/screens/pause.hpp"
#include "core/effects_fixture.hpp"
#include "platform/protected_file.hpp"
#include "screens_fixture.hpp"

using namespace test;

namespace {

// The map scene reached by the title's play button. Until the map makes its own pause button,
// one is placed where the map will put it.
struct paused_map : screen_run {
    // Takes the player's way through the title into the map, then adds the pause button and lets
    // 20 frames pass before a test acts.
    explicit paused_map(const std::string& dir) : screen_run(dir) {
        to_title();
        skip_openings();
        tap_and_settle(240, title_y + 320);
        place_pause_button();
        frames(20);
    }
    // Does nothing if the scene already has a button, so it can be called again after a scene
    // change, as the battle test does. The height is counted from the top of the view, so the
    // button stays on screen wherever the view stands.
    void place_pause_button() {
        if (!first("but_pause")) e.create("but_pause", 454, e.view.view.y + 43).depth = 5000;
    }
    // The scene must have a pause button: first() gives null when there is none, and the result is
    // used unchecked.
    platform::instance& button() { return *first("but_pause"); }
    // Taps the button as a player would and does not check that the pause screen came up; the
    // game-over test relies on this to show that it stays away.
    void open() {
        const platform::instance& b = button();
        tap_and_settle(b.x, b.y);
    }
    // Counts over all the calls recorded so far, so a test either expects the total or compares it
    // with a count taken earlier.
    int audio_calls(const std::string& call) {
        int n = 0;
        for (const auto& c : e.sound()->calls()) n += c.call == call ? 1 : 0;
        return n;
    }
};

TEST(PauseScreen, FreezesEverythingButItselfAndResumeThawsAndRemovesIt) {
    save_folder dir("pause_freeze");
    paused_map g(dir.path);
    ASSERT_EQ(g.e.scene(), "rm_wm");
    // A popup of the map is frozen too.
    core::pop_notificaton(g.e, *g.first("wm_controller"), 240, 200, "yes", 0, 0, 0, "Hi");
    g.frames(1);
    g.open();
    platform::instance* ctl = g.first("pause_controller");
    ASSERT_NE(ctl, nullptr);
    EXPECT_EQ(ctl->x, 240);
    EXPECT_EQ(ctl->y, pause_y);
    EXPECT_EQ(ctl->depth, 1000);
    EXPECT_EQ(g.gl().gamepaused, 1);
    EXPECT_TRUE(logged(g.e, "my game paused"));
    EXPECT_EQ(g.audio_calls("pause_all"), 1);
    for (const char* t : {"globalvar_persistent", "rewarded_video_a_persistent", "rewarded_video_b_persistent",
                          "wm_controller", "but_pause", "popup_msg_confirmation"})
        for (platform::instance* i : g.all(t)) EXPECT_TRUE(i->frozen()) << t;
    for (platform::instance* i : g.all("pause_parent")) EXPECT_FALSE(i->frozen()) << i->type->name();
    // Two rows, music and effects, of eleven steps each, 0 to 10.
    EXPECT_EQ(g.all("pause_but_vol").size(), 22u);
    EXPECT_EQ(g.all("but_control_option").size(), 2u);
    EXPECT_EQ(g.all("but_lang_parent").size(), 3u);
    struct pos {
        const char* type;
        double x, y;
    };
    const pos places[] = {{"pause_but_rerume", 240, pause_y + 180}, {"pause_but_exit", 240, pause_y + 280},
                          {"but_lang_en", 188, pause_y + 85},       {"but_lang_cn", 240, pause_y + 85},
                          {"but_lang_zh", 292, pause_y + 85}};
    for (const pos& p : places) {
        EXPECT_EQ(g.first(p.type)->x, p.x) << p.type;
        EXPECT_EQ(g.first(p.type)->y, p.y) << p.type;
    }
    EXPECT_EQ(g.first("pause_but_rerume")->depth, 900);
    EXPECT_EQ(g.first("pause_but_exit")->depth, 900);
    // The list holds the music row first and the effects row after it, so steps[i] and steps[11 +
    // i] are the same step of the two rows. Step 0 stands at x 90 and step 10 at x 390.
    const auto steps = g.all("pause_but_vol");
    for (int i = 0; i <= 10; ++i) {
        EXPECT_EQ(steps[i]->x, 240 - 150 + 30 * i);
        EXPECT_EQ(steps[i]->y, pause_y - 150);
        EXPECT_EQ(steps[11 + i]->y, pause_y - 70);
    }
    // The frozen pause button cannot open a second screen.
    const platform::instance& b = *g.all("but_pause").front();
    g.tap_and_settle(b.x, b.y);
    EXPECT_EQ(g.all("pause_controller").size(), 1u);

    g.tap_and_settle(240, pause_y + 180);
    EXPECT_EQ(g.gl().gamepaused, 0);
    EXPECT_TRUE(logged(g.e, "my game resume"));
    EXPECT_EQ(g.audio_calls("resume_all"), 1);
    EXPECT_TRUE(g.all("pause_parent").empty());
    // Looks at every instance, not just the types named above, so an object the thaw forgot would
    // show here.
    for (platform::instance* i : g.e.all_instances()) EXPECT_FALSE(i->frozen()) << i->type->name();
}

TEST(PauseScreen, VolumeStepsSetTenthsLightTheRowAndMuteAtZero) {
    save_folder dir("pause_volume");
    paused_map g(dir.path);
    g.open();
    // Taken with the pause screen already open, so it is the base for showing that no step touches
    // the music while the game is paused.
    const int before_set = g.audio_calls("set_volume");
    for (const char* row : {"bgm", "sfx"}) {
        const double y = std::string(row) == "bgm" ? pause_y - 150 : pause_y - 70;
        // Runs downwards so that each row ends at step 0; the music is therefore at 0 when the
        // game resumes, which the last check of this test expects.
        for (int i = 10; i >= 0; --i) {
            SCOPED_TRACE(std::string(row) + " step " + std::to_string(i));
            // Touches each step at its centre, except the two ends, which are touched 8 further
            // out: x 398 for step 10 and x 82 for step 0. The volume must still be exactly 1 and 0
            // there, not run past the range.
            g.hold(240 - 150 + 30 * i + (i == 10 ? 8 : i == 0 ? -8 : 0), y, 2);
            const double vol = std::string(row) == "bgm" ? g.gl().vol_bgm : g.gl().vol_sfx;
            const double saved = std::string(row) == "bgm" ? g.gl().p_data_map.vol_bgm : g.gl().p_data_map.vol_sfx;
            // Compared exactly, so the volume has to be the same product: 3 * 0.1 is not the same
            // double as 0.3. The lit steps below are worked out from that product too.
            EXPECT_EQ(vol, i * 0.1);
            EXPECT_EQ(saved, vol);
            EXPECT_GE(vol, 0);
            EXPECT_LE(vol, 1);
            for (platform::instance* s : g.all("pause_but_vol")) {
                const auto& b = s->as<core::pause_control_data>();
                if (b.my_type != row) continue;
                // Step 0 has a frame of its own, 2, for a muted row; otherwise a step is lit up to
                // the volume. At step 3, steps 0 to 3 show 1 and 4 to 10 show 0; at step 0, the
                // first shows 2 and the rest 0.
                const double want = b.my_i == 0 && vol == 0 ? 2 : vol >= b.my_i * 0.1 ? 1 : 0;
                EXPECT_EQ(b.image_index, want) << "step " << b.my_i;
            }
        }
    }
    // The music's volume changes only when the game resumes.
    EXPECT_EQ(g.audio_calls("set_volume"), before_set);
    g.tap_and_settle(240, pause_y + 180);
    const auto& calls = g.e.sound()->calls();
    ASSERT_FALSE(calls.empty());
    // Searches from the end, since only the latest volume call tells what the resume set.
    auto last_volume = std::find_if(calls.rbegin(), calls.rend(), [](const auto& c) { return c.call == "set_volume"; });
    ASSERT_NE(last_volume, calls.rend());
    EXPECT_EQ(last_volume->sound, 27);
    EXPECT_EQ(last_volume->volume, 0);
}

TEST(PauseScreen, ControlAndLanguageOptions) {
    save_folder dir("pause_options");
    paused_map g(dir.path);
    g.open();
    // Gives the frame shown by the option of that type, or -1 if there is no such button, which no
    // check below accepts.
    auto frame_of = [&](const std::string& type) {
        for (platform::instance* i : g.all("but_control_option"))
            if (i->as<core::pause_control_data>().my_type == type) return i->image_index;
        return -1.0;
    };
    EXPECT_EQ(frame_of("but"), 1);
    EXPECT_EQ(frame_of("tilt"), 0);
    g.tap_and_settle(240 - 42, pause_y + 5);
    EXPECT_EQ(g.gl().p_data_map.control_option, "tilt");
    EXPECT_EQ(frame_of("tilt"), 1);
    EXPECT_EQ(frame_of("but"), 0);
    EXPECT_EQ(g.plays(6), 1);

    // The labels follow the language from the next frame; the choice is saved at once.
    auto* canvas = new recording_canvas(g.e);
    // The engine owns the canvas from here on; the raw pointer is kept only to read the texts and
    // is good as long as the engine holds this canvas.
    g.e.set_canvas(std::unique_ptr<platform::canvas>(canvas));
    auto shown = [&](const std::string& text) {
        for (const auto& t : canvas->texts)
            if (t.text == text) return true;
        return false;
    };
    g.frames(1);
    EXPECT_TRUE(shown("BGM Volume:"));
    EXPECT_TRUE(shown("GAME PAUSED"));
    g.tap(240, pause_y + 85);
    g.frames(2);
    // Drops the texts of earlier frames. Without this, GAME PAUSED would be found from before the
    // language changed, and the check that it stays in English would prove nothing.
    canvas->clear();
    g.frames(1);
    EXPECT_EQ(g.gl().r_language, "cn");
    EXPECT_TRUE(shown("背景音乐:"));
    EXPECT_TRUE(shown("语言设定:"));
    EXPECT_TRUE(shown("GAME PAUSED"));
    EXPECT_EQ(g.first("but_lang_cn")->image_index, 1);
    // Reads the file back from disk, since the values in memory would not show that a save took
    // place.
    const auto pdm = platform::protected_read(dir.file("pdm.gms"), {});
    ASSERT_TRUE(pdm.has_value());
    EXPECT_EQ(pdm->at("r_language"), "cn");
    EXPECT_EQ(pdm->at("control_option"), "tilt") << "the control option rode along with that save";
}

TEST(PauseScreen, QuitFromTheMapOpensTheTitle) {
    save_folder dir("pause_quit_map");
    paused_map g(dir.path);
    g.open();
    g.tap_and_settle(240, pause_y + 280);
    EXPECT_EQ(g.e.scene(), "rm_title_screen");
    EXPECT_EQ(g.gl().gamepaused, 0);
    for (platform::instance* i : g.e.all_instances()) EXPECT_FALSE(i->frozen()) << i->type->name();
}

TEST(PauseScreen, QuitFromABattleAsksThenSendsTheFallenToTheCabinAndReturnsToTheMap) {
    save_folder dir("pause_quit_battle");
    paused_map g(dir.path);
    std::vector<int> penalised;
    int resets = 0;
    // Both hooks only record their calls, so the test sees who is penalised, in which order, and
    // how often the reset runs.
    core::core_hooks(g.e).life_penalty = [&](platform::engine&, int i) { penalised.push_back(i); };
    core::core_hooks(g.e).after_mission_reset = [&](platform::engine&) { ++resets; };
    auto& crew = g.gl().crew_data_map_list();
    ASSERT_GE(crew.size(), 6u);
    // Three of the crew have fallen; number 2 has not, and serves to show that the others are left
    // alone.
    for (int i : {1, 3, 4}) crew[i]->injured = 1;
    crew[2]->formation_pos = 5;
    // A copy, so that the last checks compare with the values from before the battle.
    const core::crew_record untouched = *crew[2];
    core::room_change_p(g.e, "rm_ba", -1);
    g.frames(2);
    ASSERT_EQ(g.e.scene(), "rm_ba");
    // Read once the battle is running, so that whatever was written on the way in does not count
    // as a save by the quit.
    const std::string saved_before = read_file_text(dir.file("pcd.gms"));
    // The button made by the constructor belonged to the map, so the battle gets one here if it
    // has none.
    g.place_pause_button();
    g.frames(1);
    g.open();
    g.tap_and_settle(240, pause_y + 280);
    // The question is found through the id kept by the exit button; the lookup gives null if no
    // such popup is open.
    auto* ask = g.e.find<core::popup_msg_confirmation_data>(g.first("pause_but_exit")->popup_msg);
    ASSERT_NE(ask, nullptr);
    EXPECT_EQ(ask->my_type, "yesno");
    EXPECT_EQ(ask->my_text, "Quit Mission?");
    EXPECT_EQ(ask->bg_dim, 0);
    EXPECT_EQ(ask->y, pause_y);
    // No: the pause screen stays.
    g.tap_and_settle(240 + 35, pause_y + 135, 2);
    EXPECT_FALSE(core::popup_exists(g.e));
    ASSERT_NE(g.first("pause_controller"), nullptr);
    EXPECT_EQ(g.e.scene(), "rm_ba");
    // Yes: the fallen go to the cabin injured, each with its life penalty.
    g.tap_and_settle(240, pause_y + 280);
    // Yes lies 35 to the left of the popup's centre and No 35 to the right, both 135 below it.
    g.tap_and_settle(240 - 35, pause_y + 135, 2);
    EXPECT_EQ(g.e.scene(), "rm_wm");
    EXPECT_EQ(g.gl().gamepaused, 0);
    // The penalties come once each in crew order, and number 2 is not among them.
    EXPECT_EQ(penalised, (std::vector<int>{1, 3, 4}));
    EXPECT_EQ(resets, 1);
    for (int i : {1, 3, 4}) {
        EXPECT_EQ(crew[i]->injured, -4);
        EXPECT_EQ(crew[i]->cabin_current_feed, 100);
        EXPECT_EQ(crew[i]->formation_pos, -4);
        EXPECT_EQ(crew[i]->injured_record, 1);
    }
    EXPECT_EQ(crew[2]->formation_pos, untouched.formation_pos);
    EXPECT_EQ(crew[2]->cabin_current_feed, untouched.cabin_current_feed);
    EXPECT_EQ(read_file_text(dir.file("pcd.gms")), saved_before) << "nothing is saved by the quit";
}

TEST(PauseScreen, ThePauseButtonDoesNothingOnceTheBattleHasEnded) {
    save_folder dir("pause_game_over");
    paused_map g(dir.path);
    // The flag alone must stop the button, so it is set in the map, where the same tap opens the
    // pause screen in the other tests.
    g.gl().game_over = 1;
    g.open();
    EXPECT_EQ(g.first("pause_controller"), nullptr);
    EXPECT_EQ(g.gl().gamepaused, 0);
}

}  // namespace
