#pragma once
// Sound effects made from a recipe, in the manner of the classic retro effect generators: one or
// a few voices of square, saw, triangle, sine or noise, with attack, sustain and decay, pitch
// slides and jumps, vibrato and a swept filter. Also the building blocks the music uses.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/random.hpp"

namespace assets {

// A recipe as the manifest gives it: a generator, a length and key=value parameters.
struct synth_recipe {
    std::string generator;
    double length = 0;  // seconds
    std::map<std::string, std::string> params;
    uint64_t seed = 1;

    bool has(const std::string& key) const { return params.count(key) > 0; }
    double number(const std::string& key, double fallback) const;
    std::string text(const std::string& key, const std::string& fallback) const;
    // A "/"-joined list of numbers; `fallback` when absent.
    std::vector<double> numbers(const std::string& key, std::vector<double> fallback = {}) const;
};

bool is_effect_generator(std::string_view generator);
// The parameter keys a generator reads ("seed" included); others are mistakes in the manifest.
const std::vector<std::string>& effect_params(std::string_view generator);

// An effect: mono, exactly length × rate samples, at its natural level (see finish_sound).
std::vector<float> synth_effect(const synth_recipe& r, int rate);

// Scales a sound so its peak is `gain` × 0.89 (1 dB below full scale). An effect also gets a
// short fade at its end so it stops without a click; a music loop is left whole.
void finish_sound(std::vector<float>& samples, double gain, bool effect, int rate);

// ---- building blocks

enum class wave { square, saw, triangle, sine, noise };
bool parse_wave(std::string_view name, wave& out);

// A band-limited oscillator (polyBLEP edges on square and saw); noise holds a random value
// for 1/32 of a period, which gives the pitched crunch of retro noise.
class oscillator {
public:
    oscillator(wave w, double duty, uint64_t seed) : wave_(w), duty_(duty), rng_(seed) {}
    float next(double freq, double rate);

private:
    wave wave_;
    double duty_;
    double phase_ = 0;
    double noise_phase_ = 0;
    float noise_value_ = 0;
    platform::random rng_;
};

// One-pole low-pass; cutoff 0 or less lets everything through.
class low_pass {
public:
    float next(float x, double cutoff, double rate);

private:
    float y_ = 0;
    double cutoff_ = -1, rate_ = 0, a_ = 1;  // the coefficient of the last cutoff
};

// One-pole high-pass; cutoff 0 or less lets everything through.
class high_pass {
public:
    float next(float x, double cutoff, double rate);

private:
    low_pass lp_;
};

double semitones(double n);  // frequency ratio of n semitones

}  // namespace assets
