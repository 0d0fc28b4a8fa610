/*
 * Opens a window, starts the engine if it has no scene yet, and runs its frames until the window
 * closes or the engine quits. Each turn of the loop drains the SDL events into pointer, touch and
 * key input or suspension flags, then runs one engine frame on the canvas, presents it and waits
 * for the next one's time. The engine is borrowed: its canvas and two of its services are replaced
 * while the window is open and put back at the close. Window, renderer and canvas are made in that
 * order and destroyed in reverse, since each depends on the one before.
 */
#include "platform/sdl/window.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <future>
#include <iostream>
#include <memory>

#include "platform/engine.hpp"
#include "platform/sdl/display_fit.hpp"
#include "platform/sdl/sdl_canvas.hpp"

namespace platform::sdl {

namespace {

// The counter starts at an arbitrary point, so only differences between two calls mean anything.
double seconds_now() {
    return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency());
}

// Why the frame loop stands still; it runs when none holds.
struct suspension {
    // Separate flags because the reasons overlap: a window both minimised and unfocused must stay
    // suspended until both have ended.
    bool minimised = false, unfocused = false, background = false;
    bool any() const { return minimised || unfocused || background; }
};

// The two touch points, each held by one finger.
struct finger_slots {
    SDL_FingerID id[2] = {0, 0};
    bool used[2] = {false, false};
    // Gives the lowest free slot, or -1 when both are held. If finger 0 lifts while finger 1 stays
    // down, the next finger to land gets slot 0.
    int take(SDL_FingerID f) {
        for (int k = 0; k < 2; ++k)
            if (!used[k]) {
                used[k] = true;
                id[k] = f;
                return k;
            }
        return -1;
    }
    int find(SDL_FingerID f) const {
        // The id counts only in a used slot; a free one still holds 0 or the id of a finger
        // already lifted.
        for (int k = 0; k < 2; ++k)
            if (used[k] && id[k] == f) return k;
        return -1;
    }
};

class window_loop {
public:
    window_loop(engine& e, const window_options& o) : e_(e), o_(o) {}
    int run();

private:
    bool open_window();
    bool open_renderer();
    void close();
    void handle(const SDL_Event& ev);
    void set_suspended(bool before);
    point to_scene(double win_x, double win_y) const;  // window points to scene
    point finger_to_scene(float nx, float ny) const;   // normalised window position to scene
    void update_tilt();
    void note_display_size();
    void draw_overlay(double fps);
    void pace(double& next);

    engine& e_;
    // Held by reference, so the caller's options must outlive the loop.
    const window_options& o_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<sdl_canvas> canvas_;
    canvas* previous_canvas_ = nullptr;
    // Saved only once the window exists, which is why close() tests window_ before putting the
    // services back.
    decltype(services::show_message_box) previous_box_ = nullptr;
    decltype(services::open_address) previous_url_ = nullptr;
    suspension suspended_;
    finger_slots fingers_;
    // The left button as last told to the engine; handle() drops events that would not change it.
    bool mouse_down_ = false;
    bool closed_ = false;
};

bool window_loop::open_window() {
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait PortraitUpsideDown");
    // With these two off, SDL makes no mouse events from touches nor touches from the mouse, so
    // one tap does not arrive twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::cerr << "window: cannot start video: " << SDL_GetError() << "\n";
        return false;
    }
    const view_port& vp = e_.view;
    int w = o_.width, h = o_.height;
    if (w <= 0 || h <= 0) {
        double dw = vp.port_x + vp.port_w, dh = vp.port_y + vp.port_h;
        SDL_Rect usable;
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
            // Shrinks to fit but never enlarges, keeping the proportions and leaving 40 off the
            // usable height. For a 480 x 747 port and 1366 x 728 usable, s is 688 / 747 = 0.921,
            // giving a window of 442 x 688.
            const double s = std::min({1.0, usable.w / dw, (usable.h - 40) / dh});
            // A usable height of 40 or less makes s zero or negative; the full size is kept then.
            if (s > 0) dw *= s, dh *= s;
        }
        w = static_cast<int>(std::lround(dw));
        h = static_cast<int>(std::lround(dh));
    }
    window_ = SDL_CreateWindow(o_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        std::cerr << "window: cannot open a window: " << SDL_GetError() << "\n";
        return false;
    }
    // The display's size before the renderer exists: its output has the window's pixels.
    int pw = 0, ph = 0;
    SDL_GetWindowSizeInPixels(window_, &pw, &ph);
    if (pw > 0 && ph > 0) {
        e_.display_w = pw;
        e_.display_h = ph;
    }
    previous_box_ = e_.svc.show_message_box;
    previous_url_ = e_.svc.open_address;
    e_.svc.show_message_box = [](const std::string& title, const std::string& text) {
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), text.c_str(), nullptr);
    };
    e_.svc.open_address = [](const std::string& url) { SDL_OpenURL(url.c_str()); };
    return true;
}

// Touches nothing of the engine but its sprites' address: the engine may be starting meanwhile.
bool window_loop::open_renderer() {
    // Never the software renderer here: it cannot keep up with a battle.
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer_) {
        std::cerr << "window: no accelerated renderer: " << SDL_GetError() << "\n";
        return false;
    }
    canvas_ = std::make_unique<sdl_canvas>(renderer_, e_);
    return true;
}

// Works from any stage of a half-finished opening, as each step tests what exists. The canvas goes
// before the renderer, because its textures belong to that renderer.
void window_loop::close() {
    if (window_) {
        e_.svc.show_message_box = previous_box_;
        e_.svc.open_address = previous_url_;
    }
    if (canvas_) {
        // Puts the old canvas back only if ours is still set; when opening failed before run()
        // installed it, the engine's canvas is left alone.
        if (e_.canvas_ptr() == canvas_.get()) e_.set_canvas(previous_canvas_);
        canvas_.reset();
    }
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    renderer_ = nullptr;
    window_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// Mouse positions come in window points but the fit works in output pixels, which differ on a
// high-density display: at 480 points and 960 pixels wide, x = 100 becomes 200 before the fit maps
// it to the scene. The fit is worked out anew from the engine's current view.
point window_loop::to_scene(double win_x, double win_y) const {
    int ww = 1, wh = 1, ow = 1, oh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    const display_fit f = fit_display(e_.view.view, e_.view, ow, oh);
    return f.to_scene(win_x * ow / std::max(1, ww), win_y * oh / std::max(1, wh));
}

point window_loop::finger_to_scene(float nx, float ny) const {
    int ow = 1, oh = 1;
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    const display_fit f = fit_display(e_.view.view, e_.view, ow, oh);
    return f.to_scene(double(nx) * ow, double(ny) * oh);
}

// On a phone the window is the screen; the game fits its view to it (the desktop keeps 480 x 747).
void window_loop::note_display_size() {
    int ow = 0, oh = 0;
    if (SDL_GetRendererOutputSize(renderer_, &ow, &oh) == 0 && ow > 0 && oh > 0) {
        e_.display_w = ow;
        e_.display_h = oh;
    }
}

// Takes the state from before the event, so the callback hears only changes of the whole:
// minimising and then losing focus reports true once, and false comes only when both are over.
void window_loop::set_suspended(bool before) {
    const bool now = suspended_.any();
    if (now != before && o_.on_suspend) o_.on_suspend(now);
}

void window_loop::handle(const SDL_Event& ev) {
    const bool was = suspended_.any();
    switch (ev.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            closed_ = true;
            break;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            suspended_.background = true;
            break;
        case SDL_APP_WILLENTERFOREGROUND:
        case SDL_APP_DIDENTERFOREGROUND:
            suspended_.background = false;
            break;
        case SDL_WINDOWEVENT:
            switch (ev.window.event) {
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    suspended_.minimised = true;
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_SHOWN:
                    suspended_.minimised = false;
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    suspended_.unfocused = true;
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    suspended_.unfocused = false;
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    note_display_size();
                    break;
                default:
                    break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) break;
            const point p = to_scene(ev.button.x, ev.button.y);
            const bool down = ev.type == SDL_MOUSEBUTTONDOWN;
            // A repeated press, or a release whose press was never seen, changes nothing and is
            // dropped.
            if (down == mouse_down_) break;
            mouse_down_ = down;
            e_.move_pointer(p.x, p.y);
            e_.push_pointer(down ? pointer_edge::press : pointer_edge::release, p.x, p.y);
            // The mouse also acts as touch 0, the same slot the first finger uses.
            e_.touch[0] = {down, p.x, p.y};
            break;
        }
        case SDL_MOUSEMOTION: {
            if (ev.motion.which == SDL_TOUCH_MOUSEID) break;
            const point p = to_scene(ev.motion.x, ev.motion.y);
            e_.move_pointer(p.x, p.y);
            if (mouse_down_) e_.touch[0].x = p.x, e_.touch[0].y = p.y;
            break;
        }
        case SDL_FINGERDOWN: {
            const int k = fingers_.take(ev.tfinger.fingerId);
            // A third finger is ignored for its whole stay: its motion and lift find no slot
            // either.
            if (k < 0) break;
            const point p = finger_to_scene(ev.tfinger.x, ev.tfinger.y);
            e_.touch[k] = {true, p.x, p.y};
            // Only slot 0 drives the pointer; the second finger shows up in touch[1] alone.
            if (k == 0) {
                e_.move_pointer(p.x, p.y);
                e_.push_pointer(pointer_edge::press, p.x, p.y);
            }
            break;
        }
        case SDL_FINGERMOTION: {
            const int k = fingers_.find(ev.tfinger.fingerId);
            if (k < 0) break;
            const point p = finger_to_scene(ev.tfinger.x, ev.tfinger.y);
            e_.touch[k].x = p.x, e_.touch[k].y = p.y;
            if (k == 0) e_.move_pointer(p.x, p.y);
            break;
        }
        case SDL_FINGERUP: {
            const int k = fingers_.find(ev.tfinger.fingerId);
            if (k < 0) break;
            fingers_.used[k] = false;
            const point p = finger_to_scene(ev.tfinger.x, ev.tfinger.y);
            e_.touch[k] = {false, p.x, p.y};
            if (k == 0) {
                e_.move_pointer(p.x, p.y);
                e_.push_pointer(pointer_edge::release, p.x, p.y);
            }
            break;
        }
        case SDL_KEYDOWN:
            // Holding a key down counts as a single press.
            if (!ev.key.repeat) {
                const char* name = SDL_GetKeyName(ev.key.keysym.sym);
                if (name && *name) e_.press_key(name);
            }
            break;
        default:
            break;
    }
    set_suspended(was);
}

void window_loop::update_tilt() {
    const Uint8* keys = SDL_GetKeyboardState(nullptr);
    // Left gives 1, right gives -1, both or neither give 0. The key states are those of the last
    // event pump, so this comes after the polling.
    e_.tilt = double(keys[SDL_SCANCODE_LEFT] ? 1 : 0) - double(keys[SDL_SCANCODE_RIGHT] ? 1 : 0);
}

void window_loop::draw_overlay(double fps) {
    const view_rect& v = e_.view.view;
    // The frame just run may have left another view or blend mode set, so both are set again
    // before measuring and drawing.
    canvas_->set_view(v);
    canvas_->set_blend(blend_mode::normal);
    const std::string text = "fps " + std::to_string(static_cast<int>(std::lround(fps))) + "  objects " +
                             std::to_string(e_.all_instances().size());
    text_style st;
    const double w = canvas_->text_width(text, st), h = canvas_->text_height(text, st);
    canvas_->fill_rect(v.x, v.y, v.x + w + 8, v.y + h + 4, colour::black(), 0.6);
    canvas_->draw_text(v.x + 4, v.y + 2, text, st);
}

// Moves the deadline on by whole periods rather than from the present, so a slightly late frame
// shortens the next wait and the average rate holds. At 60 frames a second with the last deadline
// at 0 ms, the next is 16.7: arriving at 25 returns at once and keeps 16.7, while arriving at 40
// is past 33.3 and restarts from 40.
void window_loop::pace(double& next) {
    const double period = 1.0 / std::max(1.0, e_.frame_rate);
    next += period;
    double now = seconds_now();
    if (now > next + period) {  // fell behind (a slow frame, a debugger): no burst to catch up
        next = now;
        return;
    }
    while (now < next) {
        const double left = next - now;
        // SDL_Delay may oversleep, so about the last millisecond is spent polling the clock: with
        // 10.5 ms left it sleeps 9.
        if (left > 0.002) SDL_Delay(static_cast<Uint32>((left - 0.001) * 1000));
        now = seconds_now();
    }
}

// Returns 0 after a normal end and 1 when the window or renderer cannot be opened.
int window_loop::run() {
    if (!open_window()) {
        close();
        return 1;
    }
    // Making the renderer takes long; the engine starts meanwhile on a thread of its own (it
    // needs the display's size, never the window or the renderer). What start throws is thrown
    // here, the window closed.
    std::future<void> started;
    // An engine that already has a scene is not started again; the future then stays invalid and
    // the wait below is skipped.
    if (e_.scene().empty()) started = std::async(std::launch::async, [this] { e_.start(); });
    const bool drawn = open_renderer();
    if (started.valid()) {
        try {
            // Waited for even when the renderer failed, since the thread is still using the engine
            // that close() is about to change.
            started.get();
        } catch (...) {
            close();
            throw;
        }
    }
    if (!drawn) {
        close();
        return 1;
    }
    note_display_size();
    previous_canvas_ = e_.canvas_ptr();
    e_.set_canvas(canvas_.get());
    double next = seconds_now();
    double fps = e_.frame_rate, last = next;
    while (!closed_ && !e_.quitting()) {
        SDL_Event ev;
        while (SDL_PollEvent(&ev)) handle(ev);
        if (closed_) break;
        if (suspended_.any()) {
            // With a null event SDL leaves what arrives in the queue for the next poll; the loop
            // wakes at the latest after 100 ms.
            SDL_WaitEventTimeout(nullptr, 100);
            // Both clocks follow along while suspended, so the pause counts neither as lateness
            // nor as one very slow frame.
            next = seconds_now();
            last = next;
            continue;
        }
        update_tilt();
        canvas_->begin_frame(e_.view);
        e_.run_frame();
        if (e_.debug_overlay) draw_overlay(fps);
        SDL_RenderPresent(renderer_);
        if (o_.on_presented) o_.on_presented();
        if (e_.quitting()) break;  // no wait for a frame that will not come
        pace(next);
        const double now = seconds_now();
        // A running average that moves a tenth of the way to each new rate: at 60, one frame of 50
        // ms gives 54 + 2 = 56.
        if (now > last) fps = fps * 0.9 + 0.1 / (now - last);
        last = now;
    }
    // Called before close(), while the window and its canvas still exist.
    e_.finish();
    close();
    return 0;
}

}  // namespace

// Blocks until the window is closed or the engine quits; an exception from the engine's start
// reaches the caller.
int run_window(engine& e, const window_options& o) {
    window_loop loop(e, o);
    return loop.run();
}

}  // namespace platform::sdl
