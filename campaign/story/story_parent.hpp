#pragma once
// The story family: every object a story scene plays with (the controller, the dialogue box, the
// characters, the tip offer and its result) shares the parent's eased move, shake, timed move and
// fade, started by the story commands through its timers.
#include <string>

#include "platform/engine.hpp"

namespace campaign {

inline constexpr int story_timer_fade = 1;
inline constexpr int story_timer_move_end = 2;
inline constexpr int story_timer_shake = 10;
inline constexpr int story_timer_ease = 11;

struct sc_story_data : platform::instance {
    static constexpr const char* family_name = "sc_story";
    double offset_x = 0, offset_y = 0;
    double shake_amp = 0, shake_count = 0;
    double alpha_change = 0, alpha_time = 0, tar_alpha = 1, start_alpha = 1;
    std::string dump_fields() const override;
};

class sc_story_parent : public platform::typed<sc_story_data> {
public:
    void create(platform::engine& e, platform::instance& self) const override;
    void timer(platform::engine& e, platform::instance& self, int k) const override;
    void draw(platform::engine& e, platform::instance& self, platform::canvas& c) const override;
};

// "r" faces right (positive horizontal scale), "l" left; anything else keeps the facing.
void story_set_facing(platform::instance& i, const std::string& facing);

// Removes every object of the story family and every next button.
void story_remove_all(platform::engine& e);

void install_story_parent(platform::engine& e);

}  // namespace campaign
