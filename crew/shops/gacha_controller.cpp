/*
 * Runs the egg machine's scene: it builds the pieces, sells draws and picks the egg kind at
 * random. The controller stores its id in the global rm_controller, through which gacha_current
 * finds it for the other functions. A press on the coin button takes the gold, records it in
 * paid_cost and arms the dial. The draw ends in gacha_collect, which stores and saves the egg,
 * clears paid_cost and asks the controller for the next button. The exit settles a draw still
 * under way before it changes the room.
 */
#include "crew/shops/gacha_controller.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "core/globals.hpp"
#include "core/input_guard.hpp"
#include "core/popup.hpp"
#include "core/room_change.hpp"
#include "core/saving.hpp"
#include "core/sound.hpp"
#include "crew/shops/gacha_box.hpp"
#include "crew/shops/gacha_machine.hpp"
#include "crew/shops/shop_pieces.hpp"
#include "platform/fonts.hpp"
#include "platform/text_layout.hpp"

namespace crew {

namespace {

constexpr int button_sound = 1;
constexpr int refusal_sound = 3;
constexpr int coin_sound = 65;

}  // namespace

std::string sc_gacha_controller_data::dump_fields() const {
    return nlohmann::json{{"total_egg_unlocked", total_egg_unlocked}, {"paid_cost", paid_cost}}.dump();
}

std::string gacha_but_insert_coin_data::dump_fields() const { return nlohmann::json{{"my_cost", my_cost}}.dump(); }

// Other scenes register their own controllers under the same global id, so the family name is
// compared before the cast. Callers get null when another controller, or none, is registered.
sc_gacha_controller_data* gacha_current(platform::engine& e) {
    platform::instance* c = e.get(core::g(e).rm_controller);
    if (!c || !c->type || c->type->family() != std::string(sc_gacha_controller_data::family_name)) return nullptr;
    return &c->as<sc_gacha_controller_data>();
}

// With 6 crew records and 3 eggs the price is 2 * (6 + 3) - 10 = 8. With 4 records and 1 egg the
// formula gives 0, and the floor raises it to 1.
double gacha_price(platform::engine& e) {
    core::globals& gl = core::g(e);
    double eggs = 0;
    for (double n : gl.egg_num_list()) eggs += n;
    const double rooms = static_cast<double>(gl.crew_data_map_list().size());
    return std::max(1.0, 2 * (rooms + eggs) - 10);
}

// Repeating a kind in the pool is what weights the draw. If only kinds 0 and 2 are unlocked, the
// pool holds eleven 0s and nine 2s, so kind 0 has 11 chances in 20. The limit of 10 kinds keeps 11
// - i positive; kind 9 still goes in twice.
std::vector<int> gacha_pool(platform::engine& e) {
    std::vector<int> pool;
    const auto& unlocked = core::g(e).egg_unlocked_list();
    for (int i = 0; i < static_cast<int>(unlocked.size()) && i < 10; ++i)
        if (unlocked[static_cast<std::size_t>(i)] == 1) pool.insert(pool.end(), static_cast<std::size_t>(11 - i), i);
    return pool;
}

// Picks one pool entry at random. With no kind unlocked the pool is empty and the result is kind
// 0, which avoids a range that ends at -1.
int gacha_draw_kind(platform::engine& e) {
    const std::vector<int> pool = gacha_pool(e);
    if (pool.empty()) return 0;
    return pool[static_cast<std::size_t>(e.rng.irandom_range(0, static_cast<int64_t>(pool.size()) - 1))];
}

// The stock is raised before anything else uses it. The new button made by user event 0 prices
// itself from the list, so it already counts this egg and costs 2 more, unless the floor of 1
// applies.
void gacha_collect(platform::engine& e, int kind) {
    core::globals& gl = core::g(e);
    core::sfx(e, button_sound, 1);
    auto& eggs = gl.egg_num_list();
    if (kind >= 0 && kind < static_cast<int>(eggs.size())) eggs[static_cast<std::size_t>(kind)] += 1;
    core::save_all(e);
    gacha_box_refresh(e, kind);
    if (sc_gacha_controller_data* c = gacha_current(e)) {
        c->paid_cost = 0;
        c->type->user(e, *c, 0);
    }
}

// Needed when the stock changes while a button is on screen. During a paid draw there is no
// button, so nothing happens here, and the next one takes its price in its own create.
void gacha_reprice(platform::engine& e) {
    e.with_each("gacha_but_insert_coin",
                [&](platform::instance& b) { b.as<gacha_but_insert_coin_data>().my_cost = gacha_price(e); });
}

void sc_gacha_controller::create(platform::engine& e, platform::instance& self) const {
    auto& c = self.as<sc_gacha_controller_data>();
    core::globals& gl = core::g(e);
    gl.rm_controller = c.id;
    c.visible = false;
    c.total_egg_unlocked = 0;
    for (double f : gl.egg_unlocked_list()) c.total_egg_unlocked += f == 1 ? 1 : 0;
    const double h = shop_scene_h(e);
    shop_drifting_backdrop(e, "spr_bg_gacha");
    e.create("ui_counter_gold", 0, e.view.view.y);
    auto& title = e.create("gacha_title", 350, h / 2 - 180);
    title.sprite_index = e.sprites.find("spr_gacha_title");
    title.image_speed = 0.1;
    title.image_xscale = title.image_yscale = 2;
    title.depth = 10000;
    c.title = title.id;
    c.machine_top = e.create("gacha_machine_top", 140, h / 2 + 60).id;
    auto& bottom = e.create("gacha_machine_bottom", 140, h / 2 + 60);
    bottom.sprite_index = e.sprites.find("spr_gacha_machine_bottom");
    bottom.image_xscale = bottom.image_yscale = 2;
    bottom.depth = 11000;
    c.machine_bottom = bottom.id;
    c.box_bg = e.create("gacha_box_bg", 0, h / 2 + 100).id;
    auto& exit = e.create("gacha_but_exit", 240, h / 2 + 280);
    exit.sprite_index = e.sprites.find("spr_gacha_but_exit");
    exit.image_speed = 0;
    exit.depth = 10000;
    c.but_exit = exit.id;
    // The first price button is made in the same way as the later ones, through user event 0.
    user(e, self, 0);
}

void sc_gacha_controller::user(platform::engine& e, platform::instance&, int n) const {
    if (n != 0) return;
    auto& b = e.create("gacha_but_insert_coin", 310, shop_scene_h(e) / 2 - 50);
    b.depth = 10000;
}

void gacha_but_insert_coin::create(platform::engine& e, platform::instance& self) const {
    auto& b = self.as<gacha_but_insert_coin_data>();
    b.sprite_index = e.sprites.find("spr_gacha_but_insert_coin");
    b.image_speed = 0.2;
    b.my_cost = gacha_price(e);
}

void gacha_but_insert_coin::press(platform::engine& e, platform::instance& self) const {
    if (core::popup_exists(e)) return;
    auto& b = self.as<gacha_but_insert_coin_data>();
    core::globals& gl = core::g(e);
    // Gold equal to the price is enough. A refusal leaves the button and the gold as they were.
    if (gl.p_data_map.gold < b.my_cost) {
        core::sfx(e, refusal_sound, 1);
        core::pop_notificaton(e, self, 240, shop_scene_h(e) / 2, "no", 1, 0, 0,
                              shop_text(e, "Not enough gold :(", "资金不足 :(", "資金不足 :("));
        return;
    }
    // The cost is copied because the button is destroyed before the gold is taken. With the button
    // gone no second coin can go in until gacha_collect brings the next one.
    const double cost = b.my_cost;
    e.destroy(b);
    core::sfx(e, coin_sound, 1);
    gl.p_data_map.gold -= cost;
    sc_gacha_controller_data* c = gacha_current(e);
    if (!c) return;
    // Kept so that the exit can give back exactly this amount if the dial is never turned.
    c->paid_cost = cost;
    if (auto* top = e.find<gacha_machine_top_data>(c->machine_top)) {
        if (platform::instance* hint = e.get(top->dail_box)) hint->visible = true;
        // The dial ignores a release unless this flag is 1, and it sets the flag back to -1 when
        // the turn starts.
        if (auto* d = e.find<gacha_dail_data>(top->dail)) d->flag_coin_inserted = 1;
    }
}

void gacha_but_insert_coin::draw(platform::engine& e, platform::instance& self, platform::canvas& c) const {
    const auto& b = self.as<gacha_but_insert_coin_data>();
    c.draw_sprite(b.sprite_index, b.image_index, b.x, b.y, b.image_xscale, b.image_yscale);
    platform::text_style st;
    st.font = platform::fonts(e).find("font_small");
    st.h = platform::halign::center;
    st.v = platform::valign::middle;
    st.col = platform::colour::white();
    const std::string text = platform::format_number(b.my_cost);
    c.draw_text(b.x, b.y + 7, text, st);
    // The icon's place is measured from the text width, so it stays 10 to the right of the number
    // whatever its length.
    c.draw_sprite(e.sprites.find("spr_icon_coin16"), 0, b.x + c.text_width(text, st) / 2 + 10, b.y + 8);
}

// The stage decides how a draw is settled before the room changes. A revealed egg is collected
// through its own press handler, as if tapped; a running turn is cut short and its kind collected;
// an unused coin is refunded. Stage 0 has nothing to settle.
void gacha_but_exit::press(platform::engine& e, platform::instance&) const {
    sc_gacha_controller_data* c = gacha_current(e);
    const int stage = gacha_stage(e);
    if (stage == 3) {
        platform::instance* r = e.first("gacha_egg_reveal");
        if (r) r->type->press(e, *r);
    } else if (stage == 2) {
        // A turn under way still gives its egg.
        gacha_collect(e, gacha_cut_turn(e));
    } else if (stage == 1 && c) {
        // Paid but never turned: the coin comes back.
        core::g(e).p_data_map.gold += c->paid_cost;
        c->paid_cost = 0;
    }
    core::sfx(e, button_sound, 1);
    core::room_change_p(e, "rm_wm", -1);
}

// One call registers the controller, its buttons and the types of the machine and the egg box.
void install_gacha(platform::engine& e) {
    e.types.add<sc_gacha_controller>("sc_gacha_controller", "");
    e.types.add<gacha_but_insert_coin>("gacha_but_insert_coin", "");
    e.types.add<gacha_but_exit>("gacha_but_exit", "");
    e.types.add<platform::object_type>("gacha_title", "");
    e.types.add<platform::object_type>("gacha_machine_bottom", "");
    install_gacha_machine(e);
    install_gacha_box(e);
}

}  // namespace crew
