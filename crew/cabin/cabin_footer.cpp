// The cabin's footer: the feed-all row with its band and select-all button (from 12 rooms on),
// the crew-record, new-room, heal-all and exit buttons.
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "core/globals.hpp"
#include "core/input_guard.hpp"
#include "core/popup.hpp"
#include "core/room_change.hpp"
#include "core/saving.hpp"
#include "core/screens/rewarded_videos.hpp"
#include "core/screens/screen_text.hpp"
#include "core/sound.hpp"
#include "crew/cabin/cabin_objects.hpp"
#include "crew/day_cycle.hpp"
#include "crew/sc_cabin_controller.hpp"
#include "platform/fonts.hpp"

namespace crew {

namespace {

// Timer slot for the desktop outcome of the heal offer. The timer method treats it like slot 1, so
// both end in the heal and the reset scene.
constexpr int heal_timer_desktop = 2;

// No member panel is open: its feed buttons would be on the screen.
bool feed_buttons_shown(platform::engine& e) { return e.any("cabin_but_feed"); }

// Shared base of the footer's buttons: it picks the sprite when the button is made and skips
// drawing while the button is off screen. The methods are const, so whatever changes from button
// to button at run time has to live in the instance's data, the type T.
template <class T>
class footer_button : public platform::typed<T> {
public:
    explicit footer_button(const char* sprite, bool by_language) : sprite_(sprite), by_language_(by_language) {}
    void create(platform::engine& e, platform::instance& self) const override {
        // With by_language set, the sprite name is only a base and the picture for the player's
        // language is looked up; otherwise the name is used as it stands.
        self.sprite_index = by_language_ ? cabin_lang_sprite(e, sprite_) : e.sprites.find(sprite_);
        // The frame must not run by itself, because frames stand for state here: ticked or not on
        // select-all, the kind of feed on feed-all.
        self.image_speed = 0;
    }
    void draw(platform::engine& e, platform::instance& self, platform::canvas& c) const override {
        if (!cabin_off_screen(e, self)) platform::object_type::draw(e, self, c);
    }

private:
    // Only the pointer is kept, so the name has to outlive the type object; the constructors below
    // pass string literals.
    const char* sprite_;
    bool by_language_;
};

// A cost in the small white font with the coin after it.
void draw_cost(platform::engine& e, platform::canvas& c, double x, double y, const std::string& text) {
    platform::text_style st;
    st.font = platform::fonts(e).find("font_small");
    st.h = platform::halign::center;
    st.v = platform::valign::middle;
    c.draw_text(x, y, text, st);
    // The text is centred on x, so its right edge is half its width further on, and the coin goes
    // 10 past that. A text 40 wide at x = 100 ends at 120 and puts the coin at 130.
    c.draw_sprite(e.sprites.find("spr_icon_coin16"), 0, x + c.text_width(text, st) / 2 + 10, y);
}

class cabin_feed_all_bg : public platform::typed<cabin_feed_all_bg_data> {
public:
    void draw(platform::engine& e, platform::instance& self, platform::canvas& c) const override {
        if (cabin_off_screen(e, self)) return;
        const auto& b = self.as<cabin_feed_all_bg_data>();
        // The band reaches from its y to 105 below it. The controller sets it 150 below the last
        // room, so it spans 150 to 255 and lies behind both select-all (at 180) and the feed
        // buttons (at 220).
        c.fill_round_rect(b.x - b.rect_w_half, b.y, b.x + b.rect_w_half, b.y + 105, 8, platform::colour::black(), 0.5);
    }
};

// Sets every checkbox to one common state. The button remembers its own state instead of counting
// boxes, so boxes ticked one by one are overwritten by the next press.
class cabin_but_select_all : public footer_button<cabin_but_select_all_data> {
public:
    cabin_but_select_all() : footer_button("spr_cabin_but_select_all", true) {}
    void press(platform::engine& e, platform::instance& self) const override {
        if (core::input_blocked(e) || cabin_room_is_open(e)) return;
        auto& b = self.as<cabin_but_select_all_data>();
        core::sfx(e, snd_tap, 1);
        // Any value other than 1 counts as unticked, so the first press after the screen is built
        // ticks.
        b.is_checked = b.is_checked == 1 ? 0 : 1;
        b.image_index = b.is_checked;
        e.with_each("cabin_checkbox", [&](platform::instance& box) {
            // The box's state and its frame are set together; with only one of them changed, the
            // picture would disagree with what feed-all counts.
            box.as<cabin_checkbox_data>().is_checked = b.is_checked;
            box.image_index = b.is_checked;
        });
    }
};

// One button per unlocked feed, told apart by the feed_i that the controller sets. A press counts
// the ticked boxes, checks the gold, then hands the feed to the boxes, which carry on from there.
class cabin_but_feed_all : public footer_button<cabin_but_feed_all_data> {
public:
    cabin_but_feed_all() : footer_button("spr_cabin_but_feed", false) {}
    void press(platform::engine& e, platform::instance& self) const override {
        if (core::popup_exists(e) || !cabin_enabled(self)) return;
        auto& b = self.as<cabin_but_feed_all_data>();
        const double h = core::scene_height(e) / 2 - 90;
        double ticked = 0;
        // The comparison adds 1 for a ticked box and 0 for another, so the sum is the number of
        // ticked boxes.
        e.with_each("cabin_checkbox", [&](platform::instance& box) { ticked += box.as<cabin_checkbox_data>().is_checked == 1; });
        if (ticked == 0) {
            core::pop_notificaton(e, b, 240, h, "no", 1, 0, 0,
                                  core::lang_text(e, "Please select#a crew.", "请点选至少#一位船员。", "請點選至少#一位船員。"));
            return;
        }
        // At least one gold per ticked box is required: with 5 ticked, 4 gold is refused and 5
        // passes.
        if (core::g(e).p_data_map.gold < ticked) {
            core::pop_notificaton(e, b, 240, h, "no", 1, 0, 0,
                                  core::lang_text(e, "Not enough gold :(", "资金不足 :(", "資金不足 :("));
            return;
        }
        // The feed is stored on all boxes, ticked or not, before the first box's event runs in the
        // second pass below. No box is filtered out here.
        e.with_each("cabin_checkbox", [&](platform::instance& box) { box.as<cabin_checkbox_data>().tar_feed_i = b.feed_i; });
        core::sfx(e, snd_meal, 1);
        e.with_each("cabin_checkbox", [&](platform::instance& box) { box.type->user(e, box, 1); });
    }
};

class cabin_but_crew_record : public footer_button<cabin_list_data> {
public:
    cabin_but_crew_record() : footer_button("spr_cabin_but_crew_record", true) {}
    void press(platform::engine& e, platform::instance&) const override {
        if (core::input_blocked(e) || feed_buttons_shown(e)) return;
        core::sfx(e, snd_scene_button, 1);
        core::room_change_p(e, "rm_crew_record", -1);
    }
};

// Leaves the cabin. Unlike the crew-record button it does not test for feed buttons, so an open
// member panel does not hold the player back.
class cabin_but_exit_follow : public footer_button<cabin_list_data> {
public:
    cabin_but_exit_follow() : footer_button("spr_cabin_but_exit_follow", false) {}
    void press(platform::engine& e, platform::instance&) const override {
        if (core::input_blocked(e)) return;
        core::sfx(e, snd_scene_button, 1);
        core::room_change_p(e, "rm_wm", -1);
    }
};

// Building a room takes two steps. A press only checks the gold and asks; the answer yes arrives
// as user event 7, which takes the gold and has the controller add the room. The controller then
// sends event 1 back here to set the next price.
class cabin_but_new_room : public footer_button<cabin_but_new_room_data> {
public:
    cabin_but_new_room() : footer_button("spr_cabin_but_new_room", true) {}
    // 1: the cost for the rooms there are; 7: yes, the room is built.
    void user(platform::engine& e, platform::instance& self, int n) const override {
        auto& b = self.as<cabin_but_new_room_data>();
        core::globals& gl = core::g(e);
        if (n == 1) b.build_cost = cabin_new_room_cost(gl.p_data_map.cabin_total);
        if (n != 7) return;
        core::sfx(e, snd_room_built, 1);
        // The gold must go before the controller is called: its event 1 makes this button work out
        // build_cost anew, and a later subtraction would charge the price of the next room.
        gl.p_data_map.gold -= b.build_cost;
        core::save_all(e);
        if (sc_cabin_controller_data* c = cabin_controller(e)) c->type->user(e, *c, 1);
    }
    void press(platform::engine& e, platform::instance& self) const override {
        if (core::input_blocked(e) || feed_buttons_shown(e)) return;
        auto& b = self.as<cabin_but_new_room_data>();
        const std::string cost = platform::format_number(b.build_cost);
        // Gold equal to the cost is enough; only less is turned away.
        if (core::g(e).p_data_map.gold < b.build_cost) {
            core::sfx(e, snd_caution, 1);
            core::pop_notificaton(e, b, 240, b.y - 250, "no", 1, 0, 0,
                                  core::lang_text(e, ("Not enough#gold# #Cost:" + cost + "g").c_str(),
                                                  ("资金不足# #费用:" + cost + "g").c_str(),
                                                  ("資金不足# #費用:" + cost + "g").c_str()));
            return;
        }
        core::sfx(e, snd_offer, 1);
        core::pop_notificaton(e, b, 240, b.y - 250, "yesno", 1, 0, 0,
                              core::lang_text(e, ("Build a new#cabin room?# #Cost:" + cost + "g").c_str(),
                                              ("建设新船舱？# #费用:" + cost + "g").c_str(),
                                              ("建設新船艙？# #費用:" + cost + "g").c_str()));
    }
    void draw(platform::engine& e, platform::instance& self, platform::canvas& c) const override {
        if (cabin_off_screen(e, self)) return;
        // The base draw is called directly because the off-screen test has already been made
        // above, where it also has to cover the cost text.
        platform::object_type::draw(e, self, c);
        draw_cost(e, c, self.x, self.y + 10 + 12, platform::format_number(self.as<cabin_but_new_room_data>().build_cost));
    }
};

// Heals the crew and shows them again through the reset scene.
void heal_and_reset(platform::engine& e) {
    cabin_heal_all(e);
    core::room_change_p(e, "rm_reset", -1);
}

// Offers a heal of the whole crew for a video. A press opens the offer, and event 7 passes the yes
// on to the rewarded-video helpers. The heal itself runs from a timer, or from scene_end without
// the change of scene.
class cabin_but_heal_all : public footer_button<cabin_but_heal_all_data> {
public:
    cabin_but_heal_all() : footer_button("spr_cabin_but_heal_all", true) {}
    void create(platform::engine& e, platform::instance& self) const override {
        // The base create has to be called by hand, since this override replaces it and the sprite
        // is set there.
        footer_button::create(e, self);
        int laid_up = 0;
        // Counts members whose feed value is 99 or more. Empty rooms (p_0_none) and records with
        // p_g_ anywhere in their prefix are left out, and so are null records.
        for (const auto& r : core::g(e).crew_data_map_list())
            if (r && r->cha_prefix != "p_0_none" && r->cha_prefix.find("p_g_") == std::string::npos &&
                r->cabin_current_feed >= 99)
                ++laid_up;
        // Half opacity is more than looks: cabin_enabled reads anything below 1 as disabled, so
        // press does nothing when nobody needs healing.
        self.image_alpha = laid_up == 0 ? 0.5 : 1;
    }
    void press(platform::engine& e, platform::instance& self) const override {
        if (core::input_blocked(e) || feed_buttons_shown(e) || !cabin_enabled(self)) return;
        auto& b = self.as<cabin_but_heal_all_data>();
        const core::rewarded_offer offer{"Watch a video to#heal crew?", "观看影片以#治愈船员？", "觀看影片以#治愈船員？", 0};
        // Only the desktop outcome starts the timer here, with a count of 10; after any other
        // outcome press does nothing more.
        if (core::rewarded_offer_tap(e, b, b.ad_type, offer) == core::offer_outcome::desktop)
            b.set_timer(heal_timer_desktop, 10);
    }
    void user(platform::engine& e, platform::instance& self, int n) const override {
        if (n == 7) core::rewarded_offer_yes(e, self, self.as<cabin_but_heal_all_data>().ad_type);
    }
    void timer(platform::engine& e, platform::instance&, int k) const override {
        if (k == 1 || k == heal_timer_desktop) heal_and_reset(e);
    }
    // A reward still to come when the scene ends is paid now, without the reset.
    void scene_end(platform::engine& e, platform::instance& self) const override {
        core::rewarded_offer_scene_end(self, [&] { cabin_heal_all(e); });
    }
};

}  // namespace

std::string cabin_but_heal_all_data::dump_fields() const { return nlohmann::json{{"ad_type", ad_type}}.dump(); }
std::string cabin_but_new_room_data::dump_fields() const {
    return nlohmann::json{{"build_cost", build_cost}}.dump();
}

// The names have to match those the controller passes to cabin_make. The common parent matters
// too: when a row of rooms is added, the controller moves the footer through cabin_footer_parent,
// and a type registered elsewhere would stay behind.
void install_cabin_footer(platform::engine& e) {
    e.types.add<cabin_feed_all_bg>("cabin_feed_all_bg", "cabin_footer_parent");
    e.types.add<cabin_but_select_all>("cabin_but_select_all", "cabin_footer_parent");
    e.types.add<cabin_but_feed_all>("cabin_but_feed_all", "cabin_footer_parent");
    e.types.add<cabin_but_crew_record>("cabin_but_crew_record", "cabin_footer_parent");
    e.types.add<cabin_but_exit_follow>("cabin_but_exit_follow", "cabin_footer_parent");
    e.types.add<cabin_but_new_room>("cabin_but_new_room", "cabin_footer_parent");
    e.types.add<cabin_but_heal_all>("cabin_but_heal_all", "cabin_footer_parent");
}

}  // namespace crew
