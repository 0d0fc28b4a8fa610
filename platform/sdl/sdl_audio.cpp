/*
 * Plays sounds as SDL_mixer chunks over samples rendered ahead by a worker thread. sound_added
 * stores a renderer as a waiting clip and queues its number; the worker follows the queue, and
 * voice_start renders a clip itself when the worker has not reached it. Clips and queue are
 * guarded by mutex_, and changed_ wakes whoever waits for a clip's next state. Rendering runs with
 * the lock released, so the rendering state is what keeps a second thread off the same clip.
 */
#include "platform/sdl/sdl_audio.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace platform::sdl {

namespace {
constexpr int wanted_rate = 44100;
constexpr int chunk_frames = 1024;  // about 23 ms of latency

int mixer_volume(double v) {
    // 0.5 gives 64 of the mixer's 128 steps; values outside 0 to 1 are clamped.
    return static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * MIX_MAX_VOLUME));
}
}  // namespace

sdl_audio::sdl_audio(int channels, log_fn log) : channel_audio(channels, std::move(log)) {
    set_recording(false);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        // The parameter log has been moved from and hides the base class's log, hence this->.
        this->log(std::string("audio: no audio device: ") + SDL_GetError());
        return;
    }
    if (Mix_OpenAudio(wanted_rate, AUDIO_S16SYS, 2, chunk_frames) != 0) {
        this->log(std::string("audio: the mixer did not open: ") + Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    int freq = 0, chans = 0;
    Uint16 format = 0;
    // The mixer may open with another rate or channel count than asked for, and samples are
    // rendered to what it reports.
    Mix_QuerySpec(&freq, &format, &chans);
    if (format != AUDIO_S16SYS) {
        this->log("audio: the mixer opened in an unexpected sample format");
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    rate_ = freq;
    device_channels_ = chans;
    Mix_AllocateChannels(this->channels());
    opened_ = true;
    // Started last: the worker reads rate_ and device_channels_ without the lock, so they must be
    // final by now.
    worker_ = std::thread([this] { work(); });
}

sdl_audio::~sdl_audio() {
    if (!opened_) return;
    {
        // Setting the flag under the lock keeps the worker from missing the wake-up between its
        // test and its sleep.
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    // The worker looks at stopping_ only between clips, so this waits for a render in progress.
    worker_.join();
    // Channels read straight from the clips' buffers, so they stop before anything is freed.
    Mix_HaltChannel(-1);
    for (auto& [number, c] : clips_)
        if (c->chunk) Mix_FreeChunk(c->chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::vector<int16_t> sdl_audio::render_pcm(const sound_renderer& render) const {
    const std::vector<float> mono = render ? render(rate_) : std::vector<float>{};
    std::vector<int16_t> pcm;
    pcm.reserve(mono.size() * static_cast<size_t>(device_channels_));
    for (float x : mono) {
        // Clamping comes first, as a louder sample would wrap in 16 bits. 1.0 gives 32767 and -1.0
        // gives -32767.
        const auto v = static_cast<int16_t>(std::lround(std::clamp(x, -1.0f, 1.0f) * 32767.0f));
        for (int k = 0; k < device_channels_; ++k) pcm.push_back(v);
    }
    return pcm;
}

void sdl_audio::sound_added(int sound, const sound_renderer& render) {
    if (!opened_) return;
    std::unique_lock<std::mutex> lock(mutex_);
    auto it = clips_.find(sound);
    if (it != clips_.end()) {
        // Replaced: wait for a render in progress, then drop the old samples.
        changed_.wait(lock, [&] { return it->second->state != clip_state::rendering; });
        if (Mix_Chunk* old = it->second->chunk) {
            // A channel still playing the old chunk would read samples that are about to be freed.
            for (int ch = 0; ch < channels(); ++ch)
                if (Mix_GetChunk(ch) == old) Mix_HaltChannel(ch);
            Mix_FreeChunk(old);
        }
        *it->second = clip{};
    } else {
        it = clips_.emplace(sound, std::make_unique<clip>()).first;
    }
    it->second->render = render;
    // A sound replaced while waiting is then queued twice. The first entry renders the new
    // renderer, and the second finds the clip no longer waiting and is passed over.
    queue_.push_back(sound);
    lock.unlock();
    changed_.notify_all();
}

void sdl_audio::work() {
    // Sounds made ahead of their use never take time from the frames.
    SDL_SetThreadPriority(SDL_THREAD_PRIORITY_LOW);
    std::unique_lock<std::mutex> lock(mutex_);
    size_t next = 0;
    for (;;) {
        changed_.wait(lock, [&] { return stopping_ || next < queue_.size(); });
        if (stopping_) return;
        // The reference holds while the lock is released, because the map owns clips by pointer
        // and an added sound moves only the pointers.
        clip& c = *clips_.at(queue_[next++]);
        if (c.state == clip_state::waiting) render_clip(lock, c);
    }
}

void sdl_audio::render_clip(std::unique_lock<std::mutex>& lock, clip& c) {
    c.state = clip_state::rendering;
    const sound_renderer render = c.render;
    lock.unlock();
    std::vector<int16_t> pcm = render_pcm(render);
    lock.lock();
    c.pcm = std::move(pcm);
    c.state = clip_state::ready;
    changed_.notify_all();
}

void sdl_audio::wait_rendered() {
    if (!opened_) return;
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] {
        return std::all_of(clips_.begin(), clips_.end(),
                           [](const auto& kv) { return kv.second->state == clip_state::ready; });
    });
}

Mix_Chunk* sdl_audio::chunk_for(int sound) {
    std::unique_lock<std::mutex> lock(mutex_);
    const auto it = clips_.find(sound);
    if (it == clips_.end()) return nullptr;
    clip& c = *it->second;
    // Needed before the worker came to it: render here.
    if (c.state == clip_state::waiting) render_clip(lock, c);
    // The worker may be halfway through this very clip; its result is awaited rather than rendered
    // twice.
    changed_.wait(lock, [&] { return c.state == clip_state::ready; });
    // Made on the first play and kept. A clip without samples gets no chunk, and voice_start then
    // plays nothing.
    if (!c.chunk && !c.pcm.empty()) {
        // The chunk plays from our buffer, which lives as long as the clip.
        c.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(c.pcm.data()),
                                    static_cast<Uint32>(c.pcm.size() * sizeof(int16_t)));
        if (!c.chunk) log(std::string("audio: no chunk for sound ") + std::to_string(sound) + ": " + Mix_GetError());
    }
    return c.chunk;
}

void sdl_audio::voice_start(int channel, int sound, bool loop, double volume) {
    if (!opened_) return;
    Mix_Chunk* chunk = chunk_for(sound);
    if (!chunk) return;
    // Set before playing, so the sound does not begin at the channel's previous volume.
    Mix_Volume(channel, mixer_volume(volume));
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0)
        log(std::string("audio: cannot play sound ") + std::to_string(sound) + ": " + Mix_GetError());
}

void sdl_audio::voice_volume(int channel, double volume) {
    if (opened_) Mix_Volume(channel, mixer_volume(volume));
}

void sdl_audio::voice_halt(int channel) {
    if (opened_) Mix_HaltChannel(channel);
}

void sdl_audio::voice_pause(int channel) {
    if (opened_) Mix_Pause(channel);
}

void sdl_audio::voice_resume(int channel) {
    if (opened_) Mix_Resume(channel);
}

// SDL_mixer counts a paused channel as playing, so a paused voice is still busy.
bool sdl_audio::voice_busy(int channel) const { return opened_ && Mix_Playing(channel) != 0; }

std::unique_ptr<channel_audio> make_audio(log_fn log, int channels) {
    // log is copied, not moved, because the fallback below still needs it.
    auto a = std::make_unique<sdl_audio>(channels, log);
    if (a->opened()) return a;
    if (log) log("audio: playing nothing; sound calls are only recorded");
    auto quiet = std::make_unique<headless_audio>(channels, log);
    quiet->set_recording(false);
    return quiet;
}

}  // namespace platform::sdl
