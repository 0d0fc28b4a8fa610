// The SDL2_mixer audio heard through SDL's disk driver, which writes the mix to a file in real time.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "assets/sounds.hpp"
#include "platform/sdl/sdl_audio.hpp"

namespace {

// Points SDL at the disk driver and a fresh file; gives the samples written (all channels).
class disk_mix {
public:
    explicit disk_mix(const std::string& name)
        : path_(std::filesystem::path(testing::TempDir()) / (name + "_" + std::to_string(::getpid()) + ".raw")) {
        std::filesystem::remove(path_);
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", path_.string().c_str(), 1);
    }
    ~disk_mix() {
        std::error_code ec;
        std::filesystem::remove(path_, ec);
    }
    std::vector<int16_t> samples() const {
        std::ifstream in(path_, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<int16_t> s(bytes.size() / 2);
        std::memcpy(s.data(), bytes.data(), s.size() * 2);
        return s;
    }

private:
    std::filesystem::path path_;
};

void wait_ms(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

}  // namespace

TEST(audio_disk, a_played_effect_reaches_the_mix) {
    disk_mix mix("effect");
    std::vector<int16_t> s;
    {
        std::vector<std::string> log;
        platform::sdl::sdl_audio a(8, [&](const std::string& l) { log.push_back(l); });
        ASSERT_TRUE(a.opened()) << (log.empty() ? "" : log.front());
        ASSERT_GT(assets::load_sounds(a, STARCREW_DATA_DIR, {}), 0);
        a.wait_rendered();
        wait_ms(100);
        const auto h = a.play("snd_explode", 3, false);
        ASSERT_NE(h, platform::no_sound);
        EXPECT_TRUE(a.is_playing(a.find("snd_explode")));
        wait_ms(900);  // the explosion is 0.7 s
        EXPECT_FALSE(a.is_playing(a.find("snd_explode")));
        EXPECT_TRUE(log.empty()) << log.front();
    }
    s = mix.samples();
    ASSERT_GT(s.size(), 44100u);  // about a second of stereo frames
    int peak = 0;
    size_t loud = 0;
    for (int16_t v : s) {
        peak = std::max(peak, std::abs(int(v)));
        if (std::abs(int(v)) > 1000) ++loud;
    }
    // The explosion's peak is 0.89 × its gain 0.6 of full scale; nothing clips.
    EXPECT_GT(peak, 12000);
    EXPECT_LT(peak, 32767);
    EXPECT_GT(loud, 2000u);
    // It begins in silence: the first frames are from before the play.
    EXPECT_EQ(s[0], 0);
}

TEST(audio_disk, pause_all_then_resume_all_continues_where_it_was) {
    disk_mix mix("pause");
    int rate = 44100;
    {
        platform::sdl::sdl_audio a(8);
        ASSERT_TRUE(a.opened());
        rate = a.rate();
        // A rising level: where it resumes shows where it had stopped.
        a.add_sound({1, "snd_ramp", false, 1.2}, [](int rate) {
            std::vector<float> v(size_t(1.2 * rate));
            for (size_t i = 0; i < v.size(); ++i) v[i] = 0.1f + 0.8f * float(i) / float(v.size());
            return v;
        });
        a.wait_rendered();
        a.play(1, 1, false);
        wait_ms(400);
        a.pause_all();
        wait_ms(500);
        a.resume_all();
        wait_ms(1200);
    }
    const std::vector<int16_t> s = mix.samples();
    // Left channel: the ramp, a silent gap, then the ramp again from where it stopped.
    std::vector<int> left;
    for (size_t i = 0; i < s.size(); i += 2) left.push_back(s[i]);
    size_t first = 0;
    while (first < left.size() && left[first] == 0) ++first;
    ASSERT_LT(first, left.size());
    size_t gap = first;
    while (gap < left.size() && left[gap] != 0) ++gap;
    size_t again = gap;
    while (again < left.size() && left[again] == 0) ++again;
    ASSERT_LT(again, left.size()) << "nothing after the pause";
    EXPECT_GT(gap - first, size_t(rate / 10)) << "too little before the pause";
    EXPECT_GT(again - gap, size_t(rate / 5)) << "the pause is not silent";
    // No restart and no skip: the level goes on from the last value before the pause.
    EXPECT_NEAR(left[again], left[gap - 1], 20);
    EXPECT_GT(left[again], left[first] + 1000);
    size_t end = again;
    while (end < left.size() && left[end] != 0) ++end;
    EXPECT_NEAR(double(end - again + gap - first), 1.2 * rate, rate * 0.01) << "the whole ramp played once";
}
