#pragma once
// What draw handlers draw with. Coordinates are scene pixels; the canvas applies the view.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct colour {
    uint8_t r = 255, g = 255, b = 255;
    static constexpr colour white() { return {255, 255, 255}; }
    static constexpr colour black() { return {0, 0, 0}; }
    static constexpr colour rgb(uint32_t hex) {
        return {uint8_t(hex >> 16), uint8_t(hex >> 8), uint8_t(hex)};
    }
    bool operator==(const colour&) const = default;
};

enum class blend_mode { normal, additive };
enum class halign { left, center, right };
enum class valign { top, middle, bottom };

struct point {
    double x = 0, y = 0;
};

struct rect_d {
    double left = 0, top = 0, right = 0, bottom = 0;
    bool intersects(const rect_d& o) const {
        return left <= o.right && o.left <= right && top <= o.bottom && o.top <= bottom;
    }
};

struct text_style {
    int font = -1;  // a font id from fonts(); -1 is the default font
    halign h = halign::left;
    valign v = valign::top;
    double line_sep = -1;    // distance between line tops; -1 = the font's own line height
    double wrap_width = -1;  // -1 = no wrapping (only "#" breaks)
    double xscale = 1, yscale = 1;
    double angle = 0;  // degrees anticlockwise
    colour col = colour::white();
    double alpha = 1;
};

struct view_rect {
    double x = 0, y = 0, w = 480, h = 854;
};

class canvas {
public:
    virtual ~canvas() = default;

    // The part of the scene shown; set by the engine before every frame's drawing.
    virtual void set_view(const view_rect& v) { view_ = v; }
    const view_rect& view() const { return view_; }

    virtual void draw_sprite(int spr, double image_index, double x, double y, double xscale = 1,
                             double yscale = 1, double angle = 0, colour tint = colour::white(),
                             double alpha = 1) {}
    // A part of a frame (left, top, w, h in frame pixels) with its top-left corner at (x, y),
    // turned by `angle` about that corner.
    virtual void draw_sprite_part(int spr, double image_index, int left, int top, int w, int h,
                                  double x, double y, double xscale = 1, double yscale = 1,
                                  colour tint = colour::white(), double alpha = 1, double angle = 0) {}
    // The sprite pushed toward white by `amount` (0 unchanged, 1 white silhouette).
    virtual void white_flash(int spr, double image_index, double x, double y, double xscale,
                             double yscale, double angle, double amount, double alpha = 1) {}

    virtual void fill_rect(double x1, double y1, double x2, double y2, colour c, double alpha = 1) {}
    virtual void outline_rect(double x1, double y1, double x2, double y2, colour c,
                              double alpha = 1) {}
    virtual void fill_round_rect(double x1, double y1, double x2, double y2, double radius,
                                 colour c, double alpha = 1) {}
    virtual void outline_round_rect(double x1, double y1, double x2, double y2, double radius,
                                    colour c, double alpha = 1) {}
    // A filled fan: the first point is the centre, the others its rim in order.
    virtual void triangle_fan(const std::vector<point>& pts, colour c, double alpha = 1) {}
    virtual void line(double x1, double y1, double x2, double y2, double width, colour c,
                      double alpha = 1) {}

    virtual void set_blend(blend_mode m) { blend_ = m; }
    blend_mode blend() const { return blend_; }

    virtual void draw_text(double x, double y, std::string_view text, const text_style& st) {}
    // Width and height of a text as draw_text would lay it out, before scaling.
    virtual double text_width(std::string_view text, const text_style& st) { return 0; }
    virtual double text_height(std::string_view text, const text_style& st) { return 0; }

protected:
    view_rect view_;
    blend_mode blend_ = blend_mode::normal;
};

}  // namespace platform
