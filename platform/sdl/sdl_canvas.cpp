/*
 * Draws sprites, shapes and text on an SDL renderer, mapping scene coordinates through fit_, which
 * set_view refreshes together with the clip. Sprites come from atlas(), which packs a sprite's
 * frames into one texture on first use, and font lines come from a cache of white textures tinted
 * when drawn. Both end in draw_texture, which handles origin, scale, mirroring, turning and
 * skipping what is out of sight. Shapes become rectangles or triangle lists. begin_frame opens
 * each frame and counts frame_, by which cached text ages.
 */
#include "platform/sdl/sdl_canvas.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/fonts.hpp"
#include "platform/sprite.hpp"

namespace platform::sdl {

namespace {

constexpr uint64_t text_idle_frames = 300;  // a cached line unused this long is dropped
constexpr size_t text_cache_soft_limit = 2048;

// Rounds to the nearest step and clamps: 0.5 gives 128, 1.2 gives 255.
Uint8 to_byte(double v) { return static_cast<Uint8>(std::clamp(std::lround(v * 255), 0L, 255L)); }

// The corners of a rounded rectangle in order around it, `segs` + 1 points per corner.
std::vector<point> round_rect_points(double x1, double y1, double x2, double y2, double r, int segs) {
    // A radius above half the shorter side would make the corners overlap: a 20 by 10 box allows
    // at most 5. The corners must come in order, since a negative size would put clamp's upper
    // bound below its lower one.
    r = std::clamp(r, 0.0, std::min(x2 - x1, y2 - y1) / 2);
    const double cx[4] = {x1 + r, x2 - r, x2 - r, x1 + r};
    const double cy[4] = {y1 + r, y1 + r, y2 - r, y2 - r};
    std::vector<point> pts;
    pts.reserve(4 * (segs + 1));
    for (int k = 0; k < 4; ++k) {
        // With y growing downwards, the angle pi is the left end of the top left corner. Each
        // corner adds a quarter turn, so the points run clockwise on the screen and the straight
        // sides arise between one corner's last point and the next one's first.
        const double a0 = std::numbers::pi + k * std::numbers::pi / 2;
        for (int i = 0; i <= segs; ++i) {
            const double a = a0 + (std::numbers::pi / 2) * i / segs;
            pts.push_back({cx[k] + r * std::cos(a), cy[k] + r * std::sin(a)});
        }
    }
    return pts;
}

int corner_segments(double radius_px) {
    // One segment for every two output pixels of radius, within limits: a radius of 9 gives 5, a
    // radius of 40 gives 16.
    return std::clamp(static_cast<int>(std::ceil(radius_px / 2)), 2, 16);
}

}  // namespace

size_t sdl_canvas::text_key_hash::operator()(const text_key& k) const {
    // The face counts as well as the text, since the same words in two fonts need two textures.
    return std::hash<std::string>()(k.text) ^ (std::hash<const void*>()(k.face) << 1);
}

sdl_canvas::sdl_canvas(SDL_Renderer* r, const sprite_bank& sprites,
                       std::function<font_registry&()> fonts, log_fn log)
    : r_(r), sprites_(sprites), fonts_(std::move(fonts)), log_(std::move(log)) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(r_, &info) == 0) {
        max_tex_w_ = info.max_texture_width;
        max_tex_h_ = info.max_texture_height;
    }
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(r_, &w, &h) == 0) out_w_ = w, out_h_ = h;
    // Gives a working mapping before the first begin_frame; the clip is set only from there on.
    fit_ = fit_display(view_, port_, out_w_, out_h_);
}

sdl_canvas::sdl_canvas(SDL_Renderer* r, engine& e)
    : sdl_canvas(
          r, e.sprites, [&e]() -> font_registry& { return platform::fonts(e); },
          [&e](const std::string& l) { e.log(l); }) {}

// The textures belong to r_, so the renderer must outlive the canvas, which does not destroy it.
sdl_canvas::~sdl_canvas() {
    for (sprite_atlas& a : atlases_) {
        if (a.tex) SDL_DestroyTexture(a.tex);
        if (a.white) SDL_DestroyTexture(a.white);
    }
    drop_text_cache();
}

font_registry& sdl_canvas::fonts() {
    // The registry is asked for on each use because it may have been replaced. Cached lines are
    // keyed by the face's address, which a new registry could give to a different font, so the
    // cache is dropped along with the old registry.
    font_registry& f = fonts_();
    if (&f != cache_owner_) {
        drop_text_cache();
        cache_owner_ = &f;
    }
    return f;
}

void sdl_canvas::drop_text_cache() {
    for (auto& [k, v] : text_cache_)
        if (v.tex) SDL_DestroyTexture(v.tex);
    text_cache_.clear();
}

size_t sdl_canvas::sprite_textures() const {
    size_t n = 0;
    for (const sprite_atlas& a : atlases_) n += (a.tex != nullptr) + (a.white != nullptr);
    return n;
}

// ---------------------------------------------------------------- frame and view

void sdl_canvas::begin_frame(const view_port& vp) {
    ++frame_;
    // Must come before set_view, which computes the fit from port_ and the output size.
    port_ = vp;
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(r_, &w, &h) == 0) out_w_ = w, out_h_ = h;
    SDL_RenderSetClipRect(r_, nullptr);
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
    // Black over the whole output also gives the bars around the display their colour.
    SDL_SetRenderDrawColor(r_, 0, 0, 0, 255);
    SDL_RenderClear(r_);
    set_view(vp.view);
    // Idle lines are swept every 300 frames, not each frame. At frame 600 a line last used at 299
    // goes, while one used at 300 stays until a later sweep.
    if (frame_ % text_idle_frames == 0) {
        for (auto it = text_cache_.begin(); it != text_cache_.end();) {
            if (it->second.used + text_idle_frames < frame_) {
                if (it->second.tex) SDL_DestroyTexture(it->second.tex);
                it = text_cache_.erase(it);
            } else {
                ++it;
            }
        }
    }
}

void sdl_canvas::set_view(const view_rect& v) {
    canvas::set_view(v);
    fit_ = fit_display(v, port_, out_w_, out_h_);
    // The clip follows the view's fit, so drawing stays inside the port even when the view changes
    // in the middle of a frame.
    const SDL_Rect clip{static_cast<int>(std::lround(fit_.port_x)), static_cast<int>(std::lround(fit_.port_y)),
                        static_cast<int>(std::lround(fit_.port_w)), static_cast<int>(std::lround(fit_.port_h))};
    SDL_RenderSetClipRect(r_, &clip);
}

// ---------------------------------------------------------------- sprites

sdl_canvas::sprite_atlas* sdl_canvas::atlas(int spr, const sprite*& s) {
    s = sprites_.get(spr);
    if (!s || s->frame_count() == 0 || s->width <= 0 || s->height <= 0) {
        // insert reports success only the first time, so a missing picture is logged once and not
        // on every frame.
        if (reported_.insert(spr).second && log_) log_("draw: no picture " + std::to_string(spr));
        return nullptr;
    }
    // Growing the vector can move its entries, so an atlas pointer must not be kept across a call
    // for another sprite.
    if (static_cast<size_t>(spr) >= atlases_.size()) atlases_.resize(spr + 1);
    sprite_atlas& a = atlases_[spr];
    const void* from = s->frames[0].pixels.data();
    // The sprite counts as unchanged while its first frame's pixel address, its size and its frame
    // count are the same; pixels edited in place do not cause a rebuild. A failure is remembered
    // as well, so it is neither tried nor logged again until the sprite changes.
    if (a.made_from == from && a.fw == s->width && a.fh == s->height && a.frames == s->frame_count())
        return a.failed ? nullptr : &a;
    if (a.tex) SDL_DestroyTexture(a.tex);
    if (a.white) SDL_DestroyTexture(a.white);
    // Also clears the failed flag and the silhouette pointer, which belonged to the old picture.
    a = sprite_atlas{};
    a.made_from = from;
    a.fw = s->width;
    a.fh = s->height;
    a.frames = s->frame_count();
    const int limit_w = max_tex_w_ > 0 ? max_tex_w_ : 8192;
    // As many frames side by side as the width allows. With a limit of 4096, 50 frames of width
    // 100 give 40 columns and, rounded up, 2 rows. A frame wider than the limit still gets one
    // column and is refused by the size test below.
    a.cols = std::clamp(limit_w / a.fw, 1, a.frames);
    const int rows = (a.frames + a.cols - 1) / a.cols;
    const int tw = a.cols * a.fw, th = rows * a.fh;
    if ((max_tex_w_ > 0 && tw > max_tex_w_) || (max_tex_h_ > 0 && th > max_tex_h_)) {
        a.failed = true;
        if (log_) log_("draw: picture " + s->name + " is too large for a texture");
        return nullptr;
    }
    // Starts out transparent, so a frame with fewer pixels than its size leaves the rest clear.
    std::vector<uint32_t> px(size_t(tw) * th, 0);
    for (int f = 0; f < a.frames; ++f) {
        const std::vector<uint32_t>& src = s->frames[f].pixels;
        // Frames fill the sheet row by row: with 40 columns, frame 45 goes to column 5 of row 1.
        // The drawing methods find a frame by the same sum.
        const int ox = (f % a.cols) * a.fw, oy = (f / a.cols) * a.fh;
        for (int y = 0; y < a.fh; ++y)
            for (int x = 0; x < a.fw; ++x) {
                const size_t k = size_t(y) * a.fw + x;
                if (k < src.size()) px[size_t(oy + y) * tw + ox + x] = src[k];
            }
    }
    a.tex = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, tw, th);
    if (!a.tex) {
        a.failed = true;
        if (log_) log_("draw: cannot make a texture for " + s->name + ": " + SDL_GetError());
        return nullptr;
    }
    SDL_UpdateTexture(a.tex, nullptr, px.data(), tw * 4);
    SDL_SetTextureBlendMode(a.tex, SDL_BLENDMODE_BLEND);
    // Nearest sampling keeps pixel edges hard when the picture is enlarged.
    SDL_SetTextureScaleMode(a.tex, SDL_ScaleModeNearest);
    return &a;
}

// A white copy of the atlas, made on the first flash. It keeps the atlas's layout, so the same
// source rectangle fits both textures. The atlas must come from a successful atlas() call, as its
// texture gives the size.
SDL_Texture* sdl_canvas::silhouette(sprite_atlas& a, const sprite& s) {
    if (a.white) return a.white;
    int tw = 0, th = 0;
    SDL_QueryTexture(a.tex, nullptr, nullptr, &tw, &th);
    std::vector<uint32_t> px(size_t(tw) * th, 0);
    for (int f = 0; f < a.frames; ++f) {
        const std::vector<uint32_t>& src = s.frames[f].pixels;
        const int ox = (f % a.cols) * a.fw, oy = (f / a.cols) * a.fh;
        for (int y = 0; y < a.fh; ++y)
            for (int x = 0; x < a.fw; ++x) {
                const size_t k = size_t(y) * a.fw + x;
                // Keeps the alpha and turns the colour white: 0x80123456 becomes 0x80FFFFFF.
                if (k < src.size()) px[size_t(oy + y) * tw + ox + x] = (src[k] & 0xFF000000u) | 0x00FFFFFFu;
            }
    }
    a.white = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, tw, th);
    // This failure is not remembered: the next flash tries again, and draw_texture ignores the
    // null texture meanwhile.
    if (!a.white) return nullptr;
    SDL_UpdateTexture(a.white, nullptr, px.data(), tw * 4);
    SDL_SetTextureScaleMode(a.white, SDL_ScaleModeNearest);
    return a.white;
}

// The point (ou, ov), in source pixels from the corner of src, lands on (x, y) and is the centre
// of scaling and turning. It may lie outside src, which text and clipped parts rely on.
void sdl_canvas::draw_texture(SDL_Texture* tex, const SDL_Rect& src, double ou, double ov, double x,
                              double y, double xscale, double yscale, double angle, colour tint,
                              double alpha, bool additive) {
    if (!tex || src.w <= 0 || src.h <= 0 || alpha <= 0 || xscale == 0 || yscale == 0) return;
    const double ax = std::abs(xscale) * fit_.sx, ay = std::abs(yscale) * fit_.sy;
    // SDL mirrors the pixels inside the target rectangle, so the origin is mirrored too: in a
    // picture 10 wide, an origin at 3 moves to 7 and still lands on x.
    const double fu = xscale < 0 ? src.w - ou : ou;
    const double fv = yscale < 0 ? src.h - ov : ov;
    const point p = fit_.to_output(x, y);
    // With an xscale of 2 and a fit of 1.5, one source pixel covers 3 output pixels, and an origin
    // at 4 puts the left edge 12 pixels left of p.
    const SDL_FRect dst{static_cast<float>(p.x - fu * ax), static_cast<float>(p.y - fv * ay),
                        static_cast<float>(src.w * ax), static_cast<float>(src.h * ay)};
    // Nothing of it shows in the port: skip (a turned picture keeps within its corners' circle).
    double l = dst.x, t = dst.y, rr = dst.x + dst.w, b = dst.y + dst.h;
    if (angle != 0) {
        const double rad = std::hypot(std::max(fu * ax, dst.w - fu * ax), std::max(fv * ay, dst.h - fv * ay));
        l = p.x - rad, t = p.y - rad, rr = p.x + rad, b = p.y + rad;
    }
    if (rr < fit_.port_x || b < fit_.port_y || l > fit_.port_x + fit_.port_w || t > fit_.port_y + fit_.port_h)
        return;
    // Tint, alpha and blend mode stay on a texture, and one atlas serves many draws, so they are
    // set anew for each.
    SDL_SetTextureColorMod(tex, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(tex, to_byte(alpha));
    SDL_SetTextureBlendMode(tex, additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
    const int flip = (xscale < 0 ? SDL_FLIP_HORIZONTAL : 0) | (yscale < 0 ? SDL_FLIP_VERTICAL : 0);
    if (angle == 0 && flip == 0) {
        SDL_RenderCopyF(r_, tex, &src, &dst);
    } else {
        const SDL_FPoint centre{static_cast<float>(fu * ax), static_cast<float>(fv * ay)};
        // SDL turns clockwise for positive angles and this canvas the other way, hence the minus.
        // The centre is measured from the corner of dst, not from the output's.
        SDL_RenderCopyExF(r_, tex, &src, &dst, -angle, &centre, static_cast<SDL_RendererFlip>(flip));
    }
}

void sdl_canvas::draw_sprite(int spr, double image_index, double x, double y, double xscale,
                             double yscale, double angle, colour tint, double alpha) {
    const sprite* s = nullptr;
    sprite_atlas* a = atlas(spr, s);
    if (!a) return;
    const int f = s->frame_at(image_index);
    const SDL_Rect src{(f % a->cols) * a->fw, (f / a->cols) * a->fh, a->fw, a->fh};
    draw_texture(a->tex, src, s->xorigin, s->yorigin, x, y, xscale, yscale, angle, tint, alpha,
                 blend_ == blend_mode::additive);
}

void sdl_canvas::draw_sprite_part(int spr, double image_index, int left, int top, int w, int h,
                                  double x, double y, double xscale, double yscale, colour tint,
                                  double alpha, double angle) {
    const sprite* s = nullptr;
    sprite_atlas* a = atlas(spr, s);
    if (!a) return;
    // Clip the part to the frame; the corner moves with what is cut off.
    const int l = std::max(0, left), t = std::max(0, top);
    const int r = std::min(a->fw, left + w), b = std::min(a->fh, top + h);
    if (r <= l || b <= t) return;
    const int f = s->frame_at(image_index);
    const SDL_Rect src{(f % a->cols) * a->fw + l, (f / a->cols) * a->fh + t, r - l, b - t};
    // A left of -3 is clipped to 0 and gives an origin of -3, so the visible part starts three
    // source pixels to the right of x, where it would have been uncut.
    draw_texture(a->tex, src, left - l, top - t, x, y, xscale, yscale, angle, tint, alpha,
                 blend_ == blend_mode::additive);
}

void sdl_canvas::white_flash(int spr, double image_index, double x, double y, double xscale,
                             double yscale, double angle, double amount, double alpha) {
    const sprite* s = nullptr;
    sprite_atlas* a = atlas(spr, s);
    if (!a) return;
    amount = std::clamp(amount, 0.0, 1.0);
    const int f = s->frame_at(image_index);
    const SDL_Rect src{(f % a->cols) * a->fw, (f / a->cols) * a->fh, a->fw, a->fh};
    // The sprite is dimmed by the amount, then white is added in its shape, which together blends
    // it towards white. For an opaque pixel with amount 0.25, a channel of 100 falls to about 75
    // and gains about 64, giving 139.
    const Uint8 k = to_byte(1 - amount);
    draw_texture(a->tex, src, s->xorigin, s->yorigin, x, y, xscale, yscale, angle, colour{k, k, k},
                 alpha, blend_ == blend_mode::additive);
    if (amount > 0)
        draw_texture(silhouette(*a, *s), src, s->xorigin, s->yorigin, x, y, xscale, yscale, angle,
                     colour::white(), amount * alpha, true);
}

// ---------------------------------------------------------------- shapes

void sdl_canvas::set_draw_colour(colour c, double alpha) {
    SDL_SetRenderDrawBlendMode(r_, blend_ == blend_mode::additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(r_, c.r, c.g, c.b, to_byte(alpha));
}

void sdl_canvas::fill_rect(double x1, double y1, double x2, double y2, colour c, double alpha) {
    if (alpha <= 0) return;
    // Ordering the corners first keeps the width and height from going negative.
    const point a = fit_.to_output(std::min(x1, x2), std::min(y1, y2));
    const point b = fit_.to_output(std::max(x1, x2), std::max(y1, y2));
    const SDL_FRect rc{float(a.x), float(a.y), float(b.x - a.x), float(b.y - a.y)};
    set_draw_colour(c, alpha);
    SDL_RenderFillRectF(r_, &rc);
}

void sdl_canvas::outline_rect(double x1, double y1, double x2, double y2, colour c, double alpha) {
    const double l = std::min(x1, x2), r = std::max(x1, x2), t = std::min(y1, y2), b = std::max(y1, y2);
    // A side of 2 or less leaves no room inside a border one unit thick, so the shape is simply
    // filled.
    if (r - l <= 2 || b - t <= 2) {
        fill_rect(l, t, r, b, c, alpha);
        return;
    }
    fill_rect(l, t, r, t + 1, c, alpha);
    fill_rect(l, b - 1, r, b, c, alpha);
    // The side strips leave out the rows already drawn, or a translucent outline would be darker
    // at its corners.
    fill_rect(l, t + 1, l + 1, b - 1, c, alpha);
    fill_rect(r - 1, t + 1, r, b - 1, c, alpha);
}

void sdl_canvas::fill_fan(const std::vector<point>& pts, colour c, double alpha) {
    if (pts.size() < 3 || alpha <= 0) return;
    const SDL_Color col{c.r, c.g, c.b, to_byte(alpha)};
    // The buffers are kept from shape to shape: a battle frame fills hundreds.
    std::vector<SDL_Vertex>& v = fan_vertices_;
    v.clear();
    for (const point& p : pts) {
        const point o = fit_.to_output(p.x, p.y);
        v.push_back({{float(o.x), float(o.y)}, col, {0, 0}});
    }
    std::vector<int>& idx = fan_indices_;
    idx.clear();
    // Each triangle joins the first point to two neighbours: five points give 0 1 2, 0 2 3 and 0 3
    // 4. This fills the shape correctly only when its whole outline can be seen from the first
    // point.
    for (size_t i = 1; i + 1 < pts.size(); ++i) idx.insert(idx.end(), {0, int(i), int(i + 1)});
    // The vertices carry the colour, but without a texture SDL_RenderGeometry takes its blend mode
    // from the renderer.
    set_draw_colour(c, alpha);
    SDL_RenderGeometry(r_, nullptr, v.data(), int(v.size()), idx.data(), int(idx.size()));
}

void sdl_canvas::fill_polygon_ring(const std::vector<point>& outer, const std::vector<point>& inner,
                                   colour c, double alpha) {
    // The rings are joined point by point, so they must have equal length; otherwise nothing is
    // drawn.
    if (outer.size() < 3 || outer.size() != inner.size() || alpha <= 0) return;
    const SDL_Color col{c.r, c.g, c.b, to_byte(alpha)};
    const int n = int(outer.size());
    std::vector<SDL_Vertex> v;
    v.reserve(2 * n);
    for (const auto* ring : {&outer, &inner})
        for (const point& p : *ring) {
            const point o = fit_.to_output(p.x, p.y);
            v.push_back({{float(o.x), float(o.y)}, col, {0, 0}});
        }
    std::vector<int> idx;
    idx.reserve(6 * n);
    for (int i = 0; i < n; ++i) {
        // Wraps round to close the ring. With n of 4, the last step joins 3 to 0 by the triangles
        // 3 0 7 and 7 0 4.
        const int j = (i + 1) % n;
        idx.insert(idx.end(), {i, j, n + i, n + i, j, n + j});
    }
    set_draw_colour(c, alpha);
    SDL_RenderGeometry(r_, nullptr, v.data(), int(v.size()), idx.data(), int(idx.size()));
}

void sdl_canvas::fill_round_rect(double x1, double y1, double x2, double y2, double radius, colour c,
                                 double alpha) {
    const double l = std::min(x1, x2), r = std::max(x1, x2), t = std::min(y1, y2), b = std::max(y1, y2);
    if (radius <= 0) {
        fill_rect(l, t, r, b, c, alpha);
        return;
    }
    // The fan's hub is the middle, and the first rim point is repeated at the end to close it.
    // With two segments a corner, that is 14 points and 12 triangles.
    std::vector<point> pts{{(l + r) / 2, (t + b) / 2}};
    const std::vector<point> rim = round_rect_points(l, t, r, b, radius, corner_segments(radius * fit_.sx));
    pts.insert(pts.end(), rim.begin(), rim.end());
    pts.push_back(rim.front());
    fill_fan(pts, c, alpha);
}

void sdl_canvas::outline_round_rect(double x1, double y1, double x2, double y2, double radius,
                                    colour c, double alpha) {
    const double l = std::min(x1, x2), r = std::max(x1, x2), t = std::min(y1, y2), b = std::max(y1, y2);
    if (r - l <= 2 || b - t <= 2) {
        fill_round_rect(l, t, r, b, radius, c, alpha);
        return;
    }
    // One segment count serves both rings, as their points have to pair up. It comes from the
    // radius in output pixels, so curves stay smooth when enlarged.
    const int segs = corner_segments(radius * fit_.sx);
    fill_polygon_ring(round_rect_points(l, t, r, b, radius, segs),
                      round_rect_points(l + 1, t + 1, r - 1, b - 1, std::max(0.0, radius - 1), segs), c,
                      alpha);
}

void sdl_canvas::triangle_fan(const std::vector<point>& pts, colour c, double alpha) {
    fill_fan(pts, c, alpha);
}

void sdl_canvas::line(double x1, double y1, double x2, double y2, double width, colour c, double alpha) {
    const double len = std::hypot(x2 - x1, y2 - y1);
    // A line without length has no direction, and the division below would fail.
    if (len == 0) return;
    const double hw = std::max(width, 1.0) / 2;
    // The offset to each side, at right angles to the line. From (0,0) to (10,0) with width 4 it
    // is (0,2), giving a box from y -2 to 2 with flat ends at the end points.
    const double nx = -(y2 - y1) / len * hw, ny = (x2 - x1) / len * hw;
    fill_fan({{x1 + nx, y1 + ny}, {x2 + nx, y2 + ny}, {x2 - nx, y2 - ny}, {x1 - nx, y1 - ny}}, c, alpha);
}

// ---------------------------------------------------------------- text

sdl_canvas::text_line* sdl_canvas::line_texture(void* face_font, const void* face, const std::string& text) {
    text_key key{face, text};
    auto it = text_cache_.find(key);
    if (it != text_cache_.end()) {
        it->second.used = frame_;
        // A line that could not be rendered is cached without a texture, so it is not tried again
        // until it is dropped.
        return it->second.tex ? &it->second : nullptr;
    }
    if (text_cache_.size() >= text_cache_soft_limit) {
        for (auto i = text_cache_.begin(); i != text_cache_.end();) {
            // Only lines used in neither this frame nor the last are dropped, so the cache may
            // pass the limit when more are in use.
            if (i->second.used + 1 < frame_) {
                if (i->second.tex) SDL_DestroyTexture(i->second.tex);
                i = text_cache_.erase(i);
            } else {
                ++i;
            }
        }
    }
    text_line tl;
    tl.used = frame_;
    // Rendered in white because the tint multiplies the texture's colour: one texture then serves
    // every text colour.
    if (SDL_Surface* surf = TTF_RenderUTF8_Blended(static_cast<TTF_Font*>(face_font), text.c_str(),
                                                   SDL_Color{255, 255, 255, 255})) {
        tl.tex = SDL_CreateTextureFromSurface(r_, surf);
        tl.w = surf->w;
        tl.h = surf->h;
        SDL_FreeSurface(surf);
        if (tl.tex) {
            SDL_SetTextureBlendMode(tl.tex, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(tl.tex, SDL_ScaleModeLinear);
        }
    }
    auto& slot = text_cache_.emplace(std::move(key), tl).first->second;
    return slot.tex ? &slot : nullptr;
}

void sdl_canvas::draw_text(double x, double y, std::string_view text, const text_style& st) {
    if (text.empty() || st.alpha <= 0) return;
    font_registry& reg = fonts();
    const laid_text& lt = reg.layout(st.font, text, st.wrap_width);
    if (!lt.face) return;
    const double step = lt.line_step(st.line_sep);
    const double height = lt.height(st.line_sep);
    // The block's top relative to y: a height of 30 gives 0, -15 or -30 for top, middle and
    // bottom.
    const double top = st.v == valign::top ? 0 : st.v == valign::middle ? -height / 2 : -height;
    const bool additive = blend_ == blend_mode::additive;
    // Nothing below lays text out again, so the cached layout stays in place while drawing.
    font* face = lt.face;
    const std::vector<laid_line>& lines = lt.block.lines;
    for (size_t i = 0; i < lines.size(); ++i) {
        const laid_line& ln = lines[i];
        if (ln.text.empty()) continue;
        const double lx = st.h == halign::left ? 0 : st.h == halign::center ? -ln.width / 2 : -ln.width;
        const double ly = top + step * double(i);
        if (face->kind() == font_kind::ttf) {
            TTF_Font* handle = static_cast<ttf_font*>(face)->handle();
            if (!handle) continue;
            text_line* tl = line_texture(handle, face, ln.text);
            if (!tl) continue;
            // The line's offset goes in as a negative origin, so all lines share the pivot (x, y)
            // and the text turns and scales as one block.
            draw_texture(tl->tex, SDL_Rect{0, 0, tl->w, tl->h}, -lx, -ly, x, y, st.xscale, st.yscale,
                         st.angle, st.col, st.alpha, additive);
        } else {
            auto* sf = static_cast<sprite_font*>(face);
            const sprite* s = nullptr;
            const int spr = sf->sprite_index();
            if (spr < 0) continue;
            sprite_atlas* a = atlas(spr, s);
            if (!a) continue;
            double pen = lx;
            for (const char32_t c : utf8_decode(ln.text)) {
                const sprite_font::glyph g = sf->find(c);
                // A character the font lacks is passed over without moving the pen, while a blank
                // one draws nothing but takes up its width.
                if (g.frame < 0) continue;
                if (!g.blank) {
                    // The width is cut at the frame's right edge, so the next frame in the atlas
                    // does not show.
                    const SDL_Rect src{(g.frame % a->cols) * a->fw + g.left, (g.frame / a->cols) * a->fh,
                                       std::min(g.width, a->fw - g.left), a->fh};
                    draw_texture(a->tex, src, -pen, -ly, x, y, st.xscale, st.yscale, st.angle, st.col,
                                 st.alpha, additive);
                }
                pen += g.width + sf->sep();
            }
        }
    }
}

// Measures with the layout draw_text uses, so both break lines alike. The style's xscale is not
// applied, nor is yscale in text_height.
double sdl_canvas::text_width(std::string_view text, const text_style& st) {
    return fonts().layout(st.font, text, st.wrap_width).block.width;
}

double sdl_canvas::text_height(std::string_view text, const text_style& st) {
    return fonts().layout(st.font, text, st.wrap_width).height(st.line_sep);
}

}  // namespace platform::sdl
