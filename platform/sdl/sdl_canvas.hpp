#pragma once
// The canvas on an SDL renderer: the window's accelerated one, or the software one of
// screenshots. Sprite textures are made from the bank's pixels on first use (one atlas per
// picture, a white silhouette beside it for white_flash); rendered text lines are cached.
#include <functional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/canvas.hpp"
#include "platform/engine.hpp"
#include "platform/sdl/display_fit.hpp"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Rect;
struct SDL_Vertex;

namespace platform {
class font_registry;
}  // namespace platform

namespace platform::sdl {

class sdl_canvas : public canvas {
public:
    using log_fn = std::function<void(const std::string&)>;
    // `fonts` is asked for the registry at every use (the engine's is remade by a restart).
    sdl_canvas(SDL_Renderer* r, const sprite_bank& sprites, std::function<font_registry&()> fonts,
               log_fn log = {});
    // The canvas of an engine's sprites, fonts and log.
    sdl_canvas(SDL_Renderer* r, engine& e);
    ~sdl_canvas() override;
    sdl_canvas(const sdl_canvas&) = delete;
    sdl_canvas& operator=(const sdl_canvas&) = delete;

    // Starts a frame: clears the output to black and takes the port and display to fit into it.
    void begin_frame(const view_port& vp);
    void set_view(const view_rect& v) override;
    const display_fit& fit() const { return fit_; }
    SDL_Renderer* renderer() const { return r_; }

    void draw_sprite(int spr, double image_index, double x, double y, double xscale, double yscale,
                     double angle, colour tint, double alpha) override;
    void draw_sprite_part(int spr, double image_index, int left, int top, int w, int h, double x,
                          double y, double xscale, double yscale, colour tint, double alpha,
                          double angle) override;
    void white_flash(int spr, double image_index, double x, double y, double xscale, double yscale,
                     double angle, double amount, double alpha) override;

    void fill_rect(double x1, double y1, double x2, double y2, colour c, double alpha) override;
    void outline_rect(double x1, double y1, double x2, double y2, colour c, double alpha) override;
    void fill_round_rect(double x1, double y1, double x2, double y2, double radius, colour c,
                         double alpha) override;
    void outline_round_rect(double x1, double y1, double x2, double y2, double radius, colour c,
                            double alpha) override;
    void triangle_fan(const std::vector<point>& pts, colour c, double alpha) override;
    void line(double x1, double y1, double x2, double y2, double width, colour c,
              double alpha) override;

    void draw_text(double x, double y, std::string_view text, const text_style& st) override;
    double text_width(std::string_view text, const text_style& st) override;
    double text_height(std::string_view text, const text_style& st) override;

    // Textures made so far (sprites and text lines), for tests and benchmarks.
    size_t sprite_textures() const;
    size_t text_textures() const { return text_cache_.size(); }

private:
    struct sprite_atlas {
        SDL_Texture* tex = nullptr;
        SDL_Texture* white = nullptr;
        const void* made_from = nullptr;  // the first frame's pixels, to notice a replaced picture
        int cols = 1, fw = 0, fh = 0, frames = 0;
        bool failed = false;
    };
    struct text_line {
        SDL_Texture* tex = nullptr;
        int w = 0, h = 0;
        uint64_t used = 0;
    };
    struct text_key {
        const void* face;
        std::string text;
        bool operator==(const text_key&) const = default;
    };
    struct text_key_hash {
        size_t operator()(const text_key& k) const;
    };

    font_registry& fonts();
    // The picture's atlas, made on first use; null (logged once) when it cannot be drawn.
    sprite_atlas* atlas(int spr, const sprite*& s);
    SDL_Texture* silhouette(sprite_atlas& a, const sprite& s);
    // Draws src of tex so that the source point (ou, ov) lands on scene (x, y), scaled and turned
    // about that point.
    void draw_texture(SDL_Texture* tex, const SDL_Rect& src, double ou, double ov, double x, double y,
                      double xscale, double yscale, double angle, colour tint, double alpha,
                      bool additive);
    void set_draw_colour(colour c, double alpha);
    void fill_polygon_ring(const std::vector<point>& outer, const std::vector<point>& inner,
                           colour c, double alpha);
    void fill_fan(const std::vector<point>& scene_pts, colour c, double alpha);
    text_line* line_texture(void* face_font, const void* face, const std::string& text);
    void drop_text_cache();

    SDL_Renderer* r_;
    const sprite_bank& sprites_;
    std::function<font_registry&()> fonts_;
    log_fn log_;
    view_port port_;
    double out_w_ = 480, out_h_ = 747;
    display_fit fit_;
    std::vector<sprite_atlas> atlases_;
    std::set<int> reported_;
    std::unordered_map<text_key, text_line, text_key_hash> text_cache_;
    const font_registry* cache_owner_ = nullptr;
    uint64_t frame_ = 0;
    int max_tex_w_ = 0, max_tex_h_ = 0;  // 0: no limit
    std::vector<SDL_Vertex> fan_vertices_;
    std::vector<int> fan_indices_;
};

}  // namespace platform::sdl
