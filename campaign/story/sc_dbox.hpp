#pragma once
// The dialogue box: the portrait and the speaker's name plate on the left, the text typed in
// 15 characters a frame, and the bobbing arrow.
#include <string>

#include "campaign/story/story_parent.hpp"

namespace campaign {

struct sc_dbox_data : sc_story_data {
    std::string cha_p = "none";
    int my_p_sprite = -1;  // none
    std::string cha_name = "none";
    std::string cha_line;
    std::string output_cha_line;
    double output_increment = 0;
    double output_steps = 15;
    double frame_num = 1;
    std::string dump_fields() const override;
};

class sc_dbox : public sc_story_parent {
public:
    std::unique_ptr<platform::instance> make() const override { return std::make_unique<sc_dbox_data>(); }
    void create(platform::engine& e, platform::instance& self) const override;
    void user(platform::engine& e, platform::instance& self, int n) const override;
    void step(platform::engine& e, platform::instance& self) const override;
    void draw(platform::engine& e, platform::instance& self, platform::canvas& c) const override;
};

void install_dbox(platform::engine& e);

}  // namespace campaign
