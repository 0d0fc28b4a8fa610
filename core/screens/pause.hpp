#pragma once
// The pause button, the pause screen with the game's options (volumes, battle control,
// language), the overlay that holds the game while a rewarded video plays, and `game_resume`.
// The pause controllers and every control of the pause screen are children of `pause_parent`,
// so resuming removes them all. The language buttons also serve the title screen.
#include <string>

#include "platform/engine.hpp"

namespace core {

// The pause screen's controls: a volume step (`my_i` 0..10, `my_type` "bgm" or "sfx"), a control
// option (`my_type` "tilt" or "but") or a language button (`my_language`).
struct pause_control_data : platform::instance {
    static constexpr const char* family_name = "pause_control";
    double my_i = 0;
    std::string my_type;
    std::string my_language;
    std::string dump_fields() const override;
};

// Ends any pause: everything thawed, sound resumed at the music volume, the pause family removed.
void game_resume(platform::engine& e);

// The frame every volume step, control button and language button shows for the current settings.
void pause_refresh_volume_steps(platform::engine& e);
void pause_refresh_control_buttons(platform::engine& e);
void refresh_language_buttons(platform::engine& e);

void install_pause(platform::engine& e);

}  // namespace core
