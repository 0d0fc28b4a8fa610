#include "core/install.hpp"

#include "core/effects_blink.hpp"
#include "core/effects_ray_glow.hpp"
#include "core/effects_screenshake.hpp"
#include "core/effects_splash.hpp"
#include "core/effects_stat_glow.hpp"
#include "core/globalvar_persistent.hpp"
#include "core/hud_counter_gold.hpp"
#include "core/hud_hand_cursor.hpp"
#include "core/hud_news_mark.hpp"
#include "core/particles_controller.hpp"
#include "core/popup.hpp"
#include "core/room_change.hpp"
#include "core/saving.hpp"
#include "core/screens/install_screens.hpp"
#include "core/globals.hpp"
#include "platform/engine.hpp"

#include <nlohmann/json.hpp>

namespace core {

void install(platform::engine& e) {
    install_room_change(e);
    install_screenshake(e);
    install_blink(e);
    install_splash(e);
    install_stat_glow(e);
    install_ray_glow(e);
    install_particles_controller(e);
    install_popup(e);
    install_counter_gold(e);
    install_news_mark(e);
    install_hand_cursor(e);
    install_screens(e);
    install_scenes(e);
    e.dump_saves["pdm"] = [](platform::engine& e) { return nlohmann::json(g(e).p_data_map).dump(); };
    e.dump_saves["pcd"] = [](platform::engine& e) { return nlohmann::json(g(e).p_cha_map).dump(); };
    e.dump_saves["wmg"] = [](platform::engine& e) { return nlohmann::json(g(e).p_wm_map).dump(); };
    e.dump_saves["pzd"] = [](platform::engine& e) { return nlohmann::json(g(e).p_puzzle_map).dump(); };
}

}  // namespace core
