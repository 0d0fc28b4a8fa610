/*
 * Registers the story object types, starting with the parent that types such as sc_dbox name, and
 * then fills the hooks. Through those hooks core and battle code reach the story overlay, the win
 * steps and the mission reset.
 */
#include "campaign/story/install_story.hpp"

#include "battle/hooks.hpp"
#include "campaign/story/after_mission.hpp"
#include "campaign/story/sc_dbox.hpp"
#include "campaign/story/sc_s_but_nex.hpp"
#include "campaign/story/sc_s_cha.hpp"
#include "campaign/story/sc_story_controller.hpp"
#include "campaign/story/sc_story_dnatip.hpp"
#include "campaign/story/story_parent.hpp"
#include "core/hooks.hpp"
#include "platform/engine.hpp"

namespace campaign {

void install_story(platform::engine& e) {
    install_story_parent(e);
    install_story_controller(e);
    install_dbox(e);
    install_s_cha(e);
    install_s_but_nex(e);
    install_story_dnatip(e);
    core::hooks& h = core::core_hooks(e);
    h.show_story_overlay = show_story_overlay;
    h.after_mission_reset = after_m_reset_mi_info;
    battle::battle_hooks(e).after_mission_win = after_mission_win;
}

}  // namespace campaign
