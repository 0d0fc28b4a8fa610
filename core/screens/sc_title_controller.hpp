#pragma once
// The title screen: it first repairs saves made by earlier versions (two tutorial marks and the
// ship puzzle), then builds the sky of twinkling stars, the sun, the title, five drifting
// planets, the ship flying in, the buttons and, on the desktop, two hidden holds.
#include "platform/engine.hpp"

namespace core {

// The repair of an earlier version's save, run at every opening of the title screen; `owner`
// owns the update notice.
void title_save_repair(platform::engine& e, platform::instance& owner);

// The ship flying in and a hidden hold's count of held frames.
struct sc_title_data : platform::instance {
    static constexpr const char* family_name = "sc_title";
    bool moving = true;
    double bob_frames = 0;
    double hold_count = 1;
    std::string dump_fields() const override;
};

void install_title_controller(platform::engine& e);

}  // namespace core
