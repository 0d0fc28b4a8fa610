/*
 * Shows a battle number that moves, then disappears. spawn_ba_text creates the text and fills in
 * its fields; one frame later the setup timer picks motion, colour and size from those fields and
 * starts the timer that ends it. Damage is thrown at a random angle and pulled back by gravity,
 * while other kinds rise straight and then slow down.
 */
#include "battle/units/ba_text.hpp"

#include <nlohmann/json.hpp>

#include "core/rounding.hpp"
#include "platform/fonts.hpp"
#include "platform/text_layout.hpp"

namespace battle {

namespace {

constexpr int timer_setup = 0;
constexpr int timer_end = 1;
constexpr int timer_slow = 2;
constexpr platform::colour red{255, 0, 0};
constexpr platform::colour cyan{0, 255, 255};
constexpr platform::colour shadow{64, 64, 64};

}  // namespace

std::string ba_text_data::dump_fields() const {
    return nlohmann::json{{"my_text", my_text}, {"my_type", my_type}, {"crit", crit}, {"font_size", font_size}}.dump();
}

// Setup waits one frame because spawn_ba_text writes the type and the critical flag only after
// create has returned.
void ba_text::create(platform::engine&, platform::instance& self) const { self.set_timer(timer_setup, 1); }

void ba_text::timer(platform::engine& e, platform::instance& self, int k) const {
    auto& t = self.as<ba_text_data>();
    if (k == timer_setup) {
        if (t.my_type == "dmg") {
            // Thrown within 30 degrees of 90, against a gravity that points to 270, so the number
            // arcs and falls back.
            t.motion_set(static_cast<double>(e.rng.irandom_range(60, 120)),
                         static_cast<double>(e.rng.irandom_range(9, 12)));
            t.gravity = 1.5;
            t.gravity_direction = 270;
            t.friction = 0.8;
            t.text_color = t.crit == 2 ? red : platform::colour::white();
            t.font_size = t.crit == 2 ? 1.5 : 1;
        } else {
            t.motion_set(90, 10);
            t.text_color = cyan;
            t.font_size = 1;
            // Four frames at speed 10, then 0.5 for the remaining 11.
            t.set_timer(timer_slow, 4);
        }
        // Shared by both branches: a text is destroyed 15 frames after its setup.
        t.set_timer(timer_end, 15);
    } else if (k == timer_slow) {
        t.set_speed(0.5);
    } else if (k == timer_end) {
        e.destroy(t);
    }
}

void ba_text::draw(platform::engine& e, platform::instance& self, platform::canvas& c) const {
    const auto& t = self.as<ba_text_data>();
    platform::text_style st;
    st.font = platform::fonts(e).find("font_battle");
    st.h = platform::halign::center;
    st.v = platform::valign::bottom;
    st.xscale = st.yscale = t.font_size;
    // The shadow is drawn first, one pixel right and down, so that the coloured text covers it.
    st.col = shadow;
    c.draw_text(t.x + 1, t.y + 1, t.my_text, st);
    st.col = t.text_color;
    c.draw_text(t.x, t.y, t.my_text, st);
}

ba_text_data& spawn_ba_text(platform::engine& e, const platform::instance& caller, double x, double y, double value,
                            const std::string& kind, double crit) {
    // Only the local copy is rounded; the caller's damage value keeps its fraction.
    if (kind == "dmg") value = core::round_whole(value);
    auto& t = e.create("ba_text", x, y).as<ba_text_data>();
    t.my_text = platform::format_number(value);
    t.my_type = kind;
    // Setup compares this with 2, the same value that take_damage uses for a critical hit.
    t.crit = crit;
    t.depth = caller.depth - 1;
    return t;
}

void install_ba_text(platform::engine& e) { e.types.add<ba_text>("ba_text", ""); }

}  // namespace battle
