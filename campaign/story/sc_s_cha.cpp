/*
 * Layers a story character by its height on the scene and plays its two blinks. The blink
 * functions only set a counter and a starting shape; draw then advances the blink on each call,
 * changing the instance's own position and scale as it paints.
 */
#include "campaign/story/sc_s_cha.hpp"

#include <nlohmann/json.hpp>

namespace campaign {

std::string sc_s_cha_data::dump_fields() const {
    return nlohmann::json{{"depth_start", depth_start}, {"blink_out", blink_out}, {"blink_in", blink_in},
                          {"image_alpha", image_alpha}, {"offset_x", offset_x},   {"offset_y", offset_y}}
        .dump();
}

void sc_s_cha::create(platform::engine& e, platform::instance& self) const {
    sc_story_parent::create(e, self);
    auto& c = self.as<sc_s_cha_data>();
    c.image_speed = 0.4;
    c.blink_out = c.blink_in = 0;
    c.tar_alpha = 1;
}

void sc_s_cha::step(platform::engine& e, platform::instance& self) const {
    auto& c = self.as<sc_s_cha_data>();
    // Smaller depths lie in front: with depth_start 9998, y 300 gives 9698 and y 400 gives 9598,
    // so the lower character covers the other.
    c.depth = c.depth_start - c.y;
}

void sc_s_cha::draw(platform::engine& e, platform::instance& self, platform::canvas& cv) const {
    auto& c = self.as<sc_s_cha_data>();
    if (c.blink_out > 0) {
        // Each draw adds 0.5 until 20 is reached: from a start of 1 the character is destroyed on
        // its 38th draw.
        c.blink_out += 0.5;
        cv.white_flash(c.sprite_index, c.image_index, c.x + c.offset_x, c.y + c.offset_y, c.image_xscale,
                       c.image_yscale, c.image_angle, c.blink_out - 1, 1);
        c.image_xscale *= 0.5;
        c.image_yscale *= 1.1;
        c.y -= 20;
        if (c.blink_out >= 20) e.destroy(c);
    } else if (c.blink_in > 0) {
        c.blink_in -= 0.3;
        // Held above zero so this branch keeps running until y has arrived.
        if (c.blink_in < 0) c.blink_in = 0.1;
        cv.white_flash(c.sprite_index, c.image_index, c.x + c.offset_x, c.y + c.offset_y, c.image_xscale,
                       c.image_yscale, c.image_angle, c.blink_in, 1);
        c.image_xscale /= 0.6;
        c.image_yscale /= 1.1;
        c.y += 20;
        // The drop of 100 at 20 a draw takes five draws. The scales do not return exactly by
        // themselves (0.1 / 0.6^5 is about 1.29), so the saved values are put back.
        if (c.y >= c.ori_y) {
            c.blink_in = 0;
            c.y = c.ori_y;
            c.image_xscale = c.ori_xscale;
            c.image_yscale = c.ori_yscale;
        }
    } else {
        sc_story_parent::draw(e, self, cv);
    }
}

void sc_s_cha_blink_out(sc_s_cha_data& c, double start) { c.blink_out = start; }

void sc_s_cha_blink_in(sc_s_cha_data& c, double start) {
    c.ori_y = c.y;
    c.ori_xscale = c.image_xscale;
    c.ori_yscale = c.image_yscale;
    c.y -= 100;
    c.image_xscale *= 0.1;
    c.image_yscale *= 2;
    c.blink_in = start;
}

void install_s_cha(platform::engine& e) { e.types.add<sc_s_cha>("sc_s_cha", "sc_story_parent"); }

}  // namespace campaign
