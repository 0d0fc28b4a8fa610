/*
 * Turns short texts into images through SDL_ttf. measure and render both get their font from
 * font(), which starts SDL_ttf on first need and remembers the outcome, failures included, in
 * fonts_ by script and size. A failure reaches the caller as width 0 or an empty image. The object
 * owns the fonts it opened and must close them before it shuts SDL_ttf down.
 */
#include "assets/picture_labels.hpp"

#include <SDL_ttf.h>

#include <array>
#include <filesystem>

#include "platform/data_files.hpp"

namespace assets {

label_script script_of(std::string_view name) {
    const auto ends = [&](std::string_view s) {
        // The length is tested first because the subtraction would wrap around for a name shorter
        // than the suffix.
        return name.size() >= s.size() && name.substr(name.size() - s.size()) == s;
    };
    return ends("_cn") || ends("_zh") ? label_script::cjk : label_script::latin;
}

std::array<std::string, 2> picture_labels::font_files() {
    // font() picks from this list by position, 0 for latin and 1 for cjk, so the order must hold.
    return {"fonts/DejaVuSans-Bold.ttf", "fonts/wqy-microhei.ttc"};
}

picture_labels::picture_labels(std::string data_dir, std::function<void(const std::string&)> log)
    : data_dir_(std::move(data_dir)), log_(std::move(log)) {}

picture_labels::~picture_labels() {
    for (auto& [key, f] : fonts_)
        if (f) TTF_CloseFont(f);
    if (ttf_ready_) TTF_Quit();
}

TTF_Font* picture_labels::font(label_script script, int pixel_size) {
    const int s = script == label_script::cjk ? 1 : 0;
    const auto key = std::make_pair(s, pixel_size);
    if (const auto found = fonts_.find(key); found != fonts_.end()) return found->second;
    if (!ttf_ready_) {
        if (TTF_Init() != 0) {
            if (!missing_logged_[0] && log_) log_(std::string("[pictures] font engine failed: ") + TTF_GetError());
            // One message covers both scripts, since neither can open a font without the engine.
            // The null entry stops another try for this size only; a new size calls TTF_Init
            // again.
            missing_logged_[0] = missing_logged_[1] = true;
            fonts_[key] = nullptr;
            return nullptr;
        }
        ttf_ready_ = true;
    }
    const std::string file = font_files()[s];
    const std::string path = platform::data_path(data_dir_, file);
    TTF_Font* f = std::filesystem::exists(path) ? TTF_OpenFontIndex(path.c_str(), pixel_size, 0) : nullptr;
    if (!f && !missing_logged_[s]) {
        missing_logged_[s] = true;
        if (log_) log_("[pictures] font missing: " + path + "; labels left out");
    }
    fonts_[key] = f;
    return f;
}

int picture_labels::measure(std::string_view text, label_script script, int pixel_size) {
    if (text.empty() || pixel_size < 4) return 0;
    TTF_Font* f = font(script, pixel_size);
    int w = 0, h = 0;
    if (!f || TTF_SizeUTF8(f, std::string(text).c_str(), &w, &h) != 0) return 0;
    return w;
}

image picture_labels::render(std::string_view text, label_script script, int pixel_size, colour fill) {
    if (text.empty() || pixel_size < 4) return {};
    TTF_Font* f = font(script, pixel_size);
    if (!f) return {};
    // A string_view need not end in a zero, which the C call relies on.
    const std::string t(text);
    SDL_Surface* surf = TTF_RenderUTF8_Blended(f, t.c_str(), SDL_Color{255, 255, 255, 255});
    if (!surf) return {};
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(surf, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(surf);
    if (!argb) return {};
    image out(argb->w, argb->h);
    SDL_LockSurface(argb);
    for (int y = 0; y < argb->h; ++y) {
        // Rows are stepped by pitch, in bytes, since a row may be longer than its pixels.
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch);
        for (int x = 0; x < argb->w; ++x) {
            const int a = static_cast<int>(row[x] >> 24);
            // Crisp edges suit the pixel look: faint fringe dropped, the rest kept solid-ish.
            if (a < 60) continue;
            // The text was drawn in white, so only its alpha matters: 60 to 149 becomes 120 to
            // 209, from 150 on it is 255. The alpha of fill itself is replaced.
            out.set(x, y, with_alpha(fill, a >= 150 ? 255 : a + 60));
        }
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    return out;
}

}  // namespace assets
