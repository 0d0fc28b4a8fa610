#pragma once
// A story character: a picture that stands, moves and fades on the scene, drawn in front of
// those higher up, that can vanish in a white flash rising upward or drop in from above.
#include "campaign/story/story_parent.hpp"

namespace campaign {

struct sc_s_cha_data : sc_story_data {
    double depth_start = 0;
    double blink_out = 0, blink_in = 0;
    double ori_y = 0, ori_xscale = 1, ori_yscale = 1;
    std::string dump_fields() const override;
};

class sc_s_cha : public sc_story_parent {
public:
    std::unique_ptr<platform::instance> make() const override { return std::make_unique<sc_s_cha_data>(); }
    void create(platform::engine& e, platform::instance& self) const override;
    void step(platform::engine& e, platform::instance& self) const override;
    void draw(platform::engine& e, platform::instance& self, platform::canvas& c) const override;
};

// Starts the blinks of `cmd_cha_blink_out` and `cmd_cha_blink_in`.
void sc_s_cha_blink_out(sc_s_cha_data& c, double start);
void sc_s_cha_blink_in(sc_s_cha_data& c, double start);

void install_s_cha(platform::engine& e);

}  // namespace campaign
