// The audio layer's channel logic, on the headless voices: volumes, fades, priorities, pause.
#include <gtest/gtest.h>

#include "platform/audio.hpp"
#include "platform/engine.hpp"
#include "support/probe.hpp"

namespace {

using platform::headless_audio;
using platform::no_sound;

constexpr int sfx = 1, other = 2, music = 3, hum = 4, music_b = 5;

// An audio with a one-second effect, a second effect, a looping effect and two looping pieces.
headless_audio make(int channels = 8) {
    headless_audio a(channels);
    a.add_sound({sfx, "snd_one", false, 1.0}, {});
    a.add_sound({other, "snd_two", false, 0.5}, {});
    a.add_sound({music, "bgm_loop", true, 4.0}, {});
    a.add_sound({hum, "snd_hum", false, 2.0}, {});
    a.add_sound({music_b, "bgm_other", true, 3.0}, {});
    return a;
}

void steps(headless_audio& a, int n, double frame_rate = 30) {
    for (int k = 0; k < n; ++k) a.step(frame_rate);
}

}  // namespace

TEST(audio, sound_volume_and_instance_volume_multiply) {
    headless_audio a = make();
    const auto h1 = a.play(sfx, 1, false);
    const auto h2 = a.play("snd_one", 1, false);
    ASSERT_NE(h1, no_sound);
    ASSERT_NE(h2, no_sound);
    a.set_instance_volume(h1, 0.5);
    EXPECT_DOUBLE_EQ(a.effective_volume(h1), 0.5);
    EXPECT_DOUBLE_EQ(a.effective_volume(h2), 1.0);

    // The sound's volume reaches every instance, and keeps its own factor on each.
    a.set_volume(sfx, 0.4);
    EXPECT_DOUBLE_EQ(a.effective_volume(h1), 0.2);
    EXPECT_DOUBLE_EQ(a.effective_volume(h2), 0.4);
    EXPECT_DOUBLE_EQ(a.instance_volume(h1), 0.5);

    // It stays the sound's volume for instances started later; other sounds are untouched.
    const auto h3 = a.play(sfx, 1, false);
    EXPECT_DOUBLE_EQ(a.effective_volume(h3), 0.4);
    const auto h4 = a.play(other, 1, false);
    EXPECT_DOUBLE_EQ(a.effective_volume(h4), 1.0);
}

TEST(audio, a_fade_reaches_its_target_after_its_time) {
    struct fade_case {
        double frame_rate;
        double ms;
        int frames;  // frames the fade takes
        bool of_instance;
    };
    const fade_case cases[] = {
        {30, 2000, 60, false}, {10, 2000, 20, false},  // 2 s also in the slow motion
        {30, 500, 15, true},   {10, 300, 3, true},    {30, 0, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frame_rate << " fps, " << c.ms << " ms");
        headless_audio a = make();
        const auto h = a.play(music, 0, true);
        auto vol = [&] { return c.of_instance ? a.instance_volume(h) : a.volume(music); };
        if (c.of_instance)
            a.set_instance_volume(h, 0, c.ms);
        else
            a.set_volume(music, 0, c.ms);
        double last = vol();
        for (int f = 1; f < c.frames; ++f) {
            a.step(c.frame_rate);
            EXPECT_LT(vol(), last) << "frame " << f;
            EXPECT_GT(vol(), 0) << "frame " << f;
            last = vol();
        }
        if (c.frames > 0) a.step(c.frame_rate);
        EXPECT_DOUBLE_EQ(vol(), 0);
        EXPECT_DOUBLE_EQ(a.effective_volume(h), 0);
        EXPECT_TRUE(a.instance_playing(h)) << "a fade to 0 does not stop the sound";
    }
    headless_audio a = make();
    const auto h = a.play(music, 0, true);
    a.set_instance_volume(h, 0.2, 1000);
    steps(a, 15);
    EXPECT_NEAR(a.instance_volume(h), 0.6, 1e-9);
}

TEST(audio, fades_stand_still_while_paused) {
    headless_audio a = make();
    const auto h = a.play(music, 0, true);
    a.set_volume(music, 0, 2000);
    steps(a, 30);
    const double half = a.volume(music);
    EXPECT_NEAR(half, 0.5, 1e-9);
    a.pause_all();
    steps(a, 90);
    EXPECT_DOUBLE_EQ(a.volume(music), half);
    a.resume_all();
    steps(a, 29);
    EXPECT_GT(a.volume(music), 0);
    steps(a, 1);
    EXPECT_DOUBLE_EQ(a.volume(music), 0);
    EXPECT_TRUE(a.instance_playing(h));
}

TEST(audio, with_every_channel_busy_the_lowest_priority_gives_way) {
    headless_audio a = make(4);
    const auto p2 = a.play(hum, 2, true);
    const auto p1_old = a.play(hum, 1, true);
    const auto p3 = a.play(hum, 3, true);
    const auto p1_new = a.play(hum, 1, true);

    // A higher priority takes the lowest one's channel, the older of two equals.
    const int freed = a.channel_of(p1_old);
    const auto hit = a.play(sfx, 3, false);
    ASSERT_NE(hit, no_sound);
    EXPECT_FALSE(a.instance_playing(p1_old));
    EXPECT_EQ(a.channel_of(hit), freed);
    for (auto h : {p2, p3, p1_new}) EXPECT_TRUE(a.instance_playing(h));

    // A lower priority than everything playing does not play and stops nothing.
    EXPECT_EQ(a.play(sfx, 0, false), no_sound);
    for (auto h : {p2, p3, p1_new, hit}) EXPECT_TRUE(a.instance_playing(h));

    // An equal priority replaces the oldest of that priority.
    const auto same = a.play(other, 1, false);
    ASSERT_NE(same, no_sound);
    EXPECT_FALSE(a.instance_playing(p1_new));

    // A channel whose sound ended is free again without taking anyone's place.
    steps(a, 15);  // 0.5 s: `same` has ended
    EXPECT_FALSE(a.instance_playing(same));
    const auto low = a.play(other, 0, false);
    EXPECT_NE(low, no_sound);
    for (auto h : {p2, p3, hit}) EXPECT_TRUE(a.instance_playing(h));
}

TEST(audio, pause_all_then_resume_all_continues_where_it_was) {
    headless_audio a = make();
    const auto h = a.play(sfx, 1, false);  // one second long
    steps(a, 15);                            // half of it
    a.pause_all();
    EXPECT_TRUE(a.is_playing(sfx));
    steps(a, 300);
    EXPECT_TRUE(a.instance_playing(h)) << "a paused sound does not run out";

    // Sounds started while paused play (the pause screen's own taps) and run out by themselves.
    const auto tap = a.play(other, 1, false);
    steps(a, 15);
    EXPECT_FALSE(a.instance_playing(tap));

    a.resume_all();
    steps(a, 14);
    EXPECT_TRUE(a.instance_playing(h));
    steps(a, 1);
    EXPECT_FALSE(a.instance_playing(h));
    EXPECT_FALSE(a.is_playing(sfx));
}

TEST(audio, stopping_one_instance_a_sound_or_everything) {
    headless_audio a = make();
    const auto a1 = a.play(sfx, 1, false);
    const auto a2 = a.play(sfx, 1, false);
    const auto m = a.play(music, 0, true);
    a.stop(a1);
    EXPECT_FALSE(a.instance_playing(a1));
    EXPECT_TRUE(a.instance_playing(a2));
    a.stop_sound(sfx);
    EXPECT_FALSE(a.is_playing(sfx));
    EXPECT_TRUE(a.is_playing(music));
    steps(a, 600);  // 20 s: a loop never runs out
    EXPECT_TRUE(a.instance_playing(m));
    a.stop_all();
    EXPECT_FALSE(a.is_playing(music));
    // Unknown sounds and stale handles are harmless.
    EXPECT_EQ(a.play(99, 1, false), no_sound);
    EXPECT_EQ(a.play("snd_none", 1, false), no_sound);
    a.stop(m);
    a.set_instance_volume(m, 0.5);
    EXPECT_EQ(a.instance_volume(m), -1);
}

TEST(audio, attached_to_an_engine_it_steps_each_frame_and_stamps_its_calls) {
    platform::engine e;
    headless_audio a = make();
    e.add_installer([&a](platform::engine& eng) {
        platform::scene_def s;
        s.name = "rm_test";
        eng.add_scene(s);
        platform::attach_audio(eng, a);
    });
    e.start("rm_test");
    platform::attach_audio(e, a);  // a second attach does not step twice
    auto& p = test::add_probe(e, "player");
    p.on_step = [](platform::engine& eng, platform::instance&) {
        if (eng.frame() == 3) eng.sound()->play(music, 0, true);
        if (eng.frame() == 4) eng.sound()->set_volume(music, 0, 1000);
    };
    e.create("player", 0, 0);
    for (int f = 0; f < 18; ++f) e.run_frame();  // the fade steps in frames 4 to 18
    EXPECT_NEAR(a.volume(music), 0.5, 1e-9);

    ASSERT_GE(a.calls().size(), 2u);
    const auto& play = a.calls()[0];
    EXPECT_EQ(play.frame, 3u);
    EXPECT_EQ(play.call, "play");
    EXPECT_EQ(play.sound, music);
    EXPECT_EQ(play.priority, 0);
    EXPECT_TRUE(play.loop);
    EXPECT_EQ(a.calls()[1].frame, 4u);
    EXPECT_EQ(a.calls()[1].call, "set_volume");
    EXPECT_DOUBLE_EQ(a.calls()[1].fade_ms, 1000);

    // After a restart the installer hooks it again, once.
    e.restart();
    e.run_frame();
    a.set_volume(music, 1);
    a.set_volume(music, 0, 1000);
    for (int f = 0; f < 15; ++f) e.run_frame();
    EXPECT_NEAR(a.volume(music), 0.5, 1e-9);
}

TEST(audio, music_has_a_channel_that_effects_never_take) {
    headless_audio a = make(32);
    EXPECT_EQ(a.effect_channels(), 32);
    EXPECT_EQ(a.channels(), 32 + headless_audio::music_channels);
    const auto m = a.play(music, 1, true);
    ASSERT_NE(m, no_sound);
    // A burst of effects, each of a higher priority than the music, fills every effect channel
    // and then takes effect channels from one another.
    std::vector<platform::sound_handle> burst;
    for (int k = 0; k < 40; ++k) burst.push_back(a.play(k % 2 ? sfx : other, 3, false));
    EXPECT_TRUE(a.instance_playing(m));
    EXPECT_GE(a.channel_of(m), a.effect_channels());
    for (size_t k = burst.size() - 32; k < burst.size(); ++k) {
        EXPECT_TRUE(a.instance_playing(burst[k])) << k;
        EXPECT_LT(a.channel_of(burst[k]), a.effect_channels()) << k;
    }

    // Music never takes an effect's channel either: a second piece takes the music's channel by
    // the same priority rule, and every effect plays on.
    EXPECT_EQ(a.play(music_b, 0, true), no_sound) << "a lower priority than the piece playing";
    EXPECT_TRUE(a.instance_playing(m));
    const auto m2 = a.play(music_b, 1, true);
    ASSERT_NE(m2, no_sound);
    EXPECT_FALSE(a.instance_playing(m));
    EXPECT_EQ(a.channel_of(m2), a.effect_channels());
    for (size_t k = burst.size() - 32; k < burst.size(); ++k) EXPECT_TRUE(a.instance_playing(burst[k])) << k;
}
