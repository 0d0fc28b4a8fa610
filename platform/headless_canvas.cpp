/*
 * Checks the sprites that drawing calls name and measures text, without drawing anything. All
 * three drawing calls end in check_sprite, and both text measurements read a layout from the font
 * registry, so they share its cache.
 */
#include "platform/headless_canvas.hpp"

#include "platform/engine.hpp"
#include "platform/fonts.hpp"
#include "platform/sprite.hpp"

namespace platform {

headless_canvas::headless_canvas(const sprite_bank& sprites, std::function<font_registry&()> fonts,
                                 log_fn log)
    : sprites_(sprites), fonts_(std::move(fonts)), log_(std::move(log)) {}

void headless_canvas::check_sprite(int spr) {
    // The insertion fails for an index seen before, so a missing sprite drawn every frame is
    // logged only once per canvas.
    if (sprites_.get(spr) || !reported_.insert(spr).second) return;
    if (log_) log_("draw: no picture " + std::to_string(spr));
}

void headless_canvas::draw_sprite(int spr, double, double, double, double, double, double, colour,
                                  double) {
    check_sprite(spr);
}

void headless_canvas::draw_sprite_part(int spr, double, int, int, int, int, double, double, double,
                                       double, colour, double, double) {
    check_sprite(spr);
}

void headless_canvas::white_flash(int spr, double, double, double, double, double, double, double,
                                  double) {
    check_sprite(spr);
}

double headless_canvas::text_width(std::string_view text, const text_style& st) {
    return fonts_().layout(st.font, text, st.wrap_width).block.width;
}

double headless_canvas::text_height(std::string_view text, const text_style& st) {
    // The line separation is applied to the finished layout and is not part of the cached entry.
    return fonts_().layout(st.font, text, st.wrap_width).height(st.line_sep);
}

std::unique_ptr<canvas> make_headless_canvas(engine& e) {
    // The callbacks hold a reference to the engine, so it must outlive the canvas.
    return std::make_unique<headless_canvas>(
        e.sprites, [&e]() -> font_registry& { return fonts(e); },
        [&e](const std::string& l) { e.log(l); });
}

}  // namespace platform
