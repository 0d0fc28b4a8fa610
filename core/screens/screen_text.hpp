#pragma once
// Small helpers shared by the screens: the scene's height and the text for the player's language.
#include <string>

#include "core/globals.hpp"
#include "platform/engine.hpp"

namespace core {

inline double scene_height(const platform::engine& e) {
    return e.scene_definition() ? e.scene_definition()->height : 854;
}

// The text of the current language: "cn", "zh", or English for any other value.
inline const char* lang_text(platform::engine& e, const char* en, const char* cn, const char* zh) {
    const std::string& l = g(e).r_language;
    return l == "cn" ? cn : l == "zh" ? zh : en;
}

}  // namespace core
