/*
 * Sets up the world map's round buttons and opens their scenes when pressed. The string my_type
 * selects a row of one constant table, which holds the button's frame, its scene and the two
 * globals behind its news mark and hand. my_type has to be set before user event 0, which chooses
 * the frame; press then reads frame 0 as disabled.
 */
#include "campaign/world_map/wm_but_round.hpp"

#include <numeric>
#include <nlohmann/json.hpp>

#include "campaign/world_map/map_reads.hpp"
#include "campaign/world_map/wm_dragable.hpp"
#include "core/globals.hpp"
#include "core/input_guard.hpp"
#include "core/room_change.hpp"
#include "core/sound.hpp"

namespace campaign {

namespace {

constexpr int button_sound = 1;
constexpr double button_scale = 1.5;  // 60 px buttons on the 64 px row

struct round_kind {
    const char* type;
    double frame;
    const char* scene;
    // A pointer to member lets a table row name a field of the globals; gl.*k->note then reads or
    // writes that field for the row found.
    double core::globals::*note;
    double core::globals::*cursor;
};

constexpr round_kind kinds[] = {
    {"select", 1, "rm_select_cha", &core::globals::but_note_select, &core::globals::but_cursor_select},
    {"cabin", 2, "rm_cabin", &core::globals::but_note_cabin, &core::globals::but_cursor_cabin},
    {"gacha", 3, "rm_gacha", &core::globals::but_note_gacha, &core::globals::but_cursor_gacha},
    {"item", 4, "rm_item", &core::globals::but_note_item, &core::globals::but_cursor_item},
    {"puzzle", 5, "rm_puzzle", &core::globals::but_note_puzzle, &core::globals::but_cursor_puzzle},
    {"dnatip", 6, "rm_dnatip", &core::globals::but_note_dnatip, &core::globals::but_cursor_dnatip},
};

const round_kind* kind_of(const std::string& type) {
    for (const round_kind& k : kinds)
        if (type == k.type) return &k;
    return nullptr;
}

bool disabled(platform::engine& e, const std::string& type) {
    // A button is shut while the mission reads exactly 0, so a missing key leaves it open.
    if (type == "gacha" || type == "item") return mission_reads_0(e, "02shop2");
    if (type == "puzzle") return mission_reads_0(e, "asteroid");
    if (type == "dnatip") {
        const auto& tips = core::g(e).dnatip_unlocked_list();
        // The sum stays 0 until some tip is unlocked, and an empty list gives 0 as well.
        return std::accumulate(tips.begin(), tips.end(), 0.0) <= 0;
    }
    return false;
}

}  // namespace

std::string wm_but_round_data::dump_fields() const { return nlohmann::json{{"my_type", my_type}}.dump(); }

void wm_but_round::create(platform::engine& e, platform::instance& self) const {
    self.sprite_index = e.sprites.find("spr_wm_but_round");
    self.image_xscale = self.image_yscale = button_scale;
    self.image_speed = 0;
    self.image_index = 0;
    self.depth = 5000;
}

void wm_but_round::user(platform::engine& e, platform::instance& self, int n) const {
    if (n != 0) return;
    auto& b = self.as<wm_but_round_data>();
    const round_kind* k = kind_of(b.my_type);
    if (!k) return;
    core::globals& gl = core::g(e);
    b.image_index = disabled(e, b.my_type) ? 0 : k->frame;
    if (gl.*k->note == 1) {
        platform::instance& m = e.create("notification_exclaimation", b.x + 16, b.y - 16);
        // A lower depth is drawn in front, so the mark covers the button, and the hand at depth -
        // 2 covers both.
        m.depth = b.depth - 1;
        m.image_xscale = m.image_yscale = button_scale;
        b.my_notification = m.id;
    }
    // The table has a cursor field for each type, but the hand is made for the cabin alone.
    if (b.my_type == "cabin" && gl.but_cursor_cabin == 1) {
        platform::instance& h = e.create("hand_cursor", b.x, b.y);
        h.depth = b.depth - 2;
        b.my_hand = h.id;
    }
}

void wm_but_round::press(platform::engine& e, platform::instance& self) const {
    auto& b = self.as<wm_but_round_data>();
    // The disabled state is not worked out again here; it is the frame that user event 0 left.
    if (core::input_blocked(e) || wm_scene_state(e).moving_in_progress == 1 || b.image_index == 0) return;
    const round_kind* k = kind_of(b.my_type);
    if (!k) return;
    core::sfx(e, button_sound, 2);
    core::globals& gl = core::g(e);
    // Opening the scene counts as having seen the news, so the mark and hand do not return at the
    // next set-up unless something sets them again. The select button keeps its values.
    if (b.my_type != "select") {
        gl.*k->note = 0;
        gl.*k->cursor = 0;
    }
    core::room_change_p(e, k->scene, -1);
}

void install_wm_but_round(platform::engine& e) { e.types.add<wm_but_round>("wm_but_round", ""); }

}  // namespace campaign
