// Projectiles (pointing right), beams, shields, effects and rings.
#include <algorithm>
#include <cmath>

#include "assets/picture_styles.hpp"

namespace assets {

namespace {

constexpr double pi = 3.14159265358979323846;

// A soft round glow: full colour in the middle, fading out by r.
void glow(image& img, double cx, double cy, double r, colour c, double strength = 1.0) {
    // Distances are taken from pixel centres, hence the 0.5, so a glow centred on half the width
    // comes out symmetric. Pixels at or beyond r are left alone.
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy) / r;
            if (d >= 1) continue;
            // Stepped falloff keeps the pixel look.
            const double k = d < 0.35 ? 1.0 : d < 0.65 ? 0.65 : 0.3;
            img.blend(x, y, with_alpha(c, static_cast<int>(255 * k * strength)));
        }
}

// Shades first and outlines second, so the dark edge goes round the finished shape and is not part
// of the bevel. It changes `part` itself and draws it at 0, 0, which expects a part of the frame's
// size.
void outlined(image& img, image& part, colour base) {
    part.shade_bevel(base, make_ramp(base));
    part.outline(palette::outline);
    img.draw(part, 0, 0);
}

}  // namespace

// Picks a drawing branch by "shape"; an unknown shape becomes a plain disc. Most solid shapes are
// built on `part` and passed through outlined(), while translucent and glowing ones go straight
// onto the frame. Motion comes from progress `t` for growing and fading, from `ph` for the star's
// turn, and from the frame number for flicker.
void style_shot(style_context& c) {
    const std::string shape = c.params().text("shape", "bullet");
    const colour a = c.a(palette::yellow), b = c.b(palette::white);
    const int w = c.width(), h = c.height();
    const double cx = w / 2.0, cy = h / 2.0;
    for (int f = 0; f < c.count(); ++f) {
        image& img = c.frames[f];
        const double ph = c.phase(f), t = c.progress(f);
        // A fresh part for each frame, so nothing carries over from the one before.
        image part(w, h);
        if (shape == "bullet" || shape == "orb" || shape == "ball") {
            // One pixel is kept free at the edge for the outline.
            const double r = std::min(w, h) / 2.0 - 1;
            if (shape == "bullet") {
                // The translucent tail sits left of the core because shots point right. The
                // outline comes last, so it wraps tail and core together.
                img.fill_ellipse(cx - r * 0.6, cy, r * 1.1, r * 0.55, with_alpha(a, 110));
                img.fill_circle(cx + r * 0.2, cy, r * 0.8, a);
                img.fill_circle(cx + r * 0.35, cy - r * 0.1, r * 0.4, b);
                img.outline(with_alpha(shade(a, -0.5), 200));
            } else if (shape == "orb") {
                glow(img, cx, cy, r + 0.5, a);
                // The core's radius grows by half a pixel on odd frames, which makes it shimmer.
                img.fill_circle(cx, cy, r * 0.55 + (f % 2) * 0.5, b);
            } else {
                part.fill_circle(cx, cy, r, a);
                outlined(img, part, a);
                // Set on the frame after the part has been drawn there, since drawing the part
                // later would cover the highlight.
                img.set(static_cast<int>(cx - r * 0.4), static_cast<int>(cy - r * 0.4), palette::white);
            }
        } else if (shape == "laser") {
            // The lower bound of 1 keeps thin beams visible: at h = 1 the height 0.8 would
            // truncate to 0. The inner core follows at half this height and needs the same bound.
            img.fill_round_rect(0, static_cast<int>(cy - h * 0.4), w, std::max(1, static_cast<int>(h * 0.8)), h / 2, with_alpha(a, 170));
            img.fill_round_rect(1, static_cast<int>(cy - h * 0.2), w - 2, std::max(1, static_cast<int>(h * 0.4)), h / 4, b);
        } else if (shape == "missile") {
            // The body takes 70% of the width around the centre, and nose, fins and exhaust are
            // placed from its two ends.
            const double len = w * 0.7, x0 = cx - len / 2;
            part.fill_rect(static_cast<int>(x0), static_cast<int>(cy - h * 0.18), static_cast<int>(len), std::max(2, static_cast<int>(h * 0.36)), a);
            part.fill_polygon({{x0 + len, cy - h * 0.18}, {x0 + len + w * 0.18, cy}, {x0 + len, cy + h * 0.18}}, b);
            part.fill_polygon({{x0, cy - h * 0.18}, {x0 - 2, cy - h * 0.4}, {x0 + 4, cy - h * 0.18}}, b);
            part.fill_polygon({{x0, cy + h * 0.18}, {x0 - 2, cy + h * 0.4}, {x0 + 4, cy + h * 0.18}}, b);
            outlined(img, part, a);
            // The exhaust is drawn after outlined(), so it gets no dark edge. Its half-length
            // alternates between 2.5 and 3.5.
            img.fill_ellipse(x0 - 2, cy, 2.5 + (f % 2), 1.5, palette::orange);
            img.set(static_cast<int>(x0 - 2), static_cast<int>(cy), palette::yellow);
        } else if (shape == "bomb" || shape == "nuke" || shape == "mine") {
            // Two pixels smaller than half the side, because the disc is also lowered by one. In a
            // 16 by 16 frame the radius is 6 and the bottom lies at 15, leaving a row for the
            // outline.
            const double r = std::min(w, h) / 2.0 - 2;
            part.fill_circle(cx, cy + 1, r, a);
            // The tail fin is added before outlined(), so bomb and fin share one outline.
            if (shape == "nuke") part.fill_polygon({{cx - r - 1.5, cy - r}, {cx - r - 1.5, cy + r + 2}, {cx - r + 2, cy + 1}}, a);
            outlined(img, part, a);
            if (shape == "mine") {
                // Four studs at quarter turns, one pixel outside the disc and around its lowered
                // centre.
                for (int i = 0; i < 4; ++i) img.set(static_cast<int>(cx + std::cos(i * pi / 2) * (r + 1)), static_cast<int>(cy + 1 + std::sin(i * pi / 2) * (r + 1)), palette::outline);
                img.fill_rect(static_cast<int>(cx) - 1, static_cast<int>(cy), 2, 2, f % 2 ? palette::red : palette::yellow);
            } else {
                img.set(static_cast<int>(cx - r * 0.4), static_cast<int>(cy - r * 0.3), palette::white);
                img.line(static_cast<int>(cx), static_cast<int>(cy - r), static_cast<int>(cx + 2), static_cast<int>(cy - r - 2), palette::tan);
                // The fuse's tip alternates between white and the second colour.
                img.set(static_cast<int>(cx + 2), static_cast<int>(cy - r - 3), f % 2 ? palette::white : b);
            }
        } else if (shape == "spike" || shape == "shard") {
            // The fourth corner pulls the back edge in to 30% of the width, turning the triangle
            // into an arrowhead.
            part.fill_polygon({{1.0, cy - h * 0.3}, {w - 1.0, cy}, {1.0, cy + h * 0.3}, {w * 0.3, cy}}, a);
            outlined(img, part, a);
            img.line(static_cast<int>(w * 0.35), static_cast<int>(cy), w - 3, static_cast<int>(cy), b);
        } else if (shape == "flame") {
            const double r = h / 2.0 - 1;
            for (int i = 0; i < 3; ++i) {
                // Three discs step left from the right end, with radii shrinking by factors 1,
                // 0.75 and 0.5. Even frames scale them by 0.9, which gives the flicker.
                const double fx = w - r - 1 - i * r * 0.9, fr = r * (1 - 0.25 * i) * (f % 2 ? 1.0 : 0.9);
                img.fill_circle(fx, cy, fr, i == 0 ? palette::orange : with_alpha(palette::red, 220));
            }
            img.fill_circle(w - r - 1, cy, r * 0.55, palette::yellow);
            img.fill_circle(w - r, cy, r * 0.25, palette::white);
        } else if (shape == "bolt" || shape == "zigzag") {
            // Seeding with name plus frame makes each frame's path its own while the same picture
            // comes out alike on each run.
            picture_random r(name_hash(c.row.name) + f);
            int py = static_cast<int>(cy);
            for (int x = 0; x < w; x += 3) {
                // Holding ny to at most h - 2 leaves a row for the second strand one pixel lower.
                // std::clamp needs its bounds in order, so h must be at least 3.
                const int ny = std::clamp(static_cast<int>(cy) + r.range(-h / 3, h / 3), 1, h - 2);
                img.line(x, py, std::min(w - 1, x + 3), ny, a);
                img.line(x, py + 1, std::min(w - 1, x + 3), ny + 1, with_alpha(a, 140));
                py = ny;
            }
            // Recolouring comes before the outline, so the edge tinted with the first colour is
            // added afterwards and keeps its tint.
            img.replace(a, b);
            img.outline(with_alpha(a, 200));
        } else if (shape == "wave") {
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    // Normalised around a centre at 30% of the width, so a distance of 1 falls on
                    // the right edge and on the top and bottom edges.
                    const double dx = (x + 0.5 - w * 0.3) / (w * 0.7), dy = (y + 0.5 - cy) / (h / 2.0);
                    const double d = dx * dx + dy * dy;
                    // Keeps a band of the right half only. The limits are squared distances: 0.55
                    // is about 0.74 of the radius and 0.8 about 0.89, where the colour changes.
                    if (d <= 1 && d >= 0.55 && x + 0.5 > w * 0.3) img.set(x, y, d > 0.8 ? a : b);
                }
        } else if (shape == "star") {
            std::vector<std::pair<double, double>> pts;
            // A five-pointed star looks the same after a fifth of a turn, so as the phase runs
            // from 0 to 1 that much rotation closes the loop.
            const double r = std::min(w, h) / 2.0 - 1, turn = ph * 2 * pi / 5;
            for (int i = 0; i < 10; ++i) {
                // Even corners lie on the full radius and odd ones at 45% of it, which gives five
                // points and five notches.
                const double ang = turn + i * pi / 5, rr = i % 2 ? r * 0.45 : r;
                pts.emplace_back(cx + std::cos(ang) * rr, cy + std::sin(ang) * rr);
            }
            part.fill_polygon(pts, a);
            outlined(img, part, a);
        } else if (shape == "cloud") {
            // The three discs merge on the part before it is outlined, so the dark edge follows
            // their union and does not cross the cloud.
            part.fill_circle(cx - w * 0.18, cy + 1, h * 0.28, a);
            part.fill_circle(cx + w * 0.15, cy, h * 0.32, a);
            part.fill_circle(cx, cy - h * 0.12, h * 0.3, a);
            outlined(img, part, a);
            // The streak below the cloud shows on odd frames only.
            if (f % 2) img.line(static_cast<int>(cx), static_cast<int>(cy + h * 0.3), static_cast<int>(cx - 2), h - 1, palette::yellow);
        } else if (shape == "slash") {
            const double r = std::min(w, h) / 2.0 - 1;
            // The arc opens from 40 degrees at t = 0 to 180 at t = 1, centred on the direction of
            // flight.
            const double sweep = 40 + 140 * t;
            for (double ang = -sweep / 2; ang <= sweep / 2; ang += 2) {
                const double rad = ang * pi / 180;
                // Six steps from 0.55 to 0.95 of the radius; the last two pass 0.85 and form the
                // bright edge. The inner part's alpha falls from 230 to about 92.
                for (double k = 0.55; k <= 1.0; k += 0.08)
                    img.set(static_cast<int>(cx + std::cos(rad) * r * k), static_cast<int>(cy + std::sin(rad) * r * k),
                            k > 0.85 ? b : with_alpha(a, static_cast<int>(230 * (1 - t * 0.6))));
            }
        } else if (shape == "dash") {
            // A long thin blade arc swept forward, speed streaks trailing behind it.
            const double reach = 0.35 + 0.65 * std::min(1.0, t * 1.6);
            const double rx = w * 0.5, ry = h * 0.46;
            img.fill_where([&](double x, double y) {
                const double dx = (x - (cx - rx * 0.6)) / rx, dy = (y - cy) / ry;
                const double d = dx * dx + dy * dy;
                // The inner limit falls from 0.65 at the back to 0.45 at the front, so the blade
                // is thickest at its leading edge.
                return dx > 0 && dx < reach * 1.6 && d <= 1 && d >= 0.45 + 0.2 * (1 - dx);
            }, with_alpha(a, 235));
            // A second pass over the outer rim lays the bright cutting edge on top of the blade,
            // starting a little further forward.
            img.fill_where([&](double x, double y) {
                const double dx = (x - (cx - rx * 0.6)) / rx, dy = (y - cy) / ry;
                const double d = dx * dx + dy * dy;
                return dx > 0.2 && dx < reach * 1.6 && d <= 1 && d >= 0.86;
            }, b);
            for (int i = 0; i < 3; ++i) {
                const int ly = static_cast<int>(cy - h * 0.22 + i * h * 0.22);
                // Each lower streak is shorter and fainter: 30%, 24% and 18% of the width with
                // alpha 190, 150 and 110. All three shrink to half as t reaches 1.
                const int len = static_cast<int>(w * (0.3 - 0.06 * i) * (1 - t * 0.5));
                img.fill_rect(static_cast<int>(w * 0.08 + i * 2), ly, std::max(1, len), 1, with_alpha(b, 190 - 40 * i));
            }
            // Applied last so that blade, edge and streaks fade together; the factor drops from 1
            // to 0.2 at the end.
            if (t > 0.6) img.fade(1 - (t - 0.6) * 2);
        } else if (shape == "crescent") {
            // A thick crescent moon of a cut, growing as it flies out and thinning at its end.
            const double r = (std::min(w, h) / 2.0 - 1) * (0.6 + 0.4 * std::min(1.0, t * 2));
            // How far left the cutting disc is shifted. The moon is the full disc minus one of
            // 0.92 times its radius at that offset, and the bright rim below repeats the same cut
            // so that it stays on the moon.
            const double bite = r * (0.45 + 0.25 * t);
            img.fill_where([&](double x, double y) {
                return std::hypot(x - cx, y - cy) <= r && std::hypot(x - (cx - bite), y - cy) > r * 0.92;
            }, with_alpha(a, 230));
            img.fill_where([&](double x, double y) {
                const double d = std::hypot(x - cx, y - cy);
                return d <= r && d > r - 2 && std::hypot(x - (cx - bite), y - cy) > r * 0.92;
            }, b);
            img.outline(with_alpha(shade(a, -0.45), 160));
            if (t > 0.6) img.fade(1 - (t - 0.6) * 2);
        } else if (shape == "punch" || shape == "hand") {
            // A fist (or an open ghostly hand) that swells into the hit, with speed lines behind.
            const double k = 0.55 + 0.45 * std::sin(std::min(1.0, t * 1.5) * pi * 0.5);
            const double fw = w * 0.42 * k, fh = h * 0.38 * k, fx = cx - fw * 0.35, fy = cy - fh / 2;
            if (shape == "punch") {
                part.fill_round_rect(static_cast<int>(fx), static_cast<int>(fy), static_cast<int>(fw), static_cast<int>(fh), 3, a);
                part.fill_round_rect(static_cast<int>(fx - fw * 0.1), static_cast<int>(fy + fh * 0.55), static_cast<int>(fw * 0.5), static_cast<int>(fh * 0.5), 2, a);
            } else {
                part.fill_round_rect(static_cast<int>(fx), static_cast<int>(fy + fh * 0.15), static_cast<int>(fw * 0.6), static_cast<int>(fh * 0.85), 3, a);
                // Four fingers start inside the palm and reach past it to the right. Each is at
                // least two pixels thick, so they do not vanish while the hand is small.
                for (int i = 0; i < 4; ++i)
                    part.fill_round_rect(static_cast<int>(fx + fw * 0.5), static_cast<int>(fy + i * fh * 0.26), static_cast<int>(fw * 0.55), std::max(2, static_cast<int>(fh * 0.2)), 1, a);
            }
            outlined(img, part, a);
            // The knuckle lines go onto the frame after outlined(), over the shaded fist.
            if (shape == "punch")
                for (int i = 1; i < 4; ++i)
                    img.fill_rect(static_cast<int>(fx + fw - 2), static_cast<int>(fy + i * fh / 4), 2, 1, palette::outline);
            for (int i = 0; i < 3; ++i) {
                const int ly = static_cast<int>(fy + fh * (0.2 + 0.3 * i));
                // The lines start a quarter of the width further back and close up on the fist as
                // t reaches 1.
                img.fill_rect(static_cast<int>(fx - 3 - w * 0.25 * (1 - t)), ly, static_cast<int>(w * 0.2), 1, with_alpha(b, 200));
            }
            // The factor falls to 0.3 at t = 1. A hand then gets a second fade in each frame, so
            // it stays ghostly even before this one begins.
            if (t > 0.5) img.fade(1 - (t - 0.5) * 1.4);
            if (shape == "hand") img.fade(0.8);
        } else if (shape == "spark") {
            // A crackling ball of lightning: a hot core and jagged arms that change every frame.
            glow(img, cx, cy, std::min(w, h) / 2.0, with_alpha(a, 200), 0.8);
            // Shared by the five arms, so the order of draws matters: one more draw in an early
            // arm would reshape the later ones.
            picture_random r(name_hash(c.row.name) + f * 7);
            for (int arm = 0; arm < 5; ++arm) {
                // The arms start 72 degrees apart with at most 40 degrees of jitter, so their
                // starting directions keep their order and do not coincide.
                double ang = (arm * 72 + r.range(0, 40)) * pi / 180, px = cx, py = cy;
                const double len = std::min(w, h) / 2.0 - 1;
                for (int k = 1; k <= 3; ++k) {
                    ang += r.range(-35, 35) * pi / 180;
                    // Each joint is measured from the centre, not from the previous joint, so
                    // however the angle drifts an arm ends at the full length.
                    const double nx = cx + std::cos(ang) * len * k / 3, ny = cy + std::sin(ang) * len * k / 3;
                    img.line(static_cast<int>(px), static_cast<int>(py), static_cast<int>(nx), static_cast<int>(ny), b);
                    px = nx;
                    py = ny;
                }
            }
            // Painted after the arms to cover the place where they meet.
            img.fill_circle(cx, cy, std::min(w, h) / 5.0, b);
        } else if (shape == "robot") {
            // A round walking bomb with two stepping feet and a blinking lamp.
            const bool side = c.params().number("side", 0) != 0;
            const double r = std::min(w, h) / 2.0 - 2, by = cy - 1;
            // The feet trade a one-pixel offset each frame, one down while the other is up. They
            // are drawn before the body, which covers whatever it overlaps.
            const int step = f % 2;
            part.fill_rect(static_cast<int>(cx - r * 0.7), static_cast<int>(by + r * 0.6) + step, 2, 2, palette::outline);
            part.fill_rect(static_cast<int>(cx + r * 0.7) - 1, static_cast<int>(by + r * 0.6) + 1 - step, 2, 2, palette::outline);
            part.fill_circle(cx, by, r, a);
            outlined(img, part, a);
            // Seen from the side it shows one larger eye right of the middle, otherwise two
            // single-pixel eyes.
            if (side)
                img.fill_rect(static_cast<int>(cx + r * 0.2), static_cast<int>(by - 1), 2, 2, palette::white);
            else
                for (const double ex : {-0.35, 0.35}) img.set(static_cast<int>(cx + r * ex), static_cast<int>(by - 1), palette::white);
            // The lamp has the second colour in frames 0 and 1 and is yellow from frame 2 on.
            img.set(static_cast<int>(cx), static_cast<int>(by - r - 1), f < 2 ? b : palette::yellow);
        } else if (shape == "gun") {
            part.fill_rect(static_cast<int>(w * 0.2), static_cast<int>(cy - 3), static_cast<int>(w * 0.55), 6, a);
            part.fill_rect(static_cast<int>(w * 0.3), static_cast<int>(cy + 2), 4, static_cast<int>(h * 0.3), a);
            outlined(img, part, a);
            // Frame 0 is the gun at rest; later frames add the muzzle flash.
            if (f > 0) glow(img, w * 0.85, cy, 4, palette::yellow);
        } else {
            img.fill_circle(cx, cy, std::min(w, h) / 2.0 - 1, a);
        }
    }
}

// Fills rows of constant colour, so body pieces can be laid end to end without a seam. Head and
// tail taper that same pattern at one end, and the zigzag form replaces it entirely.
void style_beam(style_context& c) {
    const colour a = c.a(palette::sky), b = c.b(palette::white);
    const int w = c.width(), h = c.height();
    for (int f = 0; f < c.count(); ++f) {
        image& img = c.frames[f];
        // The piece may differ per frame: "head;body" makes frame 0 the head and later frames the
        // body.
        const std::string part = c.params().frame_text("part", f, "body");
        const bool zig = c.params().number("zigzag", 0) != 0;
        // Runs from 1 at phase 0 down to 0 halfway and back, so the loop closes. A single frame
        // keeps the full width.
        const double pulse = c.count() > 1 ? 0.5 + 0.5 * std::cos(c.phase(f) * 2 * pi) : 1;
        if (zig) {
            picture_random r(name_hash(c.row.name) + f);
            int py = h / 2;
            for (int x = 0; x < w; x += 2) {
                // The last segment returns to the middle row, where the first one started, so
                // repeated pieces join up.
                const int ny = x + 2 >= w ? h / 2 : std::clamp(h / 2 + r.range(-h / 2 + 1, h / 2 - 1), 0, h - 1);
                img.line(x, py, std::min(w - 1, x + 2), ny, b);
                py = ny;
            }
            img.outline(with_alpha(a, 220), true);
            // The zigzag is complete here; "part" and the pulse have no effect on it.
            continue;
        }
        for (int y = 0; y < h; ++y) {
            const double d = std::abs(y + 0.5 - h / 2.0) / (h / 2.0);
            // End pieces drop the outermost rows, those beyond 0.9 of the half height.
            const double width = part == "head" || part == "tail" ? 0.9 : 1.0;
            if (d > width) continue;
            // The bright core spans 0.3 to 0.45 of the half height, following the pulse.
            const colour col = d < 0.3 + 0.15 * pulse ? b : d < 0.7 ? a : with_alpha(a, 140);
            for (int x = 0; x < w; ++x) {
                // The cut grows with the distance from the middle row and so forms a point. At w =
                // 10 and d = 0.5 the head loses columns 8 and 9, and the tail columns 0 and 1.
                if (part == "head" && x > w - 1 - (d * w * 0.4)) continue;
                if (part == "tail" && x < d * w * 0.4) continue;
                img.set(x, y, col);
            }
        }
        if (part == "head") glow(img, w - 3.0, h / 2.0, std::min(w, h) / 2.0 + 1, b);
    }
}

// Builds the shell on a separate part, shades and outlines it, and only then adds the shine and
// marks on the frame. Shapes without a branch of their own get the plain ellipse; "spike" and
// "wing" add pieces to it.
void style_shield(style_context& c) {
    const std::string shape = c.params().text("shape", "shell");
    const colour a = c.a(palette::sky), b = c.b(palette::white);
    const int w = c.width(), h = c.height();
    const double cx = w / 2.0, cy = h / 2.0, r = std::min(w, h) / 2.0 - 1.5;
    for (int f = 0; f < c.count(); ++f) {
        image& img = c.frames[f];
        const double ph = c.phase(f);
        image part(w, h);
        if (shape == "diamond") {
            part.fill_polygon({{cx, 1.0}, {w - 1.0, cy}, {cx, h - 1.0}, {1.0, cy}}, a);
        } else if (shape == "apple") {
            part.fill_circle(cx - r * 0.3, cy + 1, r * 0.75, a);
            part.fill_circle(cx + r * 0.3, cy + 1, r * 0.75, a);
            part.fill_rect(static_cast<int>(cx), static_cast<int>(cy - r), 1, static_cast<int>(r * 0.4), palette::brown);
            part.fill_ellipse(cx + 2, cy - r + 1, 2, 1, palette::green);
        } else if (shape == "ring") {
            // Widens from 60% to the full radius as the frames progress.
            part.ring(cx, cy, r * (0.6 + 0.4 * c.progress(f)), 2, a);
        } else {
            part.fill_ellipse(cx, cy, r, r * 0.85, a);
            if (shape == "spike")
                for (int i = 0; i < 8; ++i) {
                    // Each spike's base lies inside the shell, at 0.8 and 0.7 of r, and its tip
                    // reaches past r, so no gap opens between them.
                    const double ang = i * pi / 4;
                    part.fill_polygon({{cx + std::cos(ang - 0.25) * r * 0.8, cy + std::sin(ang - 0.25) * r * 0.7},
                                       {cx + std::cos(ang) * (r + 2), cy + std::sin(ang) * (r + 1)},
                                       {cx + std::cos(ang + 0.25) * r * 0.8, cy + std::sin(ang + 0.25) * r * 0.7}}, b);
                }
            if (shape == "wing") {
                // The wing tips move up to two pixels either way, and the sine brings them back to
                // the start as the phase completes.
                const double flap = std::sin(ph * 2 * pi) * 2;
                part.fill_polygon({{cx - r * 0.5, cy}, {1.0, cy - r * 0.9 + flap}, {cx - r * 0.2, cy + r * 0.3}}, b);
                part.fill_polygon({{cx + r * 0.5, cy}, {w - 1.0, cy - r * 0.9 + flap}, {cx + r * 0.2, cy + r * 0.3}}, b);
            }
        }
        part.shade_bevel(a, make_ramp(a));
        // A second bevel pass for the second colour, which spikes and wings use. Both passes come
        // before the outline.
        part.shade_bevel(b, make_ramp(b));
        part.outline(palette::outline);
        img.draw(part, 0, 0);
        // A shine that sweeps over the shell.
        const int sx = static_cast<int>(cx - r * 0.5 + ph * r * 0.4);
        img.fill_rect(sx, static_cast<int>(cy - r * 0.55), 2, 2, with_alpha(palette::white, 230));
        // Five dark pixels form a shallow arch, with the middle one highest and the ends two rows
        // lower.
        if (shape == "shell" || shape == "wing" || shape == "spike")
            for (int i = -2; i <= 2; ++i) img.set(static_cast<int>(cx + i * r * 0.3), static_cast<int>(cy + r * 0.2 + std::abs(i)), shade(a, -0.5));
    }
}

// Chooses the effect by "kind", with unknown kinds drawn as smoke. The random fragments are made
// once before the frame loop, so a fragment keeps its direction, speed and size while `t` moves it
// from frame to frame.
void style_fx(style_context& c) {
    const std::string kind = c.params().text("kind", "explosion");
    const colour a = c.a(palette::orange), b = c.b(palette::yellow);
    const int w = c.width(), h = c.height();
    // An origin of 0 counts as unset and means the middle; a y origin must also lie inside the
    // picture. Muzzle and rayglow skip this and use the picture's middle.
    const double cx = c.row.xorigin > 0 ? c.row.xorigin : w / 2.0;
    const double cy = c.row.yorigin > 0 && c.row.yorigin < h ? c.row.yorigin : h / 2.0;
    const double R = std::min(w, h) / 2.0;
    picture_random rng(c.row.name);
    struct bit {
        double ang, speed, size;
    };
    std::vector<bit> bits;
    // Braces evaluate left to right, so angle, speed and size are drawn in that order on each
    // compiler. As function arguments their order would be open.
    for (int i = 0; i < 10; ++i) bits.push_back({rng.real(0, 2 * pi), rng.real(0.5, 1.0), rng.real(0.8, 2.2)});
    for (int f = 0; f < c.count(); ++f) {
        image& img = c.frames[f];
        const double t = c.progress(f);
        if (kind == "muzzle") {
            const double r = R * (1 - 0.7 * t);
            glow(img, w / 2.0, h / 2.0, r + 1, a);
            for (int i = 0; i < 4; ++i) {
                // Four rays at right angles, turned by 45 degrees on odd frames. Their length
                // falls to 30% of R by the end.
                const double ang = i * pi / 2 + pi / 4 * (f % 2);
                img.line(w / 2, h / 2, static_cast<int>(w / 2.0 + std::cos(ang) * r), static_cast<int>(h / 2.0 + std::sin(ang) * r), b);
            }
            img.fill_circle(w / 2.0, h / 2.0, std::max(0.8, r * 0.4), palette::white);
        } else if (kind == "explosion" || kind == "mushroom") {
            // Fast growth that levels off at t = 0.625, taking the radius from 0.3 to 0.95 of R.
            const double grow = std::sin(std::min(1.0, t * 1.6) * pi * 0.5);
            const double r = R * (0.3 + 0.65 * grow);
            if (t < 0.75) {
                // The core shrinks against the fireball as t rises, and the colours step down from
                // white and the second colour to the first.
                const double core = r * (1 - t);
                img.fill_circle(cx, cy, r, t < 0.4 ? b : a);
                img.fill_circle(cx, cy, core * 0.8, t < 0.25 ? palette::white : b);
                // Ragged edge: bites out of the rim.
                for (const bit& k : bits) {
                    const double bx = cx + std::cos(k.ang) * r, by = cy + std::sin(k.ang) * r;
                    // Writes colour 0 over spots on the rim, so it must follow both discs. The
                    // bites measure roughly 0.1 to 0.26 of R.
                    img.fill_circle(bx, by, k.size * R * 0.12, 0);
                }
            } else {
                for (const bit& k : bits) {  // smoke puffs drifting out
                    // Speeds lie between 0.5 and 1, so the puffs sit at 0.8 to 1 times r. They
                    // rise up to 1.5 pixels while their alpha falls from about 99 to 44.
                    const double d = r * (0.6 + 0.4 * k.speed);
                    img.fill_circle(cx + std::cos(k.ang) * d, cy + std::sin(k.ang) * d - (t - 0.75) * 6, k.size * R * 0.18,
                                    with_alpha(palette::steel, static_cast<int>(220 * (1.2 - t))));
                }
            }
            if (kind == "mushroom") {
                // The stem grows down from the blast's centre and reaches the bottom of the
                // picture when `grow` is 1; the dust at its foot moves with it.
                const double stem = (h - cy) * (0.2 + 0.8 * grow);
                img.blend_rect(static_cast<int>(cx - R * 0.18), static_cast<int>(cy), static_cast<int>(R * 0.36), static_cast<int>(stem),
                               with_alpha(t < 0.6 ? a : palette::steel, 220));
                img.fill_ellipse(cx, cy + stem, R * 0.6 * grow, R * 0.15, with_alpha(a, 200));
            }
            // Drawn last so that it follows the bitten rim and the stem. Its alpha halves over the
            // run.
            img.outline(with_alpha(shade(a, -0.55), static_cast<int>(230 * (1 - t * 0.5))));
        } else if (kind == "glow") {
            const double r = R * (0.5 + 0.5 * t);
            glow(img, cx, cy, r, a, 1 - t * 0.8);
            for (int i = 0; i < 4; ++i) {
                // Four sparks make half a turn around the glow while rising up to four pixels.
                const double ang = i * pi / 2 + t * pi;
                img.set(static_cast<int>(cx + std::cos(ang) * r * 0.8), static_cast<int>(cy + std::sin(ang) * r * 0.8 - t * 4), b);
            }
        } else if (kind == "rayglow") {
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const double dx = x + 0.5 - w / 2.0, dy = y + 0.5 - h / 2.0, d = std::hypot(dx, dy) / R;
                    if (d >= 1) continue;
                    const double ang = std::atan2(dy, dx) + f * 0.2;
                    // Adding a full turn keeps the angle positive for fmod. It is split into
                    // twelve sectors of 30 degrees, of which about the first 13 are ray.
                    const bool ray = std::fmod(ang + 2 * pi, pi / 6) < pi / 14;
                    const int alpha = static_cast<int>((ray ? 200 : 70) * (1 - d));
                    // Pixels too faint to notice are skipped, and the inner quarter of the radius
                    // is white.
                    if (alpha > 4) img.blend(x, y, with_alpha(d < 0.25 ? palette::white : a, alpha));
                }
        } else if (kind == "debris") {
            for (const bit& k : bits) {
                const double d = R * (0.2 + 0.8 * t * k.speed);
                // Fragments fly outward in proportion to their speed, and the squared term pulls
                // them down by up to four pixels, like gravity.
                const int x = static_cast<int>(cx + std::cos(k.ang) * d), y = static_cast<int>(cy + std::sin(k.ang) * d + t * t * 4);
                img.fill_rect(x, y, k.size > 1.5 ? 2 : 1, k.size > 1.5 ? 2 : 1, k.size > 1.2 ? a : b);
            }
        } else if (kind == "spark" || kind == "blink") {
            // The sine opens the cross and closes it again, with its widest point at t = 0.5. The
            // dot in the middle keeps a radius of at least 0.6, so the first and last frames are
            // not empty.
            const double r = R * std::sin(t * pi);
            for (int i = 0; i < 4; ++i) {
                const double ang = i * pi / 2;
                img.line(static_cast<int>(cx), static_cast<int>(cy), static_cast<int>(cx + std::cos(ang) * r), static_cast<int>(cy + std::sin(ang) * r), a);
            }
            img.fill_circle(cx, cy, std::max(0.6, r * 0.3), b);
        } else if (kind == "fade") {
            // Spreads from 0.4 of R to all of it while the alpha runs from 200 down to 0.
            img.fill_circle(cx, cy, R * (0.4 + 0.6 * t), with_alpha(a, static_cast<int>(200 * (1 - t))));
        } else {  // smoke
            // Uses the first five fragments. The puffs spread sideways, grow and rise by 0.6 of R
            // while they turn transparent.
            for (int i = 0; i < 5; ++i) {
                const bit& k = bits[i];
                img.fill_circle(cx + std::cos(k.ang) * R * 0.4 * t, cy - t * R * 0.6 + std::sin(k.ang) * R * 0.2, R * (0.25 + 0.2 * t) * k.speed,
                                with_alpha(a, static_cast<int>(200 * (1 - t))));
            }
        }
    }
}

void style_ring(style_context& c) {
    const colour a = c.a(palette::sky), b = c.b(palette::white);
    const int w = c.width(), h = c.height();
    const double R = std::min(w, h) / 2.0 - 0.5;
    for (int f = 0; f < c.count(); ++f) {
        image& img = c.frames[f];
        // A single frame is drawn as the fully grown ring.
        const double t = c.count() > 1 ? c.progress(f) : 1;
        // The ring widens from a quarter of R to R while its band thins: at R = 20 from 4.4 to
        // 1.76, with 1.5 as the floor for small pictures.
        const double r = R * (0.25 + 0.75 * t), thick = std::max(1.5, R * 0.22 * (1 - t * 0.6));
        img.ring(w / 2.0, h / 2.0, r, thick, with_alpha(a, static_cast<int>(255 * (1 - t * 0.45))));
        // A thinner opaque-colour pass on a slightly smaller radius puts a highlight toward the
        // inside of the fading band.
        img.ring(w / 2.0, h / 2.0, r - thick * 0.35, std::max(1.0, thick * 0.35), b);
    }
}

}  // namespace assets
