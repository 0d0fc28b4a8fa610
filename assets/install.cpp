#include "assets/install.hpp"

#include "assets/picture_cache.hpp"
#include "assets/sounds.hpp"
#include "platform/audio.hpp"
#include "platform/engine.hpp"

namespace assets {

void install(platform::engine& e) {
    const platform::log_fn log = [&e](const std::string& line) { e.log(line); };
    // Pictures and sounds outlive a restart: they are made once per engine.
    if (e.sprites.size() == 0) load_pictures_cached(e.sprites, e.data_dir, e.cache_dir, log);
    if (platform::audio* a = e.sound()) {
        platform::attach_audio(e, *a);
        if (!a->info(8)) load_sounds(*a, e.data_dir, log);
    }
}

}  // namespace assets
