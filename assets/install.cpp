#include "assets/install.hpp"

#include "assets/pictures.hpp"
#include "platform/engine.hpp"

namespace assets {

void install(platform::engine& e) {
    // Pictures outlive a restart: they are made once per engine.
    if (e.sprites.size() == 0)
        load_pictures(e.sprites, e.data_dir, [&e](const std::string& line) { e.log(line); });
}

}  // namespace assets
