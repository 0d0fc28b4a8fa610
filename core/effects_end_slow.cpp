#include "core/effects_end_slow.hpp"

#include "core/sound.hpp"
#include "platform/engine.hpp"

namespace core {

namespace {
constexpr int slow_motion_sound = 46;
}

// The persistent start-up object's timer 11 restores 30 frames a second, whatever scene is current
// then. It is found even while frozen, since its timer must still be set.
void end_slow(platform::engine& e) {
    e.frame_rate = 10;
    sfx(e, slow_motion_sound, 1);
    for (platform::instance* i : e.all_instances())
        if (i->alive() && i->type->name() == "globalvar_persistent") i->set_timer(11, 30);
}

}  // namespace core
