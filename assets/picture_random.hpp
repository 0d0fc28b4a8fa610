#pragma once
// The generators' own random numbers: seeded by a picture's name, the same on every platform.
#include <cstdint>
#include <string_view>
#include <vector>

namespace assets {

// 64-bit FNV-1a of a text.
uint64_t name_hash(std::string_view text);

class picture_random {
public:
    explicit picture_random(uint64_t seed) : state_(seed) {}
    explicit picture_random(std::string_view name) : state_(name_hash(name)) {}

    uint64_t next();
    // Whole number from lo to hi, both included.
    int range(int lo, int hi);
    // Real number in [0, 1).
    double unit();
    double real(double lo, double hi) { return lo + (hi - lo) * unit(); }
    bool chance(double p) { return unit() < p; }

private:
    uint64_t state_;
};

// Smooth value noise on a grid that wraps every `period` cells, in [0, 1].
double wrapped_noise(uint64_t seed, double x, double y, int period);

// The same noise with its lattice computed once, for filling many pixels.
class noise_grid {
public:
    noise_grid(uint64_t seed, int period);
    double at(double x, double y) const;

private:
    int period_;
    std::vector<double> lattice_;
};

}  // namespace assets
