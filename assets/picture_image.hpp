#pragma once
// One frame being drawn: a small RGBA pixel buffer with the drawing tools the styles share.
#include <cstdint>
#include <functional>
#include <vector>

#include "assets/picture_colour.hpp"

namespace assets {

class image {
public:
    image() = default;
    image(int width, int height, colour fill = 0);

    int width() const { return width_; }
    int height() const { return height_; }
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    colour at(int x, int y) const { return inside(x, y) ? pixels_[index(x, y)] : 0; }
    bool opaque(int x, int y) const { return alpha_of(at(x, y)) >= 128; }
    const std::vector<colour>& pixels() const { return pixels_; }
    std::vector<colour> take_pixels() { return std::move(pixels_); }

    void set(int x, int y, colour c) {
        if (inside(x, y)) pixels_[index(x, y)] = c;
    }
    void blend(int x, int y, colour c) {
        if (inside(x, y)) pixels_[index(x, y)] = blend_over(pixels_[index(x, y)], c);
    }
    void clear(colour c = 0);
    void fill_rect(int x, int y, int w, int h, colour c);
    void blend_rect(int x, int y, int w, int h, colour c);
    void frame_rect(int x, int y, int w, int h, colour c);
    // Filled ellipse inside the box whose centre is (cx, cy) with radii rx, ry (halves allowed).
    void fill_ellipse(double cx, double cy, double rx, double ry, colour c);
    void fill_circle(double cx, double cy, double r, colour c) { fill_ellipse(cx, cy, r, r, c); }
    void ring(double cx, double cy, double r, double thickness, colour c);
    void line(int x0, int y0, int x1, int y1, colour c);
    void fill_polygon(const std::vector<std::pair<double, double>>& points, colour c);
    // Rounded rectangle, corners cut by `radius` pixels.
    void fill_round_rect(int x, int y, int w, int h, int radius, colour c);
    // Every pixel for which `inside(x, y)` holds (sampled at pixel centres) gets `c`.
    void fill_where(const std::function<bool(double, double)>& inside, colour c);

    // Copies `src` with its top-left at (x, y), compositing over what is there.
    void draw(const image& src, int x, int y);
    // The same, mirrored left to right.
    void draw_mirrored(const image& src, int x, int y);
    // Left half copied onto the right half, mirrored (an odd width keeps its middle column).
    void mirror_left_to_right();
    // A one-pixel line of `c` around every opaque region (8-neighbourhood when `corners`).
    void outline(colour c, bool corners = false);
    // Pixel-art shading of the opaque pixels: edges facing the top-left light take tone 3 or 4,
    // those facing away tone 1 or 0, the rest tone 2. Only pixels whose colour is `key` change.
    void shade_bevel(colour key, const ramp& r);
    // Replaces every pixel of colour `from` by `to`.
    void replace(colour from, colour to);
    // Multiplies every alpha by `factor`.
    void fade(double factor);
    // The box of the pixels that are not fully transparent; w or h 0 when there are none.
    struct box {
        int x = 0, y = 0, w = 0, h = 0;
    };
    box ink_bounds() const;
    // A copy of a part of the image (what lies outside reads as transparent).
    image crop(int x, int y, int w, int h) const;
    // Integer nearest-neighbour scaling.
    image scaled(int factor) const;
    // Shifted copy: content moves by (dx, dy), what leaves is lost.
    image shifted(int dx, int dy) const;
    // Rotated about (cx, cy) by `degrees` anticlockwise, nearest neighbour.
    image rotated(double degrees, double cx, double cy) const;

private:
    size_t index(int x, int y) const { return static_cast<size_t>(y) * width_ + x; }
    int width_ = 0, height_ = 0;
    std::vector<colour> pixels_;
};

}  // namespace assets
