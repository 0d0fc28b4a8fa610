#pragma once
// Sound: numbered sounds played on a fixed set of channels, with priorities, volumes of a sound
// and of one playing instance, fades to a volume, pause and resume of everything. Every call is
// recorded (frame, call, sound, priority, loop) so tests and the replay dump can see what played.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/log_fn.hpp"

namespace platform {

class engine;

// A playing instance of a sound; -1 is none.
using sound_handle = int64_t;
constexpr sound_handle no_sound = -1;

struct sound_info {
    int number = -1;
    std::string name;
    bool music = false;
    double length = 0;  // seconds; for music, the loop's length
};

// Makes the samples of a sound: mono, -1 .. 1, at the given rate. Called only by backends that
// really play (the headless one never renders).
using sound_renderer = std::function<std::vector<float>(int rate)>;

struct audio_call {
    uint64_t frame = 0;
    std::string call;  // "play", "set_volume", "set_instance_volume", "stop", "stop_sound",
                       // "stop_all", "pause_all", "resume_all"
    int sound = -1;
    int priority = 0;
    bool loop = false;
    double volume = 0;
    double fade_ms = 0;
    sound_handle instance = no_sound;  // the instance played or addressed
};

class audio {
public:
    virtual ~audio() = default;

    // ---- the sounds
    virtual void add_sound(const sound_info& info, sound_renderer render) = 0;
    virtual int find(std::string_view name) const = 0;  // -1 when missing
    virtual const sound_info* info(int sound) const = 0;

    // ---- playing
    // A larger priority is more important. Effects and music play on separate channels. With
    // every channel of its kind busy, the new sound takes the channel of the lowest priority
    // playing there, if that is not above its own; otherwise it does not play and the result is
    // no_sound.
    virtual sound_handle play(int sound, int priority, bool loop) = 0;
    sound_handle play(std::string_view name, int priority, bool loop) {
        return play(find(name), priority, loop);
    }
    // The volume of a sound (all its instances, now and later) and of one instance; the two
    // multiply. fade_ms 0 is at once; otherwise the volume moves linearly to `vol` over that time.
    virtual void set_volume(int sound, double vol, double fade_ms = 0) = 0;
    virtual void set_instance_volume(sound_handle h, double vol, double fade_ms = 0) = 0;
    virtual bool is_playing(int sound) const = 0;  // paused instances count as playing
    virtual void stop(sound_handle h) = 0;
    virtual void stop_sound(int sound) = 0;
    virtual void stop_all() = 0;
    // Pauses what plays now; sounds started while paused play. Resume continues where it was.
    virtual void pause_all() = 0;
    virtual void resume_all() = 0;

    // Once per frame: fades advance by 1000 / frame_rate ms, except while paused.
    virtual void step(double frame_rate) = 0;

    // Every call so far, stamped with the frame from the frame source.
    virtual const std::vector<audio_call>& calls() const = 0;
    virtual void set_frame_source(std::function<uint64_t()> f) = 0;
};

// Sets `a` as the engine's audio, stamps its calls with the engine's frame and steps it after
// every frame's motion. Safe to call again (an installer after a restart hooks it once more).
void attach_audio(engine& e, audio& a);

// The channel logic shared by every backend: handles, priorities, volumes, fades, pause and the
// call record. A backend supplies the voices.
class channel_audio : public audio {
public:
    // `channels` for effects, and music_channels more for music.
    explicit channel_audio(int channels, log_fn log = {});
    static constexpr int music_channels = 1;

    void add_sound(const sound_info& info, sound_renderer render) override;
    int find(std::string_view name) const override;
    const sound_info* info(int sound) const override;

    sound_handle play(int sound, int priority, bool loop) override;
    using audio::play;
    void set_volume(int sound, double vol, double fade_ms = 0) override;
    void set_instance_volume(sound_handle h, double vol, double fade_ms = 0) override;
    bool is_playing(int sound) const override;
    void stop(sound_handle h) override;
    void stop_sound(int sound) override;
    void stop_all() override;
    void pause_all() override;
    void resume_all() override;
    void step(double frame_rate) override;
    const std::vector<audio_call>& calls() const override { return calls_; }
    void set_frame_source(std::function<uint64_t()> f) override { frame_ = std::move(f); }

    // What the logic holds, for tests and tools.
    int channels() const { return static_cast<int>(channels_.size()); }  // effects and music
    int effect_channels() const { return effect_channels_; }
    double volume(int sound) const;            // the sound's volume now (1 when never set)
    double instance_volume(sound_handle h) const;  // -1 when not playing
    double effective_volume(sound_handle h) const; // sound × instance; -1 when not playing
    bool instance_playing(sound_handle h) const;
    int channel_of(sound_handle h) const;  // -1 when not playing
    bool paused() const { return paused_; }
    // Whether calls are kept in calls() (on unless turned off; the window's audio turns it off,
    // since a long session would keep every call it ever made).
    void set_recording(bool on) { recording_ = on; }

protected:
    // ---- the voices of a backend
    virtual void voice_start(int channel, int sound, bool loop, double volume) = 0;
    virtual void voice_volume(int channel, double volume) = 0;
    virtual void voice_halt(int channel) = 0;
    virtual void voice_pause(int channel) = 0;
    virtual void voice_resume(int channel) = 0;
    // Still sounding (a paused voice is).
    virtual bool voice_busy(int channel) const = 0;
    // Time that passed for the voices (the headless backend plays by it).
    virtual void voice_advance(double ms) {}
    // A sound was added.
    virtual void sound_added(int sound, const sound_renderer& render) {}

    const sound_renderer* renderer(int sound) const;
    void log(const std::string& line) const {
        if (log_) log_(line);
    }

private:
    struct fade {
        double value = 1, target = 1, left_ms = 0;
        void set(double vol, double ms);
        // Advances by dt ms; true when the value changed.
        bool advance(double dt);
    };
    struct channel {
        sound_handle handle = no_sound;
        int sound = -1;
        int priority = 0;
        bool loop = false;
        bool paused = false;  // paused by pause_all
        uint64_t order = 0;   // when it started, for ties
        fade vol;
    };
    struct sound_entry {
        sound_info info;
        sound_renderer render;
        fade vol;
    };

    bool live(const channel& c) const;
    channel* find_instance(sound_handle h);
    const channel* find_instance(sound_handle h) const;
    const sound_entry* entry(int sound) const;
    double sound_volume(int sound) const;
    void apply_volume(int index);
    void halt(int index);
    void record(std::string call, int sound, int priority, bool loop, double volume,
                double fade_ms, sound_handle h);

    std::vector<channel> channels_;  // the effects' channels, then the music's
    int effect_channels_ = 1;
    std::unordered_map<int, sound_entry> sounds_;
    std::unordered_map<std::string, int> by_name_;
    std::vector<audio_call> calls_;
    std::function<uint64_t()> frame_;
    log_fn log_;
    sound_handle next_handle_ = 1;
    uint64_t next_order_ = 0;
    bool paused_ = false;
    bool recording_ = true;
};

// Plays nothing: voices run by the clock the frames advance, so a sound ends after its length.
class headless_audio : public channel_audio {
public:
    explicit headless_audio(int channels = 32, log_fn log = {});

protected:
    void voice_start(int channel, int sound, bool loop, double volume) override;
    void voice_volume(int channel, double volume) override {}
    void voice_halt(int channel) override;
    void voice_pause(int channel) override;
    void voice_resume(int channel) override;
    bool voice_busy(int channel) const override;
    void voice_advance(double ms) override;

private:
    struct voice {
        bool on = false, loop = false, paused = false;
        double elapsed_ms = 0, length_ms = 0;
    };
    std::vector<voice> voices_;
};

}  // namespace platform
