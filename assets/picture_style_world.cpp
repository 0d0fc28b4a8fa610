// Places and boards: puzzle blocks and boards, the cabin room and bridge, planets and suns,
// map cells, stars.
#include <algorithm>
#include <cmath>

#include "assets/picture_styles.hpp"

namespace assets {

namespace {

// Paints puzzle tiles and boards, ship rooms, planets, suns, rocks, map cells and stars pixel by
// pixel. Each style function reads its settings from the context with fallbacks, then loops over
// c.count() frames and draws straight into c.frames[f], so that container must hold at least that
// many images. The frame number selects a variant: another shape, a solved board, a room condition
// or a step of an animation. Rooms and planets take their random seed from the row's name, so the
// same row gives the same picture on every run. The helpers above the styles keep no state, and
// the styles don't depend on each other.
constexpr double pi = 3.14159265358979323846;

// Splits a board text at each '/', so ".#./.##" becomes the rows ".#." and ".##". The result holds
// at least one row, even for empty input, and a trailing '/' adds an empty one. Rows may differ in
// length, so callers must check each row's own size.
std::vector<std::string> board_rows(const std::string& cells) {
    std::vector<std::string> rows(1);
    for (const char ch : cells) {
        if (ch == '/') rows.emplace_back();
        else rows.back().push_back(ch);
    }
    return rows;
}

// A bevelled square tile of one puzzle cell.
void cell_tile(image& img, int x, int y, int size, colour base) {
    const ramp r = make_ramp(base);
    img.fill_rect(x, y, size, size, palette::outline);
    // The outline stays as a 1 px border, so two touching tiles show a 2 px dark seam between
    // them.
    img.fill_rect(x + 1, y + 1, size - 2, size - 2, r[2]);
    img.fill_rect(x + 1, y + 1, size - 2, 2, r[3]);
    img.fill_rect(x + 1, y + 1, 2, size - 2, r[3]);
    // The dark strips come after the light ones and win where they cross, at the top-right and
    // bottom-left corners. Both end 1 px before the tile's edge and so leave the outline whole.
    img.fill_rect(x + 1, y + size - 3, size - 2, 2, r[1]);
    img.fill_rect(x + size - 3, y + 1, 2, size - 2, r[1]);
    img.set(x + 2, y + 2, r[4]);
    img.set(x + 3, y + 2, r[4]);
    img.set(x + 2, y + 3, r[4]);
}

// Lit sphere with stepped bands, the light from the top-left.
void sphere(image& img, double cx, double cy, double r, colour base, uint64_t seed, int bands_kind) {
    const ramp rr = make_ramp(base);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const double dx = (x + 0.5 - cx) / r, dy = (y + 0.5 - cy) / r, d2 = dx * dx + dy * dy;
            if (d2 > 1) continue;
            // With dx and dy scaled to a unit sphere, this is the height of the surface towards
            // the viewer: 1 at the centre, 0 at the rim. The d2 test above keeps the square root's
            // argument from going negative.
            const double nz = std::sqrt(1 - d2);
            double light = (-dx * 0.55 - dy * 0.55 + nz * 0.65);
            double surface = 0;
            // The stripes follow dy, and the noise bends them so they aren't straight. The offset
            // of 4 keeps the noise coordinates between 1 and 7, never negative.
            if (bands_kind == 1) surface = std::sin((dy * 3.2 + wrapped_noise(seed, dx * 3 + 4, dy * 3 + 4, 16) * 0.9) * pi) * 0.18;
            if (bands_kind == 2) surface = (wrapped_noise(seed, dx * 2.5 + 8, dy * 2.5 + 8, 32) - 0.5) * 0.5;
            light += surface;
            // Ordered dither between tones.
            const double dither = ((x + y) % 2 ? 0.05 : -0.05);
            const double q = light + dither;
            // Picks one of five ramp tones. At the centre of a plain sphere the light is 0.65, and
            // the dither makes it 0.60 or 0.70, both tone 3. At the lower-right rim it is about
            // -0.78, which gives tone 0.
            const int tone = q > 0.85 ? 4 : q > 0.55 ? 3 : q > 0.2 ? 2 : q > -0.15 ? 1 : 0;
            img.set(x, y, rr[tone]);
        }
}

}  // namespace

void style_puzzle_block(style_context& c) {
    // Fallback shapes on a 3 by 3 grid, used in turn when a frame has no "cells" text of its own;
    // frame 5 starts again at the first.
    static const char* shapes[5] = {".../###/...", ".#./.##/...", ".#./###/...", ".##/##./...", ".../.##/.##"};
    static const colour stat_colours[5] = {palette::red, palette::orange, palette::blue, palette::green, palette::yellow};
    const int cell = c.params().number("cell", 16);
    for (int f = 0; f < c.count(); ++f) {
        const std::vector<std::string> rows = board_rows(c.params().frame_text("cells", f, shapes[f % 5]));
        // A colour given in the row applies to all frames; without it, the colours cycle in step
        // with the fallback shapes.
        const colour base = c.row.colour_a ? *c.row.colour_a : stat_colours[f % 5];
        // Centres a 3 by 3 grid whatever the shape's real size, so pieces keep their position
        // within the grid. With 16 px cells the grid is 48 px, and a 64 px wide frame gets ox = 8.
        const int ox = (c.width() - 3 * cell) / 2, oy = (c.height() - 3 * cell) / 2;
        for (size_t y = 0; y < rows.size(); ++y)
            for (size_t x = 0; x < rows[y].size(); ++x)
                if (rows[y][x] == '#') cell_tile(c.frames[f], ox + static_cast<int>(x) * cell, oy + static_cast<int>(y) * cell, cell, base);
    }
}

// Paints a board as sunken slots with a rim around its outside. Frame 1 is the solved look, with
// teal slots and a yellow rim; other frames use the row's colours. The picture needs 2 px of
// margin on each side of the 16 px cells for the full rim to fit.
void style_puzzle_base(style_context& c) {
    const std::vector<std::string> rows = board_rows(c.params().text("cells", "#"));
    const int cell = 16, border = 2;
    const colour slot = c.a(palette::deep), rim = c.b(palette::silver);
    int cols = 0;
    for (const auto& r : rows) cols = std::max(cols, static_cast<int>(r.size()));
    // Tells whether a board cell is filled. The column is checked against its own row's length, so
    // short rows simply count as empty on their right.
    auto on = [&](int cx, int cy) {
        return cy >= 0 && cy < static_cast<int>(rows.size()) && cx >= 0 && cx < static_cast<int>(rows[cy].size()) && rows[cy][cx] == '#';
    };
    for (int f = 0; f < c.count(); ++f) {
        image& img = c.frames[f];
        const bool solved = f == 1;
        const colour face = solved ? shade(palette::teal, -0.2) : slot;
        for (int y = 0; y < c.height(); ++y)
            for (int x = 0; x < c.width(); ++x) {
                const int gx = x - border, gy = y - border;
                // Integer division rounds towards zero, so -1 / 16 would give cell 0 and the
                // margin would be painted as a slot. Negative positions are therefore mapped to -1
                // by hand.
                const int cx = gx >= 0 ? gx / cell : -1, cy = gy >= 0 ? gy / cell : -1;
                if (gx >= 0 && gy >= 0 && on(cx, cy)) {
                    const int lx = gx % cell, ly = gy % cell;
                    // Each slot sunk in: dark top-left lip, light bottom-right lip.
                    colour col = face;
                    // The dark lip is tested first, so it also takes the corners where it meets
                    // the light one. The diagonal glints, every 8 px, appear only on a solved
                    // board and never on a lip.
                    if (lx == 0 || ly == 0) col = shade(face, -0.5);
                    else if (lx == cell - 1 || ly == cell - 1) col = shade(face, 0.3);
                    else if ((lx + ly) % 8 == 0 && solved) col = shade(face, 0.45);
                    img.set(x, y, col);
                    continue;
                }
                // The 2-px outer rim, only in the margin and only next to a board cell.
                const bool margin = gx < 0 || gy < 0 || gx >= cols * cell || gy >= static_cast<int>(rows.size()) * cell;
                if (!margin) continue;
                bool near = false;
                // Searches the 5 by 5 pixels around this one for a filled cell. On a one-cell
                // board, pixel (0,0) has gx = gy = -2 and reaches the cell at dx = dy = 2, so the
                // rim has square corners.
                for (int dy = -border; dy <= border && !near; ++dy)
                    for (int dx = -border; dx <= border && !near; ++dx) {
                        const int nx = gx + dx, ny = gy + dy;
                        if (nx >= 0 && ny >= 0 && on(nx / cell, ny / cell)) near = true;
                    }
                if (near) img.set(x, y, solved ? palette::yellow : rim);
            }
    }
}

// Paints a room from back to front: wall, furnishings, floor, frame, then the condition overlay.
// Any kind other than "bridge" is drawn as the cabin. Frames 1 and 2 put food in the cabin's tray,
// while frames 3 and 4 tint either kind of room.
void style_room(style_context& c) {
    const std::string kind = c.params().text("kind", "cabin");
    const colour wall = c.a(rgb(0x3a4470)), trim = c.b(palette::silver);
    const int w = c.width(), h = c.height();
    const uint64_t seed = name_hash(c.row.name);
    for (int f = 0; f < c.count(); ++f) {
        image& img = c.frames[f];
        // Restarted with the same seed for each frame, so the stars in the window keep their
        // places when the frame changes.
        picture_random r(seed);
        const ramp wr = make_ramp(wall);
        // Back wall with panels.
        img.clear(wr[1]);
        const int floor_y = kind == "bridge" ? h - 14 : h - 22;
        for (int x = 0; x < w; x += 40) {
            img.fill_rect(x + 2, 6, 36, floor_y - 10, wr[2]);
            img.fill_rect(x + 2, 6, 36, 1, wr[3]);
            img.fill_rect(x + 2, floor_y - 5, 36, 1, wr[0]);
            img.set(x + 4, 8, wr[4]);
            img.set(x + 35, 8, wr[4]);
        }
        if (kind == "bridge") {
            // A wide window on space, consoles under it.
            img.fill_round_rect(10, 8, w - 20, floor_y - 30, 6, palette::outline);
            img.fill_round_rect(12, 10, w - 24, floor_y - 34, 5, palette::night);
            for (int i = 0; i < 40; ++i) img.set(r.range(14, w - 15), r.range(12, floor_y - 27), i % 5 ? palette::silver : palette::white);
            sphere(img, w * 0.75, floor_y - 40.0, 12, palette::teal, seed, 1);
            for (int x = 16; x < w - 40; x += 52) {
                img.fill_rect(x, floor_y - 18, 40, 18, palette::outline);
                img.fill_rect(x + 1, floor_y - 17, 38, 16, palette::steel);
                img.fill_rect(x + 1, floor_y - 17, 38, 2, palette::silver);
                // Adding f moves the red lamps: frame 0 lights k = 0 and 3 in red, frame 1 only k
                // = 2, frame 2 k = 1 and 4. The pattern repeats after three frames.
                for (int k = 0; k < 5; ++k) img.fill_rect(x + 4 + k * 7, floor_y - 12, 4, 3, (k + f) % 3 ? palette::green : palette::red);
            }
        } else {
            // Porthole, bed pod and feeding tray.
            img.fill_circle(w * 0.5, 38, 17, palette::outline);
            img.fill_circle(w * 0.5, 38, 16, trim);
            img.fill_circle(w * 0.5, 38, 13, palette::night);
            for (int i = 0; i < 8; ++i) img.set(static_cast<int>(w * 0.5) + r.range(-9, 9), 38 + r.range(-9, 9), palette::white);
            img.fill_round_rect(12, floor_y - 26, 58, 26, 6, palette::outline);
            img.fill_round_rect(13, floor_y - 25, 56, 24, 5, shade(trim, -0.2));
            img.fill_round_rect(15, floor_y - 23, 52, 12, 4, palette::sky);
            img.fill_rect(17, floor_y - 21, 20, 2, palette::white);
            // Tray on the right.
            img.fill_rect(w - 70, floor_y - 14, 50, 14, palette::outline);
            img.fill_rect(w - 69, floor_y - 13, 48, 12, palette::steel);
            img.fill_rect(w - 69, floor_y - 13, 48, 2, palette::silver);
            if (f == 1 || f == 2) {  // food in the tray
                const colour food = f == 1 ? palette::orange : palette::lime;
                for (int k = 0; k < 5; ++k) img.fill_circle(w - 62 + k * 8.5, floor_y - 15.0, 3.5, food), img.set(w - 63 + k * 8, floor_y - 17, palette::white);
            }
        }
        // Floor.
        img.fill_rect(0, floor_y, w, h - floor_y, palette::outline);
        img.fill_rect(0, floor_y + 1, w, h - floor_y - 1, palette::steel);
        img.fill_rect(0, floor_y + 1, w, 2, palette::silver);
        for (int x = 0; x < w; x += 16) img.fill_rect(x, floor_y + 3, 1, h - floor_y - 3, shade(palette::steel, -0.35));
        // Frame around the room.
        img.frame_rect(0, 0, w, h, palette::outline);
        img.frame_rect(1, 1, w - 2, h - 2, trim);
        if (f == 3) {  // sick: green haze and a cross sign
            // The haze starts 2 px in, which keeps the room's frame in its own colours. It is
            // blended before the sign is drawn, so the sign isn't tinted.
            img.blend_rect(2, 2, w - 4, h - 4, with_alpha(palette::lime, 50));
            img.fill_rect(w - 30, 10, 16, 16, palette::white);
            img.fill_rect(w - 24, 12, 4, 12, palette::green);
            img.fill_rect(w - 28, 16, 12, 4, palette::green);
        }
        if (f == 4) {  // injured: red alert light
            img.blend_rect(2, 2, w - 4, h - 4, with_alpha(palette::red, 45));
            img.fill_circle(w - 22.0, 16, 7, palette::outline);
            img.fill_circle(w - 22.0, 16, 6, palette::red);
            img.fill_circle(w - 24.0, 14, 2, palette::pink);
        }
    }
}

// Draws one of four things according to "kind": a sun, a map cell, a rock or, for any other value,
// a planet. The first three branches end with continue, so the planet code runs only when none of
// them matched.
void style_planet(style_context& c) {
    const std::string kind = c.params().text("kind", "planet");
    const int w = c.width(), h = c.height();
    const uint64_t seed = name_hash(c.row.name);
    static const colour looks[] = {palette::teal, palette::orange, palette::purple, palette::sky, palette::lime, palette::red, palette::tan};
    for (int f = 0; f < c.count(); ++f) {
        image& img = c.frames[f];
        picture_random r(seed + f * 977);
        const double cx = w / 2.0, cy = h / 2.0;
        if (kind == "sun") {
            const colour base = c.a(palette::yellow);
            const double R = std::min(w, h) / 2.0 - 1;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy) / R;
                    // Each frame shifts the angle by 0.25 radians, which turns the rays. The
                    // factors 9 and 5 below are whole numbers, so the corona closes without a seam
                    // where atan2 jumps from pi to -pi.
                    const double ang = std::atan2(y + 0.5 - cy, x + 0.5 - cx) + f * 0.25;
                    // The edge stays between 0.65 and 0.91 of R, beyond the solid disc that ends
                    // at 0.62, so there is an orange band in every direction.
                    const double corona = 0.78 + 0.08 * std::sin(ang * 9) + 0.05 * std::sin(ang * 5 + 1);
                    if (d < 0.62) img.set(x, y, d < 0.35 ? palette::white : d < 0.5 ? shade(base, 0.5) : base);
                    else if (d < corona) img.set(x, y, with_alpha(c.b(palette::orange), 220));
                    else if (d < 1) img.set(x, y, with_alpha(palette::red, static_cast<int>(110 * (1 - d) / 0.2)));
                }
            continue;
        }
        if (kind == "cell") {
            // A map cell: a dark rounded square with a marker of colour a.
            // fill: the square's opacity, so the sky can show through the map.
            const colour base = c.a(palette::deep);
            const int fill = static_cast<int>(c.params().number("fill", 255));
            img.fill_round_rect(1, 1, w - 2, h - 2, 4, with_alpha(palette::outline, fill));
            img.fill_round_rect(2, 2, w - 4, h - 4, 3, with_alpha(base, fill));
            img.fill_rect(4, 3, w - 8, 1, with_alpha(shade(base, 0.3), fill));
            const std::string icon = c.params().text("mark");
            if (!icon.empty()) {
                const colour m = c.b(palette::gold);
                if (icon == "ring") img.ring(cx, cy, w * 0.3, 2, m);
                else if (icon == "dot") img.fill_circle(cx, cy, w * 0.18, m);
                else if (icon == "cross") img.line(6, 6, w - 7, h - 7, m), img.line(w - 7, 6, 6, h - 7, m);
                else if (icon == "fog") {
                    // Soft drifts of dust: brighter and denser where the noise is high.
                    for (int y = 2; y < h - 2; ++y)
                        for (int x = 2; x < w - 2; ++x) {
                            const double n = wrapped_noise(seed, x / 6.0, y / 6.0, 8);
                            if (n <= 0.5) continue;
                            // Rescales noise from 0.5..0.8 to 0..1 and caps it there. Noise of
                            // 0.65 gives k = 0.5, which adds 15 to the opacity and mixes in 16.5%
                            // steel. The frame number isn't part of the noise, so the dust stays
                            // still.
                            const double k = std::min(1.0, (n - 0.5) / 0.3);
                            const int a = std::min(255, fill + static_cast<int>(30 * k));
                            img.set(x, y, with_alpha(mix(base, palette::steel, 0.08 + 0.17 * k), a));
                        }
                } else if (icon == "glow") {
                    img.fill_round_rect(1, 1, w - 2, h - 2, 4, palette::outline);
                    // The alpha alternates between 90 on even frames and 150 on odd ones, which
                    // makes the marker pulse.
                    img.fill_round_rect(2, 2, w - 4, h - 4, 3, with_alpha(m, 90 + 60 * (f % 2)));
                    img.fill_round_rect(4, 4, w - 8, h - 8, 3, 0);
                }
            }
            continue;
        }
        if (kind == "rock") {
            const colour base = c.a(palette::brown);
            const double R = std::min(w, h) / 2.0 - 2;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const double dx = x + 0.5 - cx, dy = y + 0.5 - cy, a = std::atan2(dy, dx);
                    // The angle is mapped to 0..7 and the same 7 is passed as the wrap length, so
                    // the ragged edge meets itself at the left side. Adding f to the seed gives
                    // each frame a different rock.
                    if (std::hypot(dx, dy) <= R * (0.75 + 0.25 * wrapped_noise(seed + f, (a + pi) / (2 * pi) * 7, 0, 7))) img.set(x, y, base);
                }
            img.shade_bevel(base, make_ramp(base));
            img.outline(palette::outline);
            continue;
        }
        // The row's colour counts only for a single-frame picture. With several frames, each takes
        // the next of the seven looks, starting at a place set by the name.
        const colour base = c.row.colour_a && c.count() == 1 ? *c.row.colour_a : looks[(seed + f) % 7];
        // A "rings" value of 1 forces a ring and 0 forbids it. A negative or absent value leaves
        // it to a 35% chance, fixed by the name and frame number.
        const bool ringed = c.params().number("rings", -1) == 1 || (c.params().number("rings", -1) < 0 && r.chance(0.35));
        const double R = std::min(w, h) / 2.0 - (ringed ? 4 : 1.5);
        // The last argument alternates between 1 and 2, so neighbouring frames switch between
        // stripes and patches.
        sphere(img, cx, cy, R, base, seed + f, 1 + (f + static_cast<int>(seed % 2)) % 2);
        // Outlined before the ring is painted, so the ring itself gets no dark edge.
        img.outline(palette::outline);
        if (ringed) {
            const colour rc = c.b(palette::cream);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    // d is a squared distance in an ellipse 1.75 R wide and 0.55 R high from its
                    // centre. The ring's inner limit of 0.5 therefore lies at about 71% of the
                    // ellipse's size, not half.
                    const double dx = (x + 0.5 - cx) / (R * 1.75), dy = (y + 0.5 - cy) / (R * 0.55), d = dx * dx + dy * dy;
                    // The lower half of the ring passes in front of the planet; the upper half
                    // shows only outside the disc, so it seems to run behind.
                    const bool front = y + 0.5 > cy || std::hypot(x + 0.5 - cx, y + 0.5 - cy) > R + 0.5;
                    if (d <= 1 && d >= 0.5 && front) img.set(x, y, d > 0.78 ? shade(rc, -0.25) : rc);
                }
        }
    }
}

void style_star(style_context& c) {
    // The star is kept no larger than the picture. std::clamp needs its upper bound to be no less
    // than its lower one, so the picture must be at least 1 px in both directions.
    const int size = std::clamp(c.params().number("size", 8), 1, std::min(c.width(), c.height()));
    const colour a = c.a(palette::white);
    const int w = c.width(), h = c.height();
    for (int f = 0; f < c.count(); ++f) {
        image& img = c.frames[f];
        const int x0 = (w - size) / 2, y0 = (h - size) / 2;
        const double cx = w / 2.0, cy = h / 2.0;
        if (size <= 4) {
            // Two crossing bars make a square without its corners: at size 4, one of 2 by 4 and
            // one of 4 by 2.
            img.fill_rect(x0 + 1, y0, size - 2, size, a);
            img.fill_rect(x0, y0 + 1, size, size - 2, a);
        } else {
            // A sparkle: a bright core and four arms.
            const int arm = size / 2;
            for (int i = -arm; i < arm; ++i) {
                // The core is 2 px wide, so -1 and 0 both count as distance 0 and opposite arms
                // fade alike. At size 8 the arm is 4, and the alpha runs 255, 205, 155, 105
                // outwards.
                const int fade = 255 - std::abs(i + (i < 0 ? 1 : 0)) * 200 / arm;
                img.set(static_cast<int>(cx) + i, static_cast<int>(cy) - 1, with_alpha(a, fade));
                img.set(static_cast<int>(cx) + i, static_cast<int>(cy), with_alpha(a, fade));
                img.set(static_cast<int>(cx) - 1, static_cast<int>(cy) + i, with_alpha(a, fade));
                img.set(static_cast<int>(cx), static_cast<int>(cy) + i, with_alpha(a, fade));
            }
            img.fill_rect(static_cast<int>(cx) - 1, static_cast<int>(cy) - 1, 2, 2, a);
            if (size >= 8) {
                // Four fainter pixels touch the corners of the core and round it off; smaller
                // sparkles go without them.
                img.set(static_cast<int>(cx) - 2, static_cast<int>(cy) - 2, with_alpha(a, 140));
                img.set(static_cast<int>(cx) + 1, static_cast<int>(cy) - 2, with_alpha(a, 140));
                img.set(static_cast<int>(cx) - 2, static_cast<int>(cy) + 1, with_alpha(a, 140));
                img.set(static_cast<int>(cx) + 1, static_cast<int>(cy) + 1, with_alpha(a, 140));
            }
        }
    }
}

}  // namespace assets
