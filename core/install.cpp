/*
 * Registers the core's types and scenes by calling each part's installer in turn, then adds four
 * dump entries, which read the save files only when a dump is asked for.
 */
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
#include "platform/protected_file.hpp"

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
    // Runs after the screens because it adds only the routed scenes that are not registered yet,
    // so definitions made by earlier installers stand.
    install_scenes(e);
    // Dumps show the saved files as they stand on disk (null for one that cannot be read).
    for (const auto& [name, file] : {std::pair{"pdm", data_save_file}, std::pair{"pcd", crew_save_file},
                                     std::pair{"wmg", wm_save_file}, std::pair{"pzd", puzzle_save_file}})
        e.dump_saves[name] = [file = file](platform::engine& e) {
            // The file is captured by value because the list it comes from ends with the loop,
            // while this function runs later.
            const auto j = platform::protected_peek(save_path(e, file));
            return j ? j->dump() : std::string("null");
        };
}

}  // namespace core
