/*
 * Shows the stock of eggs as a grid and lets the player drag one onto a bin to throw it away. Each
 * grid egg holds a copy of its count, so a change to the global list reaches the screen only
 * through gacha_box_refresh. A press makes a carrier that remembers the kind; its release over the
 * bin lowers the list, refreshes the box and reprices the coin button, because the price depends
 * on the eggs held.
 */
#include "crew/shops/gacha_box.hpp"

#include <nlohmann/json.hpp>

#include "core/globals.hpp"
#include "core/input_guard.hpp"
#include "core/popup.hpp"
#include "core/sound.hpp"
#include "crew/shops/gacha_controller.hpp"
#include "crew/shops/gacha_machine.hpp"
#include "crew/shops/shop_pieces.hpp"
#include "platform/fonts.hpp"
#include "platform/text_layout.hpp"

namespace crew {

namespace {

constexpr int discard_sound = 3;
constexpr double flash_frames = 5;

gacha_box_bg_data* box_of(platform::engine& e) {
    sc_gacha_controller_data* c = gacha_current(e);
    return c ? e.find<gacha_box_bg_data>(c->box_bg) : nullptr;
}

// A kind outside the list counts as 0 held, so callers need no bounds check of their own.
double eggs_held(platform::engine& e, int kind) {
    const auto& eggs = core::g(e).egg_num_list();
    return kind >= 0 && kind < static_cast<int>(eggs.size()) ? eggs[static_cast<std::size_t>(kind)] : 0;
}

}  // namespace

std::string gacha_egg_data::dump_fields() const {
    return nlohmann::json{{"egg_i", egg_i}, {"my_egg_num", my_egg_num}, {"flash", flash}}.dump();
}

void gacha_box_bg::create(platform::engine& e, platform::instance& self) const {
    auto& box = self.as<gacha_box_bg_data>();
    box.sprite_index = e.sprites.find("spr_gacha_box_bg");
    box.image_xscale = box.image_yscale = 2;
    box.depth = 15000;
    const double h = shop_scene_h(e);
    const auto& unlocked = core::g(e).egg_unlocked_list();
    // The vector is indexed by kind and not by grid place, so gacha_box_refresh can look an egg up
    // directly. Locked kinds keep none.
    box.eggs.assign(10, platform::none);
    // j counts the unlocked kinds only, which leaves no gaps in the grid. With kinds 0, 2 and 7
    // unlocked, kind 7 has j = 2 and stands at x = 160 in the first row; a sixth egg, j = 5,
    // starts the second row 50 lower.
    int j = 0;
    for (int i = 0; i < 10 && i < static_cast<int>(unlocked.size()); ++i) {
        if (unlocked[static_cast<std::size_t>(i)] != 1) continue;
        auto& g = e.create("gacha_egg", 60 + 50 * (j % 5), h / 2 + 140 + 50 * (j / 5)).as<gacha_egg_data>();
        g.egg_i = i;
        g.my_egg_num = eggs_held(e, i);
        g.sprite_index = gacha_egg_sprite(e, i);
        g.image_speed = 0;
        g.depth = 10000 - 1;
        box.eggs[static_cast<std::size_t>(i)] = g.id;
        ++j;
    }
    const std::string& lang = core::g(e).r_language;
    auto& bin = e.create("gacha_bin", 390, h / 2 + 168);
    bin.sprite_index = e.sprites.find(lang == "cn" || lang == "zh" ? "spr_gacha_bin_cjk" : "spr_gacha_bin");
    bin.image_speed = 0;
    bin.depth = 10000 - 1;
    box.bin = bin.id;
}

void gacha_box_refresh(platform::engine& e, int kind) {
    gacha_box_bg_data* box = box_of(e);
    if (!box || kind < 0 || kind >= static_cast<int>(box->eggs.size())) return;
    if (auto* g = e.find<gacha_egg_data>(box->eggs[static_cast<std::size_t>(kind)])) {
        g->my_egg_num = eggs_held(e, kind);
        g->flash = flash_frames;
    }
}

void gacha_egg::step(platform::engine&, platform::instance& self) const {
    auto& g = self.as<gacha_egg_data>();
    if (g.flash > 0) g.flash -= 1;
}

void gacha_egg::press(platform::engine& e, platform::instance& self) const {
    auto& g = self.as<gacha_egg_data>();
    // An egg with none in stock can't be picked up, and only one carrier may exist at a time.
    if (core::popup_exists(e) || g.my_egg_num <= 0 || e.any("gacha_egg_carrier")) return;
    auto& k = e.create("gacha_egg_carrier", e.pointer_x(), e.pointer_y()).as<gacha_egg_carrier_data>();
    k.egg_i = g.egg_i;
    shop_carrier_start(e, k, g.sprite_index, 0);
}

void gacha_egg::draw(platform::engine& e, platform::instance& self, platform::canvas& c) const {
    const auto& g = self.as<gacha_egg_data>();
    const double alpha = g.my_egg_num <= 0 ? 0.3 : 1;
    c.draw_sprite(g.sprite_index, g.image_index, g.x, g.y, 1, 1, 0, platform::colour::white(), alpha);
    // The parity of the countdown alternates between 1 and 0 as the step lowers it, which makes
    // the flash flicker.
    if (g.flash > 0)
        c.white_flash(g.sprite_index, g.image_index, g.x, g.y, 1, 1, 0, static_cast<int>(g.flash) % 2, alpha);
    platform::text_style st;
    st.font = platform::fonts(e).find("font_small");
    st.h = platform::halign::center;
    st.v = platform::valign::middle;
    st.col = platform::colour::white();
    // The egg's centre is half its height above its feet.
    const double centre = g.y - 16;
    c.draw_text(g.x, centre + 20, platform::format_number(g.my_egg_num), st);
}

void gacha_egg_carrier::step(platform::engine& e, platform::instance& self) const { shop_carrier_follow(e, self); }

// A release anywhere ends the drag, but only one over the bin costs an egg. The kind is copied out
// first, because self is destroyed before the kind is used.
void gacha_egg_carrier::global_release(platform::engine& e, platform::instance& self) const {
    const int kind = static_cast<int>(self.as<gacha_egg_carrier_data>().egg_i);
    e.destroy(self);
    gacha_box_bg_data* box = box_of(e);
    if (!box || !shop_pointer_in(e, box->bin)) return;
    core::sfx(e, discard_sound, 1);
    auto& eggs = core::g(e).egg_num_list();
    if (kind >= 0 && kind < static_cast<int>(eggs.size())) eggs[static_cast<std::size_t>(kind)] -= 1;
    // Both calls read the global list, so they must follow the subtraction: the first copies the
    // new count, the second sums the eggs for the price.
    gacha_box_refresh(e, kind);
    gacha_reprice(e);
}

void install_gacha_box(platform::engine& e) {
    e.types.add<gacha_box_bg>("gacha_box_bg", "");
    e.types.add<gacha_egg>("gacha_egg", "");
    e.types.add<gacha_egg_carrier>("gacha_egg_carrier", "");
    // The bin has no handler of its own; the carrier tests whether the pointer is over it.
    e.types.add<platform::object_type>("gacha_bin", "");
}

}  // namespace crew
