/*
 * Draws one engine frame in memory and encodes it as a PNG. screenshot() lends the engine a canvas
 * over a software_frame, runs the frame, gives the previous canvas back and hands the surface to
 * write_png. The frame and canvas are reused while the display size stays the same.
 */
#include "platform/sdl/screenshot.hpp"

#include <SDL.h>
#include <png.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "platform/engine.hpp"
#include "platform/sdl/sdl_canvas.hpp"

namespace platform::sdl {

software_frame::software_frame(int w, int h) : w_(w), h_(h) {
    // RGB888 rather than ARGB8888: the blending would leave the alpha at 254 otherwise.
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888);
    // Without a surface the renderer stays null, which is what ok() reports.
    if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
}

software_frame::~software_frame() {
    // The renderer draws into the surface, so it goes first.
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

uint32_t software_frame::pixel(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= w_ || y >= h_) return 0;
    // Rows lie pitch bytes apart, which may be more than four times the width.
    const auto* row = static_cast<const uint8_t*>(surface_->pixels) + size_t(y) * surface_->pitch;
    return reinterpret_cast<const uint32_t*>(row)[x] & 0xFFFFFFu;
}

bool write_png(SDL_Surface* s, const std::string& path, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    if (!s) return fail("no surface");
    // The PNG rows below are three bytes a pixel in red, green, blue order.
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGB24, 0);
    if (!rgb) return fail(SDL_GetError());
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> hold(rgb, SDL_FreeSurface);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return fail("cannot write " + path);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return fail("libpng could not start");
    }
    // libpng reports an error by jumping back to here, so rgb and f are set up before this point
    // and both are still released on failure.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return fail("libpng failed writing " + path);
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, rgb->w, rgb->h, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < rgb->h; ++y)
        png_write_row(png, static_cast<png_bytep>(rgb->pixels) + size_t(y) * rgb->pitch);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Closing writes out the last buffered bytes, so a full disk may show only here.
    const bool closed = std::fclose(f) == 0;
    return closed ? true : fail("cannot finish " + path);
}

namespace {

// The software frame and its canvas, kept between shots. Held by a shared pointer so that a
// restart at the end of the shot frame (which releases engine states) leaves them to the shot.
struct shot_resources {
    // Members are destroyed in reverse order: the canvas frees its textures while the frame's
    // renderer still exists.
    std::unique_ptr<software_frame> frame;
    std::unique_ptr<sdl_canvas> canvas;
};
struct shot_state {
    std::shared_ptr<shot_resources> res;
};

}  // namespace

bool screenshot(engine& e, const std::string& path) {
    const int w = std::max(1, static_cast<int>(std::lround(e.view.port_x + e.view.port_w)));
    const int h = std::max(1, static_cast<int>(std::lround(e.view.port_y + e.view.port_h)));
    std::shared_ptr<shot_resources> res = e.state<shot_state>().res;
    if (!res || !res->frame || res->frame->width() != w || res->frame->height() != h) {
        res = std::make_shared<shot_resources>();
        res->frame = std::make_unique<software_frame>(w, h);
        if (res->frame->ok()) res->canvas = std::make_unique<sdl_canvas>(res->frame->renderer(), e);
        e.state<shot_state>().res = res;
    }
    canvas* previous = e.canvas_ptr();
    if (res->canvas) {
        // Clears what the previous shot left on the kept surface and sets the view.
        res->canvas->begin_frame(e.view);
        e.set_canvas(res->canvas.get());
    }
    // The frame runs even without a software canvas, so a failed shot still moves the engine on by
    // one frame.
    e.run_frame();
    e.set_canvas(previous);
    if (!res->canvas) {
        e.log("screenshot: no software renderer: " + std::string(SDL_GetError()));
        return false;
    }
    // SDL may hold draw calls back in a batch; they must reach the surface before its pixels are
    // read.
    SDL_RenderFlush(res->frame->renderer());
    std::string error;
    if (!write_png(res->frame->surface(), path, &error)) {
        e.log("screenshot: " + error);
        return false;
    }
    return true;
}

}  // namespace platform::sdl
