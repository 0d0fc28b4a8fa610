/*
 * Turns a 64-bit seed into repeatable random draws and smooth, tiling noise. A text can supply the
 * seed through name_hash. The generator holds one state word that moves on with each draw, so the
 * number and order of draws decide what later calls return. The noise keeps no running state: it
 * hashes the seed with cell coordinates and blends four corner values. noise_grid stores those
 * corners up front and wrapped_noise recomputes them per call, with the same result for the same
 * seed and period.
 */
#include "assets/picture_random.hpp"

#include <cmath>

namespace assets {

uint64_t name_hash(std::string_view text) {
    uint64_t h = 1469598103934665603ull;
    for (const char c : text) {
        // The unsigned cast stops bytes above 127 from sign-extending where char is signed, which
        // would change the hash between platforms.
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    return h;
}

uint64_t picture_random::next() {
    // splitmix64
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

int picture_random::range(int lo, int hi) {
    // An empty or reversed range returns lo without a draw, so the state does not advance.
    if (hi <= lo) return lo;
    // Widening before the subtraction keeps hi - lo from overflowing int. For -3 to 3 the span is
    // 7.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo) + 1;
    return lo + static_cast<int>(next() % span);
}

// The top 53 bits fit a double exactly, and scaling by 2 to the power -53 keeps the largest result
// below 1.
double picture_random::unit() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }

namespace {

double lattice(uint64_t seed, int x, int y) {
    uint64_t h = seed ^ (static_cast<uint64_t>(static_cast<uint32_t>(x)) * 0x9E3779B97F4A7C15ull) ^
                 (static_cast<uint64_t>(static_cast<uint32_t>(y)) * 0xC2B2AE3D27D4EB4Full);
    h = (h ^ (h >> 31)) * 0xBF58476D1CE4E5B9ull;
    h ^= h >> 29;
    return static_cast<double>(h >> 11) * (1.0 / 9007199254740992.0);
}

}  // namespace

// A period below 1 becomes 1, because at() divides by it.
noise_grid::noise_grid(uint64_t seed, int period) : period_(period < 1 ? 1 : period) {
    lattice_.resize(static_cast<size_t>(period_) * period_);
    for (int y = 0; y < period_; ++y)
        for (int x = 0; x < period_; ++x) lattice_[static_cast<size_t>(y) * period_ + x] = lattice(seed, x, y);
}

double noise_grid::at(double x, double y) const {
    const double fx = std::floor(x), fy = std::floor(y);
    const double tx = x - fx, ty = y - fy;
    // Smoothstep weights have zero slope at both cell edges, so neighbouring cells join without a
    // crease; 0.25 becomes 0.15625.
    const double sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
    auto wrap = [this](double v) {
        const int i = static_cast<int>(v) % period_;
        // The remainder keeps the sign of its left side: with period 8, -1 stays -1 and is moved
        // to 7.
        return i < 0 ? i + period_ : i;
    };
    const int x0 = wrap(fx), x1 = wrap(fx + 1), y0 = wrap(fy), y1 = wrap(fy + 1);
    const double a = lattice_[static_cast<size_t>(y0) * period_ + x0], b = lattice_[static_cast<size_t>(y0) * period_ + x1];
    const double c = lattice_[static_cast<size_t>(y1) * period_ + x0], d = lattice_[static_cast<size_t>(y1) * period_ + x1];
    return (a + (b - a) * sx) * (1 - sy) + (c + (d - c) * sx) * sy;
}

double wrapped_noise(uint64_t seed, double x, double y, int period) {
    if (period < 1) period = 1;
    const double fx = std::floor(x), fy = std::floor(y);
    const double tx = x - fx, ty = y - fy;
    const double sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
    auto wrap = [period](double v) {
        const int i = static_cast<int>(v) % period;
        return i < 0 ? i + period : i;
    };
    // The far corner wraps too, which makes the noise tile: with period 8, x = 7.5 blends columns
    // 7 and 0.
    const int x0 = wrap(fx), x1 = wrap(fx + 1), y0 = wrap(fy), y1 = wrap(fy + 1);
    const double a = lattice(seed, x0, y0), b = lattice(seed, x1, y0);
    const double c = lattice(seed, x0, y1), d = lattice(seed, x1, y1);
    return (a + (b - a) * sx) * (1 - sy) + (c + (d - c) * sx) * sy;
}

}  // namespace assets
