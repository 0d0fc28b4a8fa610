/*
 * Does the colour arithmetic on packed 0xAARRGGBB values. Shading and desaturating go through hue,
 * saturation and value and back, with the alpha carried across unchanged, while mix and blend_over
 * work on the channels directly. make_ramp takes its four outer tones from shade, so a change to
 * the hue lean or to the value curve there shows in ramps as well.
 */
#include "assets/picture_colour.hpp"

#include <algorithm>
#include <cmath>

namespace assets {

namespace {

// x modulo m for m > 0, in [0, m); cheaper than std::fmod on this hot path.
double wrap(double x, double m) {
    const double r = x - m * std::floor(x / m);
    // For a tiny negative x the sum can round up to m itself, which the range excludes, so it
    // becomes 0.
    return r >= m ? 0 : r;
}

// Rounds a value of at least 0 to the nearest whole number, halves away from zero.
uint32_t round_up_half(double t) { return static_cast<uint32_t>(t + 0.5); }

struct hsv {
    double h, s, v;  // h in [0, 360)
};

hsv to_hsv(colour c) {
    const double r = ((c >> 16) & 0xFF) / 255.0, g = ((c >> 8) & 0xFF) / 255.0, b = (c & 0xFF) / 255.0;
    const double mx = std::max({r, g, b}), mn = std::min({r, g, b}), d = mx - mn;
    double h = 0;
    // A grey has d = 0: its hue stays 0 and the divisions by d are skipped.
    if (d > 0) {
        if (mx == r) h = 60 * std::fmod((g - b) / d, 6.0);
        else if (mx == g) h = 60 * ((b - r) / d + 2);
        else h = 60 * ((r - g) / d + 4);
    }
    // fmod keeps the sign, so a red with more blue than green comes out negative: red 255, green
    // 0, blue 128 gives about -30, which becomes 330.
    if (h < 0) h += 360;
    return {h, mx > 0 ? d / mx : 0, mx};
}

colour from_hsv(hsv x, int a) {
    const double h = wrap(x.h, 360.0);
    const double s = std::clamp(x.s, 0.0, 1.0), v = std::clamp(x.v, 0.0, 1.0);
    const double c = v * s, hp = h / 60, q = c * (1 - std::fabs(wrap(hp, 2.0) - 1));
    double r = 0, g = 0, b = 0;
    if (hp < 1) r = c, g = q;
    else if (hp < 2) r = q, g = c;
    else if (hp < 3) g = c, b = q;
    else if (hp < 4) g = q, b = c;
    else if (hp < 5) r = q, b = c;
    else r = c, b = q;
    const double m = v - c;
    auto byte = [](double t) { return round_up_half(std::clamp(t, 0.0, 1.0) * 255); };
    return (static_cast<uint32_t>(a) << 24) | (byte(r + m) << 16) | (byte(g + m) << 8) | byte(b + m);
}

// Moves a hue toward a target hue by at most `step` degrees.
double lean_hue(double h, double target, double step) {
    // The shorter signed way round the circle, in [-180, 180). From 350 to 55 it is wrap(245) -
    // 180 = 65, so the hue climbs through 0 instead of falling by 295. The result may leave [0,
    // 360); from_hsv wraps it back.
    double d = wrap(target - h + 540.0, 360.0) - 180.0;
    if (std::fabs(d) < step) return target;
    return h + (d > 0 ? step : -step);
}

}  // namespace

std::optional<colour> parse_colour(std::string_view text) {
    if (!text.empty() && text.front() == '#') text.remove_prefix(1);
    if (text.size() != 6) return std::nullopt;
    uint32_t v = 0;
    for (const char ch : text) {
        v <<= 4;
        if (ch >= '0' && ch <= '9') v |= static_cast<uint32_t>(ch - '0');
        else if (ch >= 'a' && ch <= 'f') v |= static_cast<uint32_t>(ch - 'a' + 10);
        else if (ch >= 'A' && ch <= 'F') v |= static_cast<uint32_t>(ch - 'A' + 10);
        else return std::nullopt;
    }
    return rgb(v);
}

colour mix(colour a, colour b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    colour out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const double x = (a >> shift) & 0xFF, y = (b >> shift) & 0xFF;
        out |= round_up_half(x + (y - x) * t) << shift;
    }
    return out;
}

colour shade(colour c, double amount) {
    hsv x = to_hsv(c);
    if (amount > 0) {
        x.h = lean_hue(x.h, 55, 14 * amount);
        // With v 0.5 and amount 0.3 this is 0.5 + 0.135 + 0.036 = 0.671. A bright colour can pass
        // 1, which from_hsv clamps.
        x.v = x.v + (1 - x.v) * amount * 0.9 + 0.12 * amount;
        x.s = x.s * (1 - 0.35 * amount);
    } else {
        const double k = -amount;
        x.h = lean_hue(x.h, 250, 22 * k);
        x.v = x.v * (1 - 0.55 * k);
        x.s = std::min(1.0, x.s + (1 - x.s) * 0.25 * k + 0.08 * k);
    }
    return from_hsv(x, alpha_of(c));
}

colour desaturate(colour c, double amount) {
    hsv x = to_hsv(c);
    x.s *= 1 - std::clamp(amount, 0.0, 1.0);
    return from_hsv(x, alpha_of(c));
}

colour blend_over(colour under, colour c) {
    const int a = alpha_of(c);
    if (a == 255) return c;
    if (a == 0) return under;
    const int ua = alpha_of(under);
    // Channels are not premultiplied, so the weighted sum is divided by the combined alpha. Alpha
    // 128 over alpha 128 gives fa 0.502, fu 0.25 and out_a 0.752, stored as 192.
    const double fa = a / 255.0, fu = ua / 255.0 * (1 - fa), out_a = fa + fu;
    if (out_a <= 0) return 0;
    colour out = round_up_half(out_a * 255) << 24;
    for (int shift = 0; shift < 24; shift += 8) {
        const double x = (c >> shift) & 0xFF, y = (under >> shift) & 0xFF;
        out |= round_up_half((x * fa + y * fu) / out_a) << shift;
    }
    return out;
}

ramp make_ramp(colour base) {
    return {shade(base, -0.62), shade(base, -0.3), base, shade(base, 0.3), shade(base, 0.62)};
}

}  // namespace assets
