#pragma once
// The story controller: reads the script of `script_current` in the player's language, plays it
// a line at a time (the line's commands, then its text in a new dialogue box), advances on a tap
// or a timed advance, and offers the next button after the last line. It is the whole scene
// `rm_story`, or an overlay band over another scene (`show_story_overlay`).
#include <deque>
#include <map>
#include <string>

#include "campaign/story/story_parent.hpp"

namespace campaign {

inline constexpr int story_timer_auto_next = 0;

struct sc_story_controller_data : sc_story_data {
    double draw_bottom_black = 0;
    bool overlay = false;
    std::map<std::string, platform::instance_id> story_cha_map;
    std::deque<std::string> line_raw_all;
    std::deque<std::string> cmd_queue, arg_queue;
    std::string cha_p = "none", cha_name = "none", cha_line;
    platform::instance_id my_dialogue_box = platform::none, my_but_nex = platform::none;
    std::string dump_fields() const override;
};

class sc_story_controller : public sc_story_parent {
public:
    std::unique_ptr<platform::instance> make() const override { return std::make_unique<sc_story_controller_data>(); }
    void create(platform::engine& e, platform::instance& self) const override;
    void user(platform::engine& e, platform::instance& self, int n) const override;
    void timer(platform::engine& e, platform::instance& self, int k) const override;
    void global_press(platform::engine& e, platform::instance& self) const override;
    void scene_end(platform::engine& e, platform::instance& self) const override;
    void draw(platform::engine& e, platform::instance& self, platform::canvas& c) const override;
};

// Frees the controller's queues and names; in `rm_story` also stops the title music when it is
// the current music.
void sc_story_controller_end(platform::engine& e, sc_story_controller_data& self);

// Starts the story `key` as an overlay: `script_current` = key, then a controller at (x, y)
// standing at `depth`.
void show_story_overlay(platform::engine& e, const std::string& key, double x, double y, double depth);

void install_story_controller(platform::engine& e);

}  // namespace campaign
