/*
 * Builds the item shop, sells items for gold and lets the player drag owned items onto a bin. A
 * tap on an item changes the shopkeeper's message, marks the item with a bracket and makes a buy
 * button for it. The button checks the gold and the free space, then opens a yes/no popup, and the
 * purchase itself happens when the yes comes back as a user event. The global inventory list is
 * the real stock and the slots only mirror it, so a purchase or a discard changes the list, saves,
 * then calls item_refresh_slots.
 */
#include "crew/shops/item_shop.hpp"

#include <nlohmann/json.hpp>

#include "core/data_tables.hpp"
#include "core/globals.hpp"
#include "core/input_guard.hpp"
#include "core/popup.hpp"
#include "core/room_change.hpp"
#include "core/saving.hpp"
#include "core/sound.hpp"
#include "crew/shops/shop_pieces.hpp"
#include "platform/fonts.hpp"
#include "platform/text_layout.hpp"

namespace crew {

namespace {

constexpr int button_sound = 1;
constexpr int confirm_sound = 2;
constexpr int refusal_sound = 3;
constexpr int tap_sound = 6;
constexpr int typing_sound = 7;
constexpr int purchase_sound = 65;
// The number of the user event that carries the popup's yes; the buy button ignores other numbers.
constexpr int user_yes = 7;

const std::vector<core::item_record>& items(platform::engine& e) {
    return e.state<core::data_tables>().base_item_map_list();
}

const std::string& item_desc(platform::engine& e, const core::item_record& r) {
    return shop_text(e, r.item_desc, r.item_desc_cn, r.item_desc_zh);
}

// Restarts the typing: with letters at 0, the shopkeeper's draw spells the text out from the
// start, speed characters at a time. A message still being typed is simply replaced.
void say(item_khajiit_data& k, const std::string& text, double speed) {
    k.message = text;
    k.message_show.clear();
    k.letters = 0;
    k.textspeed = speed;
}

void refuse(platform::engine& e, platform::instance& owner, const std::string& text) {
    core::sfx(e, refusal_sound, 1);
    core::pop_notificaton(e, owner, 240, shop_scene_h(e) / 2, "no", 1, 0, 0, text);
}

}  // namespace

std::string sc_item_controller_data::dump_fields() const {
    return nlohmann::json{{"tar_item_i", tar_item_i}}.dump();
}
std::string item_khajiit_data::dump_fields() const {
    return nlohmann::json{{"message", message}, {"message_show", message_show}, {"letters", letters},
                          {"textspeed", textspeed}}
        .dump();
}
std::string item_but_buy_data::dump_fields() const {
    return nlohmann::json{{"tar_item_i", tar_item_i}, {"price", price}}.dump();
}
std::string item_slot_data::dump_fields() const {
    return nlohmann::json{{"slot_i", slot_i}, {"item_i", item_i}}.dump();
}

// Null when the registered controller belongs to another scene. The family check must come before
// the cast, because rm_controller is shared between scenes.
sc_item_controller_data* item_current(platform::engine& e) {
    platform::instance* c = e.get(core::g(e).rm_controller);
    if (!c || !c->type || c->type->family() != std::string(sc_item_controller_data::family_name)) return nullptr;
    return &c->as<sc_item_controller_data>();
}

// Slot k shows entry k of the inventory. With a list of 4 and 9, slots 0 and 1 show frames 4 and 9
// of spr_item, and the slots after them get -1 and the empty picture.
void item_refresh_slots(platform::engine& e) {
    sc_item_controller_data* c = item_current(e);
    if (!c) return;
    const auto& inv = core::g(e).inventory_item_list();
    for (platform::instance_id id : c->slots) {
        auto* s = e.find<item_slot_data>(id);
        if (!s) continue;
        const auto k = static_cast<std::size_t>(s->slot_i);
        s->item_i = k < inv.size() ? inv[k] : -1;
        s->sprite_index = e.sprites.find(s->item_i >= 0 ? "spr_item" : "spr_item_slot");
        // An empty slot goes back to frame 0, so that it doesn't keep the frame of the item that
        // was there.
        s->image_index = s->item_i >= 0 ? s->item_i : 0;
    }
}

void sc_item_controller::create(platform::engine& e, platform::instance& self) const {
    auto& c = self.as<sc_item_controller_data>();
    core::g(e).rm_controller = c.id;
    c.visible = false;
    const double h = shop_scene_h(e);
    shop_drifting_backdrop(e, "spr_bg_item");
    e.create("ui_counter_gold", 0, e.view.view.y);
    c.khajiit = e.create("item_khajiit", 132, h / 2 + 115).id;
    const auto& list = items(e);
    for (std::size_t i = 0; i < list.size(); ++i) {
        const int r = static_cast<int>(i) / 6, col = static_cast<int>(i) % 6;
        // Items stand six to a row, but from the third row on they start at x = 270, which leaves
        // the left side to the shopkeeper and his text. Item 14 has r = 2 and col = 2, so it
        // stands at x = 410, y = h / 2 - 86.
        const double x = (r < 2 ? 60 : 270) + 70 * col, y = h / 2 - 256 + 85 * r;
        auto& it = e.create("item_item", x, y).as<item_item_data>();
        it.item_i = static_cast<double>(i);
        it.price = list[i].item_price;
        it.sprite_index = e.sprites.find("spr_item");
        // The item's index in the table is also its frame in spr_item; the slots and the carrier
        // rely on the same match.
        it.image_index = it.item_i;
        it.image_speed = 0;
        it.image_xscale = it.image_yscale = 2;
        it.depth = 10000;
        c.item_obj_list.push_back(it.id);
    }
    auto& box = e.create("item_box_bg", 0, h / 2 + 115);
    box.sprite_index = e.sprites.find("spr_item_box_bg");
    box.image_xscale = box.image_yscale = 2;
    box.depth = 15000;
    for (int k = 0; k < inventory_size; ++k) {
        auto& s = e.create("item_slot", 60 + 68 * k, h / 2 + 183).as<item_slot_data>();
        // The slot's number is its position in the inventory list, not the item it shows, so it
        // stays fixed while the items move.
        s.slot_i = k;
        s.image_speed = 0;
        s.image_xscale = s.image_yscale = 2;
        s.depth = box.depth - 1;
        c.slots.push_back(s.id);
    }
    auto& bin = e.create("item_bin", 420, h / 2 + 183);
    bin.sprite_index = e.sprites.find("spr_item_bin");
    bin.depth = box.depth - 1;
    c.bin = bin.id;
    auto& exit = e.create("item_but_exit", 240, h / 2 + 280);
    exit.sprite_index = e.sprites.find("spr_item_but_exit");
    exit.image_speed = 0;
    exit.depth = 10000;
    // Must come last: the refresh finds the controller through rm_controller and walks c.slots,
    // and both are filled in above.
    item_refresh_slots(e);
}

// The ids in both lists name objects of the scene that is ending, so none are kept past it.
void sc_item_controller::scene_end(platform::engine&, platform::instance& self) const {
    auto& c = self.as<sc_item_controller_data>();
    c.item_obj_list.clear();
    c.slots.clear();
}

void item_khajiit::create(platform::engine& e, platform::instance& self) const {
    auto& k = self.as<item_khajiit_data>();
    k.sprite_index = e.sprites.find("spr_item_khajiit");
    k.image_speed = 0;
    k.image_xscale = k.image_yscale = 2;
    k.depth = 10000;
    say(k, shop_text(e, "Welcome,#how may i help you?", "欢迎光临#需要买点什么吗？", "歡迎光臨#需要買點什麼嗎？"), 5);
}

// The typing advances here and not in a step, so its pace follows the number of draws. The English
// greeting has 28 characters and, at 5 a draw, is complete on the sixth. The count may pass the
// length, as 30 does here; from then on the whole message is shown.
void item_khajiit::draw(platform::engine& e, platform::instance& self, platform::canvas& c) const {
    auto& k = self.as<item_khajiit_data>();
    if (k.letters < static_cast<double>(platform::utf8_length(k.message))) {
        core::sfx(e, typing_sound, 1);
        k.letters += k.textspeed;
        k.message_show = platform::utf8_prefix(k.message, static_cast<std::size_t>(k.letters));
        // A random choice of two frames while text is appearing; frame 0 is the resting picture
        // once it is done.
        k.image_index = static_cast<double>(e.rng.irandom_range(0, 1));
    } else {
        k.message_show = k.message;
        k.image_index = 0;
    }
    c.draw_sprite(k.sprite_index, k.image_index, k.x, k.y, k.image_xscale, k.image_yscale);
    platform::text_style st;
    st.font = core::g(e).lang_font;
    st.h = platform::halign::center;
    st.v = platform::valign::middle;
    st.col = platform::colour{64, 64, 64};
    c.draw_text(114, shop_scene_h(e) / 2 - 75, k.message_show, st);
}

void item_item::press(platform::engine& e, platform::instance& self) const {
    if (core::popup_exists(e)) return;
    auto& it = self.as<item_item_data>();
    sc_item_controller_data* c = item_current(e);
    if (!c) return;
    core::sfx(e, tap_sound, 1);
    // Records the choice in the controller; the buy button made below gets its own copy of the
    // index.
    c->tar_item_i = it.item_i;
    const auto& list = items(e);
    // The index is checked against the table before it is used to fetch the description.
    if (auto* k = e.find<item_khajiit_data>(c->khajiit); k && it.item_i < static_cast<double>(list.size()))
        say(*k, item_desc(e, list[static_cast<std::size_t>(it.item_i)]), 3);
    // The former bracket goes first, so a single item is marked at a time.
    if (platform::instance* old = e.get(c->bracket)) e.destroy(*old);
    auto& b = e.create("item_bracket", it.x, it.y);
    b.sprite_index = e.sprites.find("spr_item_bracket");
    b.image_speed = 0.2;
    b.image_xscale = b.image_yscale = 2;
    b.depth = it.depth - 1;
    c->bracket = b.id;
    // The button is replaced on each tap, so the one on screen belongs to the item tapped last and
    // not to an earlier choice.
    if (platform::instance* old = e.get(c->but_buy)) e.destroy(*old);
    const std::string& lang = core::g(e).r_language;
    auto& buy = e.create("item_but_buy", 340, shop_scene_h(e) / 2 + 65).as<item_but_buy_data>();
    buy.sprite_index = e.sprites.find(lang == "cn"   ? "spr_item_but_buy_cn"
                                      : lang == "zh" ? "spr_item_but_buy_zh"
                                                     : "spr_item_but_buy_en");
    buy.image_speed = 0;
    buy.depth = 10000;
    buy.tar_item_i = it.item_i;
    c->but_buy = buy.id;
}

void item_item::draw(platform::engine& e, platform::instance& self, platform::canvas& c) const {
    const auto& it = self.as<item_item_data>();
    c.draw_sprite(it.sprite_index, it.image_index, it.x, it.y, it.image_xscale, it.image_yscale);
    c.fill_round_rect(it.x - 32, it.y + 32, it.x + 32, it.y + 50, 4, platform::colour::black(), 0.7);
    platform::text_style st;
    st.font = platform::fonts(e).find("font_medium");
    st.h = platform::halign::center;
    st.v = platform::valign::middle;
    st.col = platform::colour::white();
    const std::string text = platform::format_number(it.price);
    c.draw_text(it.x, it.y + 40, text, st);
    // Placed by the measured width of the price, so the coin follows short and long numbers alike.
    c.draw_sprite(e.sprites.find("spr_icon_coin16"), 0, it.x + c.text_width(text, st) / 2 + 10, it.y + 41);
}

// Only checks and asks; no gold or item changes hands here. Gold is tested before space, so a
// player short of both is told about the gold.
void item_but_buy::press(platform::engine& e, platform::instance& self) const {
    if (core::popup_exists(e)) return;
    auto& b = self.as<item_but_buy_data>();
    const auto& list = items(e);
    if (b.tar_item_i < 0 || b.tar_item_i >= static_cast<double>(list.size())) return;
    core::globals& gl = core::g(e);
    // The price is fixed here and kept in the button, so the amount shown in the popup is the
    // amount that user later takes.
    b.price = list[static_cast<std::size_t>(b.tar_item_i)].item_price;
    if (gl.p_data_map.gold < b.price) {
        refuse(e, self, shop_text(e, "Not enough gold :(", "资金不足 :(", "資金不足 :("));
        return;
    }
    if (gl.inventory_item_list().size() >= static_cast<std::size_t>(inventory_size)) {
        refuse(e, self, shop_text(e, "Inventory is full.", "道具栏位已满。", "道具欄位已滿。"));
        return;
    }
    core::sfx(e, confirm_sound, 1);
    const std::string p = platform::format_number(b.price);
    // The button is passed as the popup's owner, and its user handler is where the yes is dealt
    // with.
    core::pop_notificaton(e, self, 240, shop_scene_h(e) / 2, "yesno", 1, 0, 0,
                          shop_text(e, "Buy item?#cost: " + p + "g", "购买？#费用: " + p + "g",
                                    "購買？#費用: " + p + "g"));
}

void item_but_buy::user(platform::engine& e, platform::instance& self, int n) const {
    if (n != user_yes) return;
    auto& b = self.as<item_but_buy_data>();
    core::globals& gl = core::g(e);
    // The popup stood over the screen, so nothing changed since the checks.
    core::sfx(e, purchase_sound, 1);
    // The gold and the item both change before the save, so one save holds the whole purchase. The
    // item goes to the end of the list and therefore appears in the first empty slot.
    gl.p_data_map.gold -= b.price;
    gl.inventory_item_list().push_back(b.tar_item_i);
    core::save_all(e);
    item_refresh_slots(e);
}

// An empty slot has item_i below 0 and can't be dragged. The slot keeps showing its item during
// the drag, because the list doesn't change until the release.
void item_slot::press(platform::engine& e, platform::instance& self) const {
    auto& s = self.as<item_slot_data>();
    if (core::popup_exists(e) || s.item_i < 0 || e.any("item_carrier")) return;
    auto& k = e.create("item_carrier", e.pointer_x(), e.pointer_y()).as<item_carrier_data>();
    // The carrier remembers the position and not the item, since the inventory may hold the same
    // item twice and only the dragged one should go.
    k.slot_i = s.slot_i;
    shop_carrier_start(e, k, e.sprites.find("spr_item"), s.item_i);
}

void item_carrier::step(platform::engine& e, platform::instance& self) const { shop_carrier_follow(e, self); }

// A release away from the bin just ends the drag and leaves the inventory alone. The slot number
// is read before the carrier is destroyed.
void item_carrier::global_release(platform::engine& e, platform::instance& self) const {
    const auto k = static_cast<std::size_t>(self.as<item_carrier_data>().slot_i);
    e.destroy(self);
    sc_item_controller_data* c = item_current(e);
    if (!c || !shop_pointer_in(e, c->bin)) return;
    auto& inv = core::g(e).inventory_item_list();
    // Erasing past the end would be undefined behaviour, so a position the list no longer has is
    // ignored.
    if (k >= inv.size()) return;
    core::sfx(e, refusal_sound, 1);
    // Later items move up by one place. Taking slot 1 from a list of 4, 9, 2 leaves 4, 2, so slot
    // 1 now shows item 2 and slot 2 is empty; that is why the refresh covers all the slots.
    inv.erase(inv.begin() + static_cast<std::ptrdiff_t>(k));
    core::save_all(e);
    item_refresh_slots(e);
}

// Nothing has to be settled on the way out, since purchases and discards are saved as they happen.
void item_but_exit::press(platform::engine& e, platform::instance&) const {
    core::sfx(e, button_sound, 1);
    core::room_change_p(e, "rm_wm", -1);
}

void install_item_shop(platform::engine& e) {
    e.types.add<sc_item_controller>("sc_item_controller", "");
    e.types.add<item_khajiit>("item_khajiit", "");
    e.types.add<item_item>("item_item", "");
    e.types.add<item_but_buy>("item_but_buy", "");
    e.types.add<item_slot>("item_slot", "");
    e.types.add<item_carrier>("item_carrier", "");
    e.types.add<item_but_exit>("item_but_exit", "");
    // The bracket, the box and the bin have no handlers of their own, so the plain object type is
    // enough for them.
    e.types.add<platform::object_type>("item_bracket", "");
    e.types.add<platform::object_type>("item_box_bg", "");
    e.types.add<platform::object_type>("item_bin", "");
}

}  // namespace crew
