// The gold and turn bar, the news mark and the pointing hand.
#include <gtest/gtest.h>

#include <cmath>

#include "core/globals.hpp"
#include "core/hud_counter_gold.hpp"
#include "effects_fixture.hpp"
#include "platform/fonts.hpp"

using namespace test;

namespace {

// What the bar's two grey boxes measured in a recording; -1 means that the box was not drawn.
struct bar_boxes {
    double left_w = -1, right_x = -1;
};

// Tells the boxes apart by the screen edge they touch: the left one starts at x 0, the right one
// ends at x 480. A later match replaces an earlier one, so a recording of several frames gives the
// last frame's sizes.
bar_boxes boxes(const recording_canvas& rec) {
    bar_boxes b;
    for (const auto& r : rec.rects) {
        if (!(r.c == platform::colour{64, 64, 64}) || r.alpha != 0.7) continue;
        if (r.x1 == 0)
            b.left_w = r.x2 - r.x1;
        else if (r.x2 == 480)
            b.right_x = r.x1;
    }
    return b;
}

TEST(GoldBar, ShowsGoldAndTurnAtTheViewTop) {
    game_scene g("hud_bar");
    recording_canvas rec(g.e);
    g.e.set_canvas(&rec);
    core::g(g.e).p_data_map.gold = 55;
    core::g(g.e).p_data_map.calendar = 3;
    auto& bar = g.e.create("ui_counter_gold", 0, 0).as<core::ui_counter_gold_data>();
    // The texts are already made at creation, so gold and calendar have to be set before the bar
    // is created.
    EXPECT_EQ(bar.str_gold_num, "55");
    EXPECT_EQ(bar.str_calendar_num, "Turn 3");
    rec.clear();
    g.frames(1);
    EXPECT_EQ(bar.x, 0);
    EXPECT_EQ(bar.y, 53);
    platform::text_style st;
    // Must be the font the bar draws with, as the expected widths are measured with it.
    st.font = platform::fonts(g.e).find("font_g9k_12");
    const bar_boxes b = boxes(rec);
    // A box is its text plus 40: the text starts 28 in, after the icon at 18, which leaves 12
    // behind it. The right box is laid out the same way from its own left edge, 480 - right_w.
    EXPECT_DOUBLE_EQ(b.left_w, rec.text_width("55", st) + 40);
    const double right_w = rec.text_width("Turn 3", st) + 40;
    EXPECT_DOUBLE_EQ(b.right_x, 480 - right_w);
    for (const auto& r : rec.rects) {
        // The bar is 20 high from the view's top at 53, so icons and middle-aligned text sit at
        // 63.
        EXPECT_EQ(r.y1, 53);
        EXPECT_EQ(r.y2, 73);
    }
    const auto coin = rec.of(g.sprite("spr_icon_coin16"));
    const auto cal = rec.of(g.sprite("spr_icon_calendar16"));
    ASSERT_EQ(coin.size(), 1u);
    ASSERT_EQ(cal.size(), 1u);
    EXPECT_EQ(coin[0].x, 18);
    EXPECT_EQ(coin[0].y, 63);
    EXPECT_DOUBLE_EQ(cal[0].x, 480 - right_w + 18);
    ASSERT_EQ(rec.texts.size(), 2u);
    EXPECT_EQ(rec.texts[0].x, 28);
    EXPECT_EQ(rec.texts[0].y, 63);
    EXPECT_EQ(rec.texts[0].st.v, platform::valign::middle);
    EXPECT_EQ(rec.texts[0].st.font, st.font);
    EXPECT_DOUBLE_EQ(rec.texts[1].x, 480 - right_w + 28);
    g.e.set_canvas(nullptr);
}

// Gold rising from two to four digits widens the left box by two digits within 15 frames.
TEST(GoldBar, WidensWithinFifteenFramesOfAChange) {
    game_scene g("hud_widen");
    recording_canvas rec(g.e);
    g.e.set_canvas(&rec);
    core::g(g.e).p_data_map.gold = 55;
    g.e.create("ui_counter_gold", 0, 0);
    g.frames(3);
    rec.clear();
    g.frames(1);
    const double narrow = boxes(rec).left_w;
    core::g(g.e).p_data_map.gold = 5555;
    int frames_until_wide = 0;
    double wide = narrow;
    // Stops at the first change of width; the limit of 40 frames makes a bar that does not react
    // fail the test instead of hanging it.
    while (wide == narrow && frames_until_wide < 40) {
        rec.clear();
        g.frames(1);
        ++frames_until_wide;
        wide = boxes(rec).left_w;
    }
    EXPECT_LE(frames_until_wide, 15);
    platform::text_style st;
    st.font = platform::fonts(g.e).find("font_g9k_12");
    // The first changed width is already the full one, so the box jumps to its new size and does
    // not grow step by step.
    EXPECT_DOUBLE_EQ(wide - narrow, rec.text_width("5555", st) - rec.text_width("55", st));
    // Guards against a font that measures both texts alike, where the equality above would say
    // little.
    EXPECT_GT(wide - narrow, 10);
    g.e.set_canvas(nullptr);
}

TEST(NewsMark, IsAnAnimatedExclamation) {
    game_scene g("hud_news");
    platform::instance& n = g.e.create("notification_exclaimation", 10, 10);
    EXPECT_EQ(n.sprite_index, g.sprite("spr_notification_exclaimation"));
    EXPECT_EQ(n.image_speed, 0.1);
}

// Where a hand is created, then the place, scale and angle it must be drawn with.
struct hand_case {
    double x, y;
    double drawn_x, drawn_y, scale, angle;
};

// Outside the view the hand stands on the view's edge at scale 2, turned by the direction from the
// scene's centre (240, 427) to its place plus 90 degrees; inside it draws itself at scale 3.
TEST(HandCursor, OutsideTheViewItIsClampedSmallerAndTurned) {
    // The view is 747 high and starts at 53, so its lower edge is 800. Angles run anticlockwise
    // with 0 to the right: a hand at (-60, 427) lies at 180 from the centre and is turned 180 + 90
    // = 270, while one straight below lies at 270 and comes round to 0.
    const double bottom = 53 + 747;
    const hand_case cases[] = {
        {240, 900, 240, bottom, 2, 0},  // below: pointing down
        {240, 10, 240, 53, 2, 180},     // above: pointing up
        {-60, 427, 0, 427, 2, 270},     // left of the view
        {600, 427, 480, 427, 2, 90},    // right of it
        {300, 400, 300, 400, 3, 0},     // inside
    };
    for (const hand_case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        // Each case boots its own game, so exactly one hand exists when the draw calls are
        // counted.
        game_scene g("hud_hand");
        recording_canvas rec(g.e);
        g.e.set_canvas(&rec);
        platform::instance& h = g.e.create("hand_cursor", c.x, c.y);
        // The instance is created at scale 3; the 2 seen outside the view is checked on the draw
        // call below.
        EXPECT_EQ(h.image_xscale, 3);
        EXPECT_EQ(h.image_speed, 0.1);
        rec.clear();
        g.frames(1);
        const auto calls = rec.of(g.sprite("spr_hand_cursor"));
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_DOUBLE_EQ(calls[0].x, c.drawn_x);
        EXPECT_DOUBLE_EQ(calls[0].y, c.drawn_y);
        EXPECT_EQ(calls[0].xscale, c.scale);
        EXPECT_EQ(calls[0].yscale, c.scale);
        EXPECT_NEAR(calls[0].angle, c.angle, 1e-9);
        EXPECT_DOUBLE_EQ(calls[0].image_index, h.image_index);
        g.e.set_canvas(nullptr);
    }
}

}  // namespace
