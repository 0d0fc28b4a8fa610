#pragma once
// Frames drawn by SDL's software renderer into an RGB888 surface, and PNG files of them. The
// software renderer's output is the same on every video driver, so screenshots are comparable.
#include <cstdint>
#include <string>

struct SDL_Surface;
struct SDL_Renderer;

namespace platform {
class engine;
}

namespace platform::sdl {

class software_frame {
public:
    software_frame(int w, int h);
    ~software_frame();
    software_frame(const software_frame&) = delete;
    software_frame& operator=(const software_frame&) = delete;

    bool ok() const { return renderer_ != nullptr; }
    int width() const { return w_; }
    int height() const { return h_; }
    SDL_Surface* surface() const { return surface_; }
    SDL_Renderer* renderer() const { return renderer_; }
    // A pixel as 0xRRGGBB.
    uint32_t pixel(int x, int y) const;

private:
    int w_, h_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

// Writes a surface as an 8-bit RGB PNG; false with `error` set when it cannot.
bool write_png(SDL_Surface* s, const std::string& path, std::string* error = nullptr);

// Runs the engine's next frame with its drawing rendered by the software renderer, at the size of
// the display its port lies on, and writes that frame to `path` as a PNG. The engine's own canvas
// is put back afterwards. False (logged) when the file cannot be written.
bool screenshot(engine& e, const std::string& path);

}  // namespace platform::sdl
