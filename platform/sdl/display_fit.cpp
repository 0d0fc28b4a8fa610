/*
 * Takes the smaller of the two axis ratios as the scale for the whole display, then splits the
 * space left over evenly and places the port inside.
 */
#include "platform/sdl/display_fit.hpp"

#include <algorithm>

#include "platform/engine.hpp"

namespace platform::sdl {

display_fit fit_display(const view_rect& view, const view_port& vp, double out_w, double out_h) {
    const double disp_w = std::max(1.0, vp.port_x + vp.port_w);
    const double disp_h = std::max(1.0, vp.port_y + vp.port_h);
    const double s = std::min(out_w / disp_w, out_h / disp_h);
    const double dx = (out_w - disp_w * s) / 2, dy = (out_h - disp_h * s) / 2;
    display_fit f;
    f.view = view;
    f.port_x = dx + vp.port_x * s;
    f.port_y = dy + vp.port_y * s;
    f.port_w = vp.port_w * s;
    f.port_h = vp.port_h * s;
    // An empty view falls back to the display's scale rather than dividing by zero.
    f.sx = view.w > 0 ? f.port_w / view.w : s;
    f.sy = view.h > 0 ? f.port_h / view.h : s;
    return f;
}

}  // namespace platform::sdl
