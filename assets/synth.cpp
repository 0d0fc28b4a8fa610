/*
 * Synthesises sound effects as mono float samples from a generator name and a set of text
 * parameters. synth_effect allocates the buffer and picks a render function, which builds one or
 * more tones from the recipe and adds them into that buffer. Each tone runs its own oscillator
 * through optional filters and an envelope, so voices can overlap without sharing state.
 * finish_sound is a separate last step that sets the level, which is why the generators may sum
 * voices past full scale.
 */
#include "assets/synth.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace assets {

namespace {
constexpr double two_pi = 2 * std::numbers::pi;

// Text with trailing characters counts as malformed and gives the fallback, not the number at its
// start.
double parse_number(const std::string& s, double fallback) {
    if (s.empty()) return fallback;
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    return end && *end == '\0' ? v : fallback;
}

// Polynomial correction that rounds off a waveform's jump to reduce aliasing. t is the phase since
// the jump and dt the phase step per sample. It runs from -1 to 0 just after the jump, from 0 to 1
// just before the next one, and is 0 elsewhere.
double poly_blep(double t, double dt) {
    if (dt <= 0) return 0;
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

// One voice of an effect.
struct tone {
    wave w = wave::square;
    double duty = 0.5;
    // Start and end pitch in Hz; equal values give a steady tone.
    double f0 = 440, f1 = 440;
    double slide = 0;  // seconds the slide from f0 to f1 takes
    // At jump_at seconds the pitch is multiplied by jump_ratio; a negative time means no jump.
    double jump_ratio = 1, jump_at = -1;
    // Depth in semitones either side of the pitch, rate in Hz.
    double vib_depth = 0, vib_rate = 0;
    // The first three are seconds; punch is extra level at the start of the sustain.
    double attack = 0.002, sustain = 0.05, decay = 0.1, punch = 0;
    // Cutoffs in Hz, where 0 turns a filter off. lp1 is the low-pass cutoff reached at the end of
    // the voice.
    double lp0 = 0, lp1 = 0, hp = 0;
    double start = 0;  // seconds after the sound's start
    double amp = 1;

    double length() const { return attack + sustain + decay; }

    // Linear rise, sustain that falls from 1 + punch to 1, then a squared decay. With the default
    // times, t = 0.102 is halfway through the decay, so x is 0.5 and the level 0.25.
    double envelope(double t) const {
        if (t < attack) return t / attack;
        t -= attack;
        if (t < sustain) return 1 + punch * (1 - t / sustain);
        t -= sustain;
        if (t >= decay) return 0;
        const double x = 1 - t / decay;
        return x * x;
    }

    // Adds to what is already in out, which is how voices mix. A voice that outlasts the buffer is
    // cut off, and one that starts beyond it adds nothing.
    void render(std::vector<float>& out, int rate, uint64_t seed) const {
        oscillator osc(w, duty, seed);
        low_pass lp;
        high_pass hpf;
        const size_t first = static_cast<size_t>(std::llround(start * rate));
        const double len = length();
        for (size_t i = first; i < out.size(); ++i) {
            const double t = static_cast<double>(i - first) / rate;
            if (t >= len) break;
            double f = f0;
            // The glide is even in musical pitch, not in Hz: 440 to 880 passes about 622 halfway.
            // Both ends must be positive for the ratio to work. Without a slide time it spans the
            // whole voice; with one, the pitch then holds at f1.
            if (f1 != f0 && f0 > 0 && f1 > 0) {
                const double span = slide > 0 ? slide : len;
                f = f0 * std::pow(f1 / f0, std::min(1.0, t / span));
            }
            if (jump_at >= 0 && t >= jump_at) f *= jump_ratio;
            if (vib_depth != 0) f *= semitones(vib_depth * std::sin(two_pi * vib_rate * t));
            float x = osc.next(f, rate);
            if (lp0 > 0) {
                // The cutoff glides over the full voice length, whatever the pitch slide does.
                const double cut = lp1 > 0 ? lp0 * std::pow(lp1 / lp0, t / len) : lp0;
                x = lp.next(x, cut, rate);
            }
            if (hp > 0) x = hpf.next(x, hp, rate);
            out[i] += static_cast<float>(amp * envelope(t) * x);
        }
    }
};

// The parameters every tone generator reads.
tone base_tone(const synth_recipe& r, wave default_wave, double pitch, double end,
               std::vector<double> env) {
    tone t;
    t.w = default_wave;
    // A missing or unknown wave name leaves the generator's default in place.
    parse_wave(r.text("wave", ""), t.w);
    t.duty = std::clamp(r.number("duty", 0.5), 0.05, 0.95);
    t.f0 = r.number("pitch", pitch);
    // For zap, whose defaults are 1200 and 200, a recipe with only pitch=600 ends at 100.
    t.f1 = r.number("end", t.f0 * end / pitch);  // the default slide keeps its ratio
    t.slide = r.number("slide", 0);
    const std::vector<double> jump = r.numbers("jump");
    // Anything but exactly two values is ignored; vib works the same way, and env needs exactly
    // three.
    if (jump.size() == 2) {
        t.jump_ratio = jump[0];
        t.jump_at = jump[1];
    }
    const std::vector<double> vib = r.numbers("vib");
    if (vib.size() == 2) {
        t.vib_depth = vib[0];
        t.vib_rate = vib[1];
    }
    env = r.numbers("env", env);
    if (env.size() == 3) {
        // The minimum attack makes a voice ramp up instead of starting at full level, and the
        // limits also rule out negative times.
        t.attack = std::max(env[0], 0.0005);
        t.sustain = std::max(env[1], 0.0);
        t.decay = std::max(env[2], 0.001);
    }
    t.punch = r.number("punch", 0);
    t.lp0 = r.number("lp", 0);
    t.lp1 = r.number("lpend", 0);
    t.hp = r.number("hp", 0);
    return t;
}

// Offsets in semitones from the base pitch; a list in the recipe replaces the default one
// entirely.
std::vector<double> note_list(const synth_recipe& r, std::vector<double> fallback) {
    return r.numbers("notes", std::move(fallback));
}

void render_blip(const synth_recipe& r, std::vector<float>& out, int rate) {
    base_tone(r, wave::square, 880, 880, {0.002, 0.02, 0.04}).render(out, rate, r.seed);
}

void render_sweep(const synth_recipe& r, std::vector<float>& out, int rate) {
    base_tone(r, wave::square, 440, 880, {0.003, 0.05, 0.1}).render(out, rate, r.seed);
}

void render_noise(const synth_recipe& r, std::vector<float>& out, int rate) {
    // For noise, pitch sets how often the random value changes. At 3000 the oscillator asks for
    // 96000 changes a second, so at 44100 Hz every sample is new.
    base_tone(r, wave::noise, 3000, 3000, {0.002, 0.03, 0.1}).render(out, rate, r.seed);
}

void render_zap(const synth_recipe& r, std::vector<float>& out, int rate) {
    base_tone(r, wave::saw, 1200, 200, {0.002, 0.04, 0.12}).render(out, rate, r.seed);
}

// Notes one after another, each ringing out like a small bell (or a plain tone when a wave is
// named).
void render_chime(const synth_recipe& r, std::vector<float>& out, int rate) {
    // Serves as the template for each note, so envelope, filters and slide are shared and only
    // pitch and start differ.
    const tone t = base_tone(r, wave::sine, 880, 880, {0.002, 0.0, 0.3});
    const double step = r.number("step", 0.06);
    const std::vector<double> notes = note_list(r, {0, 4, 7, 12});
    const bool bell = !r.has("wave");
    for (size_t k = 0; k < notes.size(); ++k) {
        tone n = t;
        n.f0 = t.f0 * semitones(notes[k]);
        n.f1 = t.f1 * semitones(notes[k]);
        // Starts are 0.06 s apart by default while each note decays for 0.3 s, so the notes
        // overlap.
        n.start = step * static_cast<double>(k);
        n.render(out, rate, r.seed + k);
        if (!bell) continue;
        // Partials of a struck bar: the octave and a slightly sharp twelfth, dying sooner.
        tone p = n;
        p.f0 *= 2;
        p.f1 *= 2;
        p.amp = 0.35;
        // With the default decay of 0.3 s the octave fades in 0.18 s and the upper partial in 0.09
        // s.
        p.decay = n.decay * 0.6;
        p.render(out, rate, r.seed + k);
        p.f0 = n.f0 * 3.01;
        p.f1 = n.f1 * 3.01;
        p.amp = 0.12;
        p.decay = n.decay * 0.3;
        p.render(out, rate, r.seed + k);
    }
}

// Noise through a closing low-pass over a falling sine thump.
void render_boom(const synth_recipe& r, std::vector<float>& out, int rate) {
    tone n = base_tone(r, wave::noise, 1500, 1500, {0.002, 0.05, 0.6});
    // An explicit 0 is replaced too, so boom cannot run without its low-pass.
    if (n.lp0 <= 0) n.lp0 = 4000;
    if (n.lp1 <= 0) n.lp1 = 150;
    n.render(out, rate, r.seed);
    // The thump keeps the noise's envelope and punch but drops its pitch effects and filters. With
    // slide at 0, the fall from 110 to 35 Hz takes the whole voice.
    tone sub = n;
    sub.w = wave::sine;
    sub.f0 = r.number("sub", 110);
    sub.f1 = r.number("subend", 35);
    sub.slide = 0;
    sub.jump_at = -1;
    sub.vib_depth = 0;
    sub.lp0 = sub.lp1 = sub.hp = 0;
    sub.amp = r.number("subamp", 0.8);
    sub.render(out, rate, r.seed + 1);
}

// Notes together.
void render_chord(const synth_recipe& r, std::vector<float>& out, int rate) {
    const tone t = base_tone(r, wave::square, 440, 440, {0.005, 0.15, 0.3});
    const std::vector<double> notes = note_list(r, {0, 4, 7});
    for (size_t k = 0; k < notes.size(); ++k) {
        tone n = t;
        n.f0 = t.f0 * semitones(notes[k]);
        n.f1 = t.f1 * semitones(notes[k]);
        // Three notes get about 0.577 each, which keeps the summed power near that of a single
        // note.
        n.amp = 1.0 / std::sqrt(static_cast<double>(notes.size()));
        n.render(out, rate, r.seed + k);
    }
}

// Must match the keys base_tone reads, because the row parser rejects names not listed; seed is
// read by that parser.
const std::vector<std::string> tone_keys = {"wave", "duty", "pitch", "end", "slide", "jump",
                                            "vib",  "env",  "punch", "lp",  "lpend", "hp",
                                            "seed"};

std::vector<std::string> with(std::vector<std::string> base, std::initializer_list<const char*> more) {
    for (const char* k : more) base.emplace_back(k);
    return base;
}
}  // namespace

double synth_recipe::number(const std::string& key, double fallback) const {
    const auto it = params.find(key);
    return it == params.end() ? fallback : parse_number(it->second, fallback);
}

std::string synth_recipe::text(const std::string& key, const std::string& fallback) const {
    const auto it = params.find(key);
    return it == params.end() ? fallback : it->second;
}

// Splits at slashes, and the loop runs one step past the end to store the last piece. Empty or
// malformed pieces become 0, so "0//7" gives 0, 0, 7. The fallback is used only when the key is
// absent.
std::vector<double> synth_recipe::numbers(const std::string& key, std::vector<double> fallback) const {
    const auto it = params.find(key);
    if (it == params.end()) return fallback;
    std::vector<double> out;
    std::string cur;
    const std::string& s = it->second;
    for (size_t i = 0; i <= s.size(); ++i) {
        if (i == s.size() || s[i] == '/') {
            out.push_back(parse_number(cur, 0));
            cur.clear();
        } else {
            cur.push_back(s[i]);
        }
    }
    return out;
}

// out changes only on success, so callers can preset a default.
bool parse_wave(std::string_view name, wave& out) {
    if (name == "square") out = wave::square;
    else if (name == "saw") out = wave::saw;
    else if (name == "triangle") out = wave::triangle;
    else if (name == "sine") out = wave::sine;
    else if (name == "noise") out = wave::noise;
    else return false;
    return true;
}

// Frequency ratio of an interval: 12 gives 2, 7 gives about 1.498, and -12 gives 0.5.
double semitones(double n) { return std::exp2(n / 12.0); }

float oscillator::next(double freq, double rate) {
    // Held below half the sample rate; this also keeps the two correction zones of poly_blep
    // apart.
    const double dt = std::clamp(freq / rate, 0.0, 0.49);
    double v = 0;
    switch (wave_) {
        case wave::sine:
            v = std::sin(two_pi * phase_);
            break;
        case wave::triangle:
            // Runs from -1 at phase 0 up to 1 at 0.5 and back, with no jump to correct.
            v = 1 - 4 * std::fabs(phase_ - 0.5);
            break;
        case wave::saw:
            // The drop from 1 to -1 at the wrap is smoothed through 0.
            v = 2 * phase_ - 1 - poly_blep(phase_, dt);
            break;
        case wave::square: {
            v = phase_ < duty_ ? 1 : -1;
            v += poly_blep(phase_, dt);
            // Phase measured from the falling edge. With duty 0.25, phase 0.25 gives 1, which
            // wraps to 0, so the correction centres on that edge.
            double falling = phase_ + 1 - duty_;
            if (falling >= 1) falling -= 1;
            v -= poly_blep(falling, dt);
            break;
        }
        case wave::noise: {
            // A random value is held until this second phase crosses 1. Taking off the floor keeps
            // the fraction even when one step spans several crossings.
            noise_phase_ += freq * 32 / rate;
            if (noise_phase_ >= 1) {
                noise_phase_ -= std::floor(noise_phase_);
                noise_value_ = static_cast<float>(rng_.random_range(-1, 1));
            }
            v = noise_value_;
            break;
        }
    }
    phase_ += dt;
    // One subtraction is enough because dt is at most 0.49.
    if (phase_ >= 1) phase_ -= 1;
    return static_cast<float>(v);
}

float low_pass::next(float x, double cutoff, double rate) {
    // Storing the input even when bypassed lets the filter resume from the current signal, without
    // a jump from stale state.
    if (cutoff <= 0) return y_ = x;
    // The exponential is recomputed only when its inputs change, so a fixed cutoff costs it once
    // and a gliding one costs it per sample. A cutoff of 1000 at 44100 Hz gives a_ of about 0.133.
    if (cutoff != cutoff_ || rate != rate_) {
        cutoff_ = cutoff;
        rate_ = rate;
        a_ = 1 - std::exp(-two_pi * cutoff / rate);
    }
    y_ += static_cast<float>(a_ * (x - y_));
    return y_;
}

float high_pass::next(float x, double cutoff, double rate) {
    if (cutoff <= 0) return x;
    // What the low-pass keeps is removed from the input, leaving the part above the cutoff.
    return x - lp_.next(x, cutoff, rate);
}

// Keep this list in step with the branches in synth_effect: a name accepted here but not handled
// there would render as silence.
bool is_effect_generator(std::string_view g) {
    return g == "blip" || g == "sweep" || g == "noise" || g == "zap" || g == "chime" || g == "boom" ||
           g == "chord";
}

// The lists are function statics, so the returned reference stays valid. An unknown generator gets
// an empty list.
const std::vector<std::string>& effect_params(std::string_view g) {
    static const std::vector<std::string> plain = tone_keys;
    static const std::vector<std::string> chime = with(tone_keys, {"notes", "step"});
    static const std::vector<std::string> chord = with(tone_keys, {"notes"});
    static const std::vector<std::string> boom = with(tone_keys, {"sub", "subend", "subamp"});
    static const std::vector<std::string> none;
    if (g == "chime") return chime;
    if (g == "chord") return chord;
    if (g == "boom") return boom;
    if (is_effect_generator(g)) return plain;
    return none;
}

std::vector<float> synth_effect(const synth_recipe& r, int rate) {
    // The buffer length comes from the recipe alone; the voices never extend it.
    std::vector<float> out(static_cast<size_t>(std::llround(r.length * rate)), 0.0f);
    const std::string& g = r.generator;
    if (g == "blip") render_blip(r, out, rate);
    else if (g == "sweep") render_sweep(r, out, rate);
    else if (g == "noise") render_noise(r, out, rate);
    else if (g == "zap") render_zap(r, out, rate);
    else if (g == "chime") render_chime(r, out, rate);
    else if (g == "boom") render_boom(r, out, rate);
    else if (g == "chord") render_chord(r, out, rate);
    return out;
}

void finish_sound(std::vector<float>& s, double gain, bool effect, int rate) {
    float peak = 0;
    for (float x : s) peak = std::max(peak, std::fabs(x));
    // Silence has no peak to scale by, so it is left alone instead of dividing by zero.
    if (peak <= 0) return;
    // With gain 0.5 and a peak of 2, the scale is 0.2225 and the new peak 0.445.
    const float scale = static_cast<float>(gain * 0.89 / peak);
    for (float& x : s) x *= scale;
    if (!effect) return;
    const size_t n = std::min(s.size(), static_cast<size_t>(rate / 200));  // 5 ms
    // Walks back from the last sample, which becomes exactly 0, so a voice cut off by the buffer
    // does not end in a click. At 44100 Hz the fade covers 220 samples, or the whole sound if it
    // is shorter.
    for (size_t k = 0; k < n; ++k) s[s.size() - 1 - k] *= static_cast<float>(k) / static_cast<float>(n);
}

}  // namespace assets
