#pragma once
// The audio layer over SDL2_mixer: one mixer channel per voice, chunks made from the sounds'
// own samples. Sounds are rendered on a worker thread as they are added, in that order; a sound
// played before its turn is rendered at once.
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/audio.hpp"

struct Mix_Chunk;

namespace platform::sdl {

class sdl_audio : public channel_audio {
public:
    // Opens the audio device (SDL_AUDIODRIVER chooses the driver: "disk" writes the mix to
    // SDL_DISKAUDIOFILE). Check opened(); a failure is logged.
    explicit sdl_audio(int channels = 32, log_fn log = {});
    ~sdl_audio() override;
    sdl_audio(const sdl_audio&) = delete;
    sdl_audio& operator=(const sdl_audio&) = delete;

    bool opened() const { return opened_; }
    int rate() const { return rate_; }
    int device_channels() const { return device_channels_; }
    // Blocks until every sound added so far is rendered.
    void wait_rendered();

protected:
    void voice_start(int channel, int sound, bool loop, double volume) override;
    void voice_volume(int channel, double volume) override;
    void voice_halt(int channel) override;
    void voice_pause(int channel) override;
    void voice_resume(int channel) override;
    bool voice_busy(int channel) const override;
    void sound_added(int sound, const sound_renderer& render) override;

private:
    enum class clip_state { waiting, rendering, ready };
    struct clip {
        sound_renderer render;
        clip_state state = clip_state::waiting;
        std::vector<int16_t> pcm;  // interleaved in the device's format
        Mix_Chunk* chunk = nullptr;
    };

    std::vector<int16_t> render_pcm(const sound_renderer& render) const;
    // Renders a waiting clip with the lock released meanwhile; `lock` holds mutex_.
    void render_clip(std::unique_lock<std::mutex>& lock, clip& c);
    Mix_Chunk* chunk_for(int sound);
    void work();

    bool opened_ = false;
    int rate_ = 44100;
    int device_channels_ = 2;
    std::unordered_map<int, std::unique_ptr<clip>> clips_;
    std::vector<int> queue_;  // sounds in the order they were added
    std::mutex mutex_;
    std::condition_variable changed_;
    std::thread worker_;
    bool stopping_ = false;
};

// The game's audio: SDL2_mixer when a device opens, otherwise the headless audio (logged), so the
// game runs the same without sound. Neither keeps a record of its calls.
std::unique_ptr<channel_audio> make_audio(log_fn log = {}, int channels = 32);

}  // namespace platform::sdl
