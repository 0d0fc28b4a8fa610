// Story pictures: scene backgrounds (240 × 165, drawn at scale 2 above the dialogue box),
// speaker busts for the box and small standing figures for the stage.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "assets/picture_styles.hpp"

namespace assets {

namespace {

// Angles in this code are in radians and measured in picture space, where y grows downward, so pi
// to 2 * pi is the upper half of a circle.
constexpr double pi = 3.14159265358979323846;

// Flat shape on its own layer, bevelled by its own ramp and outlined, then laid on `dst`.
void lay(image& dst, image& layer, colour base) {
    // An empty layer has no ink and is skipped. Callers can therefore paint on a layer as large as
    // the picture, in scene coordinates, and only the inked part is processed here.
    const image::box b = layer.ink_bounds();
    if (b.w == 0) return;
    // The crop keeps one clear pixel on each side because the outline is drawn around the shape
    // and needs room. The same -1 offset is used when the piece is drawn back, so the shape itself
    // doesn't move.
    image piece = layer.crop(b.x - 1, b.y - 1, b.w + 2, b.h + 2);
    piece.shade_bevel(base, make_ramp(base));
    piece.outline(palette::outline);
    dst.draw(piece, b.x - 1, b.y - 1);
}

// Sky in stepped bands from `top` to `bottom` between rows y0 and y1, dithered at the seams.
void banded_sky(image& img, int y0, int y1, colour top, colour bottom, int bands) {
    for (int y = y0; y < y1; ++y) {
        // t counts bands from 0 at y0 to just under `bands` at the last row. With rows 0 to 120
        // and 6 bands, a band is 20 rows high and t is 1.0 at row 20.
        const double t = static_cast<double>(y - y0) / std::max(1, y1 - y0) * bands;
        for (int x = 0; x < img.width(); ++x) {
            // Neighbouring pixels get an opposite nudge of 0.22 of a band, which makes the
            // checkerboard at a seam. With 20-row bands, rows 16 to 24 mix both colours around the
            // seam at row 20.
            const double q = t + (((x + y) & 1) ? 0.22 : -0.22);
            // The cast drops the fraction toward zero, so the slightly negative q of the first
            // rows still gives band 0. The clamp is needed at the other end, where the nudge can
            // push q up to `bands`.
            const int band = std::clamp(static_cast<int>(q), 0, bands - 1);
            // Dividing by bands - 1 makes the last band exactly `bottom`. The max keeps a single
            // band from dividing by zero and leaves it at `top`.
            img.set(x, y, mix(top, bottom, static_cast<double>(band) / std::max(1, bands - 1)));
        }
    }
}

// x1 and y1 are exclusive. A star takes two draws from r, so a different `count` also changes what
// a painter draws from r afterwards, such as the camouflage in bg_fortress.
void star_field(image& img, picture_random& r, int count, int x0, int y0, int x1, int y1) {
    for (int i = 0; i < count; ++i) {
        const int x = r.range(x0, x1 - 1), y = r.range(y0, y1 - 1);
        // Stars 0, 9, 18 and so on get four half-clear arms, which reach one pixel outside the
        // given rectangle when the star sits on its edge.
        const bool big = i % 9 == 0;
        img.set(x, y, i % 4 ? palette::silver : palette::white);
        if (big) {
            img.set(x - 1, y, with_alpha(palette::silver, 150));
            img.set(x + 1, y, with_alpha(palette::silver, 150));
            img.set(x, y - 1, with_alpha(palette::silver, 150));
            img.set(x, y + 1, with_alpha(palette::silver, 150));
        }
    }
}

// A hot, ringed sun disc with a flickering corona.
void hot_sun(image& img, double cx, double cy, double r, int frame) {
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            // d is the distance in sun radii, measured from the pixel's centre, so the thresholds
            // below work for a disc of 16 pixels as well as for one of 110.
            const double dx = x + 0.5 - cx, dy = y + 0.5 - cy, d = std::hypot(dx, dy) / r;
            if (d > 1.6) continue;
            const double a = std::atan2(dy, dx);
            // The rim is the sum of two waves with 7 and 13 peaks. Whole numbers let the pattern
            // join up where atan2 jumps from pi to -pi. The frame terms have opposite signs, so
            // the waves travel against each other and the corona flickers instead of just turning.
            const double edge = 1.0 + 0.12 * std::sin(a * 7 + frame * 0.8) + 0.07 * std::sin(a * 13 + 2 - frame * 0.5);
            const double dither = ((x + y) & 1) ? 0.03 : -0.03;
            // The edge lies between 0.81 and 1.19. Where it falls below 1.0 no orange is drawn,
            // because the gold test has already taken those pixels. The red glow ends at 1.44 at
            // the most, so the cut at 1.6 loses nothing.
            const double q = d + dither;
            if (q < 0.55) img.set(x, y, palette::white);
            else if (q < 0.78) img.set(x, y, palette::cream);
            else if (q < 0.93) img.set(x, y, palette::yellow);
            else if (q < 1.0) img.set(x, y, palette::gold);
            else if (q < edge) img.set(x, y, palette::orange);
            else if (q < edge + 0.25) img.blend(x, y, with_alpha(palette::red, 120));
        }
}

// Panelled metal wall between rows y0 and y1.
void panel_wall(image& img, int y0, int y1, colour base, int panel) {
    const ramp wr = make_ramp(base);
    img.fill_rect(0, y0, img.width(), y1 - y0, wr[1]);
    // A tile insets its plate by two pixels on either side, which leaves a four-pixel seam of
    // wr[1] between plates. `panel` must be above 4 for the plate to have a width, and 240 should
    // be a multiple of it, as 30, 40 and 48 are, or the last plate is cut off.
    for (int x = 0; x < img.width(); x += panel) {
        img.fill_rect(x + 2, y0 + 3, panel - 4, y1 - y0 - 6, wr[2]);
        img.fill_rect(x + 2, y0 + 3, panel - 4, 1, wr[3]);
        img.fill_rect(x + 2, y1 - 4, panel - 4, 1, wr[0]);
        // Rivets sit five rows in from both ends of the wall and two pixels inside the plate's
        // sides. For a panel of 40 they are at x + 4 and x + 35.
        img.set(x + 4, y0 + 5, wr[4]);
        img.set(x + panel - 5, y0 + 5, wr[4]);
        img.set(x + 4, y1 - 6, wr[3]);
        img.set(x + panel - 5, y1 - 6, wr[3]);
    }
}

void plated_floor(image& img, int y0, colour base) {
    const ramp fr = make_ramp(base);
    const int w = img.width(), h = img.height();
    // The dark row y0 separates the wall from the floor. The slab is filled first and the two
    // lighter rows are then laid over its top, as the front lip of the floor.
    img.fill_rect(0, y0, w, 1, palette::outline);
    img.fill_rect(0, y0 + 1, w, h - y0 - 1, fr[2]);
    img.fill_rect(0, y0 + 1, w, 2, fr[3]);
    // Seams run toward a vanishing point in the middle.
    for (int k = -8; k <= 8; ++k)
        img.line(w / 2 + k * 14, y0 + 3, w / 2 + k * 40, h - 1, fr[1]);
    // The gap between cross seams grows by three rows each time, so the floor seems to come toward
    // the viewer. From y0 = 120 in a picture 165 high, the seams fall on rows 130, 136, 145 and
    // 157.
    for (int y = y0 + 10, step = 6; y < h; y += step, step += 3) img.fill_rect(0, y, w, 1, fr[1]);
}

// A console with blinking lights.
void console(image& img, int x, int y, int w, int h, int frame, int seed) {
    img.fill_rect(x, y, w, h, palette::outline);
    img.fill_rect(x + 1, y + 1, w - 2, h - 2, palette::steel);
    img.fill_rect(x + 1, y + 1, w - 2, 2, palette::silver);
    img.fill_rect(x + 3, y + 4, w - 6, 5, palette::night);
    // One lamp in three is sky blue, and that lamp moves one place left per frame because k +
    // frame + seed must stay a multiple of 3. The loop bound keeps the lamps within the dark
    // screen: a console 70 wide gets 12 of them.
    for (int k = 0; k * 5 + 5 < w - 6; ++k) img.fill_rect(x + 4 + k * 5, y + 5, 3, 3, (k + frame + seed) % 3 ? palette::teal : palette::sky);
    // One light in four is red. As 7k leaves the same remainder as -k when divided by 4, the red
    // light moves right, against the row above. `seed` keeps neighbouring consoles from blinking
    // in step.
    for (int k = 0; k * 6 + 6 < w - 4; ++k) img.fill_rect(x + 4 + k * 6, y + 11, 3, 2, (k * 7 + frame + seed) % 4 ? palette::green : palette::red);
}

void bg_bridge(image& img, picture_random& r, int f) {
    const int w = img.width(), h = img.height();
    panel_wall(img, 0, 120, rgb(0x3a4470), 40);
    // The big window on space.
    img.fill_round_rect(16, 10, w - 32, 88, 10, palette::outline);
    img.fill_round_rect(18, 12, w - 36, 84, 9, palette::night);
    banded_sky(img, 60, 95, palette::night, palette::deep, 3);
    star_field(img, r, 70, 20, 14, w - 20, 94);
    // The layer has the picture's size so that the planet can use scene coordinates. The patches
    // of land are drawn after lay, which keeps them flat and free of an outline.
    image planet(w, h);
    planet.fill_circle(178, 52, 22, palette::teal);
    lay(img, planet, palette::teal);
    img.fill_ellipse(172, 46, 7, 4, shade(palette::green, 0.1));
    img.fill_ellipse(186, 60, 5, 3, shade(palette::green, -0.1));
    for (int k = 0; k < 3; ++k) img.fill_rect(18, 40 + k * 22, w - 36, 1, with_alpha(palette::ice, 40));
    // Window struts.
    img.fill_rect(w / 2 - 2, 12, 4, 84, palette::silver);
    img.fill_rect(w / 2 - 1, 12, 2, 84, palette::steel);
    img.frame_rect(17, 11, w - 34, 86, palette::silver);
    // Consoles and the captain's chair.
    plated_floor(img, 120, palette::steel);
    // The consoles cover rows 104 to 125 and the floor starts at 120, so they must come after
    // plated_floor to stand on it. The right one at w - 78 mirrors the left: both leave eight
    // pixels to the picture's edge.
    console(img, 8, 104, 70, 22, f, 1);
    console(img, w - 78, 104, 70, 22, f, 2);
    // Back and seat share one layer, so lay outlines them as a single chair with no line between
    // the parts. The post and foot are added flat afterwards.
    image chair(w, h);
    chair.fill_round_rect(w / 2 - 14, 100, 28, 30, 5, palette::crimson);
    chair.fill_rect(w / 2 - 18, 124, 36, 8, palette::crimson);
    lay(img, chair, palette::crimson);
    img.fill_rect(w / 2 - 3, 132, 6, 10, palette::outline);
    img.fill_rect(w / 2 - 12, 141, 24, 3, palette::ink);
    // Ceiling lights.
    for (int x = 20; x < w; x += 50) img.fill_rect(x, 1, 20, 2, (f % 2 && x == 120) ? palette::ice : palette::cream);
}

void bg_farm(image& img, picture_random& r, int f) {
    const int w = img.width(), h = img.height();
    banded_sky(img, 0, 120, rgb(0xf07828), rgb(0xffd890), 6);
    hot_sun(img, 190, 30, 16, f);
    // Heat shimmer lines.
    for (int k = 0; k < 6; ++k) {
        // The streaks move six pixels right per frame and start again at the left edge through the
        // modulo. They are painted before the hills, which cover the lower ones wherever the
        // ground rises that far.
        const int y = 70 + k * 5, x = (k * 41 + f * 6) % w;
        img.fill_rect(x, y, 18, 1, with_alpha(palette::white, 80));
    }
    // Far hills, then near fields.
    auto hill = [&](double base, double amp, double freq, double phase, colour c) {
        for (int x = 0; x < w; ++x) {
            // The second, faster wave has 0.4 of the height and a frequency 2.3 times as high, so
            // the ridge doesn't look like a plain sine. It rises at most 1.4 * amp above `base`:
            // for the far hills that is 11.2, which puts the highest crest on row 84.
            const int top = static_cast<int>(base - amp * std::sin(x * freq + phase) - amp * 0.4 * std::sin(x * freq * 2.3 + 1));
            img.fill_rect(x, top, 1, h - top, c);
        }
    };
    hill(96, 8, 0.03, 0.5, mix(palette::olive, palette::tan, 0.45));
    // The near hill is painted over the far one. Both fill down to the bottom of the picture, and
    // the field then overwrites everything from row 116.
    hill(112, 6, 0.045, 2.0, palette::olive);
    // Ploughed rows, half of them dried out.
    for (int y = 116; y < h; ++y) {
        const int row = (y - 116) / 5;
        for (int x = 0; x < w; ++x) {
            const bool furrow = (y - 116) % 5 == 0;
            // The patches form a chequerboard of cells 60 pixels wide and three crop rows, or 15
            // pixels, high. At (70, 120) the sum is 1 + 0 and the soil is dry. At (70, 140) it is
            // 1 + 1 and the field is green.
            const bool dry = ((x / 60 + row / 3) % 2) == 1;
            colour c = dry ? palette::tan : palette::green;
            if (furrow) c = dry ? palette::brown : shade(palette::green, -0.35);
            else if (((x + y) & 3) == 0) c = shade(c, 0.2);
            img.set(x, y, c);
        }
    }
    for (int i = 0; i < 40; ++i) {
        // A sprout is two pixels high with a lighter tip. Starting at row 118 keeps the tip inside
        // the field, and r gives the same places in every frame.
        const int x = r.range(0, w - 1), y = r.range(118, h - 2);
        img.set(x, y, palette::lime);
        img.set(x, y - 1, shade(palette::lime, 0.3));
    }
    // The barn and its silo.
    image barn(w, h);
    barn.fill_rect(28, 82, 40, 30, palette::red);
    barn.fill_polygon({{24, 84}, {48, 66}, {72, 84}}, palette::crimson);
    lay(img, barn, palette::red);
    img.fill_rect(42, 96, 12, 16, palette::outline);
    img.fill_rect(43, 97, 10, 15, palette::brown);
    // The cross on the door comes after lay, as do the door and the window, so that the bevel and
    // outline of the barn don't touch these thin details.
    img.line(43, 97, 52, 111, palette::tan);
    img.line(52, 97, 43, 111, palette::tan);
    img.fill_rect(34, 88, 6, 5, palette::cream);
    image silo(w, h);
    silo.fill_round_rect(74, 70, 14, 42, 6, palette::silver);
    lay(img, silo, palette::silver);
    // Fence.
    for (int x = 96; x < w; x += 12) img.fill_rect(x, 106, 2, 10, palette::brown);
    img.fill_rect(96, 108, w - 96, 1, palette::brown);
    img.fill_rect(96, 112, w - 96, 1, palette::brown);
}

void bg_station(image& img, picture_random& r, int f) {
    const int w = img.width(), h = img.height();
    panel_wall(img, 0, 124, rgb(0x4a5478), 30);
    // Pipes along the ceiling.
    img.fill_rect(0, 4, w, 5, palette::outline);
    img.fill_rect(0, 5, w, 3, palette::tan);
    img.fill_rect(0, 5, w, 1, palette::cream);
    for (int x = 12; x < w; x += 36) img.fill_rect(x, 3, 4, 7, palette::ink);
    // Docking window: the ring of the station turning outside.
    img.fill_circle(w / 2.0, 58, 42, palette::outline);
    img.fill_circle(w / 2.0, 58, 40, palette::silver);
    img.fill_circle(w / 2.0, 58, 35, palette::night);
    // The stars get a generator of their own, seeded by a single draw, so their number can change
    // without shifting later draws from r. The seed is the same in every frame because r starts
    // afresh for each one.
    picture_random stars(r.next());
    for (int i = 0; i < 40; ++i) {
        // The square root spreads the stars evenly over the disc. With the plain random number,
        // half of them would crowd into the inner half of the radius, which has only a quarter of
        // the area. The limit of 33 keeps them inside the window's radius of 35.
        const double a = stars.real(0, 2 * pi), d = std::sqrt(stars.unit()) * 33;
        img.set(static_cast<int>(w / 2.0 + std::cos(a) * d), static_cast<int>(58 + std::sin(a) * d), i % 3 ? palette::silver : palette::white);
    }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Stretching dy by 2.6 before measuring turns the circle into a flat ellipse, so the
            // ring seems to be seen from the side. Its outer edge reaches 27 pixels across but
            // only about 10 up or down.
            const double dx = x + 0.5 - (w / 2.0 + 8), dy = (y + 0.5 - 70) * 2.6;
            const double d = std::hypot(dx, dy);
            // The ring is clipped to the round window, whose centre is (w / 2, 58) and not the
            // ring's own centre.
            if (std::hypot(x + 0.5 - w / 2.0, y + 0.5 - 58) > 35) continue;
            // The angle is cut into segments of a sixth of a radian, and f shifts them by one per
            // frame, which looks like turning. For negative angles the remainder can be -1, which
            // still counts as true, so the pattern goes on past zero.
            if (d > 22 && d < 27) img.set(x, y, (static_cast<int>(std::atan2(dy, dx) * 6 + f) % 2) ? palette::steel : palette::silver);
        }
    img.fill_rect(w / 2 + 6, 46, 4, 24, palette::steel);
    for (int k = 0; k < 8; ++k) {
        const double a = k * pi / 4;
        // Radius 38 puts the bolts on the silver rim between 35 and 40. The -1 centres the
        // three-pixel square on its point.
        img.fill_rect(static_cast<int>(w / 2.0 + std::cos(a) * 38) - 1, static_cast<int>(58 + std::sin(a) * 38) - 1, 3, 3, palette::steel);
    }
    // Warning stripes and doors at both sides.
    for (int side = 0; side < 2; ++side) {
        // The right door is the mirror of the left: it starts at w - 44 and is 36 wide, which
        // leaves the same eight pixels to the edge.
        const int x = side ? w - 44 : 8;
        img.fill_rect(x, 40, 36, 84, palette::outline);
        img.fill_rect(x + 1, 41, 34, 83, palette::steel);
        img.fill_rect(x + 17, 41, 2, 83, palette::ink);
        for (int y = 41; y < 124; y += 8) img.fill_rect(x + 1, y, 3, 4, palette::yellow);
        img.fill_rect(x + 12, 30, 12, 6, palette::outline);
        // The lamps take turns: the left one is bright on odd frames and the right one on even
        // frames.
        img.fill_rect(x + 13, 31, 10, 4, (f + side) % 2 ? palette::green : shade(palette::green, -0.4));
    }
    // The floor is painted after the doors because their lowest stripe runs one row too far, to
    // row 124, which the dark floor line then covers. The yellow marks go on last, over the
    // floor's light lip.
    plated_floor(img, 124, palette::steel);
    for (int x = 0; x < w; x += 16) img.fill_rect(x, 125, 8, 2, palette::yellow);
    // Crates.
    image crates(w, h);
    crates.fill_rect(60, 128, 22, 18, palette::olive);
    crates.fill_rect(66, 112, 16, 16, palette::olive);
    crates.fill_rect(158, 130, 26, 16, palette::tan);
    lay(img, crates, palette::olive);
    img.line(160, 131, 182, 145, palette::brown);
}

void bg_throne(image& img, picture_random&, int f) {
    const int w = img.width(), h = img.height();
    banded_sky(img, 0, 120, rgb(0x2a1440), rgb(0x5a2860), 4);
    // Arched windows with the burning sky behind.
    for (int k = 0; k < 4; ++k) {
        const int x = 18 + k * 58 + (k >= 2 ? 8 : 0);
        // Only the outer two windows are drawn, at x = 18 and x = 200. The middle places stay free
        // for the banners and the throne.
        if (k == 1 || k == 2) continue;
        img.fill_round_rect(x, 16, 24, 60, 12, palette::outline);
        img.fill_round_rect(x + 2, 18, 20, 56, 10, palette::orange);
        img.fill_rect(x + 2, 50, 20, 24, palette::gold);
        img.fill_rect(x + 11, 18, 2, 56, palette::outline);
    }
    // Pillars.
    for (int k = 0; k < 5; ++k) {
        // The pillars stand at 4, 60, 116, 172 and 228. The middle one is behind the throne, which
        // is painted later and leaves just its upper part in view.
        const int x = 4 + k * 56;
        image p(w, h);
        p.fill_rect(x, 8, 12, 112, palette::silver);
        p.fill_rect(x - 3, 4, 18, 6, palette::silver);
        p.fill_rect(x - 3, 114, 18, 6, palette::silver);
        lay(img, p, palette::silver);
    }
    // Banners with the imperial eye.
    for (int side = 0; side < 2; ++side) {
        const int x = side ? 148 : 76;
        image b(w, h);
        // The point at (x + 9, 54) lies above the two lower corners at row 62, which cuts the
        // swallowtail into the cloth.
        b.fill_polygon({{double(x), 10}, {double(x + 18), 10}, {double(x + 18), 62}, {double(x + 9), 54}, {double(x), 62}}, palette::crimson);
        lay(img, b, palette::crimson);
        img.fill_circle(x + 9, 30, 5, palette::gold);
        img.fill_circle(x + 9, 30, 2, palette::outline);
        img.fill_rect(x, 12, 18, 1, palette::gold);
    }
    // Steps, carpet and the throne.
    const int cx = w / 2;
    image steps(w, h);
    steps.fill_rect(cx - 46, 104, 92, 8, palette::steel);
    steps.fill_rect(cx - 60, 112, 120, 8, palette::steel);
    lay(img, steps, palette::steel);
    image throne(w, h);
    throne.fill_round_rect(cx - 14, 48, 28, 58, 6, palette::gold);
    throne.fill_rect(cx - 20, 82, 40, 22, palette::gold);
    throne.fill_polygon({{double(cx - 6), 48}, {double(cx), 36}, {double(cx + 6), 48}}, palette::gold);
    // The gold parts form one outlined shape. The crimson back and the gem follow, since lay would
    // cover them, and the gem changes between white and red from frame to frame.
    lay(img, throne, palette::gold);
    img.fill_round_rect(cx - 9, 56, 18, 36, 4, palette::crimson);
    img.fill_circle(cx, 44, 2, (f % 2) ? palette::white : palette::red);
    img.fill_rect(0, 120, w, h - 120, palette::outline);
    for (int y = 121; y < h; ++y)
        for (int x = 0; x < w; ++x) img.set(x, y, ((x / 12 + y / 12) % 2) ? rgb(0x3a2858) : rgb(0x2a1c44));
    for (int y = 112; y < h; ++y) {
        // The carpet is 28 pixels wide at row 112 and one pixel wider on each side every two rows,
        // reaching 80 at row 164. It starts on the lower step, so it has to be painted after both
        // the steps and the floor tiles.
        const int half = 14 + (y - 112) / 2;
        img.fill_rect(cx - half, y, half * 2, 1, palette::red);
        img.set(cx - half, y, palette::gold);
        // The fill ends at column cx + half - 1, so the right trim takes that column and stays on
        // the carpet.
        img.set(cx + half - 1, y, palette::gold);
    }
}

void bg_ruins(image& img, picture_random& r, int f) {
    const int w = img.width(), h = img.height();
    banded_sky(img, 0, 120, rgb(0x1c1838), rgb(0x8a4860), 6);
    star_field(img, r, 30, 0, 0, w, 50);
    image moon(w, h);
    moon.fill_circle(48, 30, 14, palette::cream);
    // The moon comes after the stars and hides those behind it. Its craters are added later and so
    // keep their flat colour.
    lay(img, moon, palette::cream);
    img.fill_circle(44, 26, 3, shade(palette::cream, -0.15));
    img.fill_circle(53, 35, 2, shade(palette::cream, -0.15));
    // Distant mesas.
    for (int x = 0; x < w; ++x) {
        // The noise is seeded by a fixed name, so the skyline is the same in every frame and takes
        // no draws from r. Columns 40 to 79 and 160 to 199 stand eight rows higher, which makes
        // the flat-topped mesas.
        const int top = 92 - static_cast<int>(10 * wrapped_noise(name_hash("mesa"), x / 24.0, 0, 10) + ((x / 40) % 3 == 1 ? 8 : 0));
        img.fill_rect(x, top, 1, h - top, rgb(0x4a2c50));
    }
    // Ground.
    for (int y = 118; y < h; ++y)
        for (int x = 0; x < w; ++x) img.set(x, y, ((x * 3 + y * 7) % 11 == 0) ? shade(palette::tan, -0.3) : shade(palette::tan, -0.15 - (y - 118) * 0.006));
    // Broken columns and an arch.
    const int cols[] = {30, 84, 150, 204};
    // This list goes with `cols` by index and holds the row where a shaft starts, so a smaller
    // number means a taller column. Both lists need an entry for each k of the loop below.
    const int tops[] = {60, 44, 70, 52};
    for (int k = 0; k < 4; ++k) {
        image c(w, h);
        c.fill_rect(cols[k], tops[k], 14, 120 - tops[k], palette::tan);
        // The uneven triangle makes the broken top: it peaks five rows above the shaft on the left
        // and slopes to three rows below its top on the right.
        c.fill_polygon({{double(cols[k]), double(tops[k])}, {double(cols[k] + 6), double(tops[k] - 5)}, {double(cols[k] + 14), double(tops[k] + 3)}}, palette::tan);
        c.fill_rect(cols[k] - 3, 116, 20, 6, palette::tan);
        lay(img, c, palette::tan);
        for (int y = tops[k] + 8; y < 114; y += 10) img.fill_rect(cols[k] + 2, y, 10, 1, shade(palette::tan, -0.3));
    }
    image arch(w, h);
    // The lintel runs from column 84 to 163, from the left side of the second shaft to the right
    // side of the third.
    arch.fill_rect(84, 40, 80, 10, palette::tan);
    lay(img, arch, palette::tan);
    // Glowing glyphs on the lintel.
    for (int k = 0; k < 6; ++k) {
        const int x = 100 + k * 9;
        // One glyph in three is lit in ice blue, and the light moves one glyph left per frame. The
        // dot below alternates between rows 45 and 46, which gives two shapes of glyph.
        const colour g = (k + f) % 3 ? palette::teal : palette::ice;
        img.fill_rect(x, 43, 1, 4, g);
        img.fill_rect(x, 43, 3, 1, g);
        img.set(x + 2, 45 + (k % 2), g);
    }
    // Rubble.
    for (int i = 0; i < 14; ++i) {
        // A rock has its own layer, so where two overlap both keep their outline. The size s
        // follows x and y in the draws, and the factor 1.4 makes the rocks wider than high.
        image rock(w, h);
        const double x = r.real(10, w - 10), y = r.real(124, h - 6), s = r.real(2, 5);
        rock.fill_ellipse(x, y, s * 1.4, s, palette::tan);
        lay(img, rock, palette::tan);
    }
}

void bg_fortress(image& img, picture_random& r, int f) {
    const int w = img.width(), h = img.height();
    banded_sky(img, 0, 110, palette::night, rgb(0x2a3a3a), 4);
    star_field(img, r, 50, 0, 0, w, 70);
    // Searchlights.
    for (int k = 0; k < 2; ++k) {
        // The beams lean outward because cos(1.0) is positive and cos(2.1) is negative. The 0.08
        // changes sign from frame to frame, so the beams sway.
        const double base_x = k ? 190 : 52, ang = (k ? 2.1 : 1.0) + (f % 2 ? 0.08 : -0.08);
        for (int y = 0; y < 70; ++y) {
            // dy is the height above row 70. A beam is about two pixels to either side at its foot
            // and 12.5 at row 0. There the left beam's centre is near x = 6 on odd frames and near
            // x = -7 on even ones, partly outside the picture.
            const double dy = 70 - y, cx = base_x - std::cos(ang) * dy * 1.4, half = 2 + dy * 0.15;
            for (int x = static_cast<int>(cx - half); x <= static_cast<int>(cx + half); ++x) img.blend(x, y, with_alpha(palette::ice, 45));
        }
    }
    // Asteroid rock the base is dug into.
    for (int x = 0; x < w; ++x) {
        const double n = wrapped_noise(name_hash("crag"), x / 18.0, 0, 14);
        // Columns 81 to 159 start 22 rows lower, which opens the gap for the bunker. Both noises
        // use fixed names as seeds, so the rock doesn't change between frames.
        const int top = 60 + static_cast<int>(n * 30) + (x > 80 && x < 160 ? 22 : 0);
        for (int y = top; y < h; ++y) {
            const double m = wrapped_noise(name_hash("crag2"), x / 8.0, y / 8.0, 30);
            img.set(x, y, m > 0.62 ? rgb(0x5a4a48) : m > 0.35 ? rgb(0x463a3e) : rgb(0x342c34));
        }
        // The light rim replaces the top pixel after the column is filled. Before the fill it
        // would be painted over.
        img.set(x, top, rgb(0x7a6a60));
    }
    // The bunker in the gap.
    image bunker(w, h);
    bunker.fill_rect(78, 78, 84, 46, palette::olive);
    bunker.fill_rect(70, 70, 100, 10, palette::olive);
    for (int x = 70; x < 170; x += 14) bunker.fill_rect(x, 64, 8, 6, palette::olive);
    lay(img, bunker, palette::olive);
    // Camouflage blotches.
    for (int i = 0; i < 16; ++i) img.fill_ellipse(r.real(82, 158), r.real(84, 118), r.real(3, 7), r.real(2, 4), shade(palette::olive, -0.3));
    img.fill_round_rect(104, 96, 32, 28, 4, palette::outline);
    img.fill_rect(106, 98, 28, 26, palette::ink);
    for (int y = 100; y < 124; y += 4) img.fill_rect(106, y, 28, 1, palette::steel);
    for (int k = 0; k < 3; ++k) img.fill_rect(86 + k * 26, 84, 10, 4, (k + f) % 2 ? palette::yellow : palette::gold);
    // The rebels' flag.
    img.fill_rect(120, 36, 2, 34, palette::silver);
    // The flag's tip moves from column 142 to 144 on odd frames while its edge on the pole stays
    // at 122, so it seems to flap.
    img.fill_polygon({{122, 36}, {142 + (f % 2) * 2.0, 40}, {122, 48}}, palette::red);
    img.fill_circle(128, 42, 2.5, palette::cream);
    // Ground and a path.
    img.fill_rect(0, 140, w, h - 140, rgb(0x2a2430));
    img.fill_rect(0, 140, w, 1, rgb(0x5a4a48));
    // The path starts with the gate's inner width of 28 at row 124 and widens to 100 at the
    // bottom. It is painted last because it crosses both the rock and the ground strip.
    img.fill_polygon({{106, 124}, {134, 124}, {170, double(h)}, {70, double(h)}}, rgb(0x5a4a48));
}

void bg_sun(image& img, picture_random& r, int f) {
    const int w = img.width(), h = img.height();
    banded_sky(img, 0, h, rgb(0x3a0c20), rgb(0xa82828), 6);
    star_field(img, r, 20, 0, 0, 100, 60);
    // The Sun itself, filling the lower right.
    hot_sun(img, 170, 160, 110, f);
    // Spots and a prominence loop.
    image spots(w, h);
    for (int i = 0; i < 7; ++i) {
        // Angles from 3.3 to 4.6 point up and to the left of the Sun's centre, the part that lies
        // well inside the picture. Distances up to 80 keep the spots away from the rim at 110.
        const double a = r.real(3.3, 4.6), d = r.real(30, 80);
        spots.fill_ellipse(170 + std::cos(a) * d, 160 + std::sin(a) * d, r.real(2, 5), r.real(1.5, 3), palette::orange);
    }
    // The layer is drawn directly and not through lay, so the spots have neither bevel nor
    // outline.
    img.draw(spots, 0, 0);
    for (int k = 0; k < 40; ++k) {
        // Dividing by 39 lets the last of the 40 dots land exactly on pi. The arc runs from (64,
        // 88) over (102, 54) to (140, 88), three pixels thick in radius at the feet and two at the
        // top, and it hops up one row on odd frames.
        const double t = pi * k / 39.0;
        const double x = 64 + 38 * (1 - std::cos(t)), y = 88 - 34 * std::sin(t) - (f % 2);
        img.fill_circle(x, y, 3 - std::sin(t), palette::orange);
        img.set(static_cast<int>(x), static_cast<int>(y), palette::yellow);
    }
    // Sparks blown off the surface.
    for (int i = 0; i < 30; ++i) {
        const int x = r.range(40, w - 1), y = r.range(10, 90);
        // The start points repeat in every frame. The offset runs through 0, 1 and 2 rows, and i
        // makes neighbouring sparks move out of step.
        img.set(x, y + ((i + f) % 3), i % 2 ? palette::yellow : palette::orange);
    }
}

void bg_market(image& img, picture_random& r, int f) {
    const int w = img.width(), h = img.height();
    // A trading post's hall: dim wall, lanterns, a stall in front.
    panel_wall(img, 0, 118, rgb(0x463858), 48);
    // Hanging goods and signs on the wall.
    for (int k = 0; k < 4; ++k) {
        const int x = 18 + k * 58;
        img.fill_rect(x, 14, 30, 16, palette::outline);
        img.fill_rect(x + 1, 15, 28, 14, k % 2 ? palette::teal : palette::crimson);
        img.fill_rect(x + 4, 20, 22, 2, palette::cream);
        img.fill_rect(x + 6, 24, 14, 1, palette::cream);
    }
    for (int k = 0; k < 5; ++k) {
        const int x = 10 + k * 52;
        img.line(x, 0, x, 36, palette::ink);
        img.fill_circle(x + 0.5, 42, 5, palette::outline);
        img.fill_circle(x + 0.5, 42, 4, (k + f) % 2 ? palette::yellow : palette::gold);
        img.fill_circle(x - 0.5, 41, 1.5, palette::white);
        // The faint glow is blended last, so it tints the lantern as well as the wall around it.
        img.blend_rect(x - 9, 34, 19, 16, with_alpha(palette::yellow, 28));
    }
    // Striped awning.
    for (int x = 0; x < w; ++x) {
        // One scallop spans 20 columns and drops from row 62 to 65 and back: x = 0 gives 62, x = 9
        // and x = 10 both give 65, and x = 19 gives 62 again. The stripes are also 20 wide, so a
        // scallop has a single colour.
        const int drop = 62 + ((x % 20) < 10 ? (x % 10) / 3 : (10 - x % 10) / 3);
        img.fill_rect(x, 52, 1, drop - 52, ((x / 20) % 2) ? palette::cream : palette::red);
        img.set(x, drop, palette::outline);
    }
    img.fill_rect(0, 51, w, 2, palette::outline);
    // Shelves of jars and crates under it.
    for (int s = 0; s < 2; ++s) {
        const int y = 80 + s * 18;
        img.fill_rect(20, y, w - 40, 3, palette::brown);
        img.fill_rect(20, y + 3, w - 40, 1, palette::outline);
        for (int x = 26; x < w - 30; x += 11) {
            const colour jar = std::array<colour, 5>{palette::lime, palette::pink, palette::sky, palette::orange, palette::purple}[r.range(0, 4)];
            // lay takes one base colour for a whole layer, so jars of different colours need
            // separate layers. A jar is 8 wide in steps of 11, which leaves room for the outlines.
            image j(w, h);
            j.fill_round_rect(x, y - 10, 8, 10, 2, jar);
            lay(img, j, jar);
            img.set(x + 2, y - 8, palette::white);
        }
    }
    // The counter.
    image counter(w, h);
    counter.fill_rect(10, 116, w - 20, 30, palette::brown);
    counter.fill_rect(4, 112, w - 8, 6, palette::tan);
    lay(img, counter, palette::brown);
    for (int x = 20; x < w - 20; x += 30) img.fill_rect(x, 122, 1, 22, shade(palette::brown, -0.35));
    // Coins on the counter.
    for (int k = 0; k < 5; ++k) {
        // Coins are six pixels wide but only five apart, so each new outline overlaps the coin
        // before it and they read as a row of separate coins.
        img.fill_ellipse(160 + k * 5, 110, 3, 1.5, palette::outline);
        img.fill_ellipse(160 + k * 5, 109.5, 2.5, 1, palette::yellow);
    }
    img.fill_rect(0, 146, w, h - 146, palette::ink);
    img.fill_rect(0, 146, w, 1, palette::outline);
}

// ---- people -----------------------------------------------------------------------------

// What a story person looks like; shared by their bust and their stage figure.
struct person {
    // The drawing code compares these names as text. An unknown face gets a plain oval head with
    // eyes but no mouth. "twins" has a meaning only in style_portrait_frame.
    std::string face = "human";  // human, robot, alien, dino, sun, fat, twins
    // This also chooses the costume: a hood brings a robe, straw brings overalls and a pitchfork,
    // a crown brings a fur collar and a cape. An unknown name leaves the head bare.
    std::string top = "none";    // hair or headwear: none, hair, straw, cap, crown, hood, beret, helmet, rays, crest
    // `hair` also colours the beard, the hood and a hooded figure's robe. `accent` serves for
    // buttons, badges, antennae, crest, beret and helmet.
    colour skin = palette::cream, clothes = palette::blue, hair = palette::brown, accent = palette::gold;
    bool beard = false, moustache = false, glow_eyes = false, medals = false, goggles = false, scar = false;
};

person read_person(const style_context& c) {
    const picture_params& p = c.params();
    // Values are settled in layers: the defaults above, then the looks derived from a hero's name,
    // then the explicit parameters, which win over both.
    person who;
    if (p.has("hero")) {
        // A hero's bust takes the colours of the hero's own unit picture.
        const std::string kind = p.text("hero");
        // Seeding by name gives a hero the same looks each time, with no table of heroes to keep.
        picture_random looks("hero:" + kind);
        who.skin = std::array<colour, 4>{palette::cream, palette::tan, palette::brown, rgb(0xf0c8a0)}[looks.range(0, 3)];
        who.hair = std::array<colour, 5>{palette::brown, palette::yellow, palette::ink, palette::red, palette::white}[looks.range(0, 4)];
        // This generator starts again from the same seed, so the clothes don't depend on how many
        // draws were made for skin and hair. Adding another draw to `looks` leaves them unchanged.
        picture_random suit("hero:" + kind);
        who.clothes = std::array<colour, 6>{palette::blue, palette::red, palette::green, palette::purple, palette::orange, palette::teal}[suit.range(0, 5)];
        who.top = "hair";
    }
    who.face = p.text("face", who.face);
    who.top = p.text("top", who.top);
    who.skin = c.a(who.skin);
    who.clothes = c.b(who.clothes);
    // The colour changes only if the text can be parsed. Otherwise the default or the hero's
    // colour remains.
    if (auto h = parse_colour(p.text("hair"))) who.hair = *h;
    if (auto a = parse_colour(p.text("accent"))) who.accent = *a;
    // A flag is on only for the number 1. Any other value, 2 included, leaves it off.
    who.beard = p.number("beard", 0) == 1;
    who.moustache = p.number("moustache", 0) == 1;
    who.glow_eyes = p.number("glow", 0) == 1;
    who.medals = p.number("medals", 0) == 1;
    who.goggles = p.number("goggles", 0) == 1;
    who.scar = p.number("scar", 0) == 1;
    return who;
}

// A head centred at (cx, cy) with radius r (in pixels), for busts (r about 8) and figures (about 4).
void draw_head(image& img, const person& who, double cx, double cy, double r, int frame) {
    const int w = img.width(), h = img.height();
    // Below a radius of 6 there is no room for mouth, cheeks, scar or glints, so they are dropped
    // and the eyes shrink to one pixel. Stage figures use 4.5. The twins use exactly 6 and still
    // get the full detail.
    const bool small = r < 6;
    // For a bust with r = 8 the eyes lie 4 columns from the middle and 1.6 rows below the centre
    // before rounding. For a figure with r = 4.5 it is 2 columns and almost no drop.
    const int ex = static_cast<int>(std::round(r * 0.45)), ey = static_cast<int>(std::round(cy + r * (small ? 0.05 : 0.2)));
    const int icx = static_cast<int>(std::floor(cx));
    // The frame number does nothing here but trigger the blink on frame 1. Callers pass 1 or 0 of
    // their own choosing to blink at another time.
    const bool blink = frame == 1;
    // Back layers: hood and crest behind the head.
    if (who.top == "hood") {
        // The hood is drawn in two parts: this back part before the face, so that the face lies on
        // it, and a brim over the forehead at the end.
        image hood(w, h);
        hood.fill_ellipse(cx, cy - r * 0.1, r * 1.35, r * 1.3, who.hair);
        hood.fill_rect(static_cast<int>(cx - r * 1.35), static_cast<int>(cy), static_cast<int>(r * 2.7) + 1, static_cast<int>(r * 1.4), who.hair);
        lay(img, hood, who.hair);
    }
    if (who.top == "rays") {
        for (int k = 0; k < 9; ++k) {
            // The nine rays fan over the upper half of the head, 22.5 degrees apart. Colours
            // alternate, so a ray needs its own layer and its own call of lay.
            const double a = pi + pi * k / 8.0;
            image ray(w, h);
            ray.fill_polygon({{cx + std::cos(a - 0.16) * r * 0.9, cy + std::sin(a - 0.16) * r * 0.9},
                              {cx + std::cos(a) * r * 1.75, cy + std::sin(a) * r * 1.75},
                              {cx + std::cos(a + 0.16) * r * 0.9, cy + std::sin(a + 0.16) * r * 0.9}}, k % 2 ? palette::orange : palette::yellow);
            lay(img, ray, k % 2 ? palette::orange : palette::yellow);
        }
    }
    // The face itself.
    image face(w, h);
    if (who.face == "robot") face.fill_round_rect(static_cast<int>(cx - r), static_cast<int>(cy - r), static_cast<int>(2 * r) + 1, static_cast<int>(2 * r * 1.05), small ? 1 : 3, who.skin);
    else if (who.face == "fat") face.fill_ellipse(cx, cy + r * 0.15, r * 1.3, r * 1.05, who.skin);
    else if (who.face == "dino") {
        // The head is shown in profile facing right: the skull is set slightly to the left and the
        // snout runs from 0.3 r left of the centre to about 1.3 r right of it. That is why it gets
        // a single eye later.
        face.fill_ellipse(cx - r * 0.1, cy - r * 0.1, r * 0.95, r * 0.9, who.skin);
        face.fill_round_rect(static_cast<int>(cx - r * 0.3), static_cast<int>(cy - r * 0.2), static_cast<int>(r * 1.6), static_cast<int>(r * 1.0), small ? 1 : 2, who.skin);
    } else face.fill_ellipse(cx, cy, r * 0.95, r * 1.05, who.skin);
    lay(img, face, who.skin);
    if (who.face == "sun") {
        // A golden mask with a nose ridge.
        img.fill_rect(icx, static_cast<int>(cy - r * 0.6), 1, static_cast<int>(r), shade(who.skin, 0.5));
    }
    if (who.face == "robot") {
        // A dark visor across the eyes.
        img.fill_rect(static_cast<int>(cx - r * 0.8), ey - (small ? 1 : 2), static_cast<int>(r * 1.6) + 1, small ? 2 : 4, palette::outline);
    }
    if (who.face == "dino") {
        // Teeth along the jaw and armour plates.
        for (int x = static_cast<int>(cx - r * 0.1); x < static_cast<int>(cx + r * 1.25); x += 2) img.set(x, static_cast<int>(cy + r * 0.55), palette::white);
        img.fill_rect(static_cast<int>(cx - r * 0.2), static_cast<int>(cy + r * 0.45), static_cast<int>(r * 1.4), 1, palette::outline);
        for (int k = 0; k < 3; ++k) img.set(static_cast<int>(cx - r * 0.6 + k * 2), static_cast<int>(cy - r * 0.85), palette::silver);
    }
    // Eyes.
    const colour eye = who.glow_eyes || who.face == "robot" || who.face == "dino" ? (who.face == "dino" ? palette::red : palette::ice) : palette::white;
    const int es = small ? 1 : 2;
    auto one_eye = [&](int x) {
        // A closed eye is a single dark line on the eye's lowest row. Glowing eyes, robots and
        // dinos have no lids and stay open.
        if (blink && !who.glow_eyes && who.face != "robot" && who.face != "dino") {
            img.fill_rect(x, ey + es - 1, es + (small ? 0 : 1), 1, palette::outline);
            return;
        }
        if (who.glow_eyes || who.face == "robot" || who.face == "dino") {
            img.fill_rect(x, ey - (small ? 0 : 1), es + (small ? 0 : 1), es, eye);
            if (!small) img.set(x, ey - 1, palette::white);
            return;
        }
        // An open eye on a bust is two pixels wide and three high, with a white glint in the upper
        // right. On a figure it is one dark pixel.
        img.fill_rect(x, ey - (small ? 0 : 1), es, es + (small ? 0 : 1), palette::outline);
        if (!small) img.set(x + 1, ey - 1, palette::white);
    };
    if (who.face == "dino") one_eye(icx + ex - 1);
    else {
        // The + 1 balances the eye's width, so plain eyes are symmetrical about icx. With ex = 4
        // and es = 2 they cover icx - 5 to icx - 4 and icx + 4 to icx + 5.
        one_eye(icx - ex - es + 1);
        one_eye(icx + ex);
    }
    if (who.goggles) {
        for (const int x : {icx - ex - es, icx + ex - 1}) img.frame_rect(x, ey - 2, es + 3, es + 3, palette::gold);
        img.fill_rect(static_cast<int>(cx - r), ey - 1, static_cast<int>(2 * r) + 1, 1, palette::ink);
        // The frames are drawn after the strap so that their edges stay whole where it crosses
        // them.
        for (const int x : {icx - ex - es, icx + ex - 1}) img.frame_rect(x, ey - 2, es + 3, es + 3, palette::gold);
    }
    // Mouth, beard, moustache, cheeks.
    const int my = static_cast<int>(cy + r * (small ? 0.55 : 0.68));
    if (who.face == "human" || who.face == "fat" || who.face == "alien" || who.face == "sun") {
        if (!small) {
            img.fill_rect(icx - 1, my, 3, 1, shade(who.skin, -0.5));
            if (who.face != "sun") {
                img.set(icx - ex - 2, my - 2, with_alpha(palette::pink, 150));
                img.set(icx + ex + 2, my - 2, with_alpha(palette::pink, 150));
            }
        }
    }
    if (who.beard) {
        image beard(w, h);
        beard.fill_ellipse(cx, cy + r * 0.85, r * 0.75, r * 0.4, who.hair);
        lay(img, beard, who.hair);
        // The beard reaches from 0.45 r to 1.25 r below the centre and covers the mouth at 0.68 r,
        // so the mouth is drawn again, darker.
        if (!small) img.fill_rect(icx - 1, my, 3, 1, palette::outline);
    }
    if (who.moustache) {
        img.fill_rect(icx - (small ? 1 : 3), my - 1, small ? 3 : 7, small ? 1 : 2, who.hair);
        // The two extra pixels lengthen only the lower row, which makes the ends of the moustache
        // droop.
        if (!small) img.set(icx - 4, my, who.hair), img.set(icx + 4, my, who.hair);
    }
    if (who.scar && !small) img.line(icx + ex - 1, ey - 3, icx + ex + 2, ey + 3, palette::crimson);
    if (who.face == "alien") {
        for (const int s : {-1, 1}) {
            image ant(w, h);
            ant.line(static_cast<int>(cx + s * r * 0.4), static_cast<int>(cy - r * 0.9), static_cast<int>(cx + s * r * 0.8), static_cast<int>(cy - r * 1.5), who.accent);
            ant.fill_circle(cx + s * r * 0.8, cy - r * 1.55, small ? 0.8 : 1.5, who.accent);
            // The antennae are drawn without lay because an outline would swallow a line one pixel
            // thin.
            img.draw(ant, 0, 0);
        }
    }
    // Hair and headwear over the head.
    if (who.top == "hair") {
        image hp(w, h);
        hp.fill_ellipse(cx, cy - r * 0.68, r * 1.02, r * 0.45, who.hair);
        hp.fill_rect(static_cast<int>(cx - r), static_cast<int>(cy - r * 0.6), static_cast<int>(r * 0.3) + 1, static_cast<int>(r * 0.8), who.hair);
        hp.fill_rect(static_cast<int>(cx + r * 0.65), static_cast<int>(cy - r * 0.6), static_cast<int>(r * 0.35) + 1, static_cast<int>(r * 0.7), who.hair);
        lay(img, hp, who.hair);
    } else if (who.top == "straw") {
        image hat(w, h);
        hat.fill_ellipse(cx, cy - r * 0.55, r * 1.75, r * 0.32, palette::yellow);
        hat.fill_round_rect(static_cast<int>(cx - r * 0.75), static_cast<int>(cy - r * 1.3), static_cast<int>(r * 1.5) + 1, static_cast<int>(r * 0.8), small ? 1 : 2, palette::yellow);
        lay(img, hat, palette::yellow);
        img.fill_rect(static_cast<int>(cx - r * 0.75), static_cast<int>(cy - r * 0.75), static_cast<int>(r * 1.5) + 1, small ? 1 : 2, palette::red);
    } else if (who.top == "cap") {
        image hat(w, h);
        hat.fill_ellipse(cx, cy - r * 0.7, r * 1.05, r * 0.5, who.clothes);
        hat.fill_rect(static_cast<int>(cx - r * 1.0), static_cast<int>(cy - r * 0.75), static_cast<int>(r * 2.0) + 1, static_cast<int>(r * 0.35) + 1, palette::ink);
        lay(img, hat, who.clothes);
        img.fill_rect(static_cast<int>(cx - r * 0.95), static_cast<int>(cy - r * 0.72), static_cast<int>(r * 1.9) + 1, 1, who.accent);
        img.fill_circle(cx, cy - r * 0.95, small ? 0.7 : 1.4, who.accent);
    } else if (who.top == "crown") {
        image crown(w, h);
        const double y0 = cy - r * 0.75, y1 = cy - r * 1.65;
        // The points run from the lower left along the top to the lower right. With r = 8 the base
        // is 6 rows above the centre, the valleys 9.6, the outer tips 13.2 and the middle tip
        // 14.4.
        crown.fill_polygon({{cx - r * 0.9, y0}, {cx - r * 0.9, y1}, {cx - r * 0.45, y0 - r * 0.45}, {cx, y1 - r * 0.15},
                            {cx + r * 0.45, y0 - r * 0.45}, {cx + r * 0.9, y1}, {cx + r * 0.9, y0}}, palette::gold);
        lay(img, crown, palette::gold);
        img.fill_circle(cx, cy - r * 1.05, small ? 0.6 : 1.2, palette::red);
        image hp(w, h);
        // Hair is added at the temples after the crown, so it shows below the crown's rim on both
        // sides.
        hp.fill_rect(static_cast<int>(cx - r * 1.0), static_cast<int>(cy - r * 0.7), static_cast<int>(r * 0.25) + 1, static_cast<int>(r * 0.6), who.hair);
        hp.fill_rect(static_cast<int>(cx + r * 0.75), static_cast<int>(cy - r * 0.7), static_cast<int>(r * 0.25) + 1, static_cast<int>(r * 0.6), who.hair);
        lay(img, hp, who.hair);
    } else if (who.top == "beret") {
        image hat(w, h);
        hat.fill_ellipse(cx - r * 0.2, cy - r * 0.75, r * 1.1, r * 0.45, who.accent);
        lay(img, hat, who.accent);
        img.fill_circle(cx + r * 0.35, cy - r * 0.8, small ? 0.5 : 1.2, palette::red);
    } else if (who.top == "helmet") {
        image helm(w, h);
        helm.fill_ellipse(cx, cy - r * 0.55, r * 1.15, r * 0.65, who.accent);
        helm.fill_rect(static_cast<int>(cx - r * 1.15), static_cast<int>(cy - r * 0.4), static_cast<int>(r * 0.35) + 1, static_cast<int>(r * 1.2), who.accent);
        helm.fill_rect(static_cast<int>(cx + r * 0.8), static_cast<int>(cy - r * 0.4), static_cast<int>(r * 0.35) + 1, static_cast<int>(r * 1.2), who.accent);
        lay(img, helm, who.accent);
        img.fill_rect(static_cast<int>(cx - r * 0.1), static_cast<int>(cy - r * 1.05) + 1, small ? 1 : 2, static_cast<int>(r * 0.6), palette::ice);
    } else if (who.top == "crest") {
        image crest(w, h);
        crest.fill_polygon({{cx - r * 0.3, cy - r * 0.8}, {cx - r * 0.9, cy - r * 1.7}, {cx + r * 0.2, cy - r * 1.1}, {cx + r * 0.7, cy - r * 1.6}, {cx + r * 0.5, cy - r * 0.7}}, who.accent);
        lay(img, crest, who.accent);
    } else if (who.top == "hood") {
        // This is the front half of the hood. It has to follow the face so that it covers the
        // forehead.
        image brim(w, h);
        brim.fill_ellipse(cx, cy - r * 0.75, r * 1.05, r * 0.45, who.hair);
        lay(img, brim, who.hair);
    }
}

// Shoulders and chest of a bust, the neckline at y0.
void draw_shoulders(image& img, const person& who, double cx, int y0) {
    const int w = img.width(), h = img.height();
    image body(w, h);
    if (who.face == "robot") body.fill_round_rect(static_cast<int>(cx - 12), y0, 25, h - y0 + 2, 3, who.clothes);
    else body.fill_round_rect(static_cast<int>(cx - 13), y0, 27, h - y0 + 4, 6, who.clothes);
    lay(img, body, who.clothes);
    const int icx = static_cast<int>(std::floor(cx));
    if (who.top == "hood") {
        // A robe's V neck and a clasp.
        img.line(icx - 4, y0 + 1, icx, y0 + 5, shade(who.clothes, -0.4));
        img.line(icx + 4, y0 + 1, icx, y0 + 5, shade(who.clothes, -0.4));
        img.fill_circle(cx + 0.5, y0 + 6, 1.5, who.accent);
    } else if (who.top == "straw") {
        // Overall straps over a shirt.
        img.fill_rect(icx - 6, y0 + 1, 2, h - y0, palette::blue);
        img.fill_rect(icx + 5, y0 + 1, 2, h - y0, palette::blue);
        img.set(icx - 5, y0 + 4, palette::yellow);
        img.set(icx + 6, y0 + 4, palette::yellow);
    } else if (who.face != "robot") {
        // Everyone who has neither hood, straw hat nor robot face gets a darker strip down the
        // chest with buttons every third row.
        img.fill_rect(icx - 1, y0 + 1, 3, h - y0, shade(who.clothes, -0.3));
        for (int y = y0 + 3; y < h; y += 3) img.set(icx, y, who.accent);
    }
    if (who.face == "robot") {
        img.fill_rect(icx - 6, y0 + 3, 13, 4, palette::outline);
        for (int k = 0; k < 4; ++k) img.fill_rect(icx - 5 + k * 3, y0 + 4, 2, 2, k % 2 ? who.accent : palette::ice);
    }
    if (who.medals) {
        img.fill_rect(icx - 9, y0 + 3, 5, 2, palette::red);
        img.fill_rect(icx - 9, y0 + 5, 5, 1, palette::blue);
        img.fill_circle(icx - 7, y0 + 8, 1.3, palette::gold);
    }
    // Shoulder pads or epaulettes for uniforms.
    if (who.top == "cap" || who.top == "crown") {
        // The body covers cx - 13 to cx + 13, and the two five-pixel pads end exactly at its
        // sides.
        img.fill_rect(static_cast<int>(cx - 13), y0 + 1, 5, 2, who.accent);
        img.fill_rect(static_cast<int>(cx + 9), y0 + 1, 5, 2, who.accent);
    }
    if (who.top == "crown") {
        // An ermine collar.
        img.fill_rect(static_cast<int>(cx - 10), y0, 21, 3, palette::white);
        for (int x = icx - 9; x <= icx + 9; x += 3) img.set(x, y0 + 1, palette::ink);
    }
}

void style_portrait_frame(image& img, const person& who, int frame) {
    const int h = img.height();
    if (who.face == "twins") {
        // Both twins are copies of the same person with a plain human face and hair. The other
        // settings carry over, and only the second one's clothes are slightly darker.
        person one = who;
        one.face = "human";
        one.top = "hair";
        person two = one;
        two.clothes = shade(who.clothes, -0.15);
        // The right twin stands one row higher and is drawn first, so the left one overlaps it. It
        // blinks on frame 2 and the left one on frame 1, so they don't blink together.
        draw_shoulders(img, two, 22, h - 9);
        draw_head(img, two, 22, h - 15, 6, frame == 2 ? 1 : 0);
        draw_shoulders(img, one, 10, h - 8);
        draw_head(img, one, 10, h - 14, 6, frame);
        return;
    }
    draw_shoulders(img, who, 16, h - 8);
    // Neck.
    if (who.face != "robot") {
        // The neck goes between shoulders and head in drawing order: it overlaps the top of the
        // body, and the chin then covers its upper end. Columns are fixed around 16, while rows
        // are counted from the bottom.
        img.fill_rect(14, h - 11, 5, 4, palette::outline);
        img.fill_rect(15, h - 11, 3, 4, shade(who.skin, -0.25));
    }
    draw_head(img, who, 16, h - 19, who.face == "fat" ? 7.5 : 8, frame);
}

void draw_figure(image& img, const person& who, int frame) {
    const int w = img.width(), h = img.height();
    const double cx = w / 2.0;
    // On odd frames the upper body sinks by one row while the feet stay in place, which gives the
    // idle motion.
    const int feet = h - 1, bob = frame % 2;
    const int icx = static_cast<int>(cx);
    // Legs or a robe's hem.
    if (who.top == "hood" || who.top == "crown") {
        image robe(w, h);
        // Only the upper edge follows `bob`. The hem stays at the feet, so the robe stretches and
        // squashes instead of sliding.
        robe.fill_polygon({{cx - 4, feet - 14.0 + bob}, {cx + 4, feet - 14.0 + bob}, {cx + 7, double(feet)}, {cx - 7, double(feet)}}, who.top == "crown" ? palette::crimson : who.hair);
        lay(img, robe, who.top == "crown" ? palette::crimson : who.hair);
    } else {
        image legs(w, h);
        legs.fill_rect(icx - 3, feet - 6, 2, 6, shade(who.clothes, -0.3));
        legs.fill_rect(icx + 1, feet - 6, 2, 6, shade(who.clothes, -0.3));
        lay(img, legs, shade(who.clothes, -0.3));
        img.fill_rect(icx - 3, feet - 1, 3, 1, palette::ink);
        img.fill_rect(icx + 1, feet - 1, 3, 1, palette::ink);
    }
    image torso(w, h);
    // The torso ends on the legs' first row or one below it, so no gap opens at the waist in
    // either position. Under a hood it takes the robe's colour to match the hem.
    torso.fill_round_rect(icx - 4, feet - 13 + bob, 9, 8, 2, who.top == "hood" ? who.hair : who.clothes);
    lay(img, torso, who.top == "hood" ? who.hair : who.clothes);
    if (who.top == "straw") {
        img.fill_rect(icx - 3, feet - 12 + bob, 1, 6, palette::blue);
        img.fill_rect(icx + 3, feet - 12 + bob, 1, 6, palette::blue);
        // A pitchfork.
        img.fill_rect(icx + 7, feet - 20, 1, 20, palette::brown);
        img.fill_rect(icx + 5, feet - 22, 5, 1, palette::silver);
        for (int k = 0; k < 3; ++k) img.fill_rect(icx + 5 + k * 2, feet - 25, 1, 3, palette::silver);
    }
    if (who.top == "crown") {
        // A cape and a sceptre.
        img.fill_rect(icx - 3, feet - 13 + bob, 7, 1, palette::white);
        // The sceptre ignores `bob` because it rests on the ground, just as the pitchfork does.
        // Things held in the hand, such as the orb and the rifle, move with the body.
        img.fill_rect(icx - 8, feet - 16, 1, 16, palette::gold);
        img.fill_circle(icx - 7.5, feet - 17.0, 1.6, palette::red);
    }
    if (who.top == "hood") {
        // A glowing orb held out.
        img.fill_circle(icx + 7.5, feet - 10.0 + bob, 2.5, palette::outline);
        img.fill_circle(icx + 7.5, feet - 10.0 + bob, 2, frame % 2 ? palette::ice : palette::sky);
        img.set(icx + 7, feet - 11 + bob, palette::white);
    }
    if (who.top == "beret") {
        // A long rifle over the shoulder.
        img.line(icx - 6, feet - 4 + bob, icx + 5, feet - 18 + bob, palette::ink);
        img.line(icx - 5, feet - 4 + bob, icx + 6, feet - 18 + bob, palette::steel);
    }
    // The torso is nine pixels wide from icx - 4, so its middle is half a pixel right of cx and
    // the head is moved to match. The blink is shifted to frame 3.
    draw_head(img, who, cx + 0.5, feet - 17.5 + bob, 4.5, frame == 3 ? 1 : 0);
}

// A tall engine that pours cold into the Sun: a pylon with rings and a pulsing core.
void draw_tower(image& img, int frame) {
    const int w = img.width(), h = img.height();
    const double cx = w / 2.0;
    image base(w, h);
    base.fill_polygon({{cx - 10, double(h)}, {cx - 5, h - 8.0}, {cx + 5, h - 8.0}, {cx + 10, double(h)}}, palette::steel);
    base.fill_rect(static_cast<int>(cx) - 3, 6, 6, h - 12, palette::silver);
    lay(img, base, palette::steel);
    for (int k = 0; k < 3; ++k) {
        image ring(w, h);
        // The rings get narrower downward, with radii 8, 7 and 6 at rows 10, 17 and 24. They are
        // separate layers so that each has an outline across the column.
        ring.fill_ellipse(cx, 10.0 + k * 7, 8 - k, 2, palette::silver);
        lay(img, ring, palette::silver);
    }
    const colour core = frame % 2 ? palette::ice : palette::sky;
    img.fill_circle(cx, 5, 4.5, palette::outline);
    img.fill_circle(cx, 5, 3.5, core);
    img.fill_circle(cx - 1, 4, 1.2, palette::white);
    // The bright dots are three rows apart and move down one row per frame, so after three frames
    // the pattern repeats and the cold seems to flow down without a jump.
    for (int y = 10; y < h - 9; y += 3) img.set(static_cast<int>(cx), y + (frame % 3), palette::ice);
}

}  // namespace

void style_story_bg(style_context& c) {
    using painter = void (*)(image&, picture_random&, int);
    // lift: rows the painted scene moves up, so that its ground lies where the stage's people
    // stand (about 100 rows down) and not behind the dialogue box, which hides the lowest rows.
    struct scene {
        const char* kind;
        painter paint;
        int lift;
    };
    // A new scene needs its painter and an entry here. The name must be unique, because the search
    // doesn't stop at the first match.
    static constexpr scene scenes[] = {
        {"bridge", bg_bridge, 26}, {"farm", bg_farm, 22},       {"station", bg_station, 30}, {"throne", bg_throne, 24},
        {"ruins", bg_ruins, 20},   {"fortress", bg_fortress, 28}, {"sun", bg_sun, 30},       {"market", bg_market, 18},
    };
    const std::string kind = c.params().text("kind", "bridge");
    // An unknown kind keeps this first entry, so the bridge is shown instead of an empty picture.
    const scene* chosen = &scenes[0];
    for (const scene& s : scenes)
        if (kind == s.kind) chosen = &s;
    for (int f = 0; f < c.count(); ++f) {
        // The generator is made anew with the same seed in every frame. Stars, rocks and jars then
        // stay where they are, and only what depends on f moves. One generator kept across frames
        // would make them jump.
        picture_random r(name_hash(c.row.name));
        image painted(c.width(), c.height(), palette::night);
        chosen->paint(painted, r, f);
        image& out = c.frames[f];
        const int lift = std::clamp(chosen->lift, 0, c.height() - 1);
        // Row y shows painted row y + lift, so the top `lift` rows are lost and the last painted
        // row is repeated at the bottom. For the bridge, with lift 26 and height 165, the floor
        // moves from row 120 to 94 and rows 138 to 164 all show row 164.
        for (int y = 0; y < c.height(); ++y)
            for (int x = 0; x < c.width(); ++x) out.set(x, y, painted.at(x, std::min(y + lift, c.height() - 1)));
    }
}

void style_portrait(style_context& c) {
    // The person is read once and used for all frames, so only the frame number can make a
    // difference between them.
    const person who = read_person(c);
    for (int f = 0; f < c.count(); ++f) style_portrait_frame(c.frames[f], who, f);
}

void style_figure(style_context& c) {
    const person who = read_person(c);
    // The tower has no person in it, so `who` is read but not used for this kind.
    const bool tower = c.params().text("kind") == "tower";
    for (int f = 0; f < c.count(); ++f) {
        if (tower) draw_tower(c.frames[f], f);
        else draw_figure(c.frames[f], who, f);
    }
}

}  // namespace assets
