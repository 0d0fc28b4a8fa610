#pragma once
// Colours of the generated pictures: 0xAARRGGBB values, ramps and the shared palette.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace assets {

using colour = uint32_t;  // 0xAARRGGBB

constexpr colour rgb(uint32_t hex) { return 0xFF000000u | (hex & 0xFFFFFFu); }
constexpr colour with_alpha(colour c, int a) {
    return (static_cast<uint32_t>(a < 0 ? 0 : a > 255 ? 255 : a) << 24) | (c & 0xFFFFFFu);
}
constexpr int alpha_of(colour c) { return static_cast<int>(c >> 24); }

// "RRGGBB" (or "#RRGGBB"); nothing for "-", "" or a malformed value.
std::optional<colour> parse_colour(std::string_view text);
// Linear mix: t = 0 gives a, 1 gives b (alpha mixed too).
colour mix(colour a, colour b, double t);
// Lighter (amount > 0) or darker (amount < 0), with the hue leaning warm in the light and cool
// in the shade, as hand-made pixel art does.
colour shade(colour c, double amount);
// Greyer by `amount` (0..1).
colour desaturate(colour c, double amount);
// `c` drawn over `under` ("over" compositing).
colour blend_over(colour under, colour c);

// Five tones of one colour: 0 deepest shadow, 1 shadow, 2 base, 3 light, 4 highlight.
using ramp = std::array<colour, 5>;
ramp make_ramp(colour base);

// The shared palette every style draws with.
namespace palette {
inline constexpr colour outline = rgb(0x1a1428);
inline constexpr colour ink = rgb(0x2b2140);
inline constexpr colour night = rgb(0x14182e);
inline constexpr colour deep = rgb(0x222a4e);
inline constexpr colour steel = rgb(0x5b6788);
inline constexpr colour silver = rgb(0x9aa6c0);
inline constexpr colour white = rgb(0xf4f1e8);
inline constexpr colour cream = rgb(0xffe8b8);
inline constexpr colour yellow = rgb(0xffd23f);
inline constexpr colour gold = rgb(0xf0a830);
inline constexpr colour orange = rgb(0xf07828);
inline constexpr colour red = rgb(0xe04048);
inline constexpr colour crimson = rgb(0xa82850);
inline constexpr colour pink = rgb(0xf088b8);
inline constexpr colour purple = rgb(0x9050c8);
inline constexpr colour violet = rgb(0x6038a0);
inline constexpr colour blue = rgb(0x3878e0);
inline constexpr colour sky = rgb(0x58b8f0);
inline constexpr colour ice = rgb(0xa8e8f8);
inline constexpr colour teal = rgb(0x28a8a0);
inline constexpr colour green = rgb(0x58c040);
inline constexpr colour lime = rgb(0xb0e040);
inline constexpr colour olive = rgb(0x788838);
inline constexpr colour brown = rgb(0x8a5838);
inline constexpr colour tan = rgb(0xd8a070);
inline constexpr colour black = rgb(0x000000);
}  // namespace palette

}  // namespace assets
