/*
 * Plays music and effects through the engine's audio object, and does nothing without one. The
 * music function records what it starts in `current_bgm`; its next start stops that piece, and the
 * volume function acts on it.
 */
#include "core/sound.hpp"

#include "core/globals.hpp"

namespace core {

platform::sound_handle bgm(platform::engine& e, int sound, int priority, double loop) {
    platform::audio* a = e.sound();
    if (!a || a->is_playing(sound)) return platform::no_sound;
    globals& gl = g(e);
    if (gl.current_bgm > 0) a->stop_sound(static_cast<int>(gl.current_bgm));
    gl.current_bgm = sound;
    const platform::sound_handle h = a->play(sound, priority, loop != 0);
    a->set_volume(sound, gl.vol_bgm, 0);
    return h;
}

void sfx(platform::engine& e, int sound, int priority, double loop) {
    platform::audio* a = e.sound();
    if (!a) return;
    const platform::sound_handle h = a->play(sound, priority, loop != 0);
    // Set on this one instance, so other playing copies keep their volume.
    a->set_instance_volume(h, g(e).vol_sfx, 0);
}

void set_current_bgm_volume(platform::engine& e, double vol, double fade_ms) {
    platform::audio* a = e.sound();
    const double current = g(e).current_bgm;
    if (!a || current <= 0) return;
    a->set_volume(static_cast<int>(current), vol, fade_ms);
}

}  // namespace core
