#pragma once
// The game in a window: SDL's accelerated renderer, the view scaled to fit and letterboxed,
// mouse, touch and keys fed to the engine, frames paced at the engine's frame_rate.
#include <functional>
#include <string>

namespace platform {
class engine;
}

namespace platform::sdl {

struct window_options {
    std::string title = "starcrew";
    // Window size in screen points; 0 takes the display size of the engine's port (480 x 747 on
    // the desktop), shrunk to fit the screen.
    int width = 0, height = 0;
    // Told when the frame loop stops (true: minimised, focus lost, gone to the background) and
    // starts again (false).
    std::function<void(bool)> on_suspend;
    // Told after each frame is presented (a frame that quits the engine is the last, with no wait
    // after it).
    std::function<void()> on_presented;
};

// Opens the window and runs frames until the engine quits or the window is closed. When the
// engine has no scene yet it is started while the renderer is made, on a thread of its own (it
// sees the display's size; its canvas is put in place after). Returns 0, or 1 when no window or
// accelerated renderer could be made.
//
// Input: the left mouse button is the primary pointer and touch point 0; on a touch screen the
// first finger is both, the second finger touch point 1. The left arrow key tilts the device to
// the left (tilt 1), the right arrow to the right (-1). Every key press reaches the engine by
// SDL's key name ("W", "Left", "Space"). While the loop is stopped nothing runs and nothing is
// saved.
int run_window(engine& e, const window_options& o = {});

}  // namespace platform::sdl
