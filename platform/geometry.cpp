/*
 * Converts between vectors and angles in degrees. Every angle goes through wrap_degrees first,
 * which lets the sine and cosine compare against the quarter turns and return exact values there.
 */
#include "platform/geometry.hpp"

#include <cmath>
#include <numbers>

namespace platform {

double wrap_degrees(double d) {
    if (!std::isfinite(d)) return 0;
    // fmod keeps the sign of its input: -90 stays -90 and becomes 270 below, while 725 gives 5.
    double r = std::fmod(d, 360.0);
    if (r < 0) r += 360.0;
    if (r >= 360.0) r = 0;  // -1e-17 + 360 rounds to 360
    return r;
}

double dcos(double deg) {
    const double d = wrap_degrees(deg);
    if (d == 0) return 1;
    if (d == 90 || d == 270) return 0;
    if (d == 180) return -1;
    return std::cos(d * std::numbers::pi / 180.0);
}

double dsin(double deg) {
    const double d = wrap_degrees(deg);
    if (d == 0 || d == 180) return 0;
    if (d == 90) return 1;
    if (d == 270) return -1;
    return std::sin(d * std::numbers::pi / 180.0);
}

double vector_direction(double h, double v) {
    if (h == 0 && v == 0) return 0;
    if (v == 0) return h > 0 ? 0 : 180;
    if (h == 0) return v < 0 ? 90 : 270;
    // The vertical part is negated because y grows downward, so (1, -1) points up and right at 45.
    return wrap_degrees(std::atan2(-v, h) * 180.0 / std::numbers::pi);
}

double point_direction(double x1, double y1, double x2, double y2) {
    return vector_direction(x2 - x1, y2 - y1);
}

double point_distance(double x1, double y1, double x2, double y2) {
    return std::hypot(x2 - x1, y2 - y1);
}

double lengthdir_x(double len, double dir) { return len * dcos(dir); }
// The minus sign matches vector_direction: length 10 at 90 degrees gives -10, which is upward.
double lengthdir_y(double len, double dir) { return -len * dsin(dir); }

}  // namespace platform
