#pragma once
// The scrolling list of the cabin and the codex screens: a press starts a drag unless a popup or
// a story controller exists; while dragging, the content moves by twice the pointer's vertical
// movement each frame; after the release the movement goes on, divided by 1.2 a frame, until it
// is 1 pixel or less. The screen moves its own objects and clamps them between its bounds.
#include <optional>
#include <string>

namespace platform {
class engine;
}

namespace crew {

struct scroll_list {
    double start_drag = 0;     // 1 while the pointer drags the list
    double stepping = 0;       // 1 while the scroll step runs (dragging or gliding)
    double mouse_y_speed = 0;  // px a frame
    double last_mouse_x = 0, last_mouse_y = 0;
};

// A press: starts a drag unless a popup or a story controller exists, or the screen itself
// refuses (`refused`, for example while a room is open). True when a drag started.
bool scroll_list_press(platform::engine& e, scroll_list& s, bool refused = false);
// A release ends the drag; the list glides on.
void scroll_list_release(scroll_list& s);
// Stops the list at once.
void scroll_list_stop(scroll_list& s);
// One frame of the scroll step: the distance the content moves down this frame (0 when idle).
double scroll_list_step(platform::engine& e, scroll_list& s);
// Moves every active object of `family` (a type and its children) down by `dy`.
void scroll_list_move(platform::engine& e, const std::string& family, double dy);
// The position held within [lo, hi], or nothing when it lies within already.
std::optional<double> scroll_list_clamp(double pos, double lo, double hi);

}  // namespace crew
