/*
 * Runs each screen's own install function once on the same engine. Those for the pause screen,
 * videos, promotion buttons and debug tools register object types under the names by which
 * instances are later created.
 */
#include "core/screens/install_screens.hpp"

#include "core/screens/but_promo.hpp"
#include "core/screens/debug_tools.hpp"
#include "core/screens/pause.hpp"
#include "core/screens/rewarded_videos.hpp"
#include "core/screens/sc_info_controller.hpp"
#include "core/screens/sc_splash_screen.hpp"
#include "core/screens/sc_title_controller.hpp"
#include "core/screens/wm_star.hpp"

namespace core {

void install_screens(platform::engine& e) {
    install_wm_star(e);
    install_pause(e);
    install_rewarded_videos(e);
    install_splash_screen(e);
    install_title_controller(e);
    install_info_controller(e);
    install_promo_buttons(e);
    install_debug_tools(e);
}

}  // namespace core
