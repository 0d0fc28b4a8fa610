// The egg machine's pieces: the glass case with its panel, the base with its tray, the dial
// and its turn hint, the marquee sign and the discard bins.
#include <cmath>

#include "assets/picture_styles.hpp"

namespace assets {

namespace {

// Paints three nested shapes, each over the last, leaving one pixel of outline and one of rim
// around the face. A side of 4 or less leaves no room for the face.
void rim_round_rect(image& img, int x, int y, int w, int h, int r, colour face, colour rim) {
    img.fill_round_rect(x, y, w, h, r, palette::outline);
    img.fill_round_rect(x + 1, y + 1, w - 2, h - 2, std::max(0, r - 1), rim);
    img.fill_round_rect(x + 2, y + 2, w - 4, h - 4, std::max(0, r - 1), face);
}

// Writes colour 0 over a disc, so it has to run after whatever it should cut through.
void cut_circle(image& img, double cx, double cy, double r) {
    img.fill_where([&](double x, double y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; }, 0);
}

void put_label(style_context& c, image& img, const std::string& text, int cx, int cy, int size, colour fill) {
    if (text.empty()) return;
    // A "script" parameter overrides the guess from the picture's name; "cjk" selects that script
    // and other values mean Latin.
    const label_script script = c.params().has("script")
        ? (c.params().text("script") == "cjk" ? label_script::cjk : label_script::latin)
        : script_of(c.row.name);
    image g = c.labels.render(text, script, size, fill);
    // A render of zero width is dropped before it is outlined or placed.
    if (g.width() == 0) return;
    g.outline(palette::outline, true);
    // Centring uses the image's size as it stands after the outline has been applied.
    img.draw(g, cx - g.width() / 2, cy - g.height() / 2);
}

// The case, its dial hole and chute (the frame's bottom centre stands on the machine's place).
void draw_top(image& img, colour body, colour rim) {
    // The left-hand parts sit at fixed coordinates while the crown, panel and chute stretch with
    // w, so a different width moves only some of the details.
    const int w = img.width(), h = img.height();
    // Glass: the balls behind show through.
    img.fill_round_rect(4, 4, w - 8, 70, 14, palette::outline);
    // Two pixels in from the dark shape on each side, which leaves that much frame around the
    // glass.
    img.fill_round_rect(6, 6, w - 12, 66, 12, with_alpha(palette::ice, 70));
    img.fill_rect(14, 10, 3, 40, with_alpha(palette::white, 150));
    img.fill_rect(20, 10, 2, 24, with_alpha(palette::white, 110));
    // Crown over the glass.
    rim_round_rect(img, 10, 0, w - 20, 8, 3, body, rim);
    img.fill_rect(w / 2 - 6, 2, 12, 3, palette::yellow);
    // The panel with the coin slot, the dial's hole and the chute.
    rim_round_rect(img, 0, 68, w, h - 68, 5, body, rim);
    // A light strip below the panel's top edge and a dark one above its bottom edge give it depth.
    img.fill_rect(3, 71, w - 6, 2, shade(body, 0.35));
    img.fill_rect(3, h - 5, w - 6, 2, shade(body, -0.3));
    rim_round_rect(img, 26, 78, 14, 18, 3, palette::steel, palette::silver);
    img.fill_rect(32, 81, 2, 12, palette::outline);
    img.ring(69, 79, 12, 2, palette::outline);
    img.ring(69, 79, 11, 1, palette::yellow);
    // Cut after both rings, so the opening also clears any ring pixels inside radius 10.
    cut_circle(img, 69, 79, 10);
    img.fill_round_rect(56, 100, w - 56, 24, 4, palette::outline);
    // Clears rows 102 to 121 of a dark box spanning rows 100 to 123, leaving two rows above and
    // below and four columns on the left. Both reach x = w, so the chute is open at the right
    // edge.
    img.fill_rect(60, 102, w - 60, 20, 0);
    for (int x = 8; x < w - 8; x += 10) img.set(x, h - 8, palette::yellow);
}

void draw_bottom(image& img, colour body, colour rim) {
    // The dark inside starts at x = 56, the same column as the chute's box in draw_top, so the two
    // pictures line up when their left edges do.
    const int w = img.width();
    // The dark inside seen through the chute, then the base and the tray.
    img.fill_rect(56, 0, 56, 26, palette::night);
    img.fill_rect(56, 22, 56, 4, shade(palette::night, 0.2));
    // Painted after the dark inside, whose rows 24 and 25 it overlaps; mostly rows 22 and 23 of
    // the lighter strip stay visible.
    rim_round_rect(img, 2, 24, 108, 20, 4, shade(body, -0.2), rim);
    img.fill_rect(10, 40, 10, 4, palette::outline);
    img.fill_rect(92, 40, 10, 4, palette::outline);
    rim_round_rect(img, 100, 24, w - 100, 7, 3, palette::steel, palette::silver);
    // The upright ends at row 30, level with the tray's bottom edge, since 18 + 13 and 24 + 7 both
    // give 31.
    img.fill_rect(w - 6, 18, 5, 13, palette::outline);
    img.fill_rect(w - 5, 19, 3, 11, palette::silver);
}

void draw_dial(image& img, colour body, colour rim) {
    // The width alone sets centre and radius, so the picture is expected to be square. At 24 wide
    // the discs have radii 11, 10 and 8: one pixel of outline, then two of rim.
    const double c = img.width() / 2.0, r = c - 1;
    img.fill_circle(c, c, r, palette::outline);
    img.fill_circle(c, c, r - 1, rim);
    img.fill_circle(c, c, r - 3, body);
    // The grip across the knob, so that its turn shows.
    img.fill_round_rect(static_cast<int>(c) - 3, 2, 6, img.height() - 4, 2, palette::outline);
    img.fill_round_rect(static_cast<int>(c) - 2, 3, 4, img.height() - 6, 1, palette::white);
    // The bar looks the same after half a turn; a red dot at one end only tells the two positions
    // apart.
    img.fill_circle(c, 5, 2, palette::red);
}

void draw_hint(image& img, int f) {
    const double c = img.width() / 2.0;
    // Ring and arrow heads share the frame's colour, orange on even frames and yellow on odd ones,
    // so the hint blinks as a whole.
    img.ring(c, c, c - 2, 2, f % 2 ? palette::yellow : palette::orange);
    // Two arrow heads, clockwise.
    const int n = img.width();
    // The upper head points right and the lower one left. The lower one is placed from the width,
    // so this also expects a square picture.
    img.fill_polygon({{c + 2, 0.0}, {c + 8.0, 4.0}, {c + 2, 8.0}}, f % 2 ? palette::yellow : palette::orange);
    img.fill_polygon({{c - 2, n - 0.0}, {c - 8.0, n - 4.0}, {c - 2, n - 8.0}}, f % 2 ? palette::yellow : palette::orange);
}

void draw_sign(style_context& c, image& img, int f, colour body, colour rim) {
    const int w = img.width(), h = img.height();
    rim_round_rect(img, 0, 0, w, h, 6, body, rim);
    // Marquee lights, alternating between frames.
    int k = 0;
    for (int x = 5; x < w - 4; x += 6, ++k) {
        // The top and bottom rows run in opposite phase: in frame 0 the first top light is dim and
        // the first bottom light is lit, and frame 1 swaps them.
        img.fill_rect(x, 3, 2, 2, (k + f) % 2 ? palette::yellow : shade(palette::gold, -0.4));
        img.fill_rect(x, h - 5, 2, 2, (k + f) % 2 ? shade(palette::gold, -0.4) : palette::yellow);
    }
    // Egg and capsule emblems either side of the words.
    img.fill_circle(11, h / 2.0, 6, palette::outline);
    img.fill_ellipse(11, h / 2.0, 5, 5, palette::white);
    // Paints the upper half of the white ball red; 25 is the square of its radius of 5.
    img.fill_where([&](double x, double y) { return y < h / 2.0 && (x - 11) * (x - 11) + (y - h / 2.0) * (y - h / 2.0) <= 25; }, palette::red);
    img.fill_ellipse(w - 11.0, h / 2.0, 5, 6.5, palette::outline);
    img.fill_ellipse(w - 11.0, h / 2.0, 4, 5.5, palette::cream);
    img.fill_rect(w - 13, h / 2 - 3, 1, 2, palette::white);
    // A label replaces the three eggs in the middle, and the emblems at the sides stay in both
    // cases.
    const std::string label = c.params().text("label");
    if (!label.empty()) {
        put_label(c, img, label, w / 2, h / 2, c.params().number("size", 12), palette::white);
        return;
    }
    // Without words: three eggs in a row, the middle one lit.
    const colour eggs[] = {palette::pink, palette::yellow, palette::sky};
    for (int k = 0; k < 3; ++k) {
        // The eggs sit 16 pixels apart around the centre, and the middle one hops up a pixel on
        // odd frames.
        const double ex = w / 2.0 + (k - 1) * 16, ey = h / 2.0 + (k == 1 && f % 2 ? -1 : 0);
        img.fill_ellipse(ex, ey, 6, 8, palette::outline);
        img.fill_ellipse(ex, ey, 5, 7, eggs[k]);
        img.fill_ellipse(ex - 2, ey - 3, 1.5, 2, palette::white);
    }
}

void draw_bin(style_context& c, image& img, colour body, colour rim) {
    const int w = img.width(), h = img.height();
    const int cx = w / 2;
    // A lidded can over a name plate.
    rim_round_rect(img, cx - 14, 4, 28, 6, 2, body, rim);
    img.fill_rect(cx - 4, 1, 8, 4, palette::outline);
    const std::string label = c.params().text("label");
    // With a label the can ends 18 rows above the bottom to make room for the plate, which starts
    // at h - 17; without one it keeps a margin of 2.
    const int foot = label.empty() ? 2 : 18;
    img.fill_polygon({{cx - 12.0, 11.0}, {cx + 12.0, 11.0}, {cx + 10.0, h - foot * 1.0}, {cx - 10.0, h - foot * 1.0}}, palette::outline);
    // Inset one pixel from the dark shape, which leaves the outline. The can narrows from 22 to 18
    // pixels on its way down.
    img.fill_polygon({{cx - 11.0, 12.0}, {cx + 11.0, 12.0}, {cx + 9.0, h - foot - 1.0}, {cx - 9.0, h - foot - 1.0}}, body);
    // Three ribs that stop three pixels above the bottom of the coloured body: at h = 48 without a
    // label they cover rows 15 to 41 and the body ends at 45.
    for (int x = cx - 6; x <= cx + 6; x += 6) img.fill_rect(x, 15, 2, h - foot - 19, shade(body, -0.3));
    if (label.empty()) return;
    rim_round_rect(img, 2, h - 17, w - 4, 15, 3, palette::crimson, palette::pink);
    put_label(c, img, label, cx, h - 10, c.params().number("size", 10), palette::white);
}

}  // namespace

// Draws the piece named by "kind" into each frame. Only the hint and the sign use the frame
// number, so the other pieces look the same throughout. An unknown kind leaves the frames as they
// were handed in.
void style_machine(style_context& c) {
    const colour body = c.a(palette::red), rim = c.b(palette::pink);
    const std::string kind = c.params().text("kind", "top");
    for (int f = 0; f < c.count(); ++f) {
        image& img = c.frames[f];
        if (kind == "top") draw_top(img, body, rim);
        else if (kind == "bottom") draw_bottom(img, body, rim);
        else if (kind == "dial") draw_dial(img, body, rim);
        else if (kind == "hint") draw_hint(img, f);
        else if (kind == "sign") draw_sign(c, img, f, body, rim);
        else if (kind == "bin") draw_bin(c, img, body, rim);
    }
}

}  // namespace assets
