/*
 * Settles what follows a finished story: depending on the story's key and the scene it runs in, a
 * press either changes room or closes the overlay in place, and then clears the key.
 */
#include "campaign/story/sc_s_but_nex.hpp"

#include "campaign/story/sc_story_controller.hpp"
#include "campaign/story/story_parent.hpp"
#include "core/globals.hpp"
#include "core/input_guard.hpp"
#include "core/room_change.hpp"

namespace campaign {

void sc_s_but_nex::create(platform::engine& e, platform::instance& self) const {
    self.sprite_index = e.sprites.find("spr_sc_s_but_nex");
    self.image_speed = 0;
    self.image_xscale = self.image_yscale = 2;
}

void sc_s_but_nex::press(platform::engine& e, platform::instance& self) const {
    if (core::popup_exists(e)) return;
    core::globals& gl = core::g(e);
    if (gl.script_current == "efield_1") {
        gl.script_current = "";
        core::room_change_p(e, "rm_wm", -1);
        return;
    }
    if (e.scene() == "rm_story") {
        if (gl.script_current == "0tutba_1")
            core::room_change_p(e, "rm_ba", -1);
        else if (!gl.mi_code.empty())
            core::room_change_p(e, gl.debug_skip_ba == 1 ? "rm_ba_test_skip" : "rm_select_cha", -1);
        else
            core::room_change_p(e, "rm_wm", -1);
    } else {
        // The controller is ended through this pointer before the removal call, as the instance
        // may be gone after it.
        if (auto* c = static_cast<sc_story_controller_data*>(e.first("sc_story_controller")))
            sc_story_controller_end(e, *c);
        story_remove_all(e);
    }
    // Cleared last, because the branches above still compare it.
    gl.script_current = "";
}

void install_s_but_nex(platform::engine& e) { e.types.add<sc_s_but_nex>("sc_s_but_nex", ""); }

}  // namespace campaign
