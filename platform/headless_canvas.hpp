#pragma once
// The canvas of runs without a window: draws nothing, but measures text with the same fonts as the
// window does, so draw handlers that size boxes by their texts behave alike.
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "platform/canvas.hpp"

namespace platform {

class engine;
class font_registry;
class sprite_bank;

class headless_canvas : public canvas {
public:
    using log_fn = std::function<void(const std::string&)>;
    // `fonts` is asked for the registry at every use (the engine's is remade by a restart).
    headless_canvas(const sprite_bank& sprites, std::function<font_registry&()> fonts, log_fn log = {});

    void draw_sprite(int spr, double image_index, double x, double y, double xscale, double yscale,
                     double angle, colour tint, double alpha) override;
    void draw_sprite_part(int spr, double image_index, int left, int top, int w, int h, double x,
                          double y, double xscale, double yscale, colour tint, double alpha,
                          double angle) override;
    void white_flash(int spr, double image_index, double x, double y, double xscale, double yscale,
                     double angle, double amount, double alpha) override;
    double text_width(std::string_view text, const text_style& st) override;
    double text_height(std::string_view text, const text_style& st) override;

private:
    void check_sprite(int spr);
    const sprite_bank& sprites_;
    std::function<font_registry&()> fonts_;
    log_fn log_;
    std::set<int> reported_;
};

// The headless canvas of an engine: its sprites, fonts and log.
std::unique_ptr<canvas> make_headless_canvas(engine& e);

}  // namespace platform
