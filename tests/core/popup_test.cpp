// Popups through the real frame loop and input path: which handler of the creator answers, in
// which frame, the guard that ignores presses while a popup exists, and what a popup draws.
#include <gtest/gtest.h>

#include "core/globals.hpp"
#include "core/input_guard.hpp"
#include "core/popup.hpp"
#include "effects_fixture.hpp"
#include "platform/audio.hpp"
#include "platform/fonts.hpp"

using namespace test;

namespace {

using core::popup_msg_confirmation_data;

// A creator that records its answers: (user handler, frame, whether its popup still existed).
struct answer {
    // User-handler number the probe was called with. The cases below expect 7 after a yes button
    // and 8 after a no button.
    int handler;
    // Engine frame in which the answer came, on the same count that release_on returns, so the two
    // can be subtracted.
    uint64_t frame;
    bool popup_existed;
};

// One game scene with a probe as the popup's creator. The probe's handler keeps a pointer to this
// object and appends to answers, so a scene has to stay where it was built and must not be copied
// or moved while frames run.
struct popup_scene {
    game_scene g;
    std::vector<answer> answers;
    platform::instance* creator = nullptr;
    explicit popup_scene(const std::string& name, bool answers_popups = true) : g(name) {
        auto& p = add_probe(g.e, "popup_creator");
        // With answers_popups false the probe gets no user handler at all, which is how the tests
        // model a creator that cannot answer. The answers list then stays empty whatever is
        // pressed.
        if (answers_popups)
            p.on_user = [this](platform::engine& e, platform::instance&, int n) {
                answers.push_back({n, e.frame(), core::popup_exists(e)});
            };
        creator = &g.e.create("popup_creator", 0, 0);
        // The popup takes its depth from this value: 100 - 1000 = -900 for the popup, and 10 less,
        // -910, for its buttons.
        creator->depth = 100;
        // Let the curtain go, so that nothing but the popup lies on the screen.
        g.frames(20);
    }
    // Opens a popup at the fixed point (240, 300) and finds it again through the id left in the
    // creator's popup_msg. The reference refers to the live instance, so a test that runs frames
    // until the popup closes copies the ids it needs first.
    popup_msg_confirmation_data& open(const std::string& kind, double bg_dim = 1, double arrow = 0, double beacon = 0,
                                      const std::string& text = "Question?") {
        core::pop_notificaton(g.e, *creator, 240, 300, kind, bg_dim, arrow, beacon, text);
        return *g.e.find<popup_msg_confirmation_data>(creator->popup_msg);
    }
    // Releases on a button of the popup; returns the frame of the release.
    uint64_t release_on(platform::instance_id button) {
        // The button must still exist, since the result of get is dereferenced unchecked. Pointer
        // edges are taken one per frame, so the tap needs two frames: the press in the first and
        // the release in the second, whose number is returned.
        const platform::instance& b = *g.e.get(button);
        g.tap(b.x, b.y);
        g.frames(2);
        return g.e.frame();
    }
};

// Expected buttons for one kind. The offsets are relative to the popup's own position: with the
// popup at (240, 300), a yesno popup has yes at (205, 435) and no at (275, 435), while a single
// button sits centred at x = 240.
struct kind_case {
    const char* kind;
    bool yes_button, no_button;
    double yes_dx, no_dx, button_dy;
};

TEST(Popup, ButtonsOfEachKind) {
    const kind_case cases[] = {
        {"yes", true, false, 0, 0, 135},
        {"no", false, true, 0, 0, 135},
        {"yesno", true, true, -35, 35, 135},
        {"yesno_cautious", true, true, -35, 35, 135},
    };
    for (const kind_case& c : cases) {
        SCOPED_TRACE(c.kind);
        popup_scene s("popup_kinds");
        // Opened with bg_dim 0 instead of the default 1, so that the check on p.bg_dim below shows
        // the argument being stored and not a default.
        popup_msg_confirmation_data& p = s.open(c.kind, 0);
        EXPECT_EQ(p.depth, 100 - 1000);
        EXPECT_EQ(p.my_creator, s.creator->id);
        EXPECT_EQ(p.image_xscale, 2);
        EXPECT_EQ(p.cautious_sign, c.kind == std::string("yesno_cautious") ? 1 : 0);
        EXPECT_EQ(p.bg_dim, 0);
        EXPECT_EQ(s.g.e.exists(p.my_but_y), c.yes_button);
        EXPECT_EQ(s.g.e.exists(p.my_but_n), c.no_button);
        // Both ids go through the same checks. An id without an instance yields null from get and
        // is skipped, which hides nothing because the presence of each button was compared just
        // above.
        for (const auto& [id, dx] : {std::pair{p.my_but_y, c.yes_dx}, std::pair{p.my_but_n, c.no_dx}}) {
            const platform::instance* b = s.g.e.get(id);
            if (!b) continue;
            EXPECT_EQ(b->x, 240 + dx);
            EXPECT_EQ(b->y, 300 + c.button_dy);
            EXPECT_EQ(b->depth, p.depth - 10);
            EXPECT_EQ(b->my_creator, p.id);
            EXPECT_TRUE(b->type->is_a(s.g.e.types.find("popup_msg_parent")));
        }
    }
}

// The unlock call takes no dim argument, yet the popup must come out with bg_dim 1. Its only
// button lies 150 below the popup's y, at 477, where the other kinds use 135.
TEST(Popup, UnlockPopupIsDimmedWithOneYesButtonLower) {
    popup_scene s("popup_unlock");
    core::pop_notification_unlock(s.g.e, *s.creator, 240, 327, s.g.e.sprites.find_number(723), 0, 45, 1, 0.1,
                                  "New puzzle piece acquired.");
    auto& p = *s.g.e.find<popup_msg_confirmation_data>(s.creator->popup_msg);
    EXPECT_EQ(p.my_type, "msg_unlock");
    EXPECT_EQ(p.bg_dim, 1);
    EXPECT_FALSE(s.g.e.exists(p.my_but_n));
    const platform::instance* yes = s.g.e.get(p.my_but_y);
    ASSERT_NE(yes, nullptr);
    EXPECT_EQ(yes->x, 240);
    EXPECT_EQ(yes->y, 327 + 150);
    EXPECT_EQ(p.unlock_spr_dy, 45);
}

struct answer_case {
    const char* kind;
    bool press_yes;  // which button is released
    int handler;
    // Sound number the released button has to play: 2 for yes and 6 for no, whatever the kind of
    // popup.
    int sound;
};

// Release in frame F: the creator answers in F + 1 while the popup still exists, and the popup
// with its buttons is gone in F + 2.
TEST(Popup, EachKindAnswersTheRightHandlerInTheFrameAfterTheRelease) {
    const answer_case cases[] = {
        {"yes", true, 7, 2},         {"no", false, 8, 6},         {"yesno", true, 7, 2},
        {"yesno", false, 8, 6},      {"yesno_cautious", true, 7, 2}, {"yesno_cautious", false, 8, 6},
        {"msg_unlock", true, 7, 2},
    };
    for (const answer_case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + (c.press_yes ? " yes" : " no"));
        popup_scene s("popup_answer");
        popup_msg_confirmation_data* p;
        if (c.kind == std::string("msg_unlock")) {
            core::pop_notification_unlock(s.g.e, *s.creator, 240, 327, s.g.e.sprites.find_number(723), 0, 45, 1,
                                          0.1, "New puzzle piece acquired.");
            p = s.g.e.find<popup_msg_confirmation_data>(s.creator->popup_msg);
        } else {
            p = &s.open(c.kind);
        }
        // The ids are copied while the popup is alive, because p points into an instance that is
        // destroyed two frames after the release. The later checks use only these copies.
        const platform::instance_id popup = p->id, yes = p->my_but_y, no = p->my_but_n;
        const platform::instance_id button = c.press_yes ? yes : no;
        // Marks the end of the sound log, so that sounds played while the scene and the popup were
        // set up cannot pass for the button's.
        const size_t calls_before = s.g.e.sound()->calls().size();
        const uint64_t release = s.release_on(button);
        // The button's sound at the release, nothing else yet.
        bool sound_played = false;
        for (size_t k = calls_before; k < s.g.e.sound()->calls().size(); ++k) {
            const auto& call = s.g.e.sound()->calls()[k];
            // The frame is compared too: a right sound one frame late, together with the answer,
            // would fail.
            if (call.call == "play" && call.sound == c.sound && call.frame == release) sound_played = true;
        }
        EXPECT_TRUE(sound_played);
        EXPECT_TRUE(s.answers.empty());
        s.g.frames(1);
        ASSERT_EQ(s.answers.size(), 1u);
        EXPECT_EQ(s.answers[0].handler, c.handler);
        EXPECT_EQ(s.answers[0].frame, release + 1);
        EXPECT_TRUE(s.answers[0].popup_existed);
        EXPECT_TRUE(s.g.e.exists(popup));
        s.g.frames(1);
        EXPECT_FALSE(s.g.e.exists(popup));
        EXPECT_FALSE(s.g.e.exists(yes));
        EXPECT_FALSE(s.g.e.exists(no));
        EXPECT_FALSE(core::popup_exists(s.g.e));
        // Five more frames with nothing pressed show that the answer is not repeated once the
        // popup is gone.
        s.g.frames(5);
        EXPECT_EQ(s.answers.size(), 1u);
    }
}

// Closing must not depend on an answer being taken. The creator has no handler here, and after the
// same two frames the popup is gone while the creator itself lives on.
TEST(Popup, ACreatorWithoutTheHandlerIsSimplyClosed) {
    for (const char* kind : {"yes", "no", "msg_unlock"}) {
        SCOPED_TRACE(kind);
        popup_scene s("popup_no_handler", false);
        popup_msg_confirmation_data* p;
        if (kind == std::string("msg_unlock")) {
            core::pop_notification_unlock(s.g.e, *s.creator, 240, 327, s.g.e.sprites.find_number(723), 0, 45, 1,
                                          0.1, "New puzzle piece acquired.");
            p = s.g.e.find<popup_msg_confirmation_data>(s.creator->popup_msg);
        } else {
            p = &s.open(kind);
        }
        const platform::instance_id popup = p->id;
        // Takes the yes button where there is one. The kind "no" leaves my_but_y at none, so there
        // the no button is released instead.
        s.release_on(p->my_but_y != platform::none ? p->my_but_y : p->my_but_n);
        s.g.frames(2);
        EXPECT_FALSE(s.g.e.exists(popup));
        EXPECT_TRUE(s.g.e.exists(s.creator->id));
    }
}

TEST(Popup, AGoneCreatorGetsNoAnswerAndThePopupStillCloses) {
    popup_scene s("popup_creator_gone");
    popup_msg_confirmation_data& p = s.open("yesno");
    const platform::instance_id popup = p.id, yes = p.my_but_y;
    // The creator goes after the popup is open but before the release, so the popup is left with
    // an id that finds nothing. From here on s.creator must not be used, and the test works with
    // the copied ids.
    s.g.e.destroy(*s.creator);
    s.release_on(yes);
    s.g.frames(2);
    EXPECT_TRUE(s.answers.empty());
    EXPECT_FALSE(s.g.e.exists(popup));
}

// A guarded control pressed in the frame in which the creator answers does nothing; a frame
// later, with the popup gone, it reacts.
TEST(Popup, AGuardedPressInTheAnswerFrameIsIgnored) {
    popup_scene s("popup_guard");
    std::vector<uint64_t> reacted;
    auto& control = add_probe(s.g.e, "guarded_control");
    // The probe asks the guard itself at the moment of the press and records the frame only if
    // input is free. The control stands at (100, 600), away from the yes button at (240, 435), so
    // neither press can hit the popup.
    control.on_press = [&](platform::engine& e, platform::instance&) {
        if (!core::input_blocked(e)) reacted.push_back(e.frame());
    };
    platform::instance& c = s.g.e.create("guarded_control", 100, 600);
    c.sprite_index = s.g.e.sprites.find("spr_popup_msg_confirmation_but_y");
    popup_msg_confirmation_data& p = s.open("yes");
    const uint64_t release = s.release_on(p.my_but_y);
    s.g.e.push_pointer(platform::pointer_edge::press, 100, 600);  // in the answer frame
    s.g.frames(1);
    ASSERT_EQ(s.answers.size(), 1u);
    EXPECT_EQ(s.answers[0].frame, release + 1);
    s.g.e.push_pointer(platform::pointer_edge::release, 100, 600);
    s.g.e.push_pointer(platform::pointer_edge::press, 100, 600);  // the popup goes in this frame
    // Two queued edges need two frames. With the popup's release in frame F, the ignored press
    // falls in F + 1, the pointer's release in F + 2 as the popup goes, and the second press in F
    // + 3, the one frame expected in reacted.
    s.g.frames(2);
    ASSERT_EQ(reacted.size(), 1u);
    EXPECT_EQ(reacted[0], release + 3);
}

TEST(Popup, AStoryControllerBlocksInputToo) {
    popup_scene s("popup_story");
    EXPECT_FALSE(core::input_blocked(s.g.e));
    // The type is registered only if the game has not done so already, so the test works with
    // either the real controller or a probe.
    if (!s.g.e.types.find("sc_story_controller")) add_probe(s.g.e, "sc_story_controller");
    platform::instance& story = s.g.e.create("sc_story_controller", 0, 0);
    EXPECT_TRUE(core::input_blocked(s.g.e));
    // The guard has two separate causes: input is blocked here although no popup exists, so
    // input_blocked cannot be replaced by popup_exists.
    EXPECT_FALSE(core::popup_exists(s.g.e));
    s.g.e.destroy(story);
    EXPECT_FALSE(core::input_blocked(s.g.e));
}

// A popup answers once: a second release, on the same button or the other one, does nothing.
TEST(Popup, APopupAnsweredOnceIgnoresASecondRelease) {
    for (const bool same_button : {true, false}) {
        SCOPED_TRACE(same_button);
        popup_scene s("popup_once");
        popup_msg_confirmation_data& p = s.open("yesno");
        const platform::instance& yes = *s.g.e.get(p.my_but_y);
        const platform::instance& no = *s.g.e.get(p.my_but_n);
        // Only x has to change for the second click, since both buttons of a yesno popup share one
        // y: 205 for yes again, 275 for no.
        const double second_x = same_button ? yes.x : no.x;
        s.g.e.push_pointer(platform::pointer_edge::press, yes.x, yes.y);
        s.g.e.push_pointer(platform::pointer_edge::release, yes.x, yes.y);
        s.g.e.push_pointer(platform::pointer_edge::press, second_x, yes.y);
        s.g.e.push_pointer(platform::pointer_edge::release, second_x, yes.y);
        const size_t calls_before = s.g.e.sound()->calls().size();
        // Four queued edges use four frames. If the first release falls in F, the second press
        // comes in F + 1, while the popup still exists, and the second release in F + 2, as it
        // goes. The two frames left over would show a late second answer.
        s.g.frames(6);
        ASSERT_EQ(s.answers.size(), 1u);
        EXPECT_EQ(s.answers[0].handler, 7);
        int button_sounds = 0;
        for (size_t k = calls_before; k < s.g.e.sound()->calls().size(); ++k) {
            const auto& call = s.g.e.sound()->calls()[k];
            // Counts the sounds of both buttons, so a second release that was accepted would be
            // noticed whichever button it hit.
            if (call.call == "play" && (call.sound == 2 || call.sound == 6)) ++button_sounds;
        }
        EXPECT_EQ(button_sounds, 1);
        EXPECT_FALSE(core::popup_exists(s.g.e));
    }
}

// A creator that opens a new popup in its answer has both for one frame; only the old one goes.
TEST(Popup, ANewPopupOpenedInTheAnswerStays) {
    // The scene's own creator stays idle here; chain_creator opens both popups and answers the
    // first.
    popup_scene s("popup_chain", false);
    auto& opener = add_probe(s.g.e, "chain_creator");
    int opened = 0;
    opener.on_user = [&](platform::engine& e, platform::instance& self, int n) {
        // The counter lets only the first yes answer open a popup, so a repeated answer could not
        // add a third one and blur the counts below.
        if (n == 7 && opened++ == 0) core::pop_notificaton(e, self, 240, 300, "no", 1, 0, 0, "Done.");
    };
    platform::instance& creator = s.g.e.create("chain_creator", 0, 0);
    core::pop_notificaton(s.g.e, creator, 240, 300, "yes", 1, 0, 0, "First?");
    const platform::instance_id first = creator.popup_msg;
    s.release_on(s.g.e.find<popup_msg_confirmation_data>(first)->my_but_y);
    s.g.frames(1);
    // The answer frame is the overlap: the old popup has answered but is not yet gone, and
    // popup_msg already names the new one. Closing therefore has to remove the popup that
    // answered, not the one its creator points to.
    EXPECT_EQ(s.g.e.count("popup_msg_confirmation"), 2);
    const platform::instance_id second = creator.popup_msg;
    EXPECT_NE(second, first);
    s.g.frames(1);
    EXPECT_FALSE(s.g.e.exists(first));
    EXPECT_TRUE(s.g.e.exists(second));
    // The buttons show which popup went: the yes button left with the first, and the no button of
    // the second remains.
    EXPECT_EQ(s.g.e.count("popup_msg_confirmation_but_n"), 1);
    EXPECT_EQ(s.g.e.count("popup_msg_confirmation_but_y"), 0);
}

// The numbers are handed to the popup as they are; the flags say what must then appear on the
// canvas. Both 0 and -1 mean off.
struct draw_case {
    const char* kind;
    double bg_dim, arrow, beacon;
    bool dimmed, arrow_drawn, beacon_drawn, caution_drawn;
};

TEST(Popup, DrawsDimArrowBeaconAndCautionOnlyWhenAskedFor) {
    const draw_case cases[] = {
        {"yesno", 1, 0, 0, true, false, false, false},
        {"yesno", -1, -1, -1, false, false, false, false},  // -1 is off
        {"no", 0, 1, 1, false, true, true, false},           // the world-map bubble
        {"yesno_cautious", 1, 0, 0, true, false, false, true},
    };
    for (const draw_case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(c.bg_dim));
        popup_scene s("popup_draw");
        recording_canvas rec(s.g.e);
        s.g.e.set_canvas(&rec);
        popup_msg_confirmation_data& p = s.open(c.kind, c.bg_dim, c.arrow, c.beacon, "Enemy Lv.12#Commence?");
        // Drops whatever was recorded during the opening, so the exact counts below cover the
        // single frame that follows.
        rec.clear();
        s.g.frames(1);
        const double h = s.g.e.sprites.get(p.sprite_index)->height * 2;
        EXPECT_EQ(h, 168);
        // Each picture must be found first. With a failed lookup, the checks that something is not
        // drawn would pass without proving anything.
        for (const char* pic : {"spr_popup_bubble_arrow", "spr_beacon", "spr_popup_caution", "spr_efx_ray_glow"})
            ASSERT_GE(s.g.sprite(pic), 0) << pic;
        bool dimmed = false;
        // The dim is recognised by its exact rectangle: black at 0.7 from y = 53 to the bottom,
        // which leaves the top 53 pixels of the screen undimmed.
        for (const auto& r : rec.rects)
            if (r.c == platform::colour::black() && r.alpha == 0.7 && r.x1 == 0 && r.y1 == 53 && r.x2 == 480 &&
                r.y2 == 800)
                dimmed = true;
        EXPECT_EQ(dimmed, c.dimmed);
        const auto arrow = rec.of(s.g.sprite("spr_popup_bubble_arrow"));
        ASSERT_EQ(arrow.size(), c.arrow_drawn ? 1u : 0u);
        if (c.arrow_drawn) {
            // The arrow hangs from the lower edge of the box, 300 + 168 = 468, and the beacon lies
            // 36 below that, at 504.
            EXPECT_EQ(arrow[0].y, 300 + h);
            EXPECT_EQ(arrow[0].xscale, 2);
        }
        const auto beacon = rec.of(s.g.sprite("spr_beacon"));
        ASSERT_EQ(beacon.size(), c.beacon_drawn ? 1u : 0u);
        if (c.beacon_drawn) {
            EXPECT_EQ(beacon[0].y, 300 + h + 36);
            // The index has already moved by 0.4 in the first drawn frame, so the animation
            // advances before the beacon is drawn.
            EXPECT_DOUBLE_EQ(beacon[0].image_index, 0.4);
        }
        const auto caution = rec.of(s.g.sprite("spr_popup_caution"));
        ASSERT_EQ(caution.size(), c.caution_drawn ? 1u : 0u);
        if (c.caution_drawn) {
            EXPECT_EQ(caution[0].x, 200);
            EXPECT_EQ(caution[0].y, 327);
        }
        // The text: white, centred both ways at y + 50, wrapped at 245 with lines 20 apart.
        const recording_canvas::text_call* text = nullptr;
        bool danger = false;
        for (const auto& t : rec.texts) {
            if (t.text == "Enemy Lv.12#Commence?") text = &t;
            if (t.text == "DANGER") {
                danger = true;
                EXPECT_EQ(t.x, 260);
                EXPECT_EQ(t.y, 327);
                EXPECT_EQ(t.st.font, platform::fonts(s.g.e).find("font_g9k_12"));
            }
        }
        EXPECT_EQ(danger, c.caution_drawn);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->x, 240);
        EXPECT_EQ(text->y, 350);
        EXPECT_EQ(text->st.wrap_width, 245);
        EXPECT_EQ(text->st.line_sep, 20);
        EXPECT_EQ(text->st.h, platform::halign::center);
        EXPECT_EQ(text->st.v, platform::valign::middle);
        EXPECT_EQ(text->st.font, core::g(s.g.e).lang_font);
        EXPECT_EQ(text->st.col, platform::colour::white());
        // The engine keeps the pointer to the canvas, and rec is destroyed before the scene
        // because it was declared later. Detaching it here keeps the engine from holding a dead
        // canvas.
        s.g.e.set_canvas(nullptr);
    }
}

TEST(Popup, UnlockPopupDrawsTurningRaysAndItsAnimatedPicture) {
    popup_scene s("popup_unlock_draw");
    recording_canvas rec(s.g.e);
    s.g.e.set_canvas(&rec);
    const int piece = s.g.e.sprites.find_number(723);
    core::pop_notification_unlock(s.g.e, *s.creator, 240, 327, piece, 10, 45, 1.5, 0.25, "New puzzle piece acquired.");
    rec.clear();
    s.g.frames(5);  // the rays turn every 5 frames from the opening
    const auto rays = rec.of(s.g.sprite("spr_efx_ray_glow"));
    ASSERT_EQ(rays.size(), 5u);
    EXPECT_EQ(rays[0].angle, 0);
    // Four frames pass at the starting angle and the fifth shows the first turn, a step of 22.5
    // degrees.
    EXPECT_EQ(rays[4].angle, 22.5);
    EXPECT_EQ(rays[0].y, 327 + 45);
    EXPECT_EQ(rays[0].xscale, 3);
    const auto pic = rec.of(piece);
    ASSERT_EQ(pic.size(), 5u);
    EXPECT_DOUBLE_EQ(pic[0].image_index, 0.25);
    // The picture index grows by the speed passed in, before each drawing: 0.25 in the first frame
    // and 5 * 0.25 = 1.25 in the fifth. The position is the popup's plus the offsets given, 240 +
    // 10 and 327 + 45.
    EXPECT_DOUBLE_EQ(pic[4].image_index, 1.25);
    EXPECT_EQ(pic[0].x, 250);
    EXPECT_EQ(pic[0].y, 372);
    EXPECT_EQ(pic[0].xscale, 1.5);
    bool text_found = false;
    for (const auto& t : rec.texts)
        if (t.text == "New puzzle piece acquired.") {
            text_found = true;
            EXPECT_EQ(t.y, 327 + 105);
            EXPECT_LT(t.st.wrap_width, 0);  // not wrapped
        }
    EXPECT_TRUE(text_found);
    s.g.e.set_canvas(nullptr);
}

// Drawn by depth: the dim under the buttons, the popup over its creator.
TEST(Popup, ButtonsAreDrawnOverTheDimmedPopup) {
    popup_scene s("popup_order");
    recording_canvas rec(s.g.e);
    s.g.e.set_canvas(&rec);
    s.open("yesno");
    rec.clear();
    s.g.frames(1);
    const int box = s.g.sprite("spr_popup_msg_confirmation"), yes = s.g.sprite("spr_popup_msg_confirmation_but_y");
    // Positions in the list of drawn sprites, where a later entry covers an earlier one. The -1
    // marks a sprite not drawn, and the box is checked for that first, so the comparison also
    // proves that the button was drawn.
    int box_at = -1, yes_at = -1;
    for (size_t k = 0; k < rec.sprites.size(); ++k) {
        if (rec.sprites[k].spr == box) box_at = int(k);
        if (rec.sprites[k].spr == yes) yes_at = int(k);
    }
    ASSERT_GE(box_at, 0);
    EXPECT_GT(yes_at, box_at);
    s.g.e.set_canvas(nullptr);
}

}  // namespace
