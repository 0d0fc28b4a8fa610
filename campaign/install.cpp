#include "campaign/install.hpp"

#include "campaign/story/install_story.hpp"
#include "campaign/team/select_cha_controller.hpp"
#include "campaign/world_map/wm_beacon.hpp"
#include "campaign/world_map/wm_block.hpp"
#include "campaign/world_map/wm_but_round.hpp"
#include "campaign/world_map/wm_controller.hpp"
#include "campaign/world_map/wm_dragable.hpp"
#include "campaign/world_map/wm_show_gold_reward.hpp"
#include "campaign/world_map/wm_space_tv.hpp"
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
    install_story(e);

    install_wm_dragable(e);
    install_wm_block(e);
    install_wm_beacon(e);
    install_wm_but_round(e);
    install_wm_controller(e);
    install_wm_space_tv(e);
    install_wm_show_gold_reward(e);
    install_select_cha_controller(e);
    // A re-centring cut short by leaving the map never outlives it.
    e.add_frame_hook([](platform::engine& eng) {
        if (eng.scene() != "rm_wm") wm_scene_state(eng).moving_in_progress = 0;
    });
}

}  // namespace campaign
