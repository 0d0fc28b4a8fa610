// Interface pictures: icons, buttons with labels, panels, tiling backgrounds, bars, texts.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "assets/picture_styles.hpp"

namespace assets {

namespace {

// One built-in icon as text. find_icon looks it up by name, pattern_rows splits `rows` at each
// "/", and draw_pattern paints one square per character. Rows need not be equally long: the
// longest sets the width, and a shorter one is left-aligned with nothing painted on its right.
struct icon_pattern {
    const char* name;
    const char* rows;  // rows joined by "/": '#' colour a, '+' colour b, 'w' white, 'k' ink, '.' empty
};

// Small hand-drawn icons; every one is drawn with bevel shading and the common outline.
constexpr icon_pattern icons[] = {
    {"coin", "..###../.#+++#./#+####+#/#+#+#+#/#+#+#+#/#+####+#/.#+++#./..###.."},
    {"calendar", "#.#..#.#/########/wwwwwwww/wkwwkwkw/wwwwwwww/wkwkwwkw/wwwwwwww/########"},
    {"heart", ".##..##./########/##w#####/########/.######./..####../...##..."},
    {"sword", "......++/.....+w+/....+w+./...+w+../#.+w+.../.#w+..../.##...../#..#...."},
    {"shield", "########/#++++++#/#++ww++#/#++ww++#/.#++++#./.#++++#./..#++#../...##..."},
    {"boot", "..####../..#++#../..#++#../..#++#../..#+++##/.#++++++#/.#########"},
    {"up", "...#.../..###../.#####./#######/..###../..###../..###.."},
    {"down", "..###../..###../..###../#######/.#####./..###../...#..."},
    {"right", "...#..../...##.../#######./########/#######./...##.../...#...."},
    {"left", "....#.../...##.../.#######/########/.#######/...##.../....#..."},
    {"exclaim", ".##./####/####/####/.##./..../.##./.##."},
    {"question", ".####./##..##/....##/...##./..##../....../..##../..##.."},
    {"pause", "##.##/##.##/##.##/##.##/##.##/##.##"},
    {"play", "#...../###.../#####./######/#####./###.../#....."},
    {"cross", "##....##/###..###/.######./..####../..####../.######./###..###/##....##"},
    {"check", "......##/.....###/#...###./##.###../#####.../.###..../..#....."},
    {"plus", "..##../..##../######/######/..##../..##.."},
    {"house", "...##.../..####../.######./########/.#+##+#./.#+##+#./.##ww##./.##ww##."},
    {"capsule", "..####../.#++++#./#++w+++#/########/#######w/#######w/.######./..####.."},
    {"bag", "..#..#../...##.../.######./##+##+##/########/###ww###/########/.######."},
    {"puzzle", "..##..../.####.../######../#######./########/#######./######../######.."},
    {"bulb", "..####../.#wwww#./#ww+ww##/#w+++w##/.#+++##./..####../..k..k../...kk..."},
    {"flag", "#+++++../#++++++./#+++++../#......./#......./#......./#......./##......"},
    {"star", "...#.../...#.../.#####./#######/..###../.##.##./.#...#."},
    {"speaker", "...#.../..##.#./####..#/####..#/####..#/..##.#./...#..."},
    {"mute", "...#..../..##..../####.#.#/####..#./####.#.#/..##..../...#...."},
    {"lock", ".####./#....#/#....#/######/##ww##/##ww##/######"},
    {"skull", ".#####./#######/#ww#ww#/#ww#ww#/#######/.#####./.#.#.#."},
    {"egg", "..##../.####./.####./######/######/.####."},
    {"food", "..#+.../.#+++../.#+++#./########/.######./..####.."},
    {"gear", "..#.#../.#####./##+++##/.#+.+#./##+++##/.#####./..#.#.."},
    {"tilt", ".######./.#wwww#./.#wwww#./.#wwww#./.#wwww#./.#wwww#./.######./...##..."},
    {"touch", "...##.../...##.../...####./.######./########/########/.######./..####.."},
    {"trophy", "########/#.####.#/#.####.#/.######./..####../...##.../..####../.######."},
    {"info", ".##./.##./..../###./.##./.##./####"},
    {"link", ".###..../#...#.../#..###../.###..#./....#..#/.....###."},
    {"tv", "#.....#/.#...#./#######/#wwwww#/#wwwww#/#wwwww#/#######"},
    {"ship", "..#..../..##.../###+#../#######/###+#../..##.../..#...."},
    {"bolt", "...##/..##./.####/..##./.##../##.../#...."},
    {"ice", "..#../#.#.#/.###./#####/.###./#.#.#/..#.."},
    {"fire", "..#.../..##../.###.#/.####./######/##++##/.####."},
    {"cure", "..##../..##../######/######/..##../..##.."},
    {"rotate", ".####./#....#/#...###/#....#./#....../.####."},
    {"hand", ".#.#.#../#######./#k#k#k##/########/.#######/..#####./...##.../...##.../...##.../...##..."},
    {"bomb", "......#./.....#.+/..####../.######./##w#####/########/########/.######./..####.."},
    {"chart", ".......#/......##/...#..##/..###.##/.#######/########"},
    {"next", "#..#.../##.##../######./#######/######./##.##../#..#..."},
    {"back", "...#..#/..##.##/.######/#######/.######/..##.##/...#..#"},
    // The title's ship, seen from the side and flying right, with two lengths of engine flame.
    {"cruiser_a", "......###......./....##+++#....../..###++ww+####../.ww##########+#/.ww##########+#/..###+++++####../....##+++#....../......###......."},
    {"cruiser_b", "......###......./....##+++#....../w.###++ww+####../ww###########+#/ww###########+#/w.###+++++####../....##+++#....../......###......."},
};

// Scans the table in order, so with duplicate names the first entry would win. The pointer refers
// to the constant table and stays valid for the whole run; null means no entry has that name.
const icon_pattern* find_icon(std::string_view name) {
    for (const icon_pattern& p : icons)
        if (name == p.name) return &p;
    return nullptr;
}

// Starts with one empty row and opens another at each "/", so "##/#" gives "##" and "#". An empty
// string still gives one empty row, and a trailing "/" adds an empty row that counts towards the
// pattern's height.
std::vector<std::string> pattern_rows(std::string_view rows) {
    std::vector<std::string> out(1);
    for (const char ch : rows) {
        if (ch == '/') out.emplace_back();
        else out.back().push_back(ch);
    }
    return out;
}

// Draws a pattern scaled to fit a box (scale chosen so it fills at most the box), centred.
void draw_pattern(image& img, const std::vector<std::string>& rows, int bx, int by, int bw, int bh, colour a,
                  colour b, int scale = 0, bool to_bottom = false) {
    // Width comes from the longest row, since rows may differ in length.
    int pw = 0;
    for (const auto& r : rows) pw = std::max(pw, static_cast<int>(r.size()));
    const int ph = static_cast<int>(rows.size());
    // Cells with no characters give a width of 0, which would otherwise be a divisor in the scale
    // below.
    if (pw == 0 || ph == 0) return;
    // Whole-number scale, so every cell stays a square: a 7 × 7 pattern in a 14 × 14 box gets
    // scale 2, an 8 × 8 one gets 1 with 3 pixels left around it. A box smaller than the pattern
    // still gets scale 1, so the pattern then overhangs the box.
    if (scale <= 0) scale = std::max(1, std::min(bw / pw, bh / ph));
    const int ox = bx + (bw - pw * scale) / 2, oy = to_bottom ? by + bh - ph * scale : by + (bh - ph * scale) / 2;
    // The pattern goes on its own layer, so the bevel and the outline work from its shape alone
    // and not from what `img` already holds. The layer has the same size as `img`, so the offsets
    // in ox and oy are already final and it is drawn back at 0, 0.
    image part(img.width(), img.height());
    for (int y = 0; y < ph; ++y)
        for (int x = 0; x < static_cast<int>(rows[y].size()); ++x) {
            colour col = 0;
            switch (rows[y][x]) {
            case '#': col = a; break;
            case '+': col = b; break;
            case 'w': col = palette::white; break;
            case 'k': col = palette::ink; break;
            // The `continue` belongs to the loop over x: '.' and any unknown character skip the
            // cell and leave it unpainted.
            default: continue;
            }
            part.fill_rect(ox + x * scale, oy + y * scale, scale, scale, col);
        }
    part.shade_bevel(a, make_ramp(a));
    // At scale 1 only colour a is bevelled and the '+' cells stay flat; colour b gets its own
    // shading once a cell covers more than one pixel.
    if (scale > 1) part.shade_bevel(b, make_ramp(b));
    part.outline(palette::outline);
    img.draw(part, 0, 0);
}

// The icon named by `name` (a built-in pattern) into the box.
bool draw_named_icon(image& img, std::string_view name, int bx, int by, int bw, int bh, colour a, colour b,
                     bool to_bottom = false) {
    // An unknown name leaves the picture untouched and returns false. The callers below ignore the
    // result, so the rest of their picture is still drawn.
    const icon_pattern* p = find_icon(name);
    if (!p) return false;
    draw_pattern(img, pattern_rows(p->rows), bx, by, bw, bh, a, b, 0, to_bottom);
    return true;
}

// Label with a dark outline, centred in the box.
void draw_label(style_context& c, image& img, const std::string& text, int bx, int by, int bw, int bh, int size,
                colour fill, colour line) {
    // Only the width is fitted to the box; the height has no influence on the type size.
    if (text.empty()) return;
    // A "script" parameter overrides the choice: "cjk" selects cjk and any other value latin.
    // Without it the row's name decides, not the text being drawn.
    const label_script script = c.params().has("script")
        ? (c.params().text("script") == "cjk" ? label_script::cjk : label_script::latin)
        : script_of(c.row.name);
    // Shrink the type until it fits the box (the outline adds a pixel each side).
    const int room = bw - 2;
    int width = c.labels.measure(text, script, size);
    // The first guess scales the size in proportion: size 14 measuring 100 wide in a room of 70
    // becomes 14 * 70 / 100 = 9. Measured widths need not shrink exactly in step with the size, so
    // it is measured again and lowered one by one. The search stops at 6, and a label still too
    // wide then overhangs the box equally on both sides.
    if (width > room && width > 0) {
        size = std::max(6, size * room / width);
        width = c.labels.measure(text, script, size);
        while (width > room && size > 6) width = c.labels.measure(text, script, --size);
    }
    image glyphs = c.labels.render(text, script, size, fill);
    if (glyphs.width() == 0) return;
    // Outlined before the scan below, so that the outline's rows count as ink when the label is
    // centred.
    glyphs.outline(line, true);
    // Trim to the ink so centring is by what shows.
    int top = glyphs.height(), bottom = -1;
    // Finds the first and last rows holding a pixel with non-zero alpha (the top 8 bits). `bottom`
    // stays -1 if there is none, and then nothing is drawn.
    for (int y = 0; y < glyphs.height(); ++y)
        for (int x = 0; x < glyphs.width(); ++x)
            if (glyphs.at(x, y) >> 24) top = std::min(top, y), bottom = std::max(bottom, y);
    if (bottom < 0) return;
    const int ink_h = bottom - top + 1;
    // Horizontally the whole glyph image is centred, vertically only its ink. With bh 20 and ink
    // in rows 3 to 10, ink_h is 8 and the image goes to by + 6 - 3, which puts the first inked row
    // at by + 6.
    img.draw(glyphs, bx + (bw - glyphs.width()) / 2, by + (bh - ink_h) / 2 - top);
}

// Three nested rounded rectangles, each one pixel further in, leave a one-pixel outline and a
// one-pixel rim around the face. The face therefore covers rows y + 2 to y + h - 3, which is what
// the light and shadow lines rely on.
void bevel_box(image& img, int x, int y, int w, int h, int radius, colour face, colour rim) {
    img.fill_round_rect(x, y, w, h, radius, palette::outline);
    img.fill_round_rect(x + 1, y + 1, w - 2, h - 2, std::max(0, radius - 1), rim);
    img.fill_round_rect(x + 2, y + 2, w - 4, h - 4, std::max(0, radius - 1), face);
    // Light from the top-left: a highlight line under the rim, a shadow band at the bottom.
    img.fill_rect(x + 2 + radius / 2, y + 2, w - 4 - radius, 1, shade(face, 0.35));
    // Covers the last two rows of the face. Like the highlight, it is shortened by `radius` in
    // total, to keep clear of the rounded corners.
    img.fill_rect(x + 2 + radius / 2, y + h - 4, w - 4 - radius, 2, shade(face, -0.3));
}

// The studio's emblem: a ringed planet with a star above a name plate.
void draw_emblem(style_context& c, image& img, colour fill, colour rim) {
    const int w = c.width(), h = c.height();
    const double cx = w / 2.0, cy = h * 0.4, r = h * 0.26;
    // Painted from back to front: the whole ring with its outline, the opening inside it, then the
    // planet over both. The planet hides the front of the ring too, so the loop further down puts
    // that half back.
    img.fill_ellipse(cx, cy, r * 1.9 + 1, r * 0.55 + 1, palette::outline);
    img.fill_ellipse(cx, cy, r * 1.9, r * 0.55, rim);
    img.fill_ellipse(cx, cy, r * 1.6, r * 0.36, 0);
    img.fill_circle(cx, cy, r + 1, palette::outline);
    img.fill_circle(cx, cy, r, palette::blue);
    img.fill_ellipse(cx - r * 0.3, cy - r * 0.3, r * 0.55, r * 0.45, palette::sky);
    img.fill_circle(cx - r * 0.45, cy - r * 0.45, r * 0.15, palette::ice);
    // The front half of the ring crosses the planet.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Tests each pixel's centre against the same two ellipses that drew the ring, so the
            // factors 1.9, 0.55, 1.6 and 0.36 must match those above. A pixel is repainted if it
            // lies below the centre line, inside the outer ellipse and outside the inner one. With
            // r = 13, the band straight below the centre runs from about 4.7 to 7.2 pixels down.
            const double dx = (x + 0.5 - cx) / (r * 1.9), dy = (y + 0.5 - cy) / (r * 0.55);
            const double ix = (x + 0.5 - cx) / (r * 1.6), iy = (y + 0.5 - cy) / (r * 0.36);
            if (y + 0.5 > cy && dx * dx + dy * dy <= 1 && ix * ix + iy * iy > 1) img.set(x, y, rim);
        }
    // The box is a fixed 14 × 14, which the 7 × 7 star fills exactly at scale 2 whatever the size
    // of the emblem; only its position follows the planet.
    draw_named_icon(img, "star", static_cast<int>(cx + r * 1.2), static_cast<int>(cy - r * 1.45), 14, 14, palette::yellow, palette::white);
    // The plate starts 74% of the way down and stops 2 pixels above the bottom edge: for h = 64 it
    // starts at row 47 and is 15 high.
    const int plate_y = static_cast<int>(h * 0.74), plate_h = h - plate_y - 2;
    bevel_box(img, 6, plate_y, w - 12, plate_h, 3, fill, rim);
    draw_label(c, img, c.params().text("label"), 8, plate_y, w - 16, plate_h, c.params().number("size", 14), palette::white, palette::outline);
}

}  // namespace

// Per frame, "cells" (a pattern written out in the parameters) takes precedence over "icon", a
// name from the table. The name "none" draws no pattern, but pips are still added. The frame
// effects come last, so fading and shine act on the pips as well.
void style_icon(style_context& c) {
    const colour a = c.a(palette::gold), b = c.b(palette::white);
    for (int f = 0; f < c.count(); ++f) {
        image& img = c.frames[f];
        // A frame may replace the main colour; one that is absent or cannot be parsed falls back
        // to the row's colour.
        const colour fa = parse_colour(c.params().frame_text("colour", f)).value_or(a);
        const std::string cells = c.params().frame_text("cells", f);
        const std::string name = c.params().frame_text("icon", f, "star");
        const int pad = c.params().number("pad", 1);
        // Animated icons bob or blink between frames.
        const int bob = c.params().text("anim") == "bob" && f % 2 ? -1 : 0;  // always upward
        // "anchor=bottom" stands the icon on the bottom edge (pointers whose origin is their tip).
        const bool to_bottom = c.params().text("anchor") == "bottom";
        if (!cells.empty()) draw_pattern(img, pattern_rows(cells), pad, pad + bob, c.width() - 2 * pad, c.height() - 2 * pad, fa, b, 0, to_bottom);
        else if (name != "none") draw_named_icon(img, name, pad, pad + bob, c.width() - 2 * pad, c.height() - 2 * pad, fa, b, to_bottom);
        // "pips" marks a grade: that many small gold squares along the bottom right.
        for (int p = 0, n = c.params().frame_number("pips", f, 0); p < n; ++p) {
            // Pips run from right to left, 5 pixels apart. Each is a 3 × 3 gold square inside a
            // one-pixel outline, so neighbours touch without overlapping: in a 32-wide icon the
            // first has gold in columns 27 to 29 and outline in 26 and 30, and the next outline
            // ends at 25. Pixels beyond the picture's edges are skipped.
            const int px = c.width() - 5 - p * 5, py = c.height() - 5;
            for (int y = py - 1; y <= py + 3; ++y)
                for (int x = px - 1; x <= px + 3; ++x)
                    if (x >= 0 && y >= 0 && x < c.width() && y < c.height())
                        img.set(x, y, x < px || y < py || x > px + 2 || y > py + 2 ? palette::outline : palette::gold);
        }
        if (c.params().text("anim") == "blink" && f % 2) img.fade(0.45);
        if (c.params().text("anim") == "shine" && c.count() > 1) {
            // A two-pixel stripe leans right by one pixel every two rows and sweeps from left to
            // right. Phase 0 puts its start at minus the height, off the left side in every row.
            // In a 32 × 32 icon phase 0.5 gives sx = 0, so row 10 lights columns 5 and 6. Outline
            // pixels are left out so that the border stays dark.
            const int sx = static_cast<int>(c.phase(f) * (c.width() + c.height())) - c.height();
            for (int y = 0; y < c.height(); ++y)
                for (int x = sx + y / 2; x < sx + y / 2 + 2; ++x)
                    if (img.opaque(x, y) && img.at(x, y) != palette::outline) img.set(x, y, shade(img.at(x, y), 0.6));
        }
    }
}

// Each frame is one state of the button. The shape code paints the body and leaves bx, by, bw and
// bh as the box for the content, so the icon and label code below is shared by all shapes.
void style_button(style_context& c) {
    const colour face = c.a(palette::blue), rim = c.b(shade(face, 0.45));
    const std::string shape = c.params().text("shape", "rect");
    const int w = c.width(), h = c.height();
    for (int f = 0; f < c.count(); ++f) {
        image& img = c.frames[f];
        // Without a "state" parameter, frame 0 is the normal button and every later frame the lit
        // one. A state not tested below keeps the normal colours.
        const std::string state = c.params().frame_text("state", f, f == 0 ? "normal" : "lit");
        colour fc = face, rc = rim;
        if (state == "lit") fc = shade(face, 0.3), rc = palette::yellow;
        if (state == "dim") fc = desaturate(shade(face, -0.35), 0.75), rc = desaturate(rim, 0.8);
        if (state == "pressed") fc = shade(face, -0.25);
        const int press = state == "pressed" ? 1 : 0;
        int bx = 0, by = 0, bw = w, bh = h;
        if (shape == "circle") {
            // Discs from the outside in: outline, rim, then a face 2.5 pixels smaller than the
            // full radius. Pressing moves only the face disc down by one pixel.
            const double r = std::min(w, h) / 2.0;
            img.fill_circle(w / 2.0, h / 2.0, r, palette::outline);
            img.fill_circle(w / 2.0, h / 2.0, r - 1, rc);
            img.fill_circle(w / 2.0, h / 2.0 + press, r - 2.5, fc);
            img.fill_ellipse(w / 2.0 - r * 0.3, h / 2.0 - r * 0.45, r * 0.3, r * 0.15, shade(fc, 0.45));
            // The content box is a centred square with half-side 0.62 r. Its corners lie about
            // 0.88 r from the centre, so the square stays inside the disc.
            bx = static_cast<int>(w / 2.0 - r * 0.62), by = static_cast<int>(h / 2.0 - r * 0.62), bw = bh = static_cast<int>(r * 1.24);
        } else {
            // "round" takes half the shorter side, which turns the short ends into half circles.
            const int radius = shape == "round" ? std::min(w, h) / 2 : shape == "tab" ? 2 : 3;
            // The shadow fills rows 1 to h - 1, while the box drawn over it is h - 1 high. At rest
            // the box covers rows 0 to h - 2 and one shadow row shows below; pressed, it moves
            // down one row and hides the shadow, so the button looks pushed in.
            img.fill_round_rect(0, 1, w, h - 1, radius, palette::outline);  // drop shadow under the face
            bevel_box(img, 0, press, w, h - 1, radius, fc, rc);
            bx = 3, by = 2 + press, bw = w - 6, bh = h - 6;
        }
        const std::string icon = c.params().frame_text("icon", f);
        const std::string label = c.params().frame_text("label", f);
        const colour ink = state == "dim" ? palette::silver : palette::white;
        // With both present, the icon gets a square of side bh on the left and the label the
        // remaining width. For an 80 × 22 rectangle the content box is 74 × 16, so the icon takes
        // 16 × 16, the label 58 pixels, and the type size defaults to 14.
        if (!icon.empty() && !label.empty()) {
            draw_named_icon(img, icon, bx, by, bh, bh, c.params().has("icon_colour") ? parse_colour(c.params().text("icon_colour")).value_or(palette::gold) : palette::gold, palette::white);
            draw_label(c, img, label, bx + bh, by, bw - bh, bh, c.params().number("size", std::max(8, bh - 2)), ink, palette::outline);
        } else if (!icon.empty()) {
            const colour ic = c.params().has("icon_colour") ? parse_colour(c.params().text("icon_colour")).value_or(palette::white) : palette::white;
            // Colour b is the face colour here, so '+' cells look like holes through which the
            // button shows.
            draw_named_icon(img, icon, bx, by, bw, bh, state == "dim" ? palette::silver : ic, fc);
        } else if (!label.empty()) {
            draw_label(c, img, label, bx, by, bw, bh, c.params().number("size", std::max(8, bh - 2)), ink, palette::outline);
        }
        // Runs after the icon and the label so that they are greyed too, including a custom icon
        // colour. Fully transparent pixels are left alone.
        if (state == "dim") {
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    if (img.at(x, y) >> 24) img.set(x, y, desaturate(img.at(x, y), 0.7));
        }
    }
}

// The open kinds and the emblem finish early with `continue`; the other kinds start from a
// bevelled box and add their details. A kind not tested below gives just that box, with its label
// and icon if set.
void style_panel(style_context& c) {
    const colour fill = c.a(palette::deep), rim = c.b(palette::silver);
    const std::string kind = c.params().text("kind", "box");
    const int w = c.width(), h = c.height();
    for (int f = 0; f < c.count(); ++f) {
        image& img = c.frames[f];
        // An eighth of the shorter side, held between 1 and 4: a 64 × 20 panel gets 2, a 200 × 100
        // one gets 4.
        const int radius = std::clamp(std::min(w, h) / 8, 1, 4);
        if (kind == "frame" || kind == "bracket" || kind == "slot") {
            // An open frame: border only, corners marked.
            const colour rc = kind == "bracket" && f % 2 ? palette::yellow : rim;
            // Nested fills leave three one-pixel lines: outline, rim, outline. What remains inside
            // is then either a translucent fill for a slot or cleared to 0.
            img.fill_round_rect(0, 0, w, h, radius, palette::outline);
            img.fill_round_rect(1, 1, w - 2, h - 2, radius, rc);
            img.fill_round_rect(2, 2, w - 4, h - 4, radius, palette::outline);
            if (kind == "slot") img.fill_round_rect(3, 3, w - 6, h - 6, radius, with_alpha(fill, 160));
            else img.fill_rect(3, 3, w - 6, h - 6, 0);
            if (kind == "bracket") {  // only the corners stay
                // For a 40 × 24 bracket the arm is 6, so columns 6 to 33 of the top and bottom
                // edges and rows 6 to 17 of the side edges are erased. The loop's first branch
                // skips the middle, which is already clear.
                const int arm = std::max(3, std::min(w, h) / 4);
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x)
                        if ((x >= arm && x < w - arm) && (y >= arm && y < h - arm)) continue;
                        else if ((x >= arm && x < w - arm) || (y >= arm && y < h - arm)) img.set(x, y, 0);
            }
            // Frames, brackets and slots stop here, so "label" and "icon" have no effect on them.
            continue;
        }
        if (kind == "emblem") {
            draw_emblem(c, img, fill, rim);
            continue;
        }
        bevel_box(img, 0, 0, w, h, radius + 1, fill, rim);
        if (kind == "screen" || kind == "dialog") {
            // A title strip and rivets in the corners.
            img.fill_rect(3, 3, w - 6, std::max(2, h / 10), shade(fill, 0.22));
            // Each rivet is 2 × 2 pixels. Offset 4 on the near sides and w - 6 or h - 6 on the far
            // sides leave the same 4 pixels to the edge all round.
            for (const auto& [x, y] : std::vector<std::pair<int, int>>{{4, 4}, {w - 6, 4}, {4, h - 6}, {w - 6, h - 6}}) {
                img.fill_rect(x, y, 2, 2, shade(rim, -0.35));
                img.set(x, y, palette::white);
            }
        }
        if (kind == "holder") img.fill_ellipse(w / 2.0, h * 0.78, w * 0.35, h * 0.1, shade(fill, -0.35));
        if (kind == "shadow") {
            // A shadow is nothing but the translucent ellipse, so the box painted above is wiped
            // first.
            img.clear();
            img.fill_ellipse(w / 2.0, h / 2.0, w / 2.0, h / 2.0, with_alpha(palette::outline, 120));
        }
        // Label and icon go on last, over the strip and rivets. The label's box starts at the top
        // of the panel and is a quarter of its height unless "label_h" says otherwise.
        const std::string label = c.params().frame_text("label", f);
        if (!label.empty())
            draw_label(c, img, label, 3, 3, w - 6, c.params().number("label_h", h / 4), c.params().number("size", 12), palette::white, palette::outline);
        if (c.params().has("icon"))
            draw_named_icon(img, c.params().frame_text("icon", f), 2, 2, w - 4, h - 4, c.params().has("icon_colour") ? parse_colour(c.params().text("icon_colour")).value_or(palette::gold) : palette::gold, palette::white);
    }
}

// Every pixel gets its colour from its own position and the kind; the two noisy kinds then have
// stars scattered on top. An unrecognised kind name becomes `flat`, which is colour a throughout.
void style_tile(style_context& c) {
    enum class tile_kind { stars, nebula, grid, debug, checker, plates, stripes, dots, flat };
    const std::string kind_name = c.params().text("kind", "stars");
    const tile_kind kind = kind_name == "stars" ? tile_kind::stars : kind_name == "nebula" ? tile_kind::nebula
        : kind_name == "grid" ? tile_kind::grid : kind_name == "debug" ? tile_kind::debug
        : kind_name == "checker" ? tile_kind::checker : kind_name == "plates" ? tile_kind::plates
        : kind_name == "stripes" ? tile_kind::stripes : kind_name == "dots" ? tile_kind::dots : tile_kind::flat;
    // Held to at least 1 because the patterns below divide by it and take remainders.
    const int cell = std::max(1, c.params().number("cell", kind == tile_kind::checker || kind == tile_kind::stripes || kind == tile_kind::dots ? 8 : 16));
    const colour a = c.a(palette::night), b = c.b(palette::deep);
    const int w = c.width(), h = c.height();
    // Seeding from the row's name gives the same picture on every run; renaming the row changes
    // its clouds and stars.
    const uint64_t seed = name_hash(c.row.name);
    const noise_grid coarse(seed, 4), fine(seed + 7, 8);
    const colour bands[4] = {a, mix(a, b, 1 / 3.0), mix(a, b, 2 / 3.0), b};
    for (int f = 0; f < c.count(); ++f) {
        image& img = c.frames[f];
        // The noise grids are shared by all frames but this generator is seeded per frame, so the
        // clouds stand still while the stars change.
        picture_random r(seed + f);
        // One value for every two columns, computed on even rows and reused on the odd row below.
        // The extra element covers odd widths: w = 5 writes indices 0, 1 and 2.
        std::vector<double> row_noise(static_cast<size_t>(w / 2 + 1), 0.0);
        const bool noisy = kind == tile_kind::stars || kind == tile_kind::nebula;
        for (int y = 0; y < h; ++y) {
            // The clouds change by 2 × 2 blocks; the dither below works per pixel.
            if (noisy && y % 2 == 0)
                for (int x = 0; x < w; x += 2)
                    row_noise[x / 2] = coarse.at(x * 4.0 / w, y * 4.0 / h) * 0.65 + fine.at(x * 8.0 / w, y * 8.0 / h) * 0.35;
            for (int x = 0; x < w; ++x) {
                colour col = a;
                if (noisy) {
                    const double n = row_noise[x / 2];
                    // Plain star fields use weaker noise and so stay nearer colour a: a noise
                    // value of 0.5 lands around 2 on the band scale for a nebula but around 1.2
                    // here.
                    const double k = kind == tile_kind::nebula ? n : n * 0.6;
                    // Stepped bands and a 2 × 2 dither between them.
                    const double q = k * 4 + (((x + y) & 1) ? 0.25 : -0.25) * ((x & 1) ? 1 : 0.5);
                    // The dither shifts the four pixels of a block by -0.125, +0.25, +0.125 and
                    // -0.25. With k * 4 = 1.9 they become 1.775, 2.15, 2.025 and 1.65, so two fall
                    // in band 1 and two in band 2. The clamp keeps the index inside the four
                    // bands.
                    col = bands[std::clamp(static_cast<int>(q), 0, 3)];
                } else if (kind == tile_kind::grid || kind == tile_kind::debug) {
                    // Lines lie only on the top and left of each cell, so copies laid side by side
                    // keep an even grid if the width and height are multiples of `cell`.
                    const bool line = x % cell == 0 || y % cell == 0;
                    col = line ? b : a;
                    if (kind == tile_kind::debug && ((x / cell + y / cell) & 1)) col = shade(col, 0.12);
                } else if (kind == tile_kind::checker) {
                    col = ((x / cell + y / cell) & 1) ? b : a;
                } else if (kind == tile_kind::plates) {
                    col = a;
                    // A dark seam with a light line just inside it makes each plate look raised.
                    // The single dot of colour b at 3, 3 needs cells of at least 4 pixels.
                    if (x % cell == 0 || y % cell == 0) col = shade(a, -0.35);
                    else if (x % cell == 1 || y % cell == 1) col = shade(a, 0.2);
                    if (x % cell == 3 && y % cell == 3) col = b;
                } else if (kind == tile_kind::stripes) {
                    // Diagonal bands, each `cell` wide along a row. The pattern repeats every 2 *
                    // cell pixels, so the picture's sides should be multiples of that for it to
                    // join up.
                    col = ((x + y) / cell) & 1 ? b : a;
                } else if (kind == tile_kind::dots) {
                    col = (x % cell == cell / 2 && y % cell == cell / 2) ? b : a;
                }
                img.set(x, y, col);
            }
        }
        if (kind == tile_kind::stars || kind == tile_kind::nebula) {
            // One star for every 90 pixels: 45 on a 64 × 64 tile, none on a picture with fewer
            // than 90.
            const int stars = w * h / 90;
            for (int i = 0; i < stars; ++i) {
                // Position and type come from one random sequence, so adding, removing or
                // reordering a draw changes every star after it.
                const int x = r.range(0, w - 1), y = r.range(0, h - 1);
                const int kindr = r.range(0, 9);
                const colour sc = kindr < 6 ? mix(palette::silver, b, 0.3) : kindr < 9 ? palette::white : palette::yellow;
                img.set(x, y, sc);
                if (kindr == 9) {
                    // The four arms of a yellow star wrap round to the opposite edge, so the star
                    // is whole where tiles meet: at x = 0 and w = 64 the left arm goes to column
                    // 63. Adding w - 1 instead of subtracting 1 keeps the remainder from going
                    // negative.
                    img.set((x + 1) % w, y, with_alpha(sc, 140));
                    img.set((x + w - 1) % w, y, with_alpha(sc, 140));
                    img.set(x, (y + 1) % h, with_alpha(sc, 140));
                    img.set(x, (y + h - 1) % h, with_alpha(sc, 140));
                }
            }
        }
    }
}

void style_bar(style_context& c) {
    const std::string part = c.params().text("part", "fill");
    const colour a = c.a(part == "bg" ? palette::night : part == "frame" ? palette::silver : palette::green);
    const int w = c.width(), h = c.height();
    // The longer side is the bar's direction, and a square counts as horizontal. Tick marks and
    // the fill's shading both follow it.
    const bool across = w >= h;
    for (int f = 0; f < c.count(); ++f) {
        image& img = c.frames[f];
        if (part == "bg") {
            img.clear(with_alpha(a, 220));
        } else if (part == "frame") {
            img.frame_rect(0, 0, w, h, palette::outline);
            if (w > 2 && h > 2) img.frame_rect(1, 1, w - 2, h - 2, a);
            if (w > 4 && h > 4) img.fill_rect(2, 2, w - 4, h - 4, 0);
            // Tick marks every eighth.
            for (int i = 1; i < 8 && w > 16 && h > 16; ++i) {
                // Drawn after the inside is cleared, which would otherwise erase them. Row 1 is
                // already part of the coloured border, so only the second pixel stands out. At w =
                // 80 the ticks are at 10, 20 and so on to 70.
                if (across) img.fill_rect(w * i / 8, 1, 1, 2, a);
                else img.fill_rect(1, h * i / 8, 2, 1, a);
            }
        } else {
            const ramp r = make_ramp(a);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    // `d` counts across the bar's thickness n, so the shade never changes along
                    // its length. With n = 9, row 0 uses r[4], rows 1 and 2 r[3], rows 3 to 7 r[2]
                    // and row 8 r[1].
                    const int d = across ? y : x, n = across ? h : w;
                    const colour col = d == 0 ? r[4] : d < n / 3 ? r[3] : d >= n - 1 ? r[1] : r[2];
                    img.set(x, y, col);
                }
            if (part == "cap" || part == "warn") {
                // Caps replace the fill with a short strip at the top: two coloured rows, inset by
                // one pixel, over three outline rows, so the outline shows at the sides and below.
                // In a warning, odd frames turn yellow and it flashes.
                img.clear(0);
                const colour cap = part == "warn" ? palette::red : a;
                img.fill_rect(0, 0, w, std::min(h, 3), palette::outline);
                img.fill_rect(1, 0, w - 2, std::min(h, 2), cap);
                if (part == "warn" && f % 2) img.fill_rect(1, 0, w - 2, std::min(h, 2), palette::yellow);
            }
        }
    }
}

void style_text(style_context& c) {
    const colour fill = c.a(palette::white), line = c.b(palette::outline);
    for (int f = 0; f < c.count(); ++f) {
        image& img = c.frames[f];
        const std::string label = c.params().frame_text("label", f);
        const int size = c.params().number("size", std::max(8, c.height() - 4));
        // In animated texts every odd frame is lighter, which makes the label pulse.
        const colour col = c.count() > 1 && f % 2 ? shade(fill, 0.45) : fill;
        if (c.params().text("band") == "1") {
            img.fill_round_rect(0, 0, c.width(), c.height(), 3, with_alpha(line, 200));
        }
        draw_label(c, img, label, 0, 0, c.width(), c.height(), size, col, line);
        if (c.params().text("shadow", "1") == "1") {
            // The shadow is a copy of the finished frame, band included, moved down one pixel. Its
            // pixels are recoloured but keep their alpha, so soft edges stay soft; then the
            // original goes on top and the result replaces the frame.
            image shadow = img.shifted(0, 1);
            for (int y = 0; y < c.height(); ++y)
                for (int x = 0; x < c.width(); ++x)
                    if (shadow.at(x, y) >> 24) shadow.set(x, y, with_alpha(palette::outline, alpha_of(shadow.at(x, y))));
            shadow.draw(img, 0, 0);
            img = shadow;
        }
    }
}

void style_solid(style_context& c) {
    for (image& img : c.frames) img.clear(c.a(palette::black));
}

// Leaves the frames exactly as they were passed in.
void style_blank(style_context&) {}

}  // namespace assets
