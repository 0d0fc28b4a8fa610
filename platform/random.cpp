/*
 * Expands a seed into four words of state and steps them for raw 64-bit numbers, which the range
 * functions map to whole or real values. The results depend on the order of calls, and a rejected
 * draw in irandom_range also moves the state on.
 */
#include "platform/random.hpp"

namespace platform {

namespace {
uint64_t splitmix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}
uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void random::set_seed(uint64_t seed) {
    uint64_t x = seed;
    // splitmix advances x each time, so the four words differ even for seed 0.
    for (auto& s : s_) s = splitmix(x);
}

// xoshiro256**
uint64_t random::next_u64() {
    const uint64_t result = rotl(s_[1] * 5, 7) * 9;
    const uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 45);
    return result;
}

int64_t random::irandom_range(int64_t a, int64_t b) {
    if (a > b) std::swap(a, b);
    const uint64_t span = static_cast<uint64_t>(b - a) + 1;
    if (span == 0) return static_cast<int64_t>(next_u64());
    // Rejection keeps every value equally likely.
    const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t r;
    do r = next_u64();
    while (r >= limit);
    return a + static_cast<int64_t>(r % span);
}

double random::random_range(double a, double b) {
    // 53 bits fit a double exactly, so unit stays below 1.
    const double unit = static_cast<double>(next_u64() >> 11) * 0x1.0p-53;
    return a + (b - a) * unit;
}

}  // namespace platform
