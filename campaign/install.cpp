#include "campaign/install.hpp"

#include "campaign/world_map/world_map_data.hpp"
#include "core/hooks.hpp"
#include "core/progress_rates.hpp"
#include "platform/engine.hpp"

namespace campaign {

void install(platform::engine& e) {
    core::hooks& h = core::core_hooks(e);
    h.new_world_map = wm_wmg_create_map;
    // The rates read the world map, so the start-up's posts wait for it.
    h.post_highscore = core::post_highscore;
}

}  // namespace campaign
