#pragma once
// Where the scene lands on a renderer's output: the view is shown in the port, the port lies on
// the display (port_x + port_w by port_y + port_h), and the display is scaled to fit the output
// and centred, letterboxed. Pointer positions go back through the same transform.
#include "platform/canvas.hpp"

namespace platform {
struct view_port;
}

namespace platform::sdl {

struct display_fit {
    view_rect view;
    double sx = 1, sy = 1;            // output pixels per scene pixel
    double port_x = 0, port_y = 0;    // the port's corner on the output
    double port_w = 480, port_h = 747;  // the port's size on the output

    point to_output(double x, double y) const {
        return {port_x + (x - view.x) * sx, port_y + (y - view.y) * sy};
    }
    point to_scene(double ox, double oy) const {
        return {view.x + (ox - port_x) / sx, view.y + (oy - port_y) / sy};
    }
};

// The fit of a view shown through the port of `vp` on an output `out_w` by `out_h` pixels.
display_fit fit_display(const view_rect& view, const view_port& vp, double out_w, double out_h);

}  // namespace platform::sdl
