// Listening by measurement: every numbered sound rendered to a WAV file, with its length, peak and
// loudness reported, so a silent, clipped, cut-off or seamed sound is caught.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "assets/sounds.hpp"

namespace {

constexpr int rate = 44100;

// Amplitude to decibels against full scale: 1 gives 0 and 0.5 gives about -6. Zero or less gives
// -999, since the logarithm has no finite value there.
double db(double x) { return x > 0 ? 20 * std::log10(x) : -999; }

// Root mean square over samples from up to but not including to; an empty range gives 0 rather
// than a division by zero. The caller keeps to within the vector.
double rms(const std::vector<float>& s, size_t from, size_t to) {
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += double(s[i]) * s[i];
    return to > from ? std::sqrt(sum / double(to - from)) : 0;
}

double peak(const std::vector<float>& s, size_t from, size_t to) {
    float p = 0;
    for (size_t i = from; i < to; ++i) p = std::max(p, std::fabs(s[i]));
    return p;
}

// Writes mono 16-bit PCM at the fixed rate, so samples rendered at another rate would play at the
// wrong speed. A 0.1 s sound has 4410 samples and 8820 data bytes.
void write_wav(const std::filesystem::path& path, const std::vector<float>& s) {
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const uint32_t bytes = static_cast<uint32_t>(s.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 36 for the rest of the header plus the data.
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    for (float x : s) {
        // Clamping comes before scaling, because a sample beyond full scale would not fit in 16
        // bits. The file therefore hides overshoot, and the level checks read the float samples
        // instead.
        const auto v = static_cast<int16_t>(std::lround(std::clamp(x, -1.0f, 1.0f) * 32767));
        out.write(reinterpret_cast<const char*>(&v), 2);
    }
}

// The environment variable overrides the folder under the test temp directory. Creating a folder
// that already exists is not an error.
std::filesystem::path out_dir() {
    const char* env = std::getenv("STARCREW_SOUND_OUT");
    std::filesystem::path p = env ? env : std::filesystem::path(testing::TempDir()) / "starcrew-sounds";
    std::filesystem::create_directories(p);
    return p;
}

std::vector<assets::sound_entry> manifest() {
    std::vector<std::string> log;
    auto v = assets::read_sounds(STARCREW_DATA_DIR, [&](const std::string& l) { log.push_back(l); });
    EXPECT_TRUE(log.empty()) << log.front();
    return v;
}

}  // namespace

TEST(sounds_render, every_sound_is_heard_whole_and_unclipped) {
    const auto entries = manifest();
    // With no entries the loop below would pass without checking anything.
    ASSERT_FALSE(entries.empty());
    const std::filesystem::path dir = out_dir();
    std::printf("%4s %-18s %6s %8s %8s  -> %s\n", "#", "name", "sec", "peak dB", "rms dB",
                dir.string().c_str());
    for (const auto& e : entries) {
        SCOPED_TRACE(e.name);
        const std::vector<float> s = assets::render_sound(e, rate);
        ASSERT_EQ(s.size(), size_t(std::llround(e.recipe.length * rate)));
        // Comes before the measurements because a NaN makes the comparisons in peak and rms
        // meaningless.
        ASSERT_TRUE(std::all_of(s.begin(), s.end(), [](float x) { return std::isfinite(x); }));
        const double p = peak(s, 0, s.size());
        const double r = rms(s, 0, s.size());
        std::printf("%4d %-18s %6.3f %8.1f %8.1f\n", e.number, e.name.c_str(), e.recipe.length, db(p), db(r));
        // Written ahead of the level checks, so a sound that fails them can still be listened to.
        write_wav(dir / (std::to_string(e.number) + "_" + e.name + ".wav"), s);

        // Loud enough to hear, never at full scale.
        EXPECT_GT(p, 0.1);
        EXPECT_LE(p, 0.9);
        const size_t at_full = size_t(std::count_if(s.begin(), s.end(), [](float x) { return std::fabs(x) >= 0.99f; }));
        EXPECT_EQ(at_full, 0u);
        // Relative to the sound's own peak: a peak of 0.8 needs an rms above 0.04.
        EXPECT_GT(r, p * 0.05) << "mostly silence";

        // Samples per millisecond, rounded down to 44, so the windows below are slightly shorter
        // than their nominal times.
        const size_t ms = rate / 1000;
        if (!e.music) {
            // An effect answers at once and has died away before its end (its last 5 ms fade).
            const size_t onset = size_t(std::find_if(s.begin(), s.end(), [&](float x) { return std::fabs(x) > 0.1 * p; }) - s.begin());
            EXPECT_LE(onset, 40 * ms) << "starts late";
            // Shorter effects skip the tail check; the guard also keeps the unsigned subtractions
            // from wrapping.
            if (s.size() >= 60 * ms) {
                EXPECT_LT(peak(s, s.size() - 15 * ms, s.size() - 5 * ms), 0.3 * p) << "cut off";
            }
        } else {
            // A music loop has no seam: the step from its last sample to its first is no larger
            // than the steps inside it, and no second of it is silent.
            std::vector<float> steps;
            for (size_t i = 1; i < s.size(); ++i) steps.push_back(std::fabs(s[i] - s[i - 1]));
            // Picks the step that 99.9 percent of the steps do not exceed, without a full sort.
            // Using the maximum would let one click inside the loop excuse an equally large seam.
            // An 8 s loop has 352799 steps and takes index 352446.
            std::nth_element(steps.begin(), steps.begin() + steps.size() * 999 / 1000, steps.end());
            const float typical = steps[steps.size() * 999 / 1000];
            EXPECT_LE(std::fabs(s.front() - s.back()), typical) << "seam at the loop point";
            // One-second windows start every half second, so a quiet stretch across a window's
            // edge falls inside the next one. A loop under one second gets no window.
            for (size_t from = 0; from + 1000 * ms <= s.size(); from += 500 * ms)
                EXPECT_GT(rms(s, from, from + 1000 * ms), 0.02) << "quiet second at " << from / rate << " s";
        }
    }
}

// Renders the same entry twice and compares the samples exactly, so state carried over from one
// call to the next would show up.
TEST(sounds_render, rendering_is_deterministic_per_entry) {
    const auto entries = manifest();
    for (const char* name : {"snd_explode", "snd_hit", "bgm_gacha"}) {
        const auto it = std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.name == name; });
        // Stops before the iterator is dereferenced if the manifest no longer has the name.
        ASSERT_NE(it, entries.end()) << name;
        EXPECT_EQ(assets::render_sound(*it, 22050), assets::render_sound(*it, 22050)) << name;
    }
}
