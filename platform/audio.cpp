/*
 * Decides which sound holds which channel and how loud it is, and leaves the sounding itself to
 * the voice_ hooks of a derived class. A play call picks a channel and starts its voice; step then
 * advances the voices, frees the channels that have ended and moves the fades on. Loudness is the
 * product of a volume per sound and one per playing instance. The headless version at the end only
 * counts time, so the same logic runs without a device.
 */
#include "platform/audio.hpp"

#include <algorithm>

#include "platform/engine.hpp"

namespace platform {

namespace {
// Slack for sums of 1000 / 30 ms steps, which never add up exactly.
constexpr double time_slack = 1e-6;

double clamp_volume(double v) { return std::clamp(v, 0.0, 1.0); }

// Kept in the engine's state, so the flag belongs to one engine and survives a change of audio.
struct audio_hook {
    bool hooked = false;
};
}  // namespace

// May be called again to swap the audio: the frame hook is added only the first time and asks for
// the current audio on each run. The frame source holds a reference to the engine, which must
// outlive its use.
void attach_audio(engine& e, audio& a) {
    e.set_audio(&a);
    a.set_frame_source([&e] { return e.frame(); });
    audio_hook& h = e.state<audio_hook>();
    if (h.hooked) return;
    h.hooked = true;
    e.add_frame_hook([](engine& eng) {
        if (audio* s = eng.sound()) s->step(eng.frame_rate);
    });
}

// ---------------------------------------------------------------- fades

void channel_audio::fade::set(double vol, double ms) {
    target = clamp_volume(vol);
    if (ms <= 0) {
        value = target;
        left_ms = 0;
    } else {
        // A timed fade leaves the value alone and starts from wherever it stands, so a new fade in
        // the middle of another makes no jump.
        left_ms = ms;
    }
}

// Returns true on the closing step too, so that the caller passes the exact target on to the
// voice.
bool channel_audio::fade::advance(double dt) {
    if (left_ms <= 0) return false;
    if (dt >= left_ms - time_slack) {
        value = target;
        left_ms = 0;
    } else {
        // Covers the share dt / left_ms of what remains, which makes a straight line: from 1 to 0
        // in 100 ms at 30 frames a second the value goes 0.667, 0.333, then 0 by the branch above.
        value += (target - value) * dt / left_ms;
        left_ms -= dt;
    }
    return true;
}

// ---------------------------------------------------------------- channel logic

channel_audio::channel_audio(int channels, log_fn log)
    : channels_(static_cast<size_t>(std::max(1, channels) + music_channels)),
      effect_channels_(std::max(1, channels)),
      log_(std::move(log)) {}

// Adding a number again replaces its data and renderer but keeps the volume already set for it.
void channel_audio::add_sound(const sound_info& info, sound_renderer render) {
    sound_entry& s = sounds_[info.number];
    s.info = info;
    s.render = std::move(render);
    by_name_[info.name] = info.number;
    sound_added(info.number, s.render);
}

int channel_audio::find(std::string_view name) const {
    const auto it = by_name_.find(std::string(name));
    return it == by_name_.end() ? -1 : it->second;
}

const sound_info* channel_audio::info(int sound) const {
    const sound_entry* s = entry(sound);
    return s ? &s->info : nullptr;
}

const channel_audio::sound_entry* channel_audio::entry(int sound) const {
    const auto it = sounds_.find(sound);
    return it == sounds_.end() ? nullptr : &it->second;
}

const sound_renderer* channel_audio::renderer(int sound) const {
    const sound_entry* s = entry(sound);
    return s ? &s->render : nullptr;
}

double channel_audio::sound_volume(int sound) const {
    const sound_entry* s = entry(sound);
    return s ? s->vol.value : 1.0;
}

// The channel's index comes from its address, so c must be an element of channels_ and not a copy.
bool channel_audio::live(const channel& c) const {
    return c.handle != no_sound && voice_busy(static_cast<int>(&c - channels_.data()));
}

// A sound that has ended counts as gone at once, even before step clears its channel. Handles are
// not shared between channels, so the first match settles it.
channel_audio::channel* channel_audio::find_instance(sound_handle h) {
    if (h == no_sound) return nullptr;
    for (channel& c : channels_)
        if (c.handle == h) return live(c) ? &c : nullptr;
    return nullptr;
}

const channel_audio::channel* channel_audio::find_instance(sound_handle h) const {
    return const_cast<channel_audio*>(this)->find_instance(h);
}

void channel_audio::apply_volume(int index) {
    const channel& c = channels_[index];
    voice_volume(index, sound_volume(c.sound) * c.vol.value);
}

// The voice stops before the channel is cleared; a free channel is left alone, so callers may pass
// any index.
void channel_audio::halt(int index) {
    channel& c = channels_[index];
    if (c.handle == no_sound) return;
    voice_halt(index);
    c = channel{};
}

// Callers record refused and unmatched requests as well, with no_sound or -1 standing in for what
// was not found.
void channel_audio::record(std::string call, int sound, int priority, bool loop, double volume,
                           double fade_ms, sound_handle h) {
    if (!recording_) return;
    calls_.push_back({frame_ ? frame_() : 0, std::move(call), sound, priority, loop, volume,
                      fade_ms, h});
}

// Returns no_sound for an unknown number or when all channels in range hold something more
// important.
sound_handle channel_audio::play(int sound, int priority, bool loop) {
    if (!entry(sound)) {
        log("audio: no sound " + std::to_string(sound));
        record("play", sound, priority, loop, 0, 0, no_sound);
        return no_sound;
    }
    // Music has channels of its own, which effects never take, however many play at once.
    const bool music = entry(sound)->info.music;
    // Effects use the channels from 0 up to effect_channels_, music the ones after; with 8 effect
    // channels music starts at index 8.
    const int first = music ? effect_channels_ : 0;
    const int end = music ? channels() : effect_channels_;
    int free = -1;
    for (int i = first; i < end; ++i)
        if (!live(channels_[i])) {
            free = i;
            break;
        }
    if (free < 0) {
        // Every channel is busy: the lowest priority gives way, the oldest of equals first.
        int victim = first;
        for (int i = first + 1; i < end; ++i) {
            const channel& c = channels_[i];
            const channel& v = channels_[victim];
            if (c.priority < v.priority || (c.priority == v.priority && c.order < v.order))
                victim = i;
        }
        // Equal priority is enough to take a channel: if all hold 5, a new 5 replaces the oldest
        // and a new 4 is refused.
        if (channels_[victim].priority > priority) {
            record("play", sound, priority, loop, 0, 0, no_sound);
            return no_sound;
        }
        halt(victim);
        free = victim;
    }
    channel& c = channels_[free];
    // A fresh handle for each start makes the handle of the channel's former sound go stale, so a
    // late stop can't hit the new one.
    c.handle = next_handle_++;
    c.sound = sound;
    c.priority = priority;
    c.loop = loop;
    c.paused = false;
    c.order = next_order_++;
    c.vol = fade{};
    voice_start(free, sound, loop, sound_volume(sound));
    record("play", sound, priority, loop, 1, 0, c.handle);
    return c.handle;
}

void channel_audio::set_volume(int sound, double vol, double fade_ms) {
    record("set_volume", sound, 0, false, vol, fade_ms, no_sound);
    auto it = sounds_.find(sound);
    if (it == sounds_.end()) return;
    it->second.vol.set(vol, fade_ms);
    // A timed fade is left to step, which applies the volume as it moves; only an instant change
    // has to reach the voices here.
    if (fade_ms > 0) return;
    for (int i = 0; i < channels(); ++i)
        if (live(channels_[i]) && channels_[i].sound == sound) apply_volume(i);
}

void channel_audio::set_instance_volume(sound_handle h, double vol, double fade_ms) {
    channel* c = find_instance(h);
    record("set_instance_volume", c ? c->sound : -1, 0, false, vol, fade_ms, h);
    if (!c) return;
    c->vol.set(vol, fade_ms);
    if (fade_ms <= 0) apply_volume(static_cast<int>(c - channels_.data()));
}

bool channel_audio::is_playing(int sound) const {
    for (const channel& c : channels_)
        if (c.sound == sound && live(c)) return true;
    return false;
}

void channel_audio::stop(sound_handle h) {
    channel* c = find_instance(h);
    record("stop", c ? c->sound : -1, 0, false, 0, 0, h);
    if (c) halt(static_cast<int>(c - channels_.data()));
}

void channel_audio::stop_sound(int sound) {
    record("stop_sound", sound, 0, false, 0, 0, no_sound);
    // Free channels may match by a leftover or default number, but halt ignores them.
    for (int i = 0; i < channels(); ++i)
        if (channels_[i].sound == sound) halt(i);
}

void channel_audio::stop_all() {
    record("stop_all", -1, 0, false, 0, 0, no_sound);
    for (int i = 0; i < channels(); ++i) halt(i);
}

void channel_audio::pause_all() {
    record("pause_all", -1, 0, false, 0, 0, no_sound);
    // Also freezes the fades, because step returns before them while this is set.
    paused_ = true;
    for (int i = 0; i < channels(); ++i) {
        channel& c = channels_[i];
        if (c.paused || !live(c)) continue;
        voice_pause(i);
        c.paused = true;
    }
}

void channel_audio::resume_all() {
    record("resume_all", -1, 0, false, 0, 0, no_sound);
    paused_ = false;
    for (int i = 0; i < channels(); ++i) {
        channel& c = channels_[i];
        if (!c.paused) continue;
        // Cleared even if the voice is no longer live, so the mark can't linger; only a live voice
        // is resumed.
        c.paused = false;
        if (live(c)) voice_resume(i);
    }
}

// The order matters: voices advance first so that those just ended are cleared before any fade or
// volume is applied to them. A frame rate of 0 or less counts as 30, about 33.3 ms.
void channel_audio::step(double frame_rate) {
    const double dt = 1000.0 / (frame_rate > 0 ? frame_rate : 30.0);
    voice_advance(dt);
    for (channel& c : channels_)
        if (c.handle != no_sound && !live(c)) c = channel{};
    if (paused_) return;
    // Collects the sounds whose own volume moved, so a channel with both fades running gets a
    // single update with the final product.
    std::vector<int> changed_sounds;
    for (auto& [number, s] : sounds_)
        if (s.vol.advance(dt)) changed_sounds.push_back(number);
    for (int i = 0; i < channels(); ++i) {
        channel& c = channels_[i];
        if (c.handle == no_sound) continue;
        const bool own = c.vol.advance(dt);
        const bool of_sound =
            std::find(changed_sounds.begin(), changed_sounds.end(), c.sound) != changed_sounds.end();
        if (own || of_sound) apply_volume(i);
    }
}

double channel_audio::volume(int sound) const { return sound_volume(sound); }

// Gives -1 for an instance that is gone, which no real volume can be, as fades clamp to 0 to 1.
double channel_audio::instance_volume(sound_handle h) const {
    const channel* c = find_instance(h);
    return c ? c->vol.value : -1;
}

double channel_audio::effective_volume(sound_handle h) const {
    const channel* c = find_instance(h);
    return c ? sound_volume(c->sound) * c->vol.value : -1;
}

bool channel_audio::instance_playing(sound_handle h) const { return find_instance(h) != nullptr; }

int channel_audio::channel_of(sound_handle h) const {
    const channel* c = find_instance(h);
    return c ? static_cast<int>(c - channels_.data()) : -1;
}

// ---------------------------------------------------------------- headless voices

headless_audio::headless_audio(int channels, log_fn log)
    : channel_audio(channels, std::move(log)), voices_(static_cast<size_t>(this->channels())) {}

void headless_audio::voice_start(int ch, int sound, bool loop, double volume) {
    const sound_info* s = info(sound);
    // Length turns from seconds into ms; an unknown sound gets 0 and, unless looped, is over at
    // once.
    voices_[ch] = {true, loop, false, 0, s ? s->length * 1000.0 : 0};
}

void headless_audio::voice_halt(int ch) { voices_[ch] = {}; }
void headless_audio::voice_pause(int ch) { voices_[ch].paused = true; }
void headless_audio::voice_resume(int ch) { voices_[ch].paused = false; }

// A loop stays busy until halted. Paused voices stay busy too, so their channels are not taken as
// free.
bool headless_audio::voice_busy(int ch) const {
    const voice& v = voices_[ch];
    return v.on && (v.loop || v.elapsed_ms < v.length_ms - time_slack);
}

// Paused voices keep their elapsed time and go on from there when resumed.
void headless_audio::voice_advance(double ms) {
    for (voice& v : voices_) {
        if (!v.on || v.paused) continue;
        v.elapsed_ms += ms;
        if (!v.loop && v.elapsed_ms >= v.length_ms - time_slack) v = {};
    }
}

}  // namespace platform
