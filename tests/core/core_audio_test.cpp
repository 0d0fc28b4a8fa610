// Music and effects at the player's volumes, through the game's own audio.
#include <gtest/gtest.h>

#include "core/globals.hpp"
#include "core/sound.hpp"
#include "effects_fixture.hpp"
#include "platform/audio.hpp"

using namespace test;

namespace {

constexpr int title_music = 8, map_music = 27, gacha_music = 31;

// The cast is unchecked, so the engine has to be running with channel_audio. The tests need that
// type for its call log and its volumes per instance.
platform::channel_audio& audio_of(platform::engine& e) { return static_cast<platform::channel_audio&>(*e.sound()); }

TEST(Bgm, StartsAPieceStoppingTheCurrentOne) {
    game_scene g("bgm_start");
    auto& a = audio_of(g.e);
    a.stop_all();
    core::g(g.e).current_bgm = -4;
    // The log keeps earlier calls, such as those of stop_all, so the test looks only at entries
    // from this position on.
    const size_t before = a.calls().size();
    const platform::sound_handle h = core::bgm(g.e, map_music, 1, 999);
    ASSERT_NE(h, platform::no_sound);
    // With no current piece nothing is stopped.
    for (size_t k = before; k < a.calls().size(); ++k) EXPECT_NE(a.calls()[k].call, "stop_sound");
    EXPECT_EQ(core::g(g.e).current_bgm, map_music);
    EXPECT_TRUE(a.instance_playing(h));
    // The first call logged after the mark is the start of the piece itself, and it has to be
    // looping.
    EXPECT_EQ(a.calls()[before].loop, true);

    const platform::sound_handle h2 = core::bgm(g.e, gacha_music, 1, 1);
    EXPECT_FALSE(a.is_playing(map_music));
    EXPECT_TRUE(a.instance_playing(h2));
    EXPECT_EQ(core::g(g.e).current_bgm, gacha_music);
}

TEST(Bgm, APiecePlayingAlreadyReturnsNothingAndChangesNothing) {
    game_scene g("bgm_again");
    auto& a = audio_of(g.e);
    a.stop_all();
    core::bgm(g.e, map_music, 1, 1);
    // current_bgm may name another piece (the story's music command sets it itself).
    core::g(g.e).current_bgm = title_music;
    // An odd volume that serves as a marker: restarting the piece or setting its volume again
    // would replace the 0.3.
    a.set_volume(map_music, 0.3);
    EXPECT_EQ(core::bgm(g.e, map_music, 1, 1), platform::no_sound);
    EXPECT_EQ(core::g(g.e).current_bgm, title_music);
    EXPECT_DOUBLE_EQ(a.volume(map_music), 0.3);
    EXPECT_TRUE(a.is_playing(map_music));
}

TEST(Bgm, VolumesOfMusicAndEffects) {
    game_scene g("bgm_volumes");
    auto& a = audio_of(g.e);
    a.stop_all();
    core::globals& gl = core::g(g.e);
    gl.vol_bgm = 0;
    gl.vol_sfx = 0;
    const platform::sound_handle m = core::bgm(g.e, map_music, 1, 1);
    core::sfx(g.e, 2, 1);
    // The effect's handle is read from the last logged call, so nothing else may touch the audio
    // between the effect and this line.
    const platform::sound_handle fx = a.calls().back().instance;
    // Both play, silently; the music keeps its place.
    EXPECT_TRUE(a.instance_playing(m));
    EXPECT_EQ(a.effective_volume(m), 0);
    EXPECT_TRUE(a.instance_playing(fx));
    EXPECT_EQ(a.effective_volume(fx), 0);
    // A new effects volume applies to effects started afterwards.
    gl.vol_sfx = 0.4;
    core::sfx(g.e, 6, 2);
    const platform::sound_handle fx2 = a.calls().back().instance;
    EXPECT_DOUBLE_EQ(a.effective_volume(fx2), 0.4);
    // The effect started at volume 0 stays silent although the setting has changed since.
    EXPECT_EQ(a.effective_volume(fx), 0);
    EXPECT_FALSE(a.calls().back().loop);
}

TEST(Bgm, TheBattleFadeTakesTwoSecondsAndANewPieceStopsTheFadedOne) {
    game_scene g("bgm_fade");
    auto& a = audio_of(g.e);
    a.stop_all();
    const platform::sound_handle h = core::bgm(g.e, 21, 0, 1);
    core::set_current_bgm_volume(g.e, 0, 2000);
    // Thirty frames are half of the 2000 milliseconds, so the volume has fallen from 1 to 0.5;
    // thirty more bring it to 0.
    g.frames(30);
    EXPECT_NEAR(a.volume(21), 0.5, 1e-9);
    g.frames(30);
    EXPECT_EQ(a.volume(21), 0);
    // Fading to zero does not end the piece, so the next call to bgm still has something to stop.
    EXPECT_TRUE(a.instance_playing(h));
    core::bgm(g.e, map_music, 1, 1);
    EXPECT_FALSE(a.is_playing(21));
    // The new piece starts at the player's volume and does not inherit the faded one.
    EXPECT_DOUBLE_EQ(a.volume(map_music), core::g(g.e).vol_bgm);
}

TEST(Bgm, BattleMusicOutlastsFortyEffectsStartedInOneFrame) {
    game_scene g("bgm_burst");
    auto& a = audio_of(g.e);
    a.stop_all();
    const platform::sound_handle music = core::bgm(g.e, 21, 0, 1);
    ASSERT_NE(music, platform::no_sound);
    auto& burst = add_probe(g.e, "explosion_burst");
    // Starts all forty effects within one step, twenty of each sound, then removes itself so that
    // the burst cannot repeat in the next frame.
    burst.on_step = [](platform::engine& e, platform::instance& self) {
        for (int k = 0; k < 40; ++k) core::sfx(e, k % 2 ? 43 : 53, 3);  // explosions and deaths
        e.destroy(self);
    };
    g.e.create("explosion_burst", 0, 0);
    g.e.run_frame();
    EXPECT_EQ(plays_of(g.e, 43) + plays_of(g.e, 53), 40);
    EXPECT_TRUE(a.instance_playing(music));
    run_frames(g.e, 60);  // the burst has died away; the piece loops on
    EXPECT_TRUE(a.is_playing(21));
    // One logged start proves that the piece played on throughout and was not cut off and started
    // again.
    EXPECT_EQ(plays_of(g.e, 21), 1);
}

TEST(Bgm, EnteringTheTitleRestartsItsMusic) {
    game_scene g("bgm_title");
    auto& a = audio_of(g.e);
    core::bgm(g.e, title_music, 1, 1);
    // The handle tells the two runs of the same piece apart; asking only whether the title music
    // plays would pass even without a restart.
    const platform::sound_handle first = a.calls().back().instance;
    core::room_change_p(g.e, "rm_title_screen", -1);
    EXPECT_FALSE(a.instance_playing(first));
    EXPECT_TRUE(a.is_playing(title_music));
    EXPECT_EQ(core::g(g.e).current_bgm, title_music);
}

}  // namespace
