/*
 * Turns the pointer's movement into a vertical distance per frame, which the calling screen
 * applies to its own objects. A press sets two flags, the step reads them each frame, and a
 * release clears only the drag flag, so the step carries on from the last speed.
 */
#include "crew/shared/scroll_list.hpp"

#include <cmath>

#include "core/input_guard.hpp"
#include "platform/engine.hpp"

namespace crew {

bool scroll_list_press(platform::engine& e, scroll_list& s, bool refused) {
    if (refused || core::input_blocked(e)) return false;
    s.start_drag = 1;
    s.stepping = 1;
    s.mouse_y_speed = 0;
    s.last_mouse_x = e.pointer_x();
    s.last_mouse_y = e.pointer_y();
    return true;
}

void scroll_list_release(scroll_list& s) { s.start_drag = 0; }

void scroll_list_stop(scroll_list& s) {
    s.start_drag = 0;
    s.stepping = 0;
    s.mouse_y_speed = 0;
}

double scroll_list_step(platform::engine& e, scroll_list& s) {
    if (s.stepping != 1) return 0;
    if (s.start_drag == 1) {
        // Horizontal movement is ignored.
        s.mouse_y_speed = 2 * (e.pointer_y() - s.last_mouse_y);
        s.last_mouse_x = e.pointer_x();
        s.last_mouse_y = e.pointer_y();
        return s.mouse_y_speed;
    }
    // A speed of 2 goes 1.67, 1.39, 1.16, 0.96, so the fourth glide step ends it and returns 0.
    s.mouse_y_speed /= 1.2;
    if (std::abs(s.mouse_y_speed) <= 1) {
        s.stepping = 0;
        return 0;
    }
    return s.mouse_y_speed;
}

void scroll_list_move(platform::engine& e, const std::string& family, double dy) {
    if (dy == 0) return;
    e.with_each(family, [dy](platform::instance& i) { i.y += dy; });
}

std::optional<double> scroll_list_clamp(double pos, double lo, double hi) {
    if (pos < lo) return lo;
    if (pos > hi) return hi;
    return std::nullopt;
}

}  // namespace crew
