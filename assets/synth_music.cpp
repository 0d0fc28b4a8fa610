/*
 * Renders a looping piece in two stages, first a list of notes and then audio. synth_music fills a
 * score with tempo, scale, form and two chord progressions, and the add_ functions then append
 * notes to it, reading those fields and drawing from the score's one random generator. That makes
 * the order of calls part of the result: moving a draw changes what is chosen after it. Each
 * distinct note is then rendered once by render_voice and mixed at its own velocity into one of
 * two rings that wrap at the loop's end, and the echo runs over one of them before they are
 * summed.
 */
#include "assets/synth_music.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <tuple>
#include <numbers>

#include "platform/random.hpp"

namespace assets {

namespace {

enum class instr { bass, pad, arp, lead, bell, kick, snare, hat };

// dur is the time the note is held; render_voice adds the release after it, so the sound outlasts
// dur. Drum hits carry midi 0 because their rendering uses neither pitch nor duration.
struct note {
    double start = 0, dur = 0;  // seconds
    double midi = 60;
    instr ins = instr::lead;
    double vel = 1;
};

// A melody note of a four-bar section: start and length in sixteenths, pitch in scale degrees.
struct melody_note {
    // step counts from the start of the section, so it runs from 0 to 63 and can be handed to
    // score::at with the section's first bar. Degree 7 is the tonic an octave above degree 0.
    int step = 0, len = 0, degree = 0;
};

// The lead's sound: a waveform and, for square waves, the duty ("pulse" is a narrow square).
struct lead_voice {
    wave w = wave::square;
    double duty = 0.5;
};

// Note 69 is 440 Hz and 12 semitones double the frequency, so 81 gives 880 Hz and 57 gives 220 Hz.
double midi_hz(double m) { return 440.0 * std::exp2((m - 69.0) / 12.0); }

// The phase is in cycles, not radians: 0.25 is the peak. Callers pass frequency times seconds, or
// an accumulated phase.
float sine(double phase) {
    // The 4097th entry repeats the start of the cycle, so that table[i + 1] exists for i = 4095
    // and the interpolation needs no wrap.
    static const std::array<float, 4097> table = [] {
        std::array<float, 4097> t{};
        for (size_t i = 0; i < t.size(); ++i)
            t[i] = static_cast<float>(std::sin(2 * std::numbers::pi * static_cast<double>(i) / 4096.0));
        return t;
    }();
    const double x = (phase - std::floor(phase)) * 4096.0;
    const size_t i = static_cast<size_t>(x);
    const float f = static_cast<float>(x - static_cast<double>(i));
    return table[i] + (table[i + 1] - table[i]) * f;
}

// Semitones above the root, ascending from 0. A scale must have seven steps, because in_chord and
// nearest_chord_tone take seven degrees to the octave.
const std::map<std::string, std::vector<int>>& scale_table() {
    static const std::map<std::string, std::vector<int>> t = {
        {"major", {0, 2, 4, 5, 7, 9, 11}},      {"minor", {0, 2, 3, 5, 7, 8, 10}},
        {"dorian", {0, 2, 3, 5, 7, 9, 10}},     {"phrygian", {0, 1, 3, 5, 7, 8, 10}},
        {"harmonic", {0, 2, 3, 5, 7, 8, 11}},   {"lydian", {0, 2, 4, 6, 7, 9, 11}},
        {"mixolydian", {0, 2, 4, 5, 7, 9, 10}},
    };
    return t;
}

// These are the scales whose third degree lies 4 semitones above the root; the others in the table
// have 3. The answer picks the pool of progressions.
bool bright(const std::string& scale) {
    return scale == "major" || scale == "lydian" || scale == "mixolydian";
}

// Rounds towards minus infinity for a positive b, where plain division rounds towards zero: -1
// over 7 gives -1 and -8 over 7 gives -2. score::semis needs this for degrees below the root.
int floor_div(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// The ring the loop is rendered into: writes past the end land at the start.
struct ring {
    // Must not be empty when at() is called, since the length is the divisor there; synth_music
    // returns before that when the loop has no samples.
    std::vector<float> s;
    // A writer that walks the ring from a start, one sample at a time.
    struct cursor {
        // Points into the ring's vector, so the vector must not be resized while a cursor is in
        // use.
        float* data;
        size_t n, i;
        void add(float v) {
            data[i] += v;
            // A sound longer than the loop simply goes round again and adds to itself.
            if (++i == n) i = 0;
        }
    };
    cursor at(int64_t start) {
        const int64_t n = static_cast<int64_t>(s.size());
        // The remainder of a negative start is negative, hence the correction below: in a ring of
        // 1000, a start of 1200 becomes 200 and -50 becomes 950.
        int64_t i = start % n;
        if (i < 0) i += n;
        return {s.data(), s.size(), static_cast<size_t>(i)};
    }
};

// ---------------------------------------------------------------- instruments

// An exponential fall from 1 with time constant tau, one sample at a time.
struct fall {
    // k is the factor for one sample, where inv is the seconds a sample lasts. The first call to
    // next returns exactly 1, and after tau seconds the value is about 0.37.
    double v = 1, k;
    fall(double tau, double inv) : k(std::exp(-inv / tau)) {}
    double next() {
        const double r = v;
        v *= k;
        return r;
    }
};

// One note at velocity 1, from its start to the end of its release.
std::vector<float> render_voice(const note& n, int rate, const lead_voice& lead, uint64_t seed) {
    // Velocity is left to the mix so that one rendering serves loud and soft repeats. The drum
    // cases have fixed lengths and ignore midi and dur, which lets synth_music keep a single hit
    // of each.
    std::vector<float> w;
    const double f = midi_hz(n.midi);
    const double inv = 1.0 / rate;
    auto length = [&](double seconds) { return static_cast<int64_t>(seconds * rate); };

    switch (n.ins) {
        case instr::bass: {
            oscillator sq(wave::square, 0.5, seed);
            low_pass lp;
            const double release = 0.03;
            const int64_t len = length(n.dur + release);
            double phase = 0;
            for (int64_t i = 0; i < len; ++i) {
                const double t = static_cast<double>(i) * inv;
                // The 4 ms ramp starts the note from silence, since a sudden jump in level would
                // click.
                double env = std::min(1.0, t / 0.004);
                // Falls in a straight line once the held time is over: 15 ms into the 30 ms
                // release the factor is 0.5, and it reaches zero where the buffer ends.
                if (t > n.dur) env *= 1 - (t - n.dur) / release;
                // A triangle straight from the phase: -1 at phase 0, 0 at 0.25 and 1 at 0.5.
                const double tri = 1 - 4 * std::fabs(phase - 0.5);
                phase += f * inv;
                phase -= std::floor(phase);
                const float x = static_cast<float>(tri * 0.8 + sq.next(f, rate) * 0.3);
                w.push_back(static_cast<float>(0.45 * env) * lp.next(x, 1400, rate));
            }
            break;
        }
        case instr::pad: {
            // The two saws are tuned 0.4% above and below the note, so they drift against each
            // other: at 250 Hz they run at 251 and 249 and beat twice a second.
            oscillator a(wave::saw, 0.5, seed), b(wave::saw, 0.5, seed + 1);
            low_pass lp1, lp2;
            // Limiting the attack to a third of the note lets a short pad still reach full level
            // before its release.
            const double attack = std::min(0.4, n.dur / 3), release = 0.45;
            const int64_t len = length(n.dur + release);
            for (int64_t i = 0; i < len; ++i) {
                const double t = static_cast<double>(i) * inv;
                double env = std::min(1.0, t / attack);
                if (t > n.dur) env *= 1 - (t - n.dur) / release;
                const float x = a.next(f * 1.004, rate) + b.next(f * 0.996, rate);
                // Two one-pole filters in a row roll off twice as steeply as one.
                const float y = lp2.next(lp1.next(x, 1500, rate), 1500, rate);
                w.push_back(static_cast<float>(0.09 * env) * y);
            }
            break;
        }
        case instr::arp: {
            oscillator sq(wave::square, 0.25, seed);
            low_pass lp;
            const int64_t len = length(n.dur + 0.12);
            // There is no release ramp here; the decay itself ends the note. One of 0.125 s runs
            // for 0.245 s, by which time a 70 ms time constant has brought the level down to about
            // 0.03.
            const double k = std::exp(-inv / 0.07);
            double env = 1;
            for (int64_t i = 0; i < len; ++i) {
                const double t = static_cast<double>(i) * inv;
                const double a = std::min(1.0, t / 0.002);
                w.push_back(static_cast<float>(0.13 * a * env) *
                                       lp.next(sq.next(f, rate), 3500, rate));
                env *= k;
            }
            break;
        }
        case instr::lead: {
            oscillator osc(lead.w, lead.duty, seed);
            low_pass lp;
            fall body(0.15, inv);
            const double release = 0.06;
            const int64_t len = length(n.dur + release);
            for (int64_t i = 0; i < len; ++i) {
                const double t = static_cast<double>(i) * inv;
                // Past the 6 ms attack the level settles from 1 towards 0.75, which accents the
                // start of each note.
                double env = std::min(1.0, t / 0.006) * (0.75 + 0.25 * body.next());
                if (t > n.dur) env *= 1 - (t - n.dur) / release;
                // 0.12 semitones of vibrato; a ratio that small is linear in the semitones.
                const double vib = t > 0.12 ? 0.12 * sine(5.5 * t) : 0;
                // The factor is ln 2 / 12, the slope of the semitone ratio at zero. At the full
                // 0.12 semitones it gives 1.00693, against an exact 1.00696.
                const float x = osc.next(f * (1 + vib * 0.0577623), rate);
                w.push_back(static_cast<float>(0.26 * env) * lp.next(x, 4500, rate));
            }
            break;
        }
        case instr::bell: {
            const int64_t len = length(n.dur + 1.2);
            // The higher partials get shorter time constants, so the tone is bright when struck
            // and soon thins to its fundamental. The top partial, at 3.01 times the pitch, is
            // slightly out of tune with the others.
            const double k1 = std::exp(-inv / 0.7), k2 = std::exp(-inv / 0.35), k3 = std::exp(-inv / 0.15);
            double e1 = 1, e2 = 1, e3 = 1;
            for (int64_t i = 0; i < len; ++i) {
                const double t = static_cast<double>(i) * inv;
                const double a = std::min(1.0, t / 0.003);
                const double x = sine(f * t) * e1 + 0.4 * sine(2 * f * t) * e2 + 0.15 * sine(3.01 * f * t) * e3;
                w.push_back(static_cast<float>(0.24 * a * x));
                e1 *= k1;
                e2 *= k2;
                e3 *= k3;
            }
            break;
        }
        case instr::kick: {
            const int64_t len = length(0.3);
            double phase = 0;
            fall drop(0.03, inv), amp(0.12, inv);
            for (int64_t i = 0; i < len; ++i) {
                const double t = static_cast<double>(i) * inv;
                // The pitch drops from 155 Hz towards 45 Hz. As the frequency changes with each
                // sample, the phase has to be summed; frequency times t would make it jump.
                phase += (45 + 110 * drop.next()) * inv;
                const double env = std::min(1.0, t / 0.001) * amp.next();
                w.push_back(static_cast<float>(0.75 * env * sine(phase)));
            }
            break;
        }
        case instr::snare: {
            oscillator noise(wave::noise, 0.5, seed);
            high_pass hp;
            fall tone(0.04, inv), noise_fall(0.07, inv);
            const int64_t len = length(0.25);
            for (int64_t i = 0; i < len; ++i) {
                const double t = static_cast<double>(i) * inv;
                const double a = std::min(1.0, t / 0.001);
                const double body = 0.5 * tone.next() * sine(180 * t);
                // The oscillator holds a noise value for 1/32 of a period, which at 20000 Hz is
                // shorter than a sample at common rates, so this is plain hiss without a pitch.
                // The high-pass keeps it clear of the 180 Hz body.
                const double hiss = 0.8 * noise_fall.next() * hp.next(noise.next(20000, rate), 1200, rate);
                w.push_back(static_cast<float>(0.4 * a * (body + hiss)));
            }
            break;
        }
        case instr::hat: {
            oscillator noise(wave::noise, 0.5, seed);
            high_pass hp;
            fall amp(0.018, inv);
            const int64_t len = length(0.08);
            for (int64_t i = 0; i < len; ++i) {
                const double t = static_cast<double>(i) * inv;
                const double env = std::min(1.0, t / 0.0005) * amp.next();
                w.push_back(static_cast<float>(0.16 * env) *
                                       hp.next(noise.next(20000, rate), 7000, rate));
            }
            break;
        }
    }
    return w;
}

// A feedback echo computed around the loop: the second pass takes its wrap-around input from the
// settled end of the first, so the echo runs on across the seam.
void loop_echo(std::vector<float>& s, size_t delay, double feedback) {
    // The delay must be shorter than the loop, or the index i + n - delay below would fall outside
    // the samples still to be written. Otherwise the sound is left as it is.
    if (feedback <= 0 || delay == 0 || delay >= s.size()) return;
    // s is overwritten in place, and both passes must start from the unechoed input, or the second
    // would echo the sound twice over.
    const std::vector<float> dry = s;
    const size_t n = s.size();
    const float fb = static_cast<float>(feedback);
    for (int pass = 0; pass < 2; ++pass) {
        // This reads the tail left by the previous pass: still dry in the first, already echoed in
        // the second. The index read is larger than i, so it has not been overwritten in this
        // pass.
        for (size_t i = 0; i < delay; ++i) s[i] = dry[i] + fb * s[i + n - delay];
        for (size_t i = delay; i < n; ++i) s[i] = dry[i] + fb * s[i - delay];
    }
}

// ---------------------------------------------------------------- the score

struct score {
    // Notes are placed by step alone; tempo only selects patterns and densities once step has been
    // set.
    double tempo = 120, step = 0.125;  // seconds a sixteenth
    int bars = 8;
    std::vector<int> scale;
    int root = 60;
    bool bright = true;
    std::string form;
    std::vector<int> prog_a, prog_b;
    platform::random rng;
    std::vector<note> notes;

    // Carries degrees beyond one octave: in major, degree 9 is step 2 an octave up, 4 + 12 = 16
    // semitones, and degree -1 is 11 - 12 = -1.
    int semis(int degree) const {
        const int n = static_cast<int>(scale.size());
        const int oct = floor_div(degree, n);
        return scale[static_cast<size_t>(degree - oct * n)] + 12 * oct;
    }
    // A form shorter than the piece starts over, so "AB" over 16 bars plays A B A B. It must hold
    // at least one letter.
    char letter(int bar) const { return form[static_cast<size_t>(bar / 4) % form.size()]; }
    // Letters other than B share the A chords, though add_melody still gives each letter a melody
    // of its own.
    const std::vector<int>& prog(char letter) const { return letter == 'B' ? prog_b : prog_a; }
    // A short progression repeats within the section, two chords alternating bar by bar; chords
    // past the fourth are not reached.
    int chord(int bar) const {
        const std::vector<int>& p = prog(letter(bar));
        return p[static_cast<size_t>(bar % 4) % p.size()];
    }
    // sixteenth may run past 15 into later bars: bar 1, sixteenth 4 and bar 0, sixteenth 20 are
    // the same moment.
    double at(int bar, int sixteenth) const { return (bar * 16 + sixteenth) * step; }
    template <class T>
    const T& pick(const std::vector<T>& v) {
        // The list must not be empty. The result refers into it, so a caller passing a temporary
        // has to copy the value within the same expression.
        return v[static_cast<size_t>(rng.irandom_range(0, static_cast<int64_t>(v.size()) - 1))];
    }
    bool chance(double p) { return rng.random_range(0, 1) < p; }
};

// Turns degrees counted from 1 into degrees counted from 0: "1-6-4-5" gives 0, 5, 3, 4. Numbers
// are limited to 1 to 7, empty parts are skipped, and characters other than digits and dashes are
// ignored.
std::vector<int> parse_prog(const std::string& s) {
    std::vector<int> out;
    int cur = 0;
    bool any = false;
    // Running one past the end treats the end of the text as a dash, which stores the last number.
    for (size_t i = 0; i <= s.size(); ++i) {
        if (i == s.size() || s[i] == '-') {
            if (any) out.push_back(std::clamp(cur, 1, 7) - 1);
            cur = 0;
            any = false;
        } else if (s[i] >= '0' && s[i] <= '9') {
            cur = cur * 10 + (s[i] - '0');
            any = true;
        }
    }
    return out;
}

void choose_progressions(score& sc, const synth_recipe& r) {
    static const std::vector<std::vector<int>> bright_pool = {
        {0, 4, 5, 3}, {0, 5, 3, 4}, {0, 3, 5, 4}, {3, 4, 0, 5}, {0, 3, 0, 4}, {5, 3, 0, 4}};
    static const std::vector<std::vector<int>> dark_pool = {
        {0, 5, 6, 0}, {0, 3, 5, 4}, {0, 6, 5, 6}, {0, 5, 2, 6}, {0, 3, 4, 0}, {5, 6, 0, 0}};
    const auto& pool = sc.bright ? bright_pool : dark_pool;
    // Both indices are drawn even when the recipe names its own progressions, so adding prog or
    // progb does not shift the draws that follow.
    const size_t a = static_cast<size_t>(sc.rng.irandom_range(0, static_cast<int64_t>(pool.size()) - 1));
    size_t b = static_cast<size_t>(sc.rng.irandom_range(0, static_cast<int64_t>(pool.size()) - 2));
    // b was drawn from one value fewer; stepping over a makes the two differ with equal odds. With
    // a = 2, a draw of 1 stays 1 and a draw of 2 becomes 3.
    if (b >= a) ++b;
    sc.prog_a = r.has("prog") ? parse_prog(r.text("prog", "")) : pool[a];
    sc.prog_b = r.has("progb") ? parse_prog(r.text("progb", "")) : pool[b];
    // score::chord divides by the progression's size, so a text without a number falls back to the
    // tonic chord.
    if (sc.prog_a.empty()) sc.prog_a = {0};
    if (sc.prog_b.empty()) sc.prog_b = sc.prog_a;
}

// Degrees from 0 to 11 that belong to the triad on `chord`.
bool in_chord(int degree, int chord) {
    // The second remainder handles degrees below the chord: degree 0 on chord 5 gives -5, then 2,
    // the chord's third.
    const int d = ((degree - chord) % 7 + 7) % 7;
    return d == 0 || d == 2 || d == 4;
}

// Searches degrees 0 to 11, so the result is in that range even when the input is not. On a tie
// the lower degree wins.
int nearest_chord_tone(int degree, int chord, bool prefer_root = false) {
    int best = degree, best_cost = 1000;
    for (int d = 0; d <= 11; ++d) {
        if (!in_chord(d, chord)) continue;
        int cost = std::abs(d - degree) * 2;
        // A distance of one degree costs 2, so a penalty of 3 lets the root win when it is at most
        // one degree farther away. From degree 5 on chord 0, degree 4 costs 2 + 3 and the root at
        // 7 costs 4, so 7 is taken.
        if (prefer_root && ((d - chord) % 7 + 7) % 7 != 0) cost += 3;
        if (cost < best_cost) {
            best_cost = cost;
            best = d;
        }
    }
    return best;
}

// A four-bar melody over a section's chords: two phrases of two bars, the second answering the
// first, strong beats on chord tones, the last note on the final chord's root.
std::vector<melody_note> make_melody(score& sc, const std::vector<int>& prog, bool sparse) {
    // Lengths in sixteenths, negative for a rest. Each row here and in the open pool adds up to
    // 32, two bars; the second phrase starts on its bar line only because of that.
    static const std::vector<std::vector<int>> dense = {
        {4, 4, 4, 4, 6, 2, 8},    {2, 2, 4, 2, 2, 4, 8, -8}, {4, 2, 2, 4, 4, 4, 4, 8},
        {6, 2, 4, 4, 6, 2, 8},    {2, 2, 2, 2, 4, 4, 4, 4, 8}, {3, 3, 2, 4, -4, 4, 4, 8}};
    static const std::vector<std::vector<int>> open = {
        {8, 8, 16}, {12, 4, 16}, {8, 4, 4, 16}, {16, 8, 8}, {8, 8, 8, 8}};
    const auto& pool = sparse ? open : dense;
    const std::vector<int> first = sc.pick(pool);
    // Half the time the second phrase repeats the first one's rhythm; its pitches are drawn afresh
    // either way.
    const std::vector<int> second = sc.chance(0.5) ? first : sc.pick(pool);
    auto chord_at = [&](int step) { return prog[static_cast<size_t>(step / 16) % prog.size()]; };

    std::vector<melody_note> out;
    int degree = nearest_chord_tone(static_cast<int>(sc.rng.irandom_range(3, 7)), prog[0]);
    int step = 0;
    for (const auto* rhythm : {&first, &second}) {
        for (int len : *rhythm) {
            if (len < 0) {
                step += -len;
                continue;
            }
            const int chord = chord_at(step);
            // Steps 0 and 8 of a bar are the strong ones: the line moves by up to two degrees and
            // then snaps to the chord. In between it walks freely by one or two degrees, and
            // single steps are twice as likely as double ones.
            if (step % 8 == 0) {
                degree = nearest_chord_tone(degree + static_cast<int>(sc.rng.irandom_range(-2, 2)), chord);
            } else {
                degree += sc.pick(std::vector<int>{-2, -1, -1, 1, 1, 2});
                degree = std::clamp(degree, 0, 11);
            }
            out.push_back({step, len, degree});
            step += len;
        }
    }
    if (!out.empty()) {
        melody_note& last = out.back();
        // The root is favoured, not forced: from degree 4 on chord 0, staying costs 3 and moving
        // to 7 costs 6, so the melody ends on the fifth.
        last.degree = nearest_chord_tone(last.degree, chord_at(last.step), true);
    }
    return out;
}

void add_bass(score& sc) {
    // Sixteen characters to a bar: x plays the chord's root, o the root an octave up, f the fifth,
    // and a dot lets the previous note go on.
    static const std::vector<std::string> drive = {"x.x.x.x.x.x.x.x.", "x.xox.xox.xox.xo",
                                                   "xx.xx.x.xx.xx.x.", "x.x.o.x.x.x.o.f."};
    static const std::vector<std::string> light = {"x...x...x...f...", "x.....x.x...f...",
                                                   "x.......o...f..."};
    static const std::vector<std::string> slow = {"x...............", "x.......f......."};
    const std::string pattern = sc.pick(sc.tempo >= 128 ? drive : sc.tempo >= 96 ? light : slow);
    const double level = sc.tempo >= 96 ? 1.0 : 0.55;  // long notes stay under a calm piece
    for (int bar = 0; bar < sc.bars; ++bar) {
        const int c = sc.chord(bar);
        for (int s = 0; s < 16; ++s) {
            const char ch = pattern[static_cast<size_t>(s)];
            if (ch == '.') continue;
            // Finds where the next note begins, or the end of the bar, to size this one. An x
            // followed by three dots lasts 4 sixteenths, 0.425 s at a step of 0.125 after the 0.85
            // that leaves a gap.
            int next = s + 1;
            while (next < 16 && pattern[static_cast<size_t>(next)] == '.') ++next;
            const int degree = ch == 'f' ? c + 4 : c;
            const double midi = sc.root - 24 + sc.semis(degree) + (ch == 'o' ? 12 : 0);
            sc.notes.push_back({sc.at(bar, s), (next - s) * sc.step * 0.85, midi, instr::bass,
                                level * (s % 4 == 0 ? 1.0 : 0.8)});
        }
    }
}

void add_pad(score& sc) {
    for (int bar = 0; bar < sc.bars; ++bar) {
        const int c = sc.chord(bar);
        // Every other degree from the chord's own makes the triad: chord 5 in major takes degrees
        // 5, 7 and 9, which are 9, 12 and 16 semitones.
        for (int k : {0, 2, 4})
            sc.notes.push_back({sc.at(bar, 0), 16 * sc.step, double(sc.root - 12 + sc.semis(c + k)),
                                instr::pad, 1});
    }
}

void add_arp(score& sc) {
    static const std::vector<std::vector<int>> orders = {{0, 1, 2, 3}, {3, 2, 1, 0}, {0, 1, 2, 3, 2, 1}};
    const std::vector<int> order = sc.pick(orders);
    const int every = sc.tempo >= 96 ? 1 : 2;  // sixteenths, or eighths when slow
    // Runs on across bars instead of restarting, so the six-note order shifts against the bar:
    // after 16 notes the second bar begins at position 4.
    int k = 0;
    for (int bar = 0; bar < sc.bars; ++bar) {
        const int c = sc.chord(bar);
        for (int s = 0; s < 16; s += every) {
            const int tone = order[static_cast<size_t>(k++) % order.size()];
            // Tones 0 to 2 are the triad, and 3 is its root an octave higher.
            const int semis = tone == 3 ? sc.semis(c) + 12 : sc.semis(c + 2 * tone);
            sc.notes.push_back({sc.at(bar, s), every * sc.step, double(sc.root + semis), instr::arp,
                                s % 4 == 0 ? 1.0 : 0.7});
        }
    }
}

void add_melody(score& sc, instr ins, bool sparse, int octave) {
    std::map<char, std::vector<melody_note>> by_letter;
    for (int bar = 0; bar < sc.bars; bar += 4) {
        const char l = sc.letter(bar);
        auto it = by_letter.find(l);
        // A melody is made when its letter first appears and reused after that, so a returning A
        // section repeats note for note. The map belongs to this call, which gives lead and bell
        // different tunes.
        if (it == by_letter.end()) it = by_letter.emplace(l, make_melody(sc, sc.prog(l), sparse)).first;
        for (const melody_note& m : it->second) {
            // Cuts a last section shorter than four bars; the steps ascend, so the notes after
            // this one lie outside too.
            if (bar + m.step / 16 >= sc.bars) break;
            sc.notes.push_back({sc.at(bar, m.step), m.len * sc.step * 0.92,
                                double(sc.root + 12 * octave + sc.semis(m.degree)), ins,
                                m.step % 8 == 0 ? 1.0 : 0.85});
        }
    }
}

void add_drums(score& sc, const std::string& style) {
    struct kit {
        std::vector<std::string> kick, snare, hat;
        std::string fill;
    };
    // In these patterns x is a full hit and any other mark but a dot is a softer one, at 0.55.
    static const kit drive = {{"x.....x.x.......", "x.....x...x.....", "x...x...x...x..."},
                              {"....x.......x...", "....x.......x..o"},
                              {"x.o.x.o.x.o.x.o.", "xoxoxoxoxoxoxoxo"},
                              "....x.......xxxx"};
    static const kit beat = {{"x.......x.......", "x.......x.x....."},
                             {"....x.......x..."},
                             {"x...o...x...o...", "o.o.o.o.o.o.o.o."},
                             "....x.......x.xx"};
    static const kit march = {{"x...x...x...x..."},
                              {"x..xx.x.x..xx.x.", "x.oxx.oxx.oxxxxx"},
                              {""},
                              "xoxoxoxoxxxxxxxx"};
    const kit& k = style == "march" ? march : style == "beat" ? beat : drive;
    const std::string kick = sc.pick(k.kick), snare = sc.pick(k.snare), hat = sc.pick(k.hat);
    auto hits = [&](const std::string& p, int bar, instr ins, double level) {
        for (size_t s = 0; s < p.size(); ++s) {
            if (p[s] == '.') continue;
            sc.notes.push_back({sc.at(bar, static_cast<int>(s)), sc.step, 0, ins,
                                level * (p[s] == 'x' ? 1.0 : 0.55)});
        }
    };
    for (int bar = 0; bar < sc.bars; ++bar) {
        // The last bar of each four plays the fill in place of the snare pattern, while kick and
        // hat carry on.
        const bool fill = bar % 4 == 3;
        hits(kick, bar, instr::kick, 1);
        hits(fill ? k.fill : snare, bar, instr::snare, 1);
        hits(hat, bar, instr::hat, 1);
    }
}

}  // namespace

const std::vector<std::string>& music_params() {
    static const std::vector<std::string> k = {"tempo", "bars", "scale", "root", "voices", "seed",
                                               "prog",  "progb", "form", "echo", "lead"};
    return k;
}

// These names must match the ones synth_music tests with has_voice.
const std::vector<std::string>& music_voices() {
    static const std::vector<std::string> v = {"bass", "pad", "arp", "lead", "bell", "drums", "beat", "march"};
    return v;
}

const std::vector<std::string>& music_scales() {
    static const std::vector<std::string> s = [] {
        std::vector<std::string> out;
        // Taken from the table, so a new scale is listed without a change here; the map's order
        // makes the list alphabetical.
        for (const auto& [name, steps] : scale_table()) out.push_back(name);
        return out;
    }();
    return s;
}

double music_loop_length(const synth_recipe& r) {
    // The limits on tempo and bars must stay the same as in synth_music, or the length given here
    // would not match the grid there. Eight bars at 120 make 16 seconds.
    const double tempo = std::clamp(r.number("tempo", 120), 40.0, 240.0);
    const int bars = std::clamp(static_cast<int>(r.number("bars", 8)), 1, 64);
    return bars * 4 * 60.0 / tempo;
}

std::vector<float> synth_music(const synth_recipe& r, int rate) {
    score sc;
    sc.rng.set_seed(r.seed);
    sc.tempo = std::clamp(r.number("tempo", 120), 40.0, 240.0);
    sc.bars = std::clamp(static_cast<int>(r.number("bars", 8)), 1, 64);
    // The grid fills the given length exactly, so the loop closes on a whole bar.
    sc.step = r.length > 0 ? r.length / (sc.bars * 16) : 60.0 / sc.tempo / 4;
    const std::string scale_name = r.text("scale", "major");
    const auto it = scale_table().find(scale_name);
    sc.scale = it == scale_table().end() ? scale_table().at("major") : it->second;
    sc.bright = bright(scale_name);
    sc.root = std::clamp(static_cast<int>(r.number("root", 60)), 36, 84);
    static const std::vector<std::string> forms = {"A", "AB", "AAB", "AABA"};
    // Rounds up, so a started section counts: 6 bars make 2 sections and the default form "AB".
    // Beyond four sections "AABA" repeats.
    const int sections = (sc.bars + 3) / 4;
    sc.form = r.text("form", sections <= 4 ? forms[static_cast<size_t>(sections - 1)] : "AABA");
    // Has to follow the choice of scale, which decides the pool, and come before the voices, which
    // read the chords.
    choose_progressions(sc, r);

    lead_voice lead;
    const std::string lead_name = r.text("lead", "square");
    if (lead_name == "pulse") lead.duty = 0.125;
    else parse_wave(lead_name, lead.w);

    const std::vector<std::string> voices = [&] {
        std::vector<std::string> v;
        std::string cur;
        // The added slash closes the last name; empty names between slashes are dropped.
        for (char c : r.text("voices", "bass/lead/drums") + "/") {
            if (c == '/') {
                if (!cur.empty()) v.push_back(cur);
                cur.clear();
            } else {
                cur.push_back(c);
            }
        }
        return v;
    }();
    // Only presence counts: the order of names in the recipe, or a name given twice, changes
    // nothing.
    auto has_voice = [&](const char* name) {
        return std::find(voices.begin(), voices.end(), name) != voices.end();
    };
    // Every voice draws from the same generator in a fixed order, so a recipe always gives the
    // same piece.
    if (has_voice("bass")) add_bass(sc);
    if (has_voice("pad")) add_pad(sc);
    if (has_voice("arp")) add_arp(sc);
    if (has_voice("lead")) add_melody(sc, instr::lead, false, 0);
    if (has_voice("bell")) add_melody(sc, instr::bell, true, 1);
    if (has_voice("drums")) add_drums(sc, "drive");
    if (has_voice("beat")) add_drums(sc, "beat");
    // A further voice that draws numbers belongs after these, or the existing recipes using it
    // alongside later voices would have those voices' patterns change.
    if (has_voice("march")) add_drums(sc, "march");

    const size_t n = static_cast<size_t>(std::llround(r.length * rate));
    if (n == 0) return {};
    ring dry{std::vector<float>(n, 0.0f)}, wet{std::vector<float>(n, 0.0f)};
    // Notes repeat (the same chord's arpeggio every bar, a kit's drums): each distinct one is
    // rendered once. Drums are one recorded hit each, like a drum machine's samples.
    std::map<std::tuple<instr, int64_t, int64_t>, std::vector<float>> voices_made;
    for (const note& nt : sc.notes) {
        const bool drum = nt.ins == instr::kick || nt.ins == instr::snare || nt.ins == instr::hat;
        // Pitch to a hundredth of a semitone and length in whole samples identify a rendering.
        // Velocity is not in the key, as it is applied while mixing.
        const auto key = std::make_tuple(nt.ins, drum ? 0 : std::llround(nt.midi * 100),
                                         drum ? 0 : std::llround(nt.dur * rate));
        auto it = voices_made.find(key);
        if (it == voices_made.end())
            it = voices_made.emplace(key, render_voice(nt, rate, lead, r.seed + voices_made.size())).first;
        // Bass and drums go to the dry ring and never reach the echo, which keeps the low end and
        // the beat distinct.
        const bool echoed = nt.ins == instr::lead || nt.ins == instr::bell || nt.ins == instr::arp ||
                            nt.ins == instr::pad;
        ring::cursor w = (echoed ? wet : dry).at(std::llround(nt.start * rate));
        const float vel = static_cast<float>(nt.vel);
        for (float x : it->second) w.add(vel * x);
    }
    // The delay is three sixteenths, 0.375 s at 120 beats a minute, so repeats fall on the grid.
    // Feedback is capped below 1 so that they die away.
    loop_echo(wet.s, static_cast<size_t>(std::llround(3 * sc.step * rate)),
              std::clamp(r.number("echo", 0), 0.0, 0.7));
    // The wet ring still holds its notes as played, with the echoes added, so a plain sum gives
    // the full mix.
    for (size_t i = 0; i < n; ++i) dry.s[i] += wet.s[i];
    // The vector is a member of dry, not a local variable itself, so without the move it would be
    // copied.
    return std::move(dry.s);
}

}  // namespace assets
