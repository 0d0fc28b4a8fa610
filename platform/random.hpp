#pragma once
// One seeded generator with the game's own range mapping, the same on every library.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

namespace platform {

class random {
public:
    explicit random(uint64_t seed = 1) { set_seed(seed); }
    void set_seed(uint64_t seed);
    uint64_t next_u64();
    // A whole number from a to b inclusive (either order).
    int64_t irandom_range(int64_t a, int64_t b);
    // A whole number from 0 to n inclusive.
    int64_t irandom(int64_t n) { return irandom_range(0, n); }
    // A real number in [a, b).
    double random_range(double a, double b);
    // A real number in [0, x).
    double real(double x) { return random_range(0, x); }
    template <class T>
    T choose(std::initializer_list<T> values) {
        const auto i = irandom_range(0, int64_t(values.size()) - 1);
        return *(values.begin() + i);
    }
    template <class T>
    void shuffle(std::vector<T>& v) {
        for (size_t i = v.size(); i > 1; --i) {
            const auto j = static_cast<size_t>(irandom_range(0, int64_t(i) - 1));
            std::swap(v[i - 1], v[j]);
        }
    }

private:
    uint64_t s_[4]{};
};

}  // namespace platform
