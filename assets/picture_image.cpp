/*
 * Draws into and transforms one pixel buffer held row by row from the top. The drawing tools clip
 * to the buffer, by cutting their loops to its bounds or by going through set and blend, so a
 * shape may stick out. Ellipses, rings and polygons are tested at pixel centres, half a pixel in
 * from the whole coordinate. The fill tools overwrite, alpha included, while blend_rect, draw,
 * draw_mirrored and outline composite. crop, scaled, shifted and rotated leave the image alone and
 * return a new one.
 */
#include "assets/picture_image.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace assets {

// Negative sizes become 0. pixels_ is sized from the clamped members, which works because width_
// and height_ are declared before it.
image::image(int width, int height, colour fill)
    : width_(std::max(0, width)), height_(std::max(0, height)),
      pixels_(static_cast<size_t>(width_) * height_, fill) {}

void image::clear(colour c) { std::fill(pixels_.begin(), pixels_.end(), c); }

void image::fill_rect(int x, int y, int w, int h, colour c) {
    const int x0 = std::max(0, x), y0 = std::max(0, y);
    // Cut to the image: x = -2 with w = 5 covers columns 0 to 2. A zero or negative size leaves
    // the loops with nothing to do.
    const int x1 = std::min(width_, x + w), y1 = std::min(height_, y + h);
    for (int yy = y0; yy < y1; ++yy)
        for (int xx = x0; xx < x1; ++xx) pixels_[index(xx, yy)] = c;
}

void image::blend_rect(int x, int y, int w, int h, colour c) {
    const int x0 = std::max(0, x), y0 = std::max(0, y);
    const int x1 = std::min(width_, x + w), y1 = std::min(height_, y + h);
    for (int yy = y0; yy < y1; ++yy)
        for (int xx = x0; xx < x1; ++xx) blend(xx, yy, c);
}

void image::frame_rect(int x, int y, int w, int h, colour c) {
    // The sides overlap at the corners. That leaves no trace because fill_rect overwrites;
    // blending a translucent colour here would make the corners heavier.
    fill_rect(x, y, w, 1, c);
    fill_rect(x, y + h - 1, w, 1, c);
    fill_rect(x, y, 1, h, c);
    fill_rect(x + w - 1, y, 1, h, c);
}

void image::fill_where(const std::function<bool(double, double)>& in, colour c) {
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            if (in(x + 0.5, y + 0.5)) pixels_[index(x, y)] = c;
}

void image::fill_ellipse(double cx, double cy, double rx, double ry, colour c) {
    // Keeps the divisions by rx and ry below from meeting zero.
    if (rx <= 0 || ry <= 0) return;
    const int x0 = std::max(0, static_cast<int>(std::floor(cx - rx)));
    const int x1 = std::min(width_ - 1, static_cast<int>(std::ceil(cx + rx)));
    const int y0 = std::max(0, static_cast<int>(std::floor(cy - ry)));
    const int y1 = std::min(height_ - 1, static_cast<int>(std::ceil(cy + ry)));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
            if (dx * dx + dy * dy <= 1.0) pixels_[index(x, y)] = c;
        }
    }
}

void image::ring(double cx, double cy, double r, double thickness, colour c) {
    const int x0 = std::max(0, static_cast<int>(std::floor(cx - r - 1)));
    const int x1 = std::min(width_ - 1, static_cast<int>(std::ceil(cx + r + 1)));
    const int y0 = std::max(0, static_cast<int>(std::floor(cy - r - 1)));
    const int y1 = std::min(height_ - 1, static_cast<int>(std::ceil(cy + r + 1)));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
            // The outer radius counts, the inner one does not: r = 5 with thickness 1 colours
            // distances above 4 and up to 5.
            if (d <= r && d > r - thickness) pixels_[index(x, y)] = c;
        }
    }
}

void image::line(int x0, int y0, int x1, int y1, colour c) {
    const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    // Bresenham's algorithm with one error term for both axes, dy being kept negative so that
    // every direction works. From (0, 0) to (3, 1) err starts at 2 and the pixels are (0, 0), (1,
    // 0), (2, 1), (3, 1).
    int err = dx + dy;
    for (;;) {
        set(x0, y0, c);
        if (x0 == x1 && y0 == y1) break;
        // Taken once per round, so both tests see the same error even after the first has changed
        // err; that is what allows a diagonal step.
        const int e2 = 2 * err;
        if (e2 >= dy) err += dy, x0 += sx;
        if (e2 <= dx) err += dx, y0 += sy;
    }
}

void image::fill_polygon(const std::vector<std::pair<double, double>>& pts, colour c) {
    if (pts.size() < 3) return;
    for (int y = 0; y < height_; ++y) {
        const double py = y + 0.5;
        std::vector<double> xs;
        for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            const auto [xi, yi] = pts[i];
            const auto [xj, yj] = pts[j];
            // An edge counts when exactly one of its ends lies below the scan line. This skips
            // level edges, whose yj - yi would be zero, and makes the number of crossings even, so
            // that they pair up after sorting.
            if ((yi > py) != (yj > py)) xs.push_back(xi + (py - yi) / (yj - yi) * (xj - xi));
        }
        std::sort(xs.begin(), xs.end());
        for (size_t k = 0; k + 1 < xs.size(); k += 2) {
            // Only pixels whose centres lie between the two crossings are filled: 1.2 to 4.6 gives
            // ceil(0.7) = 1 to floor(4.1) = 4.
            const int a = std::max(0, static_cast<int>(std::ceil(xs[k] - 0.5)));
            const int b = std::min(width_ - 1, static_cast<int>(std::floor(xs[k + 1] - 0.5)));
            for (int x = a; x <= b; ++x) pixels_[index(x, y)] = c;
        }
    }
}

void image::fill_round_rect(int x, int y, int w, int h, int radius, colour c) {
    radius = std::clamp(radius, 0, std::min(w, h) / 2);
    for (int yy = 0; yy < h; ++yy) {
        int inset = 0;
        const int edge = std::min(yy, h - 1 - yy);
        if (edge < radius) {
            // Distance from the row's centre to the centre of the corner circle. With radius 4 the
            // top row has d = 3.5 and inset 4 - 1.94, rounded to 2; the next rows get 1, 0 and 0.
            const double d = radius - edge - 0.5;
            inset = static_cast<int>(std::lround(radius - std::sqrt(std::max(0.0, radius * radius - d * d))));
        }
        fill_rect(x + inset, y + yy, w - 2 * inset, 1, c);
    }
}

void image::draw(const image& src, int x, int y) {
    for (int yy = 0; yy < src.height_; ++yy)
        for (int xx = 0; xx < src.width_; ++xx) {
            const colour c = src.pixels_[src.index(xx, yy)];
            if (c >> 24) blend(x + xx, y + yy, c);
        }
}

void image::draw_mirrored(const image& src, int x, int y) {
    for (int yy = 0; yy < src.height_; ++yy)
        for (int xx = 0; xx < src.width_; ++xx) {
            const colour c = src.pixels_[src.index(src.width_ - 1 - xx, yy)];
            if (c >> 24) blend(x + xx, y + yy, c);
        }
}

void image::mirror_left_to_right() {
    // Stopping at width_ / 2 spares the middle: with width 5, columns 0 and 1 go to 4 and 3, and
    // column 2 stays.
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_ / 2; ++x) pixels_[index(width_ - 1 - x, y)] = pixels_[index(x, y)];
}

namespace {

// Opaque pixels of an image with a one-pixel empty border, so neighbours need no range checks.
std::vector<uint8_t> padded_mask(const std::vector<colour>& px, int w, int h) {
    const int pw = w + 2;
    std::vector<uint8_t> m(static_cast<size_t>(pw) * (h + 2), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) m[static_cast<size_t>(y + 1) * pw + x + 1] = (px[static_cast<size_t>(y) * w + x] >> 24) >= 128;
    return m;
}

}  // namespace

void image::outline(colour c, bool corners) {
    // The mask is taken before the first pixel changes. Tested against the live image, a freshly
    // drawn line would count as solid and spread along the scan.
    const std::vector<uint8_t> m = padded_mask(pixels_, width_, height_);
    const int pw = width_ + 2;
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const size_t k = static_cast<size_t>(y + 1) * pw + x + 1;
            if (m[k]) continue;
            bool edge = m[k - 1] | m[k + 1] | m[k - pw] | m[k + pw];
            if (!edge && corners) edge = m[k - pw - 1] | m[k - pw + 1] | m[k + pw - 1] | m[k + pw + 1];
            // Blended rather than set, because a pixel below the mask's threshold of 128 may still
            // hold a faint colour.
            if (edge) pixels_[index(x, y)] = blend_over(pixels_[index(x, y)], c);
        }
    }
}

void image::shade_bevel(colour key, const ramp& r) {
    const std::vector<uint8_t> m = padded_mask(pixels_, width_, height_);
    const int pw = width_ + 2;
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            colour& p = pixels_[index(x, y)];
            if (p != key) continue;
            const size_t k = static_cast<size_t>(y + 1) * pw + x + 1;
            const bool up = !m[k - pw], left = !m[k - 1], down = !m[k + pw], right = !m[k + 1];
            // The order of the tests is the priority: light beats shade, so a one-pixel-high bar
            // is lit although it is also open below. An enclosed pixel still gets tone 1 when the
            // one to its lower right or two below is empty, which thickens the lower shadow to two
            // rows; the height test keeps that second lookup inside the mask.
            colour t = r[2];
            if (up && left) t = r[4];
            else if (up || left) t = r[3];
            else if (down && right) t = r[0];
            else if (down || right) t = r[1];
            else if (!m[k + pw + 1] || y + 2 > height_ || !m[k + 2 * pw]) t = r[1];
            p = t;
        }
    }
}

void image::replace(colour from, colour to) {
    for (colour& p : pixels_)
        if (p == from) p = to;
}

void image::fade(double factor) {
    // with_alpha clamps the result, so alpha 200 with factor 1.5 ends at 255, not 300.
    for (colour& p : pixels_) p = with_alpha(p, static_cast<int>(std::lround(alpha_of(p) * factor)));
}

image::box image::ink_bounds() const {
    // The box starts inside out, so the first inked pixel sets all four sides, and x1 still at -1
    // means none was found.
    int x0 = width_, y0 = height_, x1 = -1, y1 = -1;
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            if (pixels_[index(x, y)] >> 24) {
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    if (x1 < 0) return {};
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

image image::crop(int x, int y, int w, int h) const {
    image out(w, h);
    for (int yy = 0; yy < h; ++yy)
        for (int xx = 0; xx < w; ++xx)
            if (inside(x + xx, y + yy)) out.pixels_[out.index(xx, yy)] = pixels_[index(x + xx, y + yy)];
    return out;
}

image image::scaled(int factor) const {
    // A factor of 0 or less makes an empty image, so the divisions by it below are never reached.
    image out(width_ * factor, height_ * factor);
    for (int y = 0; y < out.height_; ++y)
        for (int x = 0; x < out.width_; ++x) out.pixels_[out.index(x, y)] = pixels_[index(x / factor, y / factor)];
    return out;
}

image image::shifted(int dx, int dy) const {
    image out(width_, height_);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            if (inside(x - dx, y - dy)) out.pixels_[out.index(x, y)] = pixels_[index(x - dx, y - dy)];
    return out;
}

image image::rotated(double degrees, double cx, double cy) const {
    image out(width_, height_);
    const double a = degrees * 3.14159265358979323846 / 180.0, ca = std::cos(a), sa = std::sin(a);
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            // Anticlockwise on screen (y down): sample the source by the inverse turn.
            const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
            // Going through the target pixels leaves no holes in the result. A turn of 90 about
            // (2, 2) fills pixel (0, 0), with dx = dy = -1.5, from (3.5, 0.5), which is pixel (3,
            // 0): the top right moves to the top left.
            const double sx = ca * dx - sa * dy + cx, sy = sa * dx + ca * dy + cy;
            // floor, not a plain cast: -0.5 would be cut to 0 and pass as inside.
            const int ix = static_cast<int>(std::floor(sx)), iy = static_cast<int>(std::floor(sy));
            if (inside(ix, iy)) out.pixels_[out.index(x, y)] = pixels_[index(ix, iy)];
        }
    }
    return out;
}

}  // namespace assets
